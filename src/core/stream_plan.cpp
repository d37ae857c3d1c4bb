#include "stream_plan.h"

#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "ffmpeg_dialogue.h"
#include "output_format.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orx {

namespace {

int indent_of(const QString& line) {
    int n = 0;
    while (n < line.size() && line[n] == u' ') ++n;
    return n;
}

// The comma-separated fields of a stream line; commas inside parentheses or brackets, as in
// "yuv420p10le(tv, bt2020nc/bt2020/smpte2084)", do not split.
QStringList top_level_fields(const QString& text) {
    QStringList fields;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[') ++depth;
        if ((c == u')' || c == u']') && depth > 0) --depth;
        if (c == u',' && depth == 0) {
            fields << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    fields << text.mid(start).trimmed();
    return fields;
}

// Channels of a layout as FFmpeg names it: "mono", "stereo", "5.1(side)", "7.1", "6 channels".
int channels_of(const QString& layout) {
    static const QHash<QString, int> named{{"mono", 1},          {"stereo", 2},    {"downmix", 2},
                                           {"quad", 4},          {"hexagonal", 6}, {"octagonal", 8},
                                           {"hexadecagonal", 16}};
    const QString name = layout.section(u'(', 0, 0);
    if (auto it = named.find(name); it != named.end()) return *it;
    static const QRegularExpression counted(QStringLiteral(R"(^(\d+) channels)"));
    if (auto m = counted.match(layout); m.hasMatch()) return m.captured(1).toInt();
    static const QRegularExpression dotted(QStringLiteral(R"(^(\d+)\.(\d+))"));
    if (auto m = dotted.match(layout); m.hasMatch())
        return m.captured(1).toInt() + m.captured(2).toInt();
    return 0;
}

// "yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive)": FFmpeg prints the range, then the
// colour space, primaries and transfer (one name when all three are the same), then the field
// order.
void read_pixel_format(const QString& field, ProbedStream& s) {
    const qsizetype open = field.indexOf(u'(');
    s.pix_fmt = field.left(open).trimmed();
    if (open < 0) return;
    static const QStringList not_colours{"progressive", "top first", "bottom first",
                                         "top coded first (swapped)",
                                         "bottom coded first (swapped)"};
    const QString inside = field.mid(open + 1, field.lastIndexOf(u')') - open - 1);
    for (const QString& raw : inside.split(QStringLiteral(", "))) {
        const QString item = raw.trimmed();
        if (item == u"tv" || item == u"pc") {
            s.color_range = item;
        } else if (item.count(u'/') == 2) {
            const QStringList parts = item.split(u'/');
            s.color_space = parts[0];
            s.color_primaries = parts[1];
            s.color_transfer = parts[2];
        } else if (!not_colours.contains(item) && s.color_space.isEmpty()) {
            s.color_space = s.color_primaries = s.color_transfer = item;
        }
    }
}

void read_video_fields(const QStringList& fields, ProbedStream& s) {
    static const QRegularExpression pixel_format(QStringLiteral(R"(^[a-z][a-z0-9_]*(\(.*\))?$)"));
    static const QRegularExpression size(QStringLiteral(R"(^(\d+)x(\d+)\b)"));
    // FFmpeg writes a rate of a thousand or more as "1k fps".
    static const QRegularExpression rate(QStringLiteral(R"(^(\d+(?:\.\d+)?)(k?) fps$)"));
    qsizetype i = 1;
    for (; i < fields.size(); ++i) {
        if (auto m = size.match(fields[i]); m.hasMatch()) {
            s.width = m.captured(1).toInt();
            s.height = m.captured(2).toInt();
            break;
        }
        if (s.pix_fmt.isEmpty() && pixel_format.match(fields[i]).hasMatch())
            read_pixel_format(fields[i], s);
    }
    for (; i < fields.size(); ++i) {
        if (auto m = rate.match(fields[i]); m.hasMatch()) {
            const double fps = m.captured(1).toDouble() * (m.captured(2).isEmpty() ? 1 : 1000);
            if (std::isfinite(fps)) s.frame_rate = fps;
            break;
        }
    }
}

void read_audio_fields(const QStringList& fields, ProbedStream& s) {
    static const QRegularExpression rate(QStringLiteral(R"(^(\d+) Hz$)"));
    for (qsizetype i = 1; i + 1 < fields.size(); ++i) {
        if (auto m = rate.match(fields[i]); m.hasMatch()) {
            s.sample_rate = m.captured(1).toInt();
            s.channels = channels_of(fields[i + 1]);
            return;
        }
    }
}

// "h264 (High) (avc1 / 0x31637661)": the profile is the first bracket, unless that is the codec
// tag FFmpeg prints as "name / number".
QString profile_of(const QString& codec_field) {
    const qsizetype open = codec_field.indexOf(u'(');
    if (open < 0) return {};
    int depth = 0;
    for (qsizetype i = open; i < codec_field.size(); ++i) {
        if (codec_field[i] == u'(') ++depth;
        if (codec_field[i] == u')' && --depth == 0) {
            const QString inside = codec_field.mid(open + 1, i - open - 1).trimmed();
            return inside.contains(QStringLiteral(" / ")) ? QString() : inside;
        }
    }
    return {};
}

// "270 kb/s", also when followed by the stream's flags ("68 kb/s (default)").
int kilobits_of(const QStringList& fields) {
    static const QRegularExpression rate(QStringLiteral(R"(^(\d{1,9}) kb/s\b)"));
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (auto m = rate.match(fields[i]); m.hasMatch()) return m.captured(1).toInt();
    }
    return 0;
}

StreamKind kind_of(const QString& word) {
    if (word == u"Video") return StreamKind::Video;
    if (word == u"Audio") return StreamKind::Audio;
    if (word == u"Subtitle") return StreamKind::Subtitle;
    if (word == u"Attachment") return StreamKind::Attachment;
    if (word == u"Data") return StreamKind::Data;
    return StreamKind::Other;
}

}  // namespace

bool is_hdr(const ProbedStream& stream) {
    return stream.color_transfer == u"smpte2084" || stream.color_transfer == u"arib-std-b67";
}

QList<ProbedStream> parse_probe_streams(const QString& probe_text) {
    return parse_probe(probe_text).streams;
}

ProbedInput parse_probe(const QString& probe_text) {
    static const QRegularExpression chapter(
        QStringLiteral(R"(^\s*Chapter #0:\d+: start (-?\d+(?:\.\d+)?), end (-?\d+(?:\.\d+)?)$)"));
    static const QRegularExpression header(
        QStringLiteral(R"(^\s*Stream #0:(\d+)(?:\[[^\]]*\])?(?:\(([^)]*)\))?: (\w+): (.*)$)"));
    static const QRegularExpression rotation(
        QStringLiteral(R"(displaymatrix: rotation of (-?\d+(?:\.\d+)?) degrees)"));
    static const QRegularExpression sar(QStringLiteral(R"(\bSAR ([1-9]\d*):([1-9]\d*))"));
    static const QRegularExpression file_rate(QStringLiteral(R"(, bitrate: (\d{1,9}) kb/s$)"));
    static const QRegularExpression bits(QStringLiteral(R"(^\d{1,12}$)"));

    ProbedInput input;
    QList<ProbedStream>& streams = input.streams;
    bool in_block = false;  // the lines after a stream line belong to it while indented deeper
    int stream_indent = 0;
    bool in_metadata = false;
    for (QString line : probe_text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        // Only the input is wanted; a pasted conversion log goes on with its output's streams.
        if (line.startsWith(QStringLiteral("Output #")) ||
            line.startsWith(QStringLiteral("Stream mapping:")))
            break;
        if (input.container.isEmpty() && line.startsWith(QLatin1String("Input #0, "))) {
            const qsizetype from = line.indexOf(QLatin1String(", from '"), 10);
            if (from > 10) input.container = line.mid(10, from - 10);
            continue;
        }
        if (input.bit_rate == 0 && streams.isEmpty() &&
            line.startsWith(QLatin1String("  Duration: "))) {
            if (auto m = file_rate.match(line); m.hasMatch())
                input.bit_rate = m.captured(1).toInt();
        }
        if (auto m = chapter.match(line); m.hasMatch()) {
            input.chapters << ProbedChapter{m.captured(1).toDouble(), m.captured(2).toDouble()};
            in_block = false;
            continue;
        }
        if (auto m = header.match(line); m.hasMatch()) {
            ProbedStream s;
            s.index = m.captured(1).toInt();
            // FFmpeg lists a stream under each program that carries it (a transport stream's
            // services may share one): it is one stream, taken as first listed.
            const bool listed =
                std::any_of(streams.begin(), streams.end(),
                            [&](const ProbedStream& seen) { return seen.index == s.index; });
            if (listed) {
                in_block = false;
                continue;
            }
            s.language = m.captured(2);
            s.kind = kind_of(m.captured(3));
            const QString rest = m.captured(4);
            const QStringList fields = top_level_fields(rest);
            s.codec = fields.value(0).section(u' ', 0, 0);
            s.profile = profile_of(fields.value(0).mid(s.codec.size()));
            s.bit_rate = kilobits_of(fields);
            s.is_default = rest.contains(QStringLiteral("(default)"));
            s.attached_pic = rest.contains(QStringLiteral("(attached pic)"));
            if (s.kind == StreamKind::Video) {
                read_video_fields(fields, s);
                s.has_sar = sar.match(rest).hasMatch();
            }
            if (s.kind == StreamKind::Audio) read_audio_fields(fields, s);
            streams << s;
            in_block = true;
            in_metadata = false;
            stream_indent = indent_of(line);
            continue;
        }
        if (!in_block) continue;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || indent_of(line) <= stream_indent) {
            in_block = false;
            continue;
        }
        ProbedStream& s = streams.last();
        if (trimmed == u"Metadata:" || trimmed == u"Side data:") {
            in_metadata = trimmed == u"Metadata:";
            continue;
        }
        if (auto m = rotation.match(trimmed); m.hasMatch()) {
            s.rotation = m.captured(1).toDouble();
            continue;
        }
        if (!in_metadata) continue;
        const qsizetype colon = trimmed.indexOf(QStringLiteral(": "));
        if (colon < 0) continue;
        const QString key = trimmed.left(colon).trimmed().toLower();
        const QString value = trimmed.mid(colon + 2);
        if (key == u"title") s.title = value;
        if (key == u"handler_name") s.handler_name = value;
        // mkvmerge tags each track with its bits a second ("BPS", or "BPS-eng" from older ones);
        // the stream line says nothing of a Matroska track's rate.
        if ((key == u"bps" || key.startsWith(u"bps-")) && s.bit_rate == 0 &&
            bits.match(value.trimmed()).hasMatch())
            s.bit_rate = int(std::min<qint64>(value.trimmed().toLongLong() / 1000, 999'999'999));
        if (key == u"language" && s.language.isEmpty()) s.language = value;
        // "00:00:30.023000000"
        if (key == u"duration") {
            const double seconds = hms_to_seconds(value);
            if (std::isfinite(seconds) && seconds > 0) s.duration = seconds;
        }
    }
    return input;
}

