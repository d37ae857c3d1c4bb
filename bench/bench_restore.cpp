// Prints what a start after a crash costs with a long queue in the journal: from the start until
// the window shows every restored job, split into reading and restoring the journal (until
// every job is back in the queue) and the rest, for journals of several sizes; beside it the same
// start with nothing to restore. One job in three is completed (every tenth with a "saved as"
// name), one in seven failed with a reason and a long Details text, as a session cut short in the
// middle of a long run leaves them. Run with QT_QPA_PLATFORM=offscreen (or under a display). A size
// given as the argument runs alone.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "media_converter_app.h"
#include "queue_journal.h"
#include "theme.h"

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

double ms_since(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

// Leaves `n` jobs in the journal `name` in `folder`, as a session that ended without its window
// being closed leaves them.
void leave_journal(const QString& folder, const QString& base, const QString& name, int n) {
    orx::SilentDialogs dialogs;
    orx::MediaConverterApp app(dialogs, base);
    app.keep_journal(folder, name);
    while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QStringList paths;
    for (int i = 0; i < n; ++i) paths << QStringLiteral("/media/films/clip %1.mkv").arg(i);
    app.add_files(paths);
    while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const QString details =
        QStringLiteral("Command: ffmpeg -i ... \n\n") +
        QStringLiteral("[matroska @ 0x1] Invalid data in the input\n").repeated(8);
    const std::vector<orx::JobView> view = app.queue.take_view();
    for (int i = 0; i < n; ++i) {
        const auto job = std::const_pointer_cast<orx::ConversionFile>(view[size_t(i)].job);
        if (i % 3 == 0)
            app.queue.complete(
                job,
                i % 10 == 0 ? QStringLiteral("/out/clip (2).mp4") : QStringLiteral("/out/clip.mp4"),
                i % 10 == 0);
        else if (i % 7 == 0)
            app.queue.fail(job,
                           {false, QStringLiteral("Invalid data found when processing input"),
                            QStringLiteral("Invalid data found when processing input"), details});
    }
    app.journal()->flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    QTemporaryDir base, data;
    std::vector<int> sizes{1000, 10000, 100000};
    if (argc > 1) sizes = {std::atoi(argv[1])};

    std::printf("%8s %12s %14s %14s %14s %12s\n", "jobs", "journal MiB", "read ms", "shown ms",
                "empty start ms", "restored");
    for (int n : sizes) {
        const QString name = QStringLiteral("bench-%1").arg(n);
        leave_journal(data.path(), base.path(), name, n);
        const double mib =
            QFileInfo(QDir(data.path()).filePath(name + ".sqlite")).size() / 1048576.0;
        // Each start restores the journal the one before left, so that the rounds are alike.
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            orx::SilentDialogs dialogs;
            auto app = std::make_unique<orx::MediaConverterApp>(dialogs, base.path());
            QElapsedTimer read;
            read.start();
            app->keep_journal(data.path(), name);
            app->root->show();
            // The journal is read on its own thread and restored a slice per turn.
            while (app->is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double read_ms = ms_since(read);
            settle();
            const double shown_ms = ms_since(timer);
            const qsizetype restored = app->queue.size();
            app.reset();

            timer.restart();
            auto empty = std::make_unique<orx::MediaConverterApp>(dialogs, base.path());
            empty->keep_journal(data.path(), QStringLiteral("empty"));
            empty->root->show();
            settle();
            const double empty_ms = ms_since(timer);
            empty->root->close();
            empty.reset();
            std::printf("%8d %12.1f %14.1f %14.1f %14.1f %12lld\n", n, mib, read_ms, shown_ms,
                        empty_ms, static_cast<long long>(restored));
            std::fflush(stdout);
        }
    }
    return 0;
}
