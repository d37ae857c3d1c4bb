// Runs a real conversion of N queued files (one small clip queued N times) in the window and
// measures how long the UI thread keeps the user waiting: a 10 ms timer's lateness, while the
// list is scrolled and the run posts its refreshes. Prints the median, the 95th and 99th
// percentiles and the worst.
// Usage: bench_live_run [files] [seconds to watch]; QT_QPA_PLATFORM=offscreen or a display.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "media_converter_app.h"
#include "queue_view.h"
#include "theme.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int watch_s = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir base;
    QFile::copy(QStringLiteral(ORX_REAL_FFMPEG), base.filePath(orx::kFfmpegName));
    QFile(base.filePath(orx::kFfmpegName))
        .setPermissions(QFile::permissions(QStringLiteral(ORX_REAL_FFMPEG)));
    const QString clip = base.filePath("clip.mkv");
    QProcess::execute(
        QStringLiteral(ORX_REAL_FFMPEG),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=2", "-f", "lavfi", "-i",
         "testsrc=size=160x120:rate=25:duration=2", "-pix_fmt", "yuv420p", clip});

    orx::SilentDialogs dialogs;
    orx::MediaConverterApp app(dialogs, base.path());
    app.root->show();
    app.add_files(QStringList(files, clip));
    QCoreApplication::processEvents();  // the first layout and paint of the list are not timed

    std::vector<double> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 expected = 10;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        lateness.push_back(double(now - expected));
        expected = now + 10;
        // Scroll as a user would, up and down the list.
        QScrollBar* bar = app.file_scroll_frame->verticalScrollBar();
        bar->setValue((bar->value() + 40) % std::max(1, bar->maximum()));
        if (now > watch_s * 1000) QApplication::quit();
    });
    tick.start(10);
    app.start_conversion();
    QApplication::exec();

    std::sort(lateness.begin(), lateness.end());
    const auto at = [&](double q) { return lateness[size_t(q * double(lateness.size() - 1))]; };
    int done = 0;
    for (const orx::JobView& job : app.queue.take_view()) done += job.status != "queued";
    std::printf(
        "%d files queued, %d reached in %d s; UI timer lateness over %zu ticks: "
        "median %.1f ms, p95 %.1f ms, p99 %.1f ms, worst %.1f ms\n",
        files, done, watch_s, lateness.size(), at(0.5), at(0.95), at(0.99), lateness.back());
    return 0;
}
