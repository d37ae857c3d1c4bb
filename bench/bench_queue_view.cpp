// Prints, for queues of several sizes, what the queue view costs: adding that many files with
// one add_files call, the median refresh after one job's progress changed, and peak memory.
// Run with QT_QPA_PLATFORM=offscreen (or under a display).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "media_converter_app.h"
#include "theme.h"

namespace {

double peak_mib() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#else
    return 0.0;
#endif
}

// Lets the layout and painting that a refresh caused happen, so that they are counted too.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

double ms_since(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    QTemporaryDir base;
    std::vector<int> sizes{10, 100, 1000, 5000};
    if (argc > 1) sizes = {std::atoi(argv[1])};

    std::printf("%8s %14s %14s %14s %12s\n", "jobs", "add_files ms", "add ms/job", "refresh ms",
                "peak MiB");
    for (int n : sizes) {
        orx::SilentDialogs dialogs;
        orx::MediaConverterApp app(dialogs, base.path());
        app.root->show();
        settle();

        QStringList paths;
        for (int i = 0; i < n; ++i) paths << QStringLiteral("/media/clip %1.mkv").arg(i);
        QElapsedTimer timer;
        timer.start();
        app.add_files(paths);
        settle();
        const double add_ms = ms_since(timer);

        const std::vector<orx::JobView> view = app.queue.take_view();
        auto job = std::const_pointer_cast<orx::ConversionFile>(view[view.size() / 2].job);
        app.queue.with_job(job, [](orx::ConversionFile& f) { f.status = "converting"; });
        app.update_file_list();
        settle();
        std::vector<double> refresh;
        for (int i = 0; i < 41; ++i) {
            app.queue.with_job(job, [i](orx::ConversionFile& f) { f.progress = i * 2.5; });
            timer.restart();
            app.update_file_list();
            settle();
            refresh.push_back(ms_since(timer));
        }
        std::nth_element(refresh.begin(), refresh.begin() + 20, refresh.end());
        std::printf("%8d %14.1f %14.3f %14.3f %12.1f\n", n, add_ms, add_ms / n, refresh[20],
                    peak_mib());
        std::fflush(stdout);
    }
    return 0;
}
