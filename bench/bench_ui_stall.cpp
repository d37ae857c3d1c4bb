// Prints the longest time the UI thread is held, with the queue kept in its journal as the
// program keeps it, while
//   add:     100,000 files are given to the window at once (Browse, a drop of files, a hand-over),
//            until all are in the queue and shown;
//   close:   the window is closed right after such an addition, until the program could end;
//   restore: a start finds 100,000 jobs in the journal of a session that ended unexpectedly,
//            from the start until every restored job is in the queue.
// The UI thread's answer is measured by a zero-interval timer, which fires whenever the event
// loop is free: the longest gap between two firings is the longest stall a person would feel.
// Run with QT_QPA_PLATFORM=offscreen (or under a display). A count given as the argument
// replaces 100,000.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "media_converter_app.h"
#include "queue_journal.h"
#include "theme.h"

namespace {

struct Stall {
    double longest_ms = 0.0;
    double total_ms = 0.0;
};

// Runs the event loop, with `start` posted first, until `done` holds; the longest gap between
// two turns of the loop, counting `start` itself, is the stall.
Stall measure(const std::function<void()>& start, const std::function<bool()>& done) {
    Stall stall;
    QElapsedTimer since_turn, total;
    QEventLoop loop;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        stall.longest_ms = std::max(stall.longest_ms, since_turn.nsecsElapsed() / 1e6);
        since_turn.restart();
        if (done()) loop.quit();
    });
    QTimer::singleShot(0, [&] {
        since_turn.start();
        total.start();
        start();
        beat.start();
    });
    loop.exec();
    stall.total_ms = total.nsecsElapsed() / 1e6;
    return stall;
}

QStringList media_paths(int n) {
    QStringList paths;
    paths.reserve(n);
    for (int i = 0; i < n; ++i) paths << QStringLiteral("/media/films/clip %1.mkv").arg(i);
    return paths;
}

void print(const char* what, int n, const Stall& stall) {
    std::printf("%-8s %8d %16.1f %12.1f\n", what, n, stall.longest_ms, stall.total_ms);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QStringList paths = media_paths(n);
    std::printf("%-8s %8s %16s %12s\n", "what", "files", "longest stall ms", "total ms");

    for (int round = 0; round < 3; ++round) {
        QTemporaryDir base, data;
        orx::SilentDialogs dialogs;
        {
            orx::MediaConverterApp app(dialogs, base.path());
            app.keep_journal(data.path(), QStringLiteral("queue"));
            app.root->show();
            print("add", n,
                  measure([&] { app.add_files(paths); }, [&] { return app.queue.size() == n; }));
            app.journal()->flush();
        }
        // The window above ended without being closed: its journal is restored here.
        {
            std::unique_ptr<orx::MediaConverterApp> app;
            print("restore", n,
                  measure(
                      [&] {
                          app = std::make_unique<orx::MediaConverterApp>(dialogs, base.path());
                          app->keep_journal(data.path(), QStringLiteral("queue"));
                          app->root->show();
                      },
                      [&] { return app->queue.size() == n; }));
            app->root->close();
        }
        {
            auto app = std::make_unique<orx::MediaConverterApp>(dialogs, base.path());
            app->keep_journal(data.path(), QStringLiteral("queue"));
            app->root->show();
            // Closed as soon as the files are in the queue, their rows far from written; the
            // close is timed alone, the program's end with it.
            measure([&] { app->add_files(paths); }, [&] { return app->queue.size() == n; });
            QElapsedTimer timer;
            timer.start();
            app->root->close();
            const double closed_ms = timer.nsecsElapsed() / 1e6;
            app.reset();
            const double ms = timer.nsecsElapsed() / 1e6;
            std::printf("(closed in %.1f ms, the rest is the window's end)\n", closed_ms);
            print("close", n, {ms, ms});
        }
    }
    return 0;
}
