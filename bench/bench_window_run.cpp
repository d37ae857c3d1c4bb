// A batch of short files through the window, as a user converts them: thirty 1-second 640x360
// clips queued, Start pressed (one file at a time), and the wall time until the run's end, with
// the journal kept as the program keeps it. Beside it, the least the batch can cost: the same
// conversion argument lists run one after another by FFmpeg alone. Prints both, best of a few
// rounds, and their ratio (the goal is <= 1.08), and the CPU seconds each took, FFmpeg's
// included: what the window spends beyond the conversions (its probes, its own work) shows there
// even when other work on the machine blurs the wall times.
// Usage: bench_window_run [files (30)] [rounds (3)]; QT_QPA_PLATFORM=offscreen or a display.
#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "conversion_run.h"
#include "dialogs.h"
#include "ffmpeg_dialogue.h"
#include "media_converter_app.h"
#include "stream_plan.h"

namespace {

using orx::bench::conversion_argv;
using orx::bench::run_to_end;

const QString kFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);

// CPU seconds of this process, and of its children that have ended unless `own`.
double cpu_seconds(bool own = false) {
    double total = 0.0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        if (own && who == RUSAGE_CHILDREN) continue;
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

struct Cost {
    double wall = 0.0, cpu = 0.0;
    double own = 0.0;  // the window's own CPU, FFmpeg's left out
};

// Seconds from Start to the run's end, through a window of its own; every file must convert.
Cost through_the_window(const QString& base, const QStringList& inputs, const QString& out) {
    QTemporaryDir data;
    orx::SilentDialogs dialogs;
    orx::MediaConverterApp app(dialogs, base);
    app.keep_journal(data.path(), QStringLiteral("bench"));
    while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    app.queue.set_output_folder(out);
    app.queue.set_output_format(QStringLiteral("mp4"));
    app.root->show();
    app.add_files(inputs);
    while (app.is_adding()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QEventLoop loop;
    QObject::connect(&app.run_control, &orx::RunController::ended, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QElapsedTimer timer;
    const double cpu = cpu_seconds(), own = cpu_seconds(true);
    timer.start();
    app.start_conversion();
    loop.exec();
    const Cost cost{timer.nsecsElapsed() / 1e9, cpu_seconds() - cpu, cpu_seconds(true) - own};
    int done = 0;
    for (const orx::JobView& job : app.queue.take_view()) done += job.status == "completed";
    if (done != inputs.size())
        std::printf("  (!) only %d of %d converted\n", done, int(inputs.size()));
    return cost;
}

// The conversions alone, one after another, with the argument lists the run gives them.
Cost conversions_only(const QStringList& inputs, const QString& out) {
    QElapsedTimer timer;
    const double cpu = cpu_seconds();
    timer.start();
    for (const QString& in : inputs) {
        run_to_end(conversion_argv(kFfmpeg, in, out, "mp4"));
    }
    return {timer.nsecsElapsed() / 1e9, cpu_seconds() - cpu};
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 30;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir base;
    QFile::copy(kFfmpeg, base.filePath(orx::kFfmpegName));
    QFile(base.filePath(orx::kFfmpegName)).setPermissions(QFile::permissions(kFfmpeg));
    QStringList inputs;
    for (int i = 0; i < files; ++i) {
        const QString clip = base.filePath(QStringLiteral("clip%1.mkv").arg(i));
        run_to_end({kFfmpeg, "-y", "-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                    "testsrc2=size=640x360:rate=25:duration=1", "-pix_fmt", "yuv420p", "-c:v",
                    "ffv1", clip});
        inputs << clip;
    }
    Cost window{1e300, 1e300, 1e300}, only{1e300, 1e300, 0.0};
    for (int round = 0; round < rounds; ++round) {
        // Each round writes into a folder of its own, so that no run renames around another's.
        const QString out = base.filePath(QStringLiteral("out%1").arg(round));
        QDir().mkpath(out);
        const Cost w = through_the_window(base.path(), inputs, out);
        const Cost o = conversions_only(inputs, out);
        std::printf(
            "round %d: through the window %.3f s (CPU %.3f s, the window's own %.3f s), "
            "conversions only %.3f s (CPU %.3f s)\n",
            round, w.wall, w.cpu, w.own, o.wall, o.cpu);
        std::fflush(stdout);
        window = {std::min(window.wall, w.wall), std::min(window.cpu, w.cpu),
                  std::min(window.own, w.own)};
        only = {std::min(only.wall, o.wall), std::min(only.cpu, o.cpu)};
    }
    std::printf(
        "%d clips of 1 s -> mp4, --jobs 1, best of %d: window %.3f s, only %.3f s, "
        "window / only %.3f (goal <= 1.08: %s); CPU window %.3f s, only %.3f s, "
        "%.0f ms more a file\n",
        files, rounds, window.wall, only.wall, window.wall / only.wall,
        window.wall / only.wall <= 1.08 ? "met" : "missed", window.cpu, only.cpu,
        (window.cpu - only.cpu) * 1000.0 / files);
    return 0;
}
