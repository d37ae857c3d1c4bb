// How fast starts of the real program meet: how long a later start takes to hand its file to the
// open window and end, and how long after a first start was killed the next one takes its place.
// Runs in a runtime folder and under a name of its own; needs QT_QPA_PLATFORM=offscreen or a
// display for the windows it opens.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "single_instance.h"

namespace {

const QString kConverter = QStringLiteral(ORX_CONVERTER);

bool serves(const QString& name, int ms) {
    QDeadlineTimer deadline(ms);
    while (orx::hand_over(name, {}, 2000) != orx::HandOverResult::Delivered) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(2);
    }
    return true;
}

void start_window(QProcess& program) {
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(kConverter, {});
    program.waitForStarted();
}

qint64 run_to_end(const QStringList& args) {
    QElapsedTimer clock;
    clock.start();
    QProcess program;
    program.start(kConverter, args);
    if (!program.waitForFinished(20000) || program.exitCode() != 0) return -1;
    return clock.elapsed();
}

void report(const char* what, std::vector<qint64> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %4lld ms, max %4lld ms (%zu runs)\n", what,
                static_cast<long long>(ms[ms.size() / 2]), static_cast<long long>(ms.back()),
                ms.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("ORX_DATA_DIR", runtime.path().toLocal8Bit());
    qputenv("ORX_INSTANCE_SUFFIX", "bench-" + QByteArray::number(application.applicationPid()));
    const QString name = orx::instance_address().server_name;
    const QString clip = runtime.filePath(QStringLiteral("clip.mkv"));

    std::vector<qint64> version, second, takeover;
    for (int i = 0; i < rounds; ++i) version.push_back(run_to_end({QStringLiteral("--version")}));

    QProcess first;
    start_window(first);
    if (!serves(name, 20000)) {
        std::fprintf(stderr, "the first start does not serve\n");
        return 1;
    }
    for (int i = 0; i < rounds; ++i) second.push_back(run_to_end({clip}));
    first.kill();
    first.waitForFinished();

    // Each round: a window that is killed, and the next start that must take its place.
    for (int i = 0; i < std::max(1, rounds / 4); ++i) {
        QProcess dead;
        start_window(dead);
        if (!serves(name, 20000)) return 1;
        dead.kill();
        dead.waitForFinished();
        QElapsedTimer clock;
        clock.start();
        QProcess next;
        start_window(next);
        if (!serves(name, 20000)) return 1;
        takeover.push_back(clock.elapsed());
        next.kill();
        next.waitForFinished();
    }

    if (std::count(version.begin(), version.end(), -1) +
        std::count(second.begin(), second.end(), -1))
        std::fprintf(stderr, "some starts failed\n");
    report("--version (a start that contacts nobody)", version);
    report("a later start with a file, to its exit", second);
    report("after a killed window, the next start serving", takeover);
    return 0;
}
