// What each quality gives: bytes, SSIM against the source and time, for sources made here from
// FFmpeg's test pictures (grain and motion, at 1080p and 720p), a low-rate phone clip, an MPEG-4
// Part 2 avi, an HEVC film and a FLAC song, each converted through the conversion run; beside them
// x264 RF 22 "fast" with AAC at 160 kb/s, the settings a popular converter starts with, given to
// FFmpeg alone. Then Same as source on a 120-s 720p H.264/AAC mkv into mp4, and whether any
// output of Balanced or Small is larger than its source in any format. Prints a table and each
// goal as met or not.
//
//   bench_quality [FOLDER]   (FOLDER keeps the sources between runs; a temporary one otherwise)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "stream_plan.h"

using namespace orx;

namespace {

const QString kFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);

QByteArray ffmpeg(const QString& folder, const QStringList& args, bool* ok = nullptr) {
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setStandardInputFile(QProcess::nullDevice());
    child.start(kFfmpeg, QStringList{"-nostdin", "-hide_banner"} + args);
    child.waitForFinished(-1);
    if (ok) *ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return child.readAllStandardOutput() + child.readAllStandardError();
}

// SSIM of the output's picture against the source's, in dB; 0 when there is no picture.
double ssim_db(const QString& output, const QString& source) {
    // Frames paired by their times on the sources' 30-fps grid: Matroska's times in milliseconds
    // put some a fraction of a millisecond before their match, which SSIM then took for the
    // frame before.
    const QByteArray said = ffmpeg({}, {"-i", output, "-i", source, "-lavfi",
                                        "[0:v]settb=1/30,setpts=PTS-STARTPTS[a];"
                                        "[1:v]settb=1/30,setpts=PTS-STARTPTS[b];"
                                        "[a][b]ssim",
                                        "-f", "null", "-"});
    static const QRegularExpression all(QStringLiteral(R"(All:[0-9.]+ \(([0-9.]+|inf)\))"));
    const auto m = all.match(QString::fromUtf8(said));
    if (!m.hasMatch()) return 0;
    return m.captured(1) == u"inf" ? 99.0 : m.captured(1).toDouble();
}

QByteArray stream_hash(const QString& file, const QString& kind) {
    const QByteArray out = ffmpeg({}, {"-v", "error", "-i", file, "-map", "0:" + kind, "-c", "copy",
                                       "-f", "streamhash", "-"});
    return out.mid(out.indexOf(',') + 1).trimmed();
}

struct Result {
    qint64 bytes = 0;
    double seconds = 0;
    double ssim = 0;
    QString output;
};

// One conversion through the run, timed from its probe to its output's name.
Result convert(const QString& source, const QString& fmt, Quality quality, const QString& out) {
    QDir().mkpath(out);
    ConversionQueue queue(out);
    queue.set_output_format(fmt);
    queue.set_quality(quality);
    const JobPtr job = make_job(source);
    queue.append({job});
    QElapsedTimer timer;
    timer.start();
    conversion_worker(queue, kFfmpeg, {[](const JobPtr&) {}, [](const RunEnd&) {}}, {});
    Result r;
    r.seconds = double(timer.nsecsElapsed()) / 1e9;
    queue.with_job(job, [&](const ConversionFile& f) { r.output = f.output; });
    r.bytes = QFileInfo(r.output).size();
    return r;
}

struct Source {
    QString name;
    QString make;  // FFmpeg's arguments, split at spaces
    bool video = true;
    bool never_larger = false;  // of a kind whose Balanced and Small outputs are no larger
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QDir dir(folder);

