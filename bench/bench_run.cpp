// Converts the same N small files three ways and prints the wall times:
//   run    through the conversion run's core (probe, conversion, progress, result);
//   bare   the same probe and conversion argument lists started one after another;
//   conv   the conversion argument lists alone.
// run/bare is the program's own overhead; bare/conv is the price of the duration probe.
// Usage: bench_run [files] [seconds per file]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"

namespace {

const QString kFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);

void run_to_end(const QStringList& argv) {
    QProcess child;
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(argv.first(), argv.mid(1));
    child.waitForFinished(-1);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 8;
    const QString seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("3");
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    QStringList inputs;
    for (int i = 0; i < files; ++i) {
        const QString in = dir.filePath(QStringLiteral("in%1.mkv").arg(i));
        run_to_end({kFfmpeg, "-y", "-f", "lavfi", "-i", "sine=duration=" + seconds, "-f", "lavfi",
                    "-i", "testsrc=size=320x240:rate=25:duration=" + seconds, "-pix_fmt", "yuv420p",
                    in});
        inputs << in;
    }

    QElapsedTimer timer;
    double best_run = 1e300, best_bare = 1e300, best_conv = 1e300;
    for (int round = 0; round < 3; ++round) {
        orx::ConversionQueue queue(out);
        std::vector<orx::JobPtr> jobs;
        for (const QString& in : inputs) jobs.push_back(orx::make_job(in));
        queue.append(jobs);
        int refreshes = 0;
        timer.start();
        orx::conversion_worker(queue, kFfmpeg, {[&](const orx::JobPtr&) { ++refreshes; }, [] {}},
                               {});
        best_run = std::min(best_run, timer.nsecsElapsed() / 1e9);

        timer.restart();
        for (const QString& in : inputs) {
            run_to_end({kFfmpeg, "-i", in});
            run_to_end(orx::ffmpeg_command(kFfmpeg, in, orx::output_path(out, in, "mp4"), "mp4"));
        }
        best_bare = std::min(best_bare, timer.nsecsElapsed() / 1e9);

        timer.restart();
        for (const QString& in : inputs) {
            run_to_end(orx::ffmpeg_command(kFfmpeg, in, orx::output_path(out, in, "mp4"), "mp4"));
        }
        best_conv = std::min(best_conv, timer.nsecsElapsed() / 1e9);
        std::printf("round %d: run %.3f s (%d refreshes), bare %.3f s, conv %.3f s\n", round,
                    best_run, refreshes, best_bare, best_conv);
    }
    std::printf(
        "files %d x %s s: run %.3f s, bare probe+convert %.3f s, conversions alone %.3f s\n", files,
        qPrintable(seconds), best_run, best_bare, best_conv);
    std::printf("run / bare = %.4f (own overhead), bare / conv = %.4f (price of the probe)\n",
                best_run / best_bare, best_bare / best_conv);
    return 0;
}
