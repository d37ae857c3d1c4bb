// Prints the window's own CPU seconds (FFmpeg's not counted) per converted file: 16 copies of a
// 2-second clip converted to mp4 through the window, as a user would, with the row and line
// redraws that the run's progress brings. Whether the accessibility bridge was on is printed
// beside it: bench/a11y_cost.sh runs this with a screen reader's bus and without.
// Usage: bench_run_cpu [files]; under a display (the bridge needs one, offscreen has none).
#include <sys/resource.h>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "media_converter_app.h"
#include "theme.h"

namespace {
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orx::apply_app_theme(application);
    const int files = argc > 1 ? std::atoi(argv[1]) : 16;

    QTemporaryDir base;
    QFile::copy(QStringLiteral(ORX_REAL_FFMPEG), base.filePath(orx::kFfmpegName));
    QFile(base.filePath(orx::kFfmpegName))
        .setPermissions(QFile::permissions(QStringLiteral(ORX_REAL_FFMPEG)));
    const QString clip = base.filePath("clip.mkv");
    QProcess::execute(
        QStringLiteral(ORX_REAL_FFMPEG),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=2", "-f", "lavfi", "-i",
         "testsrc=size=320x240:rate=25:duration=2", "-pix_fmt", "yuv420p", clip});

    orx::SilentDialogs dialogs;
    orx::MediaConverterApp app(dialogs, base.path());
    QDir().mkpath(base.filePath("out"));
    app.queue.set_output_folder(base.filePath("out"));
    app.root->show();
    app.add_files(QStringList(files, clip));
    QCoreApplication::processEvents();
    QObject::connect(&app.run_control, &orx::RunController::ended, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    const double before = cpu_seconds();
    app.start_conversion();
    QApplication::exec();
    const double spent = cpu_seconds() - before;
    int done = 0;
    for (const orx::JobView& job : app.queue.take_view()) done += job.status == "completed";
    std::printf(
        "accessibility %-3s  %2d of %d files converted  %.3f s of the window's CPU, "
        "%.1f ms a file, %lld row redraws\n",
        QAccessible::isActive() ? "on" : "off", done, files, spent,
        spent * 1000.0 / std::max(1, done), static_cast<long long>(app.row_redraws()));
    return 0;
}
