// How long orx-convert takes from its start to its first FFmpeg probe: for one file, and for a
// folder of many files that it walks first. FFmpeg is a stand-in (probe_stamp) that notes when it
// was started; the time counts from just before the bench starts the process, so the fork and
// exec of orx-convert itself are in it. Also `--version`, which ends before anything is read.
//   bench_convert_start [rounds] [files]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

qint64 now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void report(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%-44s no figure\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %6.1f ms, min %6.1f ms, max %6.1f ms (%zu runs)\n", what,
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

bool copy_program(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner);
}

// One start: milliseconds until the first probe, or -1.
double to_first_probe(const QString& program, const QStringList& args, const QString& cwd,
                      const QString& stamp) {
    QFile::remove(stamp);
    QProcess process;
    process.setWorkingDirectory(cwd);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = now_ns();
    process.start(program, args);
    // The rest of the run is not measured: once the first probe has started, the process goes.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(stamp) && process.state() != QProcess::NotRunning &&
           waited.elapsed() < 60000)
        process.waitForFinished(1);
    process.kill();
    process.waitForFinished();
    QFile file(stamp);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return double(file.readAll().trimmed().toLongLong() - start) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int rounds = args.size() > 1 ? args[1].toInt() : 20;
    const int files = args.size() > 2 ? args[2].toInt() : 10000;
    const QString bin = QCoreApplication::applicationDirPath();

#ifdef Q_OS_WIN
    const QString exe = QStringLiteral(".exe");
#else
    const QString exe;
#endif
    QTemporaryDir dir;
    const QString program = dir.filePath("orx-convert" + exe);
    const QString stamp = dir.filePath("stamp");
    if (!copy_program(bin + "/orx-convert" + exe, program) ||
        !copy_program(bin + "/probe_stamp" + exe, dir.filePath("ffmpeg" + exe))) {
        std::fprintf(stderr, "orx-convert or probe_stamp missing in %s\n", qPrintable(bin));
        return 1;
    }
    qputenv("ORX_BENCH_STAMP", QFile::encodeName(stamp));
    QFile(dir.filePath("one.mkv")).open(QIODevice::WriteOnly);
    QDir().mkpath(dir.filePath("many"));
    for (int i = 0; i < files; ++i)
        QFile(dir.filePath(QStringLiteral("many/file-%1.mp3").arg(i))).open(QIODevice::WriteOnly);

    std::vector<double> version, one, many;
    for (int i = 0; i < rounds; ++i) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(program, {"--version"});
        process.waitForFinished();
        version.push_back(double(clock.nsecsElapsed()) / 1e6);
        const double a = to_first_probe(program, {"--to", "wav", "one.mkv"}, dir.path(), stamp);
        if (a >= 0) one.push_back(a);
        const double b = to_first_probe(program, {"--to", "wav", "many"}, dir.path(), stamp);
        if (b >= 0) many.push_back(b);
    }
    report("--version, start to end", version);
    report("one file, start to first probe", one);
    report(qPrintable(QStringLiteral("a folder of %1 files, start to first probe").arg(files)),
           many);
    return 0;
}