    const QString grain =
        "-f lavfi -i testsrc2=size=%1:rate=30:duration=6,noise=alls=6:allf=t "
        "-f lavfi -i sine=frequency=220:beep_factor=4:duration=6 -ac 2 ";
    const QList<Source> sources{
        {"grain1080.mkv",
         grain.arg("1920x1080") + "-c:v libx264 -crf 16 -preset veryfast -c:a aac -b:a 192k "
                                  "grain1080.mkv",
         true, true},
        {"grain720.mp4",
         grain.arg("1280x720") + "-c:v libx264 -crf 18 -preset veryfast -c:a aac -b:a 160k "
                                 "grain720.mp4",
         true, true},
        {"phone.mp4",
         grain.arg("1280x720") + "-c:v libx264 -b:v 600k -maxrate 600k -bufsize 1200k -c:a aac "
                                 "-b:a 64k phone.mp4",
         true, true},
        {"mpeg4.avi",
         grain.arg("640x360") + "-c:v mpeg4 -q:v 4 -c:a libmp3lame -b:a 128k mpeg4.avi", true,
         true},
        {"mjpeg.avi", grain.arg("640x360") + "-c:v mjpeg -q:v 5 -c:a mp2 -b:a 192k mjpeg.avi", true,
         true},
        {"vp8.webm",
         grain.arg("640x360") + "-c:v libvpx -b:v 800k -c:a libvorbis -b:a 96k vp8.webm", true,
         true},
        {"hevc.mkv",
         grain.arg("1280x720") + "-c:v libx265 -crf 26 -preset fast -c:a libopus "
                                 "hevc.mkv",
         true, false},
        {"song.flac",
         "-f lavfi -i sine=frequency=330:beep_factor=3:duration=30,aecho=0.8:0.8:40:0.5 -ac 2 "
         "-c:a flac song.flac",
         false, false},
        {"song.mp3",
         "-f lavfi -i sine=frequency=330:beep_factor=3:duration=30 -ac 2 -c:a libmp3lame -b:a "
         "96k song.mp3",
         false, true},
        {"long.mkv",
         "-f lavfi -i testsrc2=size=1280x720:rate=30:duration=120 -f lavfi -i "
         "sine=duration=120 -ac 2 -c:v libx264 -preset ultrafast -crf 28 -c:a aac long.mkv",
         true, false},
    };
    for (const Source& s : sources) {
        if (QFileInfo::exists(dir.filePath(s.name))) continue;
        bool ok = false;
        const QByteArray said = ffmpeg(folder, QStringList{"-y"} + s.make.split(u' '), &ok);
        if (!ok) {
            std::fprintf(stderr, "could not make %s:\n%s\n", qPrintable(s.name), said.constData());
            return 1;
        }
    }

    bool all_met = true;
    const auto goal = [&](bool met, const QString& text) {
        all_met &= met;
        std::printf("%-4s %s\n", met ? "met" : "NOT", qPrintable(text));
    };