namespace {

enum class SubtitleKind { Text, Bitmap, Unknown };

SubtitleKind subtitle_kind(const QString& codec) {
    static const QStringList text{"subrip",  "srt",  "ass",      "ssa",       "mov_text",
                                  "webvtt",  "text", "microdvd", "subviewer", "subviewer1",
                                  "jacosub", "sami", "realtext", "mpl2",      "pjs",
                                  "vplayer", "stl"};
    static const QStringList bitmap{"dvd_subtitle", "dvb_subtitle", "hdmv_pgs_subtitle", "xsub"};
    if (text.contains(codec)) return SubtitleKind::Text;
    if (bitmap.contains(codec)) return SubtitleKind::Bitmap;
    return SubtitleKind::Unknown;
}

// How a subtitle goes into Matroska: copied when Matroska has a place for its codec, else
// converted to the most widely read codec of its kind; empty when it cannot go at all.
QString matroska_subtitle_codec(const QString& codec) {
    static const QStringList storable{
        "subrip", "ass", "ssa", "text", "dvd_subtitle", "dvb_subtitle", "hdmv_pgs_subtitle"};
    if (storable.contains(codec)) return QStringLiteral("copy");
    switch (subtitle_kind(codec)) {
        case SubtitleKind::Text:
            return QStringLiteral("subrip");
        case SubtitleKind::Bitmap:
            return QStringLiteral("dvdsub");
        case SubtitleKind::Unknown:
            break;
    }
    return {};
}

// Players and muxers take JPEG and PNG cover pictures as they are; other kinds become PNG.
QString cover_codec(const ProbedStream& cover) {
    return cover.codec == u"mjpeg" || cover.codec == u"png" ? QStringLiteral("copy")
                                                            : QStringLiteral("png");
}

// The video stream FFmpeg itself would pick: the largest picture, a default one first.
const ProbedStream* main_video(const QList<const ProbedStream*>& videos) {
    const ProbedStream* best = nullptr;
    qint64 best_score = -1;
    for (const ProbedStream* v : videos) {
        const qint64 score = qint64(v->width) * v->height + (v->is_default ? 5'000'000 : 0);
        if (score > best_score) {
            best = v;
            best_score = score;
        }
    }
    return best;
}

// The audio stream FFmpeg itself would pick: the most channels, a default one first.
const ProbedStream* default_audio(const QList<const ProbedStream*>& audios) {
    const ProbedStream* best = nullptr;
    qint64 best_score = -1;
    for (const ProbedStream* a : audios) {
        const qint64 score = a->channels + (a->is_default ? 5'000'000 : 0);
        if (score > best_score) {
            best = a;
            best_score = score;
        }
    }
    return best;
}

// 8-bit 4:2:0 in limited range: what every H.264 decoder plays, and what libx264 then keeps to
// the High profile or lower.
bool plays_everywhere(const ProbedStream& v) {
    return (v.pix_fmt == u"yuv420p" || v.pix_fmt == u"nv12") && v.color_range != u"pc";
}

bool odd_size(const ProbedStream& v) {
    return v.width % 2 != 0 || v.height % 2 != 0;
}

// zscale reads the source's colours from what the probe said rather than from the frames, which
// some files leave untagged although the container names them.
QStringList tone_map_filters(const ProbedStream& v) {
    static const QStringList primaries{"bt2020", "bt709", "smpte431", "smpte432"};
    static const QStringList matrices{"bt2020nc", "bt2020c", "bt709"};
    const QString pin = primaries.contains(v.color_primaries) ? v.color_primaries : "bt2020";
    const QString min = matrices.contains(v.color_space) ? v.color_space : "bt2020nc";
    return {"zscale=tin=" + v.color_transfer + ":pin=" + pin + ":min=" + min + ":t=linear:npl=100",
            "format=gbrpf32le",
            "zscale=p=bt709",
            "tonemap=tonemap=hable:desat=0",
            "zscale=t=bt709:m=bt709:r=tv",
            "format=yuv420p"};
}

// The options for the first output video stream, the one that is encoded.
QStringList main_video_args(const ProbedStream& v, bool has_zscale) {
    const bool tone_map = has_zscale && is_hdr(v);
    // yuvj formats are full range by name and -pix_fmt converts them; a yuv format flagged full
    // range keeps its flag through a format change unless the scaler is told.
    const bool full_range_yuv = v.color_range == u"pc" && !v.pix_fmt.startsWith(u"yuvj");
    QStringList filters;
    if (odd_size(v)) {
        // The scaler keeps the display aspect ratio by adjusting the sample aspect ratio, which
        // it can only do when it knows one; a file that states none is shown with square pixels.
        if (!v.has_sar) filters << QStringLiteral("setsar=1");
    }
    if (odd_size(v) || full_range_yuv) {
        // Rounds down: an odd side loses one pixel rather than gaining an invented one. The
        // expressions see the picture after FFmpeg has turned it upright.
        QString scale = odd_size(v) ? QStringLiteral("scale=w=trunc(iw/2)*2:h=trunc(ih/2)*2")
                                    : QStringLiteral("scale=w=iw:h=ih");
        if (full_range_yuv) scale += QStringLiteral(":out_range=tv");
        filters << scale;
    }
    if (tone_map) filters << tone_map_filters(v);
    QStringList args;
    if (!filters.isEmpty()) args << QStringLiteral("-filter:v:0") << filters.join(u',');
    if (!tone_map && !plays_everywhere(v)) args << QStringLiteral("-pix_fmt:v:0") << "yuv420p";
    return args;
}

QString input_stream(const ProbedStream* s) {
    return QStringLiteral("0:") + QString::number(s->index);
}

// Fewer frames a second than any camera films: a slideshow, a time-lapse, a screen recording
// that writes a frame only when something changes.
bool is_sparse(const ProbedStream& v) {
    return v.frame_rate > 0 && v.frame_rate < 5;
}

// Left to itself FFmpeg encodes at the rate FFmpeg guesses for the input, which for frames
// seconds apart is a fraction of a frame a second: MP4 and QuickTime repeat frames to keep it,
// and every container holds the last frame for a whole frame of it, seconds past the input's
// end. The frames keep their own times instead, at most 30 a second, the last one shown for
// 1/30 s.
QStringList sparse_video_args() {
    return {"-fps_mode:v:0", "vfr", "-r:v:0", "30"};
}

// Ogg (Theora) states no frame rate, and FFmpeg reads each of its frames one tick of its
// time base after the one before it: frames 2.5 s apart, in tenths, come out at 0, 0.1, 2.6 s.
bool is_ogg(const ProbedInput& input) {
    return input.container.section(u',', 0, 0) == u"ogg";
}

// Matroska keeps each frame's time and no frame rate: FFmpeg lists the rate the encoder was
// given, which says nothing of frames seconds apart. Left to pick a constant rate, FFmpeg fills
// MP4 and QuickTime with repeats and holds the last frame for seconds; the frames' own times are
// kept instead, which for a film at a steady rate comes out the same.
bool rate_unknown(const ProbedInput& input) {
    const QString container = input.container.section(u',', 0, 0);
    return container == u"matroska" || is_ogg(input);
}

// How the video keeps its frames' own times, and whether it needs to: no options for a film at a
// steady rate.
QStringList frame_time_args(const ProbedInput& input, const ProbedStream& video) {
    if (is_sparse(video)) return sparse_video_args();
    if (rate_unknown(input)) return {"-fps_mode:v:0", "vfr"};
    return {};
}

// Where the picture and sound end, as far as the tracks' own lengths say; 0 when none does.
double media_end(const QList<const ProbedStream*>& videos,
                 const QList<const ProbedStream*>& audios) {
    double end = 0;
    for (const ProbedStream* s : videos + audios) end = std::max(end, s->duration);
    return end;
}

// A setts bitstream filter that ends every subtitle by `end` seconds. Its commas are escaped
// from FFmpeg's reading of a list of filters.
QString subtitle_end_cap(double end) {
    return QStringLiteral(R"(setts=duration=min(DURATION\,max(0\,%1/TB-PTS)))")
        .arg(QString::number(end, 'f', 6));
}

// A sound that starts after the file does (behind lyrics or other timed text) keeps that gap
// as silence in a video container; mp3 and wav leave it out by themselves. Rounded, since setpts
// truncates and an exact rate's time base would otherwise lose a tick now and then.
QStringList audio_only_args(const QList<const ProbedStream*>& audios) {
    if (audios.isEmpty()) return {};
    return {"-filter:a", "asetpts=round(N/SR/TB)"};
}

QStringList mp3_args(const QList<const ProbedStream*>& audios,
                     const QList<const ProbedStream*>& covers) {
    const ProbedStream* audio = default_audio(audios);
    if (covers.isEmpty() || !audio) return {};
    // The base command's -vn would drop the cover too; -novn lifts it, and the explicit maps
    // leave out any moving picture.
    return {"-novn",
            "-map",
            input_stream(audio),
            "-map",
            input_stream(covers.first()),
            "-c:v:0",
            cover_codec(*covers.first()),
            "-disposition:v:0",
            "attached_pic"};
}

// The input's streams by what becomes of them.
struct Sorted {
    QList<const ProbedStream*> videos, covers, audios, subtitles, attachments;
};

Sorted sort_streams(const ProbedInput& input) {
    Sorted sorted;
    auto& [videos, covers, audios, subtitles, attachments] = sorted;
    for (const ProbedStream& s : input.streams) {
        switch (s.kind) {
            case StreamKind::Video:
                (s.attached_pic ? covers : videos) << &s;
                break;
            case StreamKind::Audio:
                audios << &s;
                break;
            case StreamKind::Subtitle:
                subtitles << &s;
                break;
            case StreamKind::Attachment:
                attachments << &s;
                break;
            case StreamKind::Data:
            case StreamKind::Other:
                break;
        }
    }
    return sorted;
}

// The streams a conversion copies rather than encodes: the main picture, and sound tracks by
// their index.
struct Copies {
    bool video = false;
    QSet<int> audio;
};

// What the input calls for beyond the base command, with the streams in `copies` kept as they
// are: a copied stream takes no filter, and its frames keep their times by themselves.
QStringList input_args(const ProbedInput& input, const QString& fmt, bool has_zscale,
                       const Copies& copies) {
    const auto [videos, covers, audios, subtitles, attachments] = sort_streams(input);
    if (fmt == u"mp3") return mp3_args(audios, covers);
    const OutputFormat* format = find_output_format(fmt);
    if (!format || !format->has_video()) return {};

    const ProbedStream* video = main_video(videos);
    QStringList args;
    if (fmt == u"avi" || fmt == u"flv") {
        // These take one sound track (FFmpeg's own choice), no subtitles and no cover; left to
        // itself FFmpeg would encode a song's cover as a one-frame film.
        if (!video && !covers.isEmpty()) args << QStringLiteral("-vn");
        if (video && !copies.video) args << main_video_args(*video, has_zscale);
        if (video && !copies.video && (is_sparse(*video) || rate_unknown(input))) {
            args << frame_time_args(input, *video);
            // FLV cannot store a decoding time before zero, so FFmpeg delays the whole file by
            // the B-frames' reordering, which is seconds when frames are seconds apart (and
            // from Matroska, nothing tells they are not).
            // AVI keeps the frames in decoding order and gives each its time from there, so
            // B-frames among frames unevenly apart (as FFmpeg reads Ogg's) shift the film's end
            // by seconds.
            if (fmt == u"flv" || (fmt == u"avi" && is_ogg(input)))
                args << QStringLiteral("-bf:v:0") << QStringLiteral("0");
        }
        if (!video && copies.audio.isEmpty()) args << audio_only_args(audios);
        return args;
    }

    const bool mkv = fmt == u"mkv";
    // FFmpeg 5.1 writes no cover picture into Matroska: it would become a one-frame video track.
    const QList<const ProbedStream*> kept_covers = mkv ? QList<const ProbedStream*>{} : covers;
    QList<const ProbedStream*> kept_subtitles;
    QStringList subtitle_codecs;
    for (const ProbedStream* s : subtitles) {
        const QString codec = mkv ? matroska_subtitle_codec(s->codec)
                              : subtitle_kind(s->codec) == SubtitleKind::Text
                                  ? QStringLiteral("mov_text")
                                  : QString();
        if (codec.isEmpty()) continue;
        kept_subtitles << s;
        subtitle_codecs << codec;
    }
    const QList<const ProbedStream*> kept_attachments =
        mkv ? attachments : QList<const ProbedStream*>{};

    // FFmpeg's own choice is one stream of each kind, a cover taken for a video when there is no
    // other; anything beyond that needs the streams named.
    const bool name_streams = videos.size() > 1 || audios.size() > 1 || !subtitles.isEmpty() ||
                              !covers.isEmpty() || !kept_attachments.isEmpty();
    if (name_streams) {
        if (video) args << "-map" << input_stream(video);
        for (const ProbedStream* a : audios) args << "-map" << input_stream(a);
        for (const ProbedStream* s : kept_subtitles) args << "-map" << input_stream(s);
        for (const ProbedStream* c : kept_covers) args << "-map" << input_stream(c);
        for (const ProbedStream* t : kept_attachments) args << "-map" << input_stream(t);
    }
    if (video && !copies.video) args << main_video_args(*video, has_zscale);

    // Covers follow the encoded video; the base -c:v would encode them, these options win.
    const int first_cover = video ? 1 : 0;
    for (qsizetype i = 0; i < kept_covers.size(); ++i) {
        const QString n = QString::number(first_cover + i);
        args << "-c:v:" + n << cover_codec(*kept_covers[i]) << "-disposition:v:" + n
             << "attached_pic";
    }

    if (!subtitle_codecs.isEmpty()) {
        if (subtitle_codecs.count(subtitle_codecs.first()) == subtitle_codecs.size()) {
            args << "-c:s" << subtitle_codecs.first();
        } else {
            for (qsizetype i = 0; i < subtitle_codecs.size(); ++i)
                args << "-c:s:" + QString::number(i) << subtitle_codecs[i];
        }
    }
    // A subtitle shown past the end of the picture and sound makes the whole file claim its
    // length. FFmpeg 5.1 can shorten only a copied subtitle: setts holds each packet back until
    // the next, and the last one of an encoded subtitle stream is never let out. For an encoded
    // one (mov_text, or SubRip in Matroska) that loss is taken: its last line, the one shown past
    // the end, is left out, and the others end with the picture and sound.
    const double end = media_end(videos, audios);
    for (qsizetype i = 0; i < kept_subtitles.size(); ++i) {
        if (end > 0 && kept_subtitles[i]->duration > end)
            args << "-bsf:s:" + QString::number(i) << subtitle_end_cap(end);
    }

    if (video && !copies.video) args << frame_time_args(input, *video);
    // Chapters that are all marks of no length make MP4 and QuickTime's chapter track run on to
    // the last mark, the file's claimed length with it.
    if (!mkv && !input.chapters.isEmpty() &&
        std::all_of(input.chapters.begin(), input.chapters.end(),
                    [](const ProbedChapter& c) { return c.start == c.end; }))
        args << "-map_chapters"
             << "-1";
    if (!video && copies.audio.isEmpty()) {
        args << audio_only_args(audios);
    } else if (!video) {
        // A filter cannot go on a copied stream: each encoded one gets its own.
        const QStringList filter = audio_only_args(audios);
        for (qsizetype i = 0; i < audios.size(); ++i) {
            if (!copies.audio.contains(audios[i]->index))
                args << "-filter:a:" + QString::number(i) << filter.value(1);
        }
    }

    // MP4 and QuickTime keep no track title; their handler name is what players show instead.
    if (!mkv) {
        for (qsizetype i = 0; i < audios.size(); ++i) {
            if (!audios[i]->title.isEmpty())
                args << "-metadata:s:a:" + QString::number(i) << "handler_name=" + audios[i]->title;
        }
        for (qsizetype i = 0; i < kept_subtitles.size(); ++i) {
            if (!kept_subtitles[i]->title.isEmpty())
                args << "-metadata:s:s:" + QString::number(i)
                     << "handler_name=" + kept_subtitles[i]->title;
        }
    }
    return args;
}

// H.264 that Balanced would make of it anyway: 8-bit 4:2:0 in limited range, even-sized, in a
// profile every player decodes. A copy of it loses nothing and takes no time.
bool video_fits(const ProbedStream& v) {
    static const QStringList profiles{"Constrained Baseline", "Baseline", "Main", "High"};
    return v.codec == u"h264" && profiles.contains(v.profile) && v.pix_fmt == u"yuv420p" &&
           v.color_range != u"pc" && !odd_size(v) && !is_hdr(v);
}

// Sound in the codec the format's Balanced output holds: AAC-LC in the video formats, MP3 in mp3,
// 16-bit PCM in wav.
bool audio_fits(const ProbedStream& a, const QString& fmt) {
    if (fmt == u"mp3") return a.codec == u"mp3";
    if (fmt == u"wav") return a.codec == u"pcm_s16le";
    return a.codec == u"aac" && a.profile == u"LC";
}

// Kinds no more efficient than what Balanced and Small make of them: an output capped at the
// source's own rate comes out no larger. HEVC, VP9, AV1 and Opus get more from a bit than x264,
// AAC and LAME do, and are left uncapped.
bool capped_video_kind(const QString& codec) {
    static const QStringList kinds{"h264", "mpeg4",     "mpeg2video", "mpeg1video", "mjpeg",
                                   "vp8",  "theora",    "h263",       "flv1",       "msmpeg4v2",
                                   "wmv1", "msmpeg4v3", "wmv2"};
    return kinds.contains(codec);
}
bool capped_audio_kind(const QString& codec) {
    static const QStringList kinds{"mp3", "aac", "vorbis", "mp2", "ac3"};
    return kinds.contains(codec);
}

// What each quality asks of the encoders. Balanced is their defaults (x264 CRF 23 medium, AAC and
// LAME at 128 kb/s), so that it adds nothing.
struct Encoding {
    QStringList video;  // for the main picture, stream v:0
    int aac_kbps = 128;
    int mp3_vbr = -1;  // LAME's VBR quality (0 best), or -1 for its 128 kb/s
    // Bits per pixel of a frame below which a source that fits is copied under the cap: x264 at
    // this quality would spend more than that on it and be held to the source's rate.
    double copy_below_bpp = 0.0;
    // Tenths of Balanced's cap that this quality's cap is. Small's is half: its sound keeps 96 of
    // Balanced's 128 kb/s and x264 spends a few percent over a cap it is held to, so a picture
    // held to six tenths made a film of 0.65 × Balanced's bytes.
    int cap_tenths = 10;
};

Encoding encoding_for(Quality quality) {
    switch (quality) {
        // "slower" rather than "slow": held to a cap, or at CRF 26.5, it gave half a dB more for
        // the same bits (or 5 % fewer bits for the same picture) on films with grain, for about
        // 1.6 × the time. CRF 27 fell more than 2.5 dB below Balanced on an HEVC film.
        case Quality::Small:
            return {{"-crf:v:0", "26.5", "-preset:v:0", "slower"}, 96, 6, 0.03, 5};
        case Quality::High:
        case Quality::Same:
            return {{"-crf:v:0", "18", "-preset:v:0", "slow"}, 256, 0, 0.0};
        case Quality::Balanced:
            break;
    }
    return {{}, 128, -1, 0.06};
}

// The standard MP3 rate at or below `kbps`: LAME takes another as the nearest, which may be above.
int mp3_rate_at_most(int kbps) {
    static const int rates[]{320, 256, 224, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40, 32, 24, 16};
    for (const int rate : rates) {
        if (rate <= kbps) return rate;
    }
    return 8;
}

// What a sound comes to, in kilobits a second, encoded at `e` into `fmt` without a cap.
int audio_target_kbps(const QString& fmt, const Encoding& e) {
    // LAME's VBR averages about 245 kb/s at V0 and 115 at V6 on music.
    if (fmt == u"mp3") return e.mp3_vbr == 0 ? 245 : e.mp3_vbr == 6 ? 115 : 128;
    return e.aac_kbps;
}

// The picture's own rate: as the probe gives it, or else what the file's rate leaves once the
// sound's is taken out (a sound the probe gives no rate for counted at what it is encoded to).
int video_kbps(const ProbedInput& input, const ProbedStream& v,
               const QList<const ProbedStream*>& audios, int audio_out_kbps) {
    if (v.bit_rate > 0) return v.bit_rate;
    if (input.bit_rate <= 0) return 0;
    qint64 left = input.bit_rate;
    for (const ProbedStream* a : audios) left -= a->bit_rate > 0 ? a->bit_rate : audio_out_kbps;
    return left > 0 ? int(left) : 0;
}

QString kbps_text(qint64 kbps) {
    return QString::number(kbps) + u'k';
}

}  // namespace

