// Prints, for queues of several sizes, what the queue view costs: adding that many files with
// one add_files call until they are shown, the median refresh of one job's row after its progress
// changed (what a run posts), peak memory, and scrolling from the top to the bottom a page at a
// time: the total and the slowest page, each painted.
// The queue is kept in its journal, as the program keeps it; --no-journal leaves it out.
// Run with QT_QPA_PLATFORM=offscreen (or under a display). A size given as the argument runs alone,
// so that its peak memory is its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "media_converter_app.h"
#include "queue_journal.h"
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
    QTemporaryDir base, data;
    std::vector<int> sizes{10, 1000, 10000, 100000};
    bool journal = true;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--no-journal")
            journal = false;  // to tell the journal's share of the figures
        else
            sizes = {std::atoi(argv[i])};
    }

    std::printf("%8s %14s %14s %12s %10s %10s %10s %12s\n", "jobs", "add_files ms", "refresh ms",
                "peak MiB", "pages", "scroll ms", "p99 page", "worst page");
    for (int n : sizes) {
        orx::SilentDialogs dialogs;
        orx::MediaConverterApp app(dialogs, base.path());
        if (journal) app.keep_journal(data.path(), QStringLiteral("bench"));
        app.root->show();
        while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle();

        QStringList paths;
        for (int i = 0; i < n; ++i) paths << QStringLiteral("/media/clip %1.mkv").arg(i);
        QElapsedTimer timer;
        timer.start();
        app.add_files(paths);
        while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle();
        const double add_ms = ms_since(timer);

        const orx::JobPtr job =
            std::const_pointer_cast<orx::ConversionFile>(app.queue.take_view(0, 1)[0].job);
        app.queue.with_job(job, [](orx::ConversionFile& f) { f.status = "converting"; });
        app.update_job_row(job);
        settle();
        std::vector<double> refresh;
        for (int i = 0; i < 41; ++i) {
            app.queue.with_job(job, [i](orx::ConversionFile& f) { f.progress = i * 2.5; });
            timer.restart();
            app.update_job_row(job);
            settle();
            refresh.push_back(ms_since(timer));
        }
        std::nth_element(refresh.begin(), refresh.begin() + 20, refresh.end());

        // Page by page to the bottom, each page painted before the next.
        QScrollBar* bar = app.file_scroll_frame->verticalScrollBar();
        std::vector<double> page_ms;
        QElapsedTimer page;
        timer.restart();
        while (bar->value() < bar->maximum()) {
            page.start();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            app.file_scroll_frame->widget()->repaint();
            settle();
            page_ms.push_back(ms_since(page));
        }
        const double scroll_ms = ms_since(timer);
        std::sort(page_ms.begin(), page_ms.end());
        const int pages = int(page_ms.size());
        const double p99 = pages ? page_ms[size_t(pages - 1) * 99 / 100] : 0.0;
        const double worst = pages ? page_ms.back() : 0.0;
        std::printf("%8d %14.1f %14.3f %12.1f %10d %10.1f %10.2f %12.2f\n", n, add_ms, refresh[20],
                    peak_mib(), pages, scroll_ms, p99, worst);
        std::fflush(stdout);
        app.root->close();  // the clean end: the next size starts with an empty journal
    }
    return 0;
}
