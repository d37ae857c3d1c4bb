#pragma once
// What the benchmarks that run the real FFmpeg share.
#include <QProcess>
#include <QStringList>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "stream_plan.h"

namespace orx::bench {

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