StreamPlan plan_streams(const ProbedInput& input, const QString& fmt, bool has_zscale,
                        Quality quality) {
    const OutputFormat* format = find_output_format(fmt);
    if (!format) return {};
    const Sorted sorted = sort_streams(input);
    const Encoding e = encoding_for(quality);
    const bool same = quality == Quality::Same;
    const bool capped = quality == Quality::Balanced || quality == Quality::Small;
    const bool mp3 = fmt == u"mp3";
    const bool wav = fmt == u"wav";

    // The picture and sound the output holds, in its order.
    const ProbedStream* video = format->has_video() ? main_video(sorted.videos) : nullptr;
    QList<const ProbedStream*> audios;
    const bool all_tracks = fmt == u"mp4" || fmt == u"mov" || fmt == u"mkv";
    if (all_tracks) {
        audios = sorted.audios;
    } else if (const ProbedStream* a = default_audio(sorted.audios)) {
        // FFmpeg picks the one track of the others itself; only a lone track, or the one an
        // mp3 with its cover maps, is known to be the one written.
        const bool known = sorted.audios.size() == 1 || (mp3 && !sorted.covers.isEmpty());
        audios << a;
        if (!known) audios = {};
    }

    Copies copies;
    QStringList video_args, audio_args;
    const int audio_target = audio_target_kbps(fmt, e);
    for (qsizetype i = 0; i < audios.size(); ++i) {
        const ProbedStream& a = *audios[i];
        const QString n = QString::number(i);
        const bool guarded = capped && !wav && capped_audio_kind(a.codec) && a.bit_rate > 0;
        if (audio_fits(a, fmt) && (same || (guarded && a.bit_rate <= audio_target))) {
            copies.audio.insert(a.index);
            audio_args << "-c:a:" + n << "copy";
            // ADTS frames (a transport stream, a bare .aac) want their headers taken off for
            // these containers, which keep the decoder's setup once; other AAC passes unchanged.
            if (!mp3 && !wav) audio_args << "-bsf:a:" + n << "aac_adtstoasc";
            continue;
        }
        if (wav) continue;
        if (guarded && a.bit_rate < audio_target) {
            const int kbps = mp3 ? mp3_rate_at_most(a.bit_rate) : a.bit_rate;
            audio_args << "-b:a:" + n << kbps_text(kbps);
            continue;
        }
        if (mp3 && e.mp3_vbr >= 0) {
            audio_args << "-q:a:" + n << QString::number(e.mp3_vbr);
        } else if (!mp3 && e.aac_kbps != 128) {
            audio_args << "-b:a:" + n << kbps_text(e.aac_kbps);
        }
    }
    // A sound whose track is not known keeps the quality's setting for every track.
    if (audios.isEmpty() && !sorted.audios.isEmpty() && !wav) {
        if (mp3 && e.mp3_vbr >= 0) audio_args << "-q:a" << QString::number(e.mp3_vbr);
        if (!mp3 && e.aac_kbps != 128) audio_args << "-b:a" << kbps_text(e.aac_kbps);
    }

    if (video) {
        const bool guarded = capped && capped_video_kind(video->codec);
        const int kbps = guarded ? video_kbps(input, *video, sorted.audios, audio_target) : 0;
        const double pixels_a_second = double(video->width) * video->height * video->frame_rate;
        const bool lean =
            kbps > 0 && pixels_a_second > 0 && kbps * 1000.0 / pixels_a_second < e.copy_below_bpp;
        // AVI and FLV spend more on each frame's header than MP4 and Matroska do (AVI about
        // 13 kb/s of a film): a lean source copied into them comes out larger, and is encoded.
        const bool lean_container = fmt == u"mp4" || fmt == u"mov" || fmt == u"mkv";
        if (video_fits(*video) && (same || (guarded && lean && lean_container))) {
            copies.video = true;
            video_args << "-c:v:0"
                       << "copy";
            // AVI holds H.264 as start codes, as libx264 writes it there; MP4's length-prefixed
            // form needs turning into that, and a stream in start codes already passes as it is.
            if (fmt == u"avi")
                video_args << "-bsf:v:0"
                           << "h264_mp4toannexb";
        } else {
            video_args << e.video;
            // x264 keeps to its cap on average over its buffer only, and spent a tenth more
            // than the cap on 8-s films with a buffer of two seconds' bits; held to 90 % over one
            // second, it leaves room for that and for the container's own overhead. AVI and FLV
            // spend more on each frame than the source's container may have: 80 %. Small's cap
            // is half of that.
            const qint64 cap = qint64(kbps) * (lean_container ? 9 : 8) * e.cap_tenths / 100;
            if (guarded && cap > 0)
                video_args << "-maxrate:v:0" << kbps_text(cap) << "-bufsize:v:0" << kbps_text(cap);
        }
    }

    // A stream copied into QuickTime takes more header than in MP4 (a data handler in every
    // track, and AAC's description wrapped in a 'wave' atom): a lean phone clip copied whole came
    // out 51 bytes larger than its MP4 source. What can go without losing anything of the
    // user's is FFmpeg's own: its name as the writer, and the default names it gives the
    // handlers. A track named by its source (a title, a handler name of its own) keeps its name.
    QStringList header_args;
    const bool copied_any = copies.video || !copies.audio.isEmpty();
    if (capped && copied_any && fmt == u"mov") {
        header_args << "-fflags"
                    << "+bitexact";
        static const QStringList defaults{"", "VideoHandler", "SoundHandler", "SubtitleHandler"};
        const bool named =
            std::any_of(input.streams.begin(), input.streams.end(), [](const ProbedStream& s) {
                return !s.title.isEmpty() || !defaults.contains(s.handler_name);
            });
        if (!named)
            header_args << "-empty_hdlr_name"
                        << "1";
    }

    StreamPlan plan;
    plan.args = input_args(input, fmt, has_zscale, copies) + video_args + audio_args + header_args;
    const bool sound_copied = !audios.isEmpty() && copies.audio.size() == audios.size();
    if (copies.video && (sound_copied || sorted.audios.isEmpty())) {
        plan.copied = Copied::Everything;
    } else if (copies.video) {
        plan.copied = Copied::Picture;
    } else if (!copies.audio.isEmpty()) {
        plan.copied = video ? Copied::Sound : sound_copied ? Copied::Everything : Copied::Nothing;
    }
    return plan;
}

