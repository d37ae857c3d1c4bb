// Converts two batches through the conversion run's core and prints the wall times, best of
// a few rounds, for each batch:
//   run 1   the run with one file at a time (the default);
//   run N   the run with N files at a time (--jobs N);
//   bare    the same probe and conversion argument lists started one after another;
//   only    the conversions alone, one after another: the least the batch can cost.
// run 1 / only is what the program adds to the conversions themselves (one FFmpeg probes up to
// kProbeBatch files, the next batch while files convert, so a file's probe costs a share of one
// process start); run 1 / bare compares with probing each file just before converting it;
// run N / run 1 is what N slots gain.
// First it prints what one probe of N files costs in CPU, for N from 1 to 64: the figures the
// batch size is chosen by.
// Batches: `files` wav files of 30 s to mp3 (LAME uses one core), `files` video clips of 5 s
// at 640x360 to mp4 (x264 uses every core already), and 30 clips of one second, where the two
// process starts of each file (probe and conversion) weigh the most.
// Usage: bench_run [jobs (2)] [files (16)] [rounds (3)]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define ORX_CHILD_USAGE 1
#endif

#include "bench_support.h"
#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "stream_plan.h"

namespace {

using orx::bench::conversion_argv;
using orx::bench::run_to_end;

const QString kFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);

struct Batch {
    const char* name;
    QString format;
    QStringList inputs;
    double run1 = 1e300, run_n = 1e300, bare = 1e300, only = 1e300;
};

// Seconds for one run over `inputs`; every job must complete.
double time_run(const Batch& batch, const QString& out, int jobs) {
    orx::ConversionQueue queue(out);
    queue.set_output_format(batch.format);
    std::vector<orx::JobPtr> files;
    for (const QString& in : batch.inputs) files.push_back(orx::make_job(in));
    return orx::bench::timed_run(queue, files, jobs, kFfmpeg);
}

// The bare FFmpeg calls one after another: with `probes`, each file's probe before its
// conversion, as a run without probing ahead would; without, the conversions alone, the least a
// batch can cost.
double time_bare(const Batch& batch, const QString& out, bool probes = true) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& in : batch.inputs) {
        if (probes) run_to_end({kFfmpeg, "-i", in});
        // As the run would: the base command, the format named, into a partial file.
        run_to_end(conversion_argv(kFfmpeg, in, out, batch.format));
    }
    return timer.nsecsElapsed() / 1e9;
}

// CPU seconds of this program's ended children so far; 0 where the system does not tell.
double children_cpu() {
#ifdef ORX_CHILD_USAGE
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return 0.0;
#endif
}

// What one probe of the first n of `inputs` costs, best of `rounds`: its CPU and wall seconds.
void print_probe_costs(const QStringList& inputs, int rounds) {
    std::printf("one probe of n files (best of %d):\n%6s %10s %14s %10s\n", rounds, "n", "CPU ms",
                "CPU ms a file", "wall ms");
    for (int n = 1; n <= inputs.size(); n *= 2) {
        QStringList argv{kFfmpeg};
        for (int i = 0; i < n; ++i) argv << "-i" << inputs[i];
        double cpu = 1e300, wall = 1e300;
        for (int round = 0; round < rounds; ++round) {
            const double before = children_cpu();
            QElapsedTimer timer;
            timer.start();
            run_to_end(argv);
            wall = std::min(wall, timer.nsecsElapsed() / 1e6);
            cpu = std::min(cpu, (children_cpu() - before) * 1e3);
        }
        std::printf("%6d %10.1f %14.1f %10.1f\n", n, cpu, cpu / n, wall);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 2;
    const int files = argc > 2 ? std::atoi(argv[2]) : 16;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QDir().mkpath(out);

    Batch audio{"wav 30 s -> mp3", "mp3", {}};
    Batch video{"clip 5 s 640x360 -> mp4", "mp4", {}};
    Batch shorts{"30 clips of 1 s -> mp4", "mp4", {}};
    for (int i = 0; i < 30; ++i) {
        const QString clip = dir.filePath(QStringLiteral("short%1.mkv").arg(i));
        run_to_end({kFfmpeg, "-y", "-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                    "testsrc2=size=320x240:rate=25:duration=1", "-pix_fmt", "yuv420p", "-c:v",
                    "ffv1", clip});
        shorts.inputs << clip;
    }
    for (int i = 0; i < files; ++i) {
        const QString wav = dir.filePath(QStringLiteral("tone%1.wav").arg(i));
        run_to_end({kFfmpeg, "-y", "-f", "lavfi", "-i",
                    QStringLiteral("sine=frequency=%1:duration=30").arg(220 + i), "-ac", "2", wav});
        audio.inputs << wav;
        const QString clip = dir.filePath(QStringLiteral("clip%1.mkv").arg(i));
        run_to_end({kFfmpeg, "-y", "-f", "lavfi", "-i", "sine=duration=5", "-f", "lavfi", "-i",
                    "testsrc2=size=640x360:rate=25:duration=5", "-pix_fmt", "yuv420p", "-c:v",
                    "ffv1", clip});
        video.inputs << clip;
    }
    QStringList probed = shorts.inputs;
    for (int i = 0; probed.size() < 64; ++i) probed << shorts.inputs[i % shorts.inputs.size()];
    print_probe_costs(probed, std::max(rounds, 3));
    std::printf("%d files per batch, --jobs %d against --jobs 1, %d rounds, %d cores\n", files,
                jobs, rounds, QThread::idealThreadCount());

    for (Batch* batch : {&audio, &video, &shorts}) {
        for (int round = 0; round < rounds; ++round) {
            batch->run1 = std::min(batch->run1, time_run(*batch, out, 1));
            batch->run_n = std::min(batch->run_n, time_run(*batch, out, jobs));
            batch->bare = std::min(batch->bare, time_bare(*batch, out));
            batch->only = std::min(batch->only, time_bare(*batch, out, false));
            std::printf("%-24s round %d: run 1 %.3f s, run %d %.3f s, bare %.3f s, only %.3f s\n",
                        batch->name, round, batch->run1, jobs, batch->run_n, batch->bare,
                        batch->only);
        }
    }
    std::printf("\n%-24s %9s %9s %9s %9s %12s %12s %12s\n", "batch", "run 1 s", "run N s", "bare s",
                "only s", "run N/run 1", "run 1/bare", "run 1/only");
    for (const Batch* batch : {&audio, &video, &shorts}) {
        std::printf("%-24s %9.3f %9.3f %9.3f %9.3f %12.3f %12.4f %12.4f\n", batch->name,
                    batch->run1, batch->run_n, batch->bare, batch->only, batch->run_n / batch->run1,
                    batch->run1 / batch->bare, batch->run1 / batch->only);
    }
    std::printf(
        "goals: wav run N/run 1 <= 0.70 (%s); run 1/only <= 1.05 (wav %s, 1 s clips %s), <= 1.03 "
        "(video %s)\n",
        audio.run_n / audio.run1 <= 0.7 ? "met" : "missed",
        audio.run1 / audio.only <= 1.05 ? "met" : "missed",
        shorts.run1 / shorts.only <= 1.05 ? "met" : "missed",
        video.run1 / video.only <= 1.03 ? "met" : "missed");
    return 0;
}