    std::printf("%-14s %-9s %11s %8s %9s %8s\n", "source", "quality", "bytes", "x source",
                "SSIM dB", "time s");
    const QList<Quality> qualities{Quality::Balanced, Quality::Small, Quality::High, Quality::Same};
    const QString out = dir.filePath("out");
    for (const Source& s : sources) {
        if (s.name == u"long.mkv") continue;
        const QString source = dir.filePath(s.name);
        const qint64 source_bytes = QFileInfo(source).size();
        const QString fmt = s.video ? "mp4" : "mp3";
        QHash<int, Result> by;
        for (const Quality q : qualities) {
            Result r = convert(source, fmt, q, out + "/" + quality_name(q));
            if (s.video) r.ssim = ssim_db(r.output, source);
            by[int(q)] = r;
            std::printf("%-14s %-9s %11lld %8.2f %9.2f %8.2f\n", qPrintable(s.name),
                        qPrintable(quality_name(q)), r.bytes, double(r.bytes) / source_bytes,
                        r.ssim, r.seconds);
        }
        // A source Balanced copies (a lean phone clip) has no encoding to compare with.
        const bool copied = by[int(Quality::Balanced)].ssim >= 99.0;
        if (s.video) {
            QDir().mkpath(out + "/peer");
            const QString peer = out + "/peer/" + QFileInfo(s.name).completeBaseName() + ".mp4";
            QElapsedTimer timer;
            timer.start();
            ffmpeg(folder, {"-y", "-i", source, "-c:v", "libx264", "-crf", "22", "-preset", "fast",
                            "-c:a", "aac", "-b:a", "160k", peer});
            const double took = double(timer.nsecsElapsed()) / 1e9;
            const qint64 bytes = QFileInfo(peer).size();
            std::printf("%-14s %-9s %11lld %8.2f %9.2f %8.2f\n", qPrintable(s.name), "peer RF22",
                        bytes, double(bytes) / source_bytes, ssim_db(peer, source), took);
            const Result& b = by[int(Quality::Balanced)];
            const Result& small = by[int(Quality::Small)];
            const Result& high = by[int(Quality::High)];
            if (copied) {
                std::printf("     %s: Balanced and Small copy it\n", qPrintable(s.name));
                continue;
            }
            goal(high.ssim >= b.ssim + 1.0, QString("%1: High %2 dB >= Balanced %3 + 1.0 dB")
                                                .arg(s.name)
                                                .arg(high.ssim, 0, 'f', 2)
                                                .arg(b.ssim, 0, 'f', 2));
            goal(small.bytes <= 0.6 * b.bytes && small.ssim >= b.ssim - 2.5,
                 QString("%1: Small %2 x Balanced's bytes (<= 0.6) at %3 dB (>= %4)")
                     .arg(s.name)
                     .arg(double(small.bytes) / b.bytes, 0, 'f', 2)
                     .arg(small.ssim, 0, 'f', 2)
                     .arg(b.ssim - 2.5, 0, 'f', 2));
        }
        if (s.name == u"hevc.mkv" || s.name == u"song.flac") {
            // Where no cap applies, Balanced is the base argument list alone.
            const QString base = out + "/base." + fmt;
            ffmpeg(folder, ffmpeg_command(kFfmpeg, source, base, fmt).mid(1));
            const double ratio =
                double(by[int(Quality::Balanced)].bytes) / double(QFileInfo(base).size());
            goal(qAbs(ratio - 1.0) <= 0.01,
                 QString("%1: Balanced %2 x the base argument list's bytes (within 1 %)")
                     .arg(s.name)
                     .arg(ratio, 0, 'f', 4));
        }
    }

    // Same as source on a long H.264/AAC film: copied, not encoded again.
    const QString long_film = dir.filePath("long.mkv");
    const Result same = convert(long_film, "mp4", Quality::Same, out + "/long");
    const double speed = 120.0 / same.seconds;
    const double ratio = double(same.bytes) / double(QFileInfo(long_film).size());
    std::printf("\nlong.mkv same into mp4: %.2f s, %.0f x real time, %.4f x the source's bytes\n",
                same.seconds, speed, ratio);
    goal(speed >= 300, QString("Same as source at %1 x real time (>= 300)").arg(speed, 0, 'f', 0));
    goal(ratio <= 1.01, QString("Same as source %1 x the source's bytes (<= 1.01)").arg(ratio));
    goal(stream_hash(same.output, "v") == stream_hash(long_film, "v") &&
             stream_hash(same.output, "a") == stream_hash(long_film, "a"),
         "Same as source: every stream's streamhash equals the source's");

    // No output of Balanced or Small larger than its source, in any format.
    std::printf("\nnever larger (Balanced, Small; every format):\n");
    int larger = 0, checked = 0;
    for (const Source& s : sources) {
        if (!s.never_larger) continue;
        const QString source = dir.filePath(s.name);
        const qint64 source_bytes = QFileInfo(source).size();
        const QStringList formats =
            s.video ? QStringList{"mp4", "mov", "mkv", "avi", "flv", "mp3"} : QStringList{"mp3"};
        for (const QString& fmt : formats) {
            for (const Quality q : {Quality::Balanced, Quality::Small}) {
                const Result r = convert(source, fmt, q, out + "/never/" + quality_name(q));
                ++checked;
                if (r.bytes > source_bytes) {
                    ++larger;
                    std::printf("  %s %s %s: %lld bytes from %lld\n", qPrintable(s.name),
                                qPrintable(fmt), qPrintable(quality_name(q)), r.bytes,
                                source_bytes);
                }
                QFile::remove(r.output);
            }
        }
    }
    goal(larger == 0,
         QString("%1 of %2 outputs larger than their source").arg(larger).arg(checked));
    std::printf("\n%s\n", all_met ? "every goal met" : "some goals not met");
    return 0;
}