QStringList conversion_extra_args(const ProbedInput& input, const QString& fmt, bool has_zscale) {
    return input_args(input, fmt, has_zscale, {});
}

QStringList conversion_extra_args(const QList<ProbedStream>& streams, const QString& fmt,
                                  bool has_zscale) {
    return conversion_extra_args(ProbedInput{streams, {}, {}}, fmt, has_zscale);
}

QStringList conversion_extra_args(const QString& probe_text, const QString& fmt, bool has_zscale) {
    return conversion_extra_args(parse_probe(probe_text), fmt, has_zscale);
}

QStringList with_extra_args(QStringList base, const QStringList& extras) {
    const qsizetype at = base.isEmpty() ? 0 : base.size() - 1;
    for (qsizetype i = 0; i < extras.size(); ++i) base.insert(at + i, extras[i]);
    return base;
}

namespace {

// The filter names in FFmpeg's `-filters` list, empty when it could not be run.
QSet<QString> list_filters(const QString& ffmpeg_path) {
    QProcess ffmpeg;
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    ffmpeg.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
    ffmpeg.start(ffmpeg_path, {QStringLiteral("-hide_banner"), QStringLiteral("-filters")});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitStatus() != QProcess::NormalExit) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(-1);
        return {};
    }
    // " .SC zscale            V->V       Apply resizing, ..."
    static const QRegularExpression entry(QStringLiteral(R"(^\s*[A-Z.|]{2,4}\s+(\S+)\s+\S*->\S*)"));
    QSet<QString> names;
    for (const QString& line : QString::fromUtf8(ffmpeg.readAllStandardOutput()).split(u'\n')) {
        if (auto m = entry.match(line); m.hasMatch()) names.insert(m.captured(1));
    }
    return names;
}

}  // namespace

bool ffmpeg_has_filter(const QString& ffmpeg_path, const QString& name) {
    static QMutex mutex;
    static QHash<QString, QSet<QString>> known;
    const QMutexLocker lock(&mutex);
    auto it = known.find(ffmpeg_path);
    if (it == known.end()) {
        QSet<QString> names = list_filters(ffmpeg_path);
        // A program that could not be run is asked again next time.
        if (names.isEmpty()) return false;
        it = known.insert(ffmpeg_path, names);
    }
    return it->contains(name);
}

}  // namespace orx
