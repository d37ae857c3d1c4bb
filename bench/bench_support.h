#pragma once
// What the benchmarks that run the real FFmpeg share.
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <vector>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "stream_plan.h"

namespace orx::bench {

// Appends `files` to `queue` and converts them with the real run, `jobs` at a time (0: Auto);
// the wall seconds it took. Says so when not every file was converted.
inline double timed_run(ConversionQueue& queue, const std::vector<JobPtr>& files, int jobs,
                        const QString& ffmpeg) {
    queue.append(files);
    std::atomic<int> converted = 0;
    QElapsedTimer timer;
    timer.start();
    conversion_worker(queue, ffmpeg,
                      {[](const JobPtr&) {}, [&](const RunEnd& end) { converted = end.converted; }},
                      {}, {.parallel_jobs = jobs});
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (converted != int(files.size()))
        std::printf("  (!) only %d of %d converted\n", converted.load(), int(files.size()));
    return seconds;
}

// Runs a program to its end with nothing to read or write.
inline void run_to_end(const QStringList& argv) {
    QProcess child;
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(argv.first(), argv.mid(1));
    child.waitForFinished(-1);
}

// A conversion of `in` into `out` as the run starts it for an input that needs nothing beyond
// the base command: the format named, into a partial file.
inline QStringList conversion_argv(const QString& ffmpeg, const QString& in, const QString& out,
                                   const QString& format) {
    return with_extra_args(
        ffmpeg_command(ffmpeg, in, output_path(out, in, format) + ".part", format),
        {"-f", output_muxer(format)});
}

}  // namespace orx::bench
