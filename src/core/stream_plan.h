#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "quality.h"

namespace orx {

enum class StreamKind { Video, Audio, Subtitle, Attachment, Data, Other };

// One input stream as FFmpeg describes it when it opens a file ("Stream #0:N..." and the
// indented blocks under it). Empty texts and zeros mean FFmpeg did not say.
struct ProbedStream {
    int index = -1;  // N in "Stream #0:N"
    StreamKind kind = StreamKind::Other;
    QString codec;    // "h264", "aac", "subrip", "dvd_subtitle", "mjpeg"
    QString profile;  // "High", "Constrained Baseline", "LC", "Simple Profile"; empty: not said
    // Kilobits a second, as the stream line ("270 kb/s") or a Matroska writer's BPS tag gives it;
    // 0 when neither says.
    int bit_rate = 0;
    QString language;  // "eng"; "und" is kept as FFmpeg prints it
    QString title;
    // The name an MP4 or QuickTime track gives its handler: a writer's ("VideoHandler") or a
    // title ("Commentary"); empty when the track has none.
    QString handler_name;
    bool is_default = false;
    bool attached_pic = false;  // a cover picture, not a moving picture
    // Video.
    QString pix_fmt;      // "yuv420p10le"
    QString color_range;  // "tv" or "pc"
    QString color_space;  // "bt2020nc"
    QString color_primaries;
    QString color_transfer;  // "smpte2084", "arib-std-b67"
    int width = 0;
    int height = 0;
    bool has_sar = false;     // the stream states its sample aspect ratio
    double rotation = 0.0;    // degrees, as the display matrix side data gives it
    double frame_rate = 0.0;  // frames a second on average ("0.46 fps"), 0 when not said
    // Audio.
    int sample_rate = 0;
    int channels = 0;
    // Seconds, from the DURATION tag Matroska writers give each track; 0 when it has none.
    double duration = 0.0;
};

// A chapter of the input, in seconds ("Chapter #0:N: start 0.000000, end 12.500000").
struct ProbedChapter {
    double start = 0.0;
    double end = 0.0;
};

// What `ffmpeg -i FILE` says about its first input.
struct ProbedInput {
    QList<ProbedStream> streams;
    QList<ProbedChapter> chapters;
    QString container;  // FFmpeg's names for the input's format: "matroska,webm", "wav"
    int bit_rate = 0;   // the whole file's kilobits a second ("bitrate: 344 kb/s"); 0: not said
};

// The streams of the first input in the text of `ffmpeg -i FILE`, in their order.
QList<ProbedStream> parse_probe_streams(const QString& probe_text);
// The streams and chapters of the first input in the text of `ffmpeg -i FILE`.
ProbedInput parse_probe(const QString& probe_text);

// Whether the stream's picture is HDR (PQ or HLG transfer): converting it needs tone mapping.
bool is_hdr(const ProbedStream& stream);

// The arguments a conversion of this input into `fmt` needs beyond the base command of
// ffmpeg_command(), to go right before the output path. Empty when the base command already does
// right by the input. `has_zscale` tells whether the FFmpeg in use has the zscale filter, which
// tone mapping needs.
QStringList conversion_extra_args(const ProbedInput& input, const QString& fmt, bool has_zscale);
QStringList conversion_extra_args(const QList<ProbedStream>& streams, const QString& fmt,
                                  bool has_zscale);
QStringList conversion_extra_args(const QString& probe_text, const QString& fmt, bool has_zscale);

// How a conversion treats the input's picture and sound at a quality: the arguments it adds to
// the base command of ffmpeg_command() (conversion_extra_args' and the quality's own), and which
// streams it copies as they are rather than encode again.
struct StreamPlan {
    QStringList args;
    Copied copied = Copied::Nothing;
};
StreamPlan plan_streams(const ProbedInput& input, const QString& fmt, bool has_zscale,
                        Quality quality);

// `base` (program first, output path last) with `extras` put in before the output path.
QStringList with_extra_args(QStringList base, const QStringList& extras);

// Whether the FFmpeg at `ffmpeg_path` lists the filter `name` in `-filters`. Starts FFmpeg the
// first time it is asked about that program and remembers the list; false when FFmpeg cannot be
// run. Safe to call from several threads.
bool ffmpeg_has_filter(const QString& ffmpeg_path, const QString& name);

}  // namespace orx
