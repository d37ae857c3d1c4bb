// The quality a conversion is asked for: which streams it copies as they are and which it
// encodes, with what, and that outputs of Small and Balanced grow no larger than their sources;
// the output's date; and real conversions that check a copy is the source's stream packet for
// packet, of its length and start.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "conversion_run.h"
#include "output_names.h"
#include "stream_plan.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// A probe's text as FFmpeg 5.1 prints it for an input of `container` with these stream lines;
// `kbps` the whole file's rate, 0 for FFmpeg's "N/A".
QString probe_text(const QString& container, int kbps, const QStringList& streams) {
    QString text = "Input #0, " + container + ", from '/m/in':\n  Duration: 00:00:10.00, start: " +
                   "0.000000, bitrate: " + (kbps > 0 ? QString::number(kbps) + " kb/s" : "N/A") +
                   "\n";
    for (qsizetype i = 0; i < streams.size(); ++i)
        text += "  Stream #0:" + QString::number(i) + ": " + streams[i] + "\n";
    return text;
}

const QString kMp4 = "mov,mp4,m4a,3gp,3g2,mj2";
const QString kMkv = "matroska,webm";

QString h264(const QString& profile, const QString& pix_fmt, const QString& size, int kbps,
             const QString& fps = "30") {
    return "Video: h264 (" + profile + ") (avc1 / 0x31637661), " + pix_fmt + ", " + size +
           " [SAR 1:1 DAR 16:9], " + (kbps > 0 ? QString::number(kbps) + " kb/s, " : "") + fps +
           " fps, " + fps + " tbr, 15360 tbn (default)";
}
QString aac(int kbps) {
    return "Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp" +
           (kbps > 0 ? ", " + QString::number(kbps) + " kb/s" : QString()) + " (default)";
}

// The inputs of the table, by name.
QString input_probe(const QString& name) {
    const QString yuv = "yuv420p(progressive)";
    if (name == "phone")
        return probe_text(kMp4, 1970, {h264("High", yuv, "1280x720", 1800), aac(160)});
    if (name == "phone lean sound")
        return probe_text(kMp4, 1900, {h264("High", yuv, "1280x720", 1800), aac(96)});
    if (name == "low rate")
        return probe_text(kMp4, 350, {h264("Main", yuv, "1280x720", 300), aac(48)});
    // As FFmpeg prints an MP4's tracks: the handler names its own writer gives them, or one a
    // track was named with.
    if (name == "low rate, FFmpeg's names" || name == "low rate, a named track") {
        const QString sound = name.endsWith(u"track") ? "Commentary" : "SoundHandler";
        return probe_text(kMp4, 350,
                          {h264("Main", yuv, "1280x720", 300) +
                               "\n    Metadata:\n      handler_name    : VideoHandler",
                           aac(48) + "\n    Metadata:\n      handler_name    : " + sound});
    }
    // FFmpeg's own Matroska gives no track its rate: the file's rate less the sound's is the
    // picture's.
    if (name == "mkv") return probe_text(kMkv, 2000, {h264("High", yuv, "1280x720", 0), aac(0)});
    if (name == "mkvmerge")
        return probe_text(kMkv, 3200, {h264("High", yuv, "1280x720", 0), aac(0)})
            .replace("  Stream #0:1:",
                     "    Metadata:\n      BPS             : 3000000\n"
                     "  Stream #0:1:")
            .append("    Metadata:\n      BPS-eng         : 96000\n");
    if (name == "no rates") return probe_text(kMkv, 0, {h264("High", yuv, "1280x720", 0), aac(0)});
    if (name == "ts")
        return probe_text("mpegts", 2000,
                          {"Video: h264 (High) ([27][0][0][0] / 0x001B), yuv420p(progressive), "
                           "1280x720 [SAR 1:1 DAR 16:9], 30 fps, 30 tbr, 90k tbn",
                           "Audio: aac (LC) ([15][0][0][0] / 0x000F), 48000 Hz, stereo, fltp, "
                           "130 kb/s"});
    if (name == "sparse mkv")
        return probe_text(kMkv, 300, {h264("High", yuv, "1280x720", 0, "0.50"), aac(0)});
    if (name == "ten-bit")
        return probe_text(
            kMp4, 3000, {h264("High 10", "yuv420p10le(progressive)", "1280x720", 2800), aac(160)});
    if (name == "full range")
        return probe_text(kMp4, 3000,
                          {h264("High", "yuvj420p(pc, progressive)", "1280x720", 2800), aac(160)});
    if (name == "odd")
        return probe_text(kMp4, 3000, {h264("High", yuv, "1279x719", 2800), aac(160)});
    if (name == "hevc")
        return probe_text(kMkv, 900,
                          {"Video: hevc (Main 10), yuv420p10le(tv, progressive), 1280x720, 30 fps, "
                           "30 tbr, 1k tbn (default)",
                           "Audio: opus, 48000 Hz, stereo, fltp (default)"});
    if (name == "mpeg4 avi")
        return probe_text("avi", 587,
                          {"Video: mpeg4 (Simple Profile) (FMP4 / 0x34504D46), yuv420p, 640x360 "
                           "[SAR 1:1 DAR 16:9], 481 kb/s, 25 fps, 25 tbr, 25 tbn",
                           "Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, stereo, fltp, 64 kb/s"});
    if (name == "flac") return probe_text("flac", 900, {"Audio: flac, 44100 Hz, stereo, s16"});
    if (name == "wav")
        return probe_text("wav", 1411,
                          {"Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, 2 channels, s16, "
                           "1411 kb/s"});
    return {};
}

// Whether `run`'s words appear one after another in `args`.
bool holds_run(const QStringList& args, const QString& run) {
    const QStringList words = run.split(u' ');
    for (qsizetype i = 0; i + words.size() <= args.size(); ++i) {
        if (args.mid(i, words.size()) == words) return true;
    }
    return false;
}

// What FFmpeg writes to standard output, with its standard error after it when it fails.
QByteArray ffmpeg_out(const QString& folder, const QStringList& args, bool* ok = nullptr) {
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder);
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(kRealFfmpeg, QStringList{"-nostdin", "-v", "error"} + args);
    if (!ffmpeg.waitForFinished(120000)) ffmpeg.kill();
    ffmpeg.waitForFinished(-1);
    const bool fine = ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    if (ok) *ok = fine;
    return fine ? ffmpeg.readAllStandardOutput() : ffmpeg.readAllStandardError();
}

// The hash of the packets of the file's stream `kind` ("v", "a"), as FFmpeg's streamhash gives it
// without the stream's number.
QByteArray stream_hash(const QString& file, const QString& kind) {
    bool ok = false;
    const QByteArray out = ffmpeg_out(
        QFileInfo(file).path(),
        {"-i", file, "-map", "0:" + kind, "-c", "copy", "-f", "streamhash", "-hash", "sha256", "-"},
        &ok);
    return ok ? out.mid(out.indexOf(',') + 1).trimmed() : "failed: " + out;
}

// The job's fields once a run of its queue is over.
ConversionFile run_queue(ConversionQueue& queue, const JobPtr& job,
                         const std::function<void(const JobPtr&)>& changed = {}) {
    conversion_worker(queue, kRealFfmpeg,
                      {[&](const JobPtr& j) {
                           if (changed) changed(j);
                       },
                       [](const RunEnd&) {}},
                      {});
    ConversionFile done;
    queue.with_job(job, [&](const ConversionFile& f) { done = f; });
    return done;
}

ConversionFile convert(const QString& input, const QString& folder, const QString& fmt,
                       Quality quality, const JobTarget& target = {}) {
    ConversionQueue queue(folder);
    queue.set_output_format(fmt);
    queue.set_quality(quality);
    const JobPtr job = make_job(input, {}, target);
    queue.append({job});
    return run_queue(queue, job);
}

// The file's modification time, to the millisecond, as the "converted before" rule reads it.
QDateTime modified(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

bool set_modified(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

}  // namespace

class TestQuality : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void reads_profiles_and_rates();
    void plans_data();
    void plans();
    void copies_are_the_source_s_streams_data();
    void copies_are_the_source_s_streams();
    void encoded_at_high_where_nothing_fits();
    void convert_to_converts_at_balanced();
    void never_larger_than_a_low_rate_source_data();
    void never_larger_than_a_low_rate_source();
    void a_copy_into_mov_keeps_what_is_the_user_s_data();
    void a_copy_into_mov_keeps_what_is_the_user_s();
    void an_output_keeps_its_source_s_date();
    void a_dated_back_file_written_during_the_run_is_not_replaced();

  private:
    QString media(const QString& name) const { return QDir(media_.path()).filePath(name); }
    QTemporaryDir media_;
};

void TestQuality::initTestCase() {
    QVERIFY(media_.isValid());
    const QString picture = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=3 ";
    const QString sound = "-f lavfi -i sine=frequency=440:duration=3 -ac 2 ";
    // Pictures with grain and motion, which x264 at its defaults spends far more on than these
    // low-rate sources carry.
    const QString grain =
        "-f lavfi -i testsrc2=size=640x360:rate=25:duration=8,noise=alls=30:allf=t "
        "-f lavfi -i sine=frequency=440:duration=8 -ac 2 ";
    const QStringList makes{
        picture + sound + "-c:v libx264 -profile:v high -pix_fmt yuv420p -c:a aac film.mkv",
        picture + sound + "-c:v libx264 -pix_fmt yuv420p -c:a aac -f mpegts film.ts",
        picture + sound + "-c:v libx264 -pix_fmt yuv420p10le -c:a flac tenbit.mkv",
        grain +
            "-c:v libx264 -b:v 150k -maxrate 150k -bufsize 300k -c:a aac -b:a 48k "
            "lowrate.mp4",
        grain +
            "-c:v mpeg4 -b:v 200k -maxrate 200k -bufsize 400k -c:a libmp3lame "
            "-b:a 64k lowrate.avi",
    };
    for (const QString& make : makes) {
        bool ok = false;
        const QByteArray said =
            ffmpeg_out(media_.path(), QStringList{"-y"} + make.split(u' '), &ok);
        QVERIFY2(ok, qPrintable(make + "\n" + said));
    }
}

void TestQuality::reads_profiles_and_rates() {
    const ProbedInput phone = parse_probe(input_probe("phone"));
    QCOMPARE(phone.bit_rate, 1970);
    QCOMPARE(phone.streams.size(), 2);
    QCOMPARE(phone.streams[0].profile, QString("High"));
    QCOMPARE(phone.streams[0].bit_rate, 1800);
    QCOMPARE(phone.streams[1].profile, QString("LC"));
    QCOMPARE(phone.streams[1].bit_rate, 160);
    QCOMPARE(phone.streams[1].handler_name, QString());
    const ProbedInput named = parse_probe(input_probe("low rate, a named track"));
    QCOMPARE(named.streams[0].handler_name, QString("VideoHandler"));
    QCOMPARE(named.streams[1].handler_name, QString("Commentary"));
    // A codec tag in the profile's place is no profile.
    const ProbedInput avi = parse_probe(input_probe("mpeg4 avi"));
    QCOMPARE(avi.streams[0].profile, QString("Simple Profile"));
    QCOMPARE(avi.streams[1].profile, QString());
    QCOMPARE(avi.streams[1].bit_rate, 64);
    const ProbedInput mkvmerge = parse_probe(input_probe("mkvmerge"));
    QCOMPARE(mkvmerge.streams[0].bit_rate, 3000);
    QCOMPARE(mkvmerge.streams[1].bit_rate, 96);
    QCOMPARE(parse_probe(input_probe("no rates")).bit_rate, 0);
    // A tag of digits past any rate, or of words, gives nothing.
    const ProbedInput hostile =
        parse_probe(QString(input_probe("no rates"))
                        .append("    Metadata:\n      BPS             : 99999999999999999999\n"
                                "      BPS-eng         : -5\n"));
    QCOMPARE(hostile.streams[1].bit_rate, 0);
}

void TestQuality::plans_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<Quality>("quality");
    QTest::addColumn<Copied>("copied");
    QTest::addColumn<QStringList>("runs");    // each must appear, its words consecutive
    QTest::addColumn<QStringList>("absent");  // arguments that must not appear
    QTest::addColumn<bool>("base");           // exactly what the input alone calls for

    using Q = Quality;
    using C = Copied;
    const QStringList none;
    const QString copy_both = "-c:v:0 copy";
    const QString copy_aac = "-c:a:0 copy -bsf:a:0 aac_adtstoasc";
    for (const QString fmt : {"mp4", "mov", "mkv", "flv"}) {
        QTest::addRow("phone %s same", qPrintable(fmt))
            << "phone" << fmt << Q::Same << C::Everything << QStringList{copy_both, copy_aac}
            << QStringList{"-crf:v:0", "-b:a:0", "-bsf:v:0", "-fflags", "-empty_hdlr_name"}
            << false;
    }
    QTest::newRow("phone avi same: start codes")
        << "phone"
        << "avi" << Q::Same << C::Everything
        << QStringList{"-c:v:0 copy -bsf:v:0 h264_mp4toannexb", copy_aac} << none << false;
    QTest::newRow("phone mp3 same: AAC is no MP3")
        << "phone"
        << "mp3" << Q::Same << C::Nothing << QStringList{"-q:a:0 0"} << QStringList{"copy"}
        << false;
    QTest::newRow("phone high") << "phone"
                                << "mp4" << Q::High << C::Nothing
                                << QStringList{"-crf:v:0 18 -preset:v:0 slow", "-b:a:0 256k"}
                                << QStringList{"copy", "-maxrate:v:0"} << false;
    QTest::newRow("phone small: capped at the source's rate")
        << "phone"
        << "mp4" << Q::Small << C::Nothing
        << QStringList{"-crf:v:0 26.5 -preset:v:0 slower", "-maxrate:v:0 810k -bufsize:v:0 810k",
                       "-b:a:0 96k"}
        << QStringList{"copy"} << false;
    QTest::newRow("phone balanced: only the cap")
        << "phone"
        << "mp4" << Q::Balanced << C::Nothing
        << QStringList{"-maxrate:v:0 1620k -bufsize:v:0 1620k"}
        << QStringList{"copy", "-crf:v:0", "-b:a:0", "-preset:v:0"} << false;
    QTest::newRow("lean sound balanced: copied rather than made larger")
        << "phone lean sound"
        << "mkv" << Q::Balanced << C::Sound << QStringList{copy_aac} << QStringList{"-c:v:0"}
        << false;
    QTest::newRow("lean sound small: copied, no larger than 96 kb/s")
        << "phone lean sound"
        << "mp4" << Q::Small << C::Sound << QStringList{copy_aac} << none << false;
    QTest::newRow("low rate balanced: both copied")
        << "low rate"
        << "mp4" << Q::Balanced << C::Everything << QStringList{copy_both, copy_aac}
        << QStringList{"-maxrate:v:0", "-fflags", "-empty_hdlr_name"} << false;
    QTest::newRow("low rate mov balanced: FFmpeg's own names left out")
        << "low rate"
        << "mov" << Q::Balanced << C::Everything
        << QStringList{copy_both, copy_aac, "-fflags +bitexact", "-empty_hdlr_name 1"} << none
        << false;
    QTest::newRow("low rate mov small: FFmpeg's handler names are its own")
        << "low rate, FFmpeg's names"
        << "mov" << Q::Small << C::Everything
        << QStringList{copy_both, copy_aac, "-fflags +bitexact", "-empty_hdlr_name 1"} << none
        << false;
    QTest::newRow("low rate mov small: a track's own name is kept")
        << "low rate, a named track"
        << "mov" << Q::Small << C::Everything << QStringList{copy_both, "-fflags +bitexact"}
        << QStringList{"-empty_hdlr_name"} << false;
    QTest::newRow("mkv mov balanced: nothing copied, the cap makes the room")
        << "mkv"
        << "mov" << Q::Balanced << C::Nothing << QStringList{"-maxrate:v:0 1684k"}
        << QStringList{"-fflags", "-empty_hdlr_name"} << false;
    QTest::newRow("low rate high: never held back")
        << "low rate"
        << "mp4" << Q::High << C::Nothing << QStringList{"-crf:v:0 18"}
        << QStringList{"copy", "-maxrate:v:0"} << false;
    QTest::newRow("mkv balanced: the file's rate less the sound's")
        << "mkv"
        << "mp4" << Q::Balanced << C::Nothing
        << QStringList{"-maxrate:v:0 1684k -bufsize:v:0 1684k"} << QStringList{"copy"} << false;
    QTest::newRow("mkvmerge balanced: the tracks' own rates")
        << "mkvmerge"
        << "mp4" << Q::Balanced << C::Sound
        << QStringList{"-maxrate:v:0 2700k -bufsize:v:0 2700k", copy_aac} << none << false;
    QTest::newRow("no rates balanced: nothing to cap at")
        << "no rates"
        << "mp4" << Q::Balanced << C::Nothing << none << none << true;
    QTest::newRow("ts same: ADTS made right for mp4")
        << "ts"
        << "mp4" << Q::Same << C::Everything << QStringList{copy_both, copy_aac} << none << false;
    QTest::newRow("sparse mkv same: the frames keep their own times")
        << "sparse mkv"
        << "mp4" << Q::Same << C::Everything << QStringList{copy_both}
        << QStringList{"-fps_mode:v:0", "-r:v:0"} << false;
    QTest::newRow("sparse mkv flv same: no B-frame option on a copy")
        << "sparse mkv"
        << "flv" << Q::Same << C::Everything << QStringList{copy_both}
        << QStringList{"-fps_mode:v:0", "-bf:v:0"} << false;
    QTest::newRow("ten-bit same: encoded at High")
        << "ten-bit"
        << "mp4" << Q::Same << C::Sound
        << QStringList{"-pix_fmt:v:0 yuv420p", "-crf:v:0 18 -preset:v:0 slow", copy_aac}
        << QStringList{"-c:v:0"} << false;
    QTest::newRow("full range same: encoded")
        << "full range"
        << "mkv" << Q::Same << C::Sound << QStringList{"-crf:v:0 18"} << QStringList{"-c:v:0"}
        << false;
    QTest::newRow("odd size same: encoded")
        << "odd"
        << "mov" << Q::Same << C::Sound << QStringList{"-crf:v:0 18"} << QStringList{"-c:v:0"}
        << false;
    QTest::newRow("hevc balanced: more efficient kinds are not capped")
        << "hevc"
        << "mp4" << Q::Balanced << C::Nothing << none << none << true;
    QTest::newRow("hevc small") << "hevc"
                                << "mp4" << Q::Small << C::Nothing
                                << QStringList{"-crf:v:0 26.5 -preset:v:0 slower", "-b:a:0 96k"}
                                << QStringList{"-maxrate:v:0"} << false;
    QTest::newRow("hevc same: encoded at High")
        << "hevc"
        << "mkv" << Q::Same << C::Nothing
        << QStringList{"-crf:v:0 18 -preset:v:0 slow", "-b:a:0 256k"} << QStringList{"copy"}
        << false;
    QTest::newRow("mpeg4 avi balanced: picture and sound capped")
        << "mpeg4 avi"
        << "mp4" << Q::Balanced << C::Nothing
        << QStringList{"-maxrate:v:0 432k -bufsize:v:0 432k", "-b:a:0 64k"} << QStringList{"copy"}
        << false;
    QTest::newRow("mpeg4 avi mp3 balanced: the MP3 copied")
        << "mpeg4 avi"
        << "mp3" << Q::Balanced << C::Everything << QStringList{"-c:a:0 copy"}
        << QStringList{"-bsf:a:0"} << false;
    QTest::newRow("mpeg4 avi mp3 high") << "mpeg4 avi"
                                        << "mp3" << Q::High << C::Nothing << QStringList{"-q:a:0 0"}
                                        << QStringList{"copy"} << false;
    QTest::newRow("flac mp3 balanced")
        << "flac"
        << "mp3" << Q::Balanced << C::Nothing << none << none << true;
    QTest::newRow("flac mp3 small")
        << "flac"
        << "mp3" << Q::Small << C::Nothing << QStringList{"-q:a:0 6"} << none << false;
    QTest::newRow("flac mp3 same")
        << "flac"
        << "mp3" << Q::Same << C::Nothing << QStringList{"-q:a:0 0"} << none << false;
    QTest::newRow("flac wav high: PCM is PCM")
        << "flac"
        << "wav" << Q::High << C::Nothing << none << none << true;
    QTest::newRow("wav same") << "wav"
                              << "wav" << Q::Same << C::Everything << QStringList{"-c:a:0 copy"}
                              << none << false;
    QTest::newRow("wav balanced") << "wav"
                                  << "wav" << Q::Balanced << C::Nothing << none << none << true;
}

void TestQuality::plans() {
    QFETCH(QString, input);
    QFETCH(QString, fmt);
    QFETCH(Quality, quality);
    QFETCH(Copied, copied);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, absent);
    QFETCH(bool, base);
    const ProbedInput probed = parse_probe(input_probe(input));
    QVERIFY(!probed.streams.isEmpty());
    const StreamPlan plan = plan_streams(probed, fmt, true, quality);
    const QByteArray shown = plan.args.join(u' ').toUtf8();
    QCOMPARE(int(plan.copied), int(copied));
    for (const QString& run : runs)
        QVERIFY2(holds_run(plan.args, run), shown + " lacks " + run.toUtf8());
    for (const QString& word : absent) QVERIFY2(!plan.args.contains(word), shown.constData());
    if (base) QCOMPARE(plan.args, conversion_extra_args(probed, fmt, true));
}

void TestQuality::copies_are_the_source_s_streams_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<bool>("same_picture");  // the picture's packets are the source's own
    for (const QString fmt : {"mp4", "mov", "mkv", "flv"})
        QTest::addRow("mkv %s", qPrintable(fmt)) << "film.mkv" << fmt << true;
    // AVI holds H.264 as start codes: the same frames, each packet with its other header.
    QTest::newRow("mkv avi") << "film.mkv"
                             << "avi" << false;
    // From a transport stream's start codes and ADTS frames into MP4's forms.
    QTest::newRow("ts mp4") << "film.ts"
                            << "mp4" << false;
    QTest::newRow("ts mov") << "film.ts"
                            << "mov" << false;
}

void TestQuality::copies_are_the_source_s_streams() {
    QFETCH(QString, input);
    QFETCH(QString, fmt);
    QFETCH(bool, same_picture);
    QTemporaryDir out;
    const QString in = media(input);
    const ConversionFile done = convert(in, out.path(), fmt, Quality::Same);
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
    QCOMPARE(int(done.copied), int(Copied::Everything));
    if (same_picture) QCOMPARE(stream_hash(done.output, "v"), stream_hash(in, "v"));
    if (!input.endsWith(".ts")) QCOMPARE(stream_hash(done.output, "a"), stream_hash(in, "a"));
    // Every frame decodes: the same count as the source's.
    const auto frames = [](const QString& file) {
        return ffmpeg_out(QFileInfo(file).path(),
                          {"-i", file, "-map", "0:v", "-f", "framemd5", "-"})
            .count("\n0,");
    };
    QCOMPARE(frames(done.output), frames(in));
    // Copied frames start and end where an encoded output's do: FFmpeg takes the source's own
    // start off every output, FLV delays the whole file by the B-frames' reordering whether they
    // are copied or encoded, and AVI holds the last frame for a frame's length.
    const MediaTiming source = media_timing(in), output = media_timing(done.output);
    const ConversionFile encoded = convert(in, out.path(), fmt, Quality::Balanced);
    const MediaTiming balanced = media_timing(encoded.output);
    // FLV holds no decoding time before zero: the whole file starts later by the B-frames'
    // reordering (two frames here), the picture and sound together.
    const double slack = fmt == u"flv" ? 0.081 : 0.01;
    QVERIFY2(qAbs(output.start - balanced.start) < slack,
             qPrintable(
                 QString("starts at %1 s, encoded at %2 s").arg(output.start).arg(balanced.start)));
    QVERIFY2(qAbs(output.duration - balanced.duration) < 0.05,
             qPrintable(
                 QString("lasts %1 s, encoded %2 s").arg(output.duration).arg(balanced.duration)));
    QVERIFY2(qAbs(output.duration - source.duration) < 0.1,
             qPrintable(
                 QString("lasts %1 s, the source %2 s").arg(output.duration).arg(source.duration)));
}

void TestQuality::encoded_at_high_where_nothing_fits() {
    QTemporaryDir out;
    const ConversionFile done = convert(media("tenbit.mkv"), out.path(), "mp4", Quality::Same);
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
    QCOMPARE(int(done.copied), int(Copied::Nothing));
    const QByteArray probe = ffmpeg_out(out.path(), {"-i", done.output, "-f", "null", "-"});
    QVERIFY(probe.isEmpty());
    QVERIFY(stream_hash(done.output, "v") != stream_hash(media("tenbit.mkv"), "v"));
}

// A file manager's "Convert to" names a format and folder, not a quality.
void TestQuality::convert_to_converts_at_balanced() {
    QTemporaryDir out;
    const ConversionFile done =
        convert(media("film.mkv"), out.path(), "mkv", Quality::Same, JobTarget{"mp4", false});
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
    QVERIFY(done.output.endsWith(".mp4"));
    QCOMPARE(int(done.copied), int(Copied::Nothing));
    QVERIFY(stream_hash(done.output, "v") != stream_hash(media("film.mkv"), "v"));
}

void TestQuality::never_larger_than_a_low_rate_source_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<Quality>("quality");
    for (const QString input : {"lowrate.mp4", "lowrate.avi"}) {
        for (const QString fmt : {"mp4", "mkv", "mov", "avi", "flv", "mp3"}) {
            for (const Quality q : {Quality::Balanced, Quality::Small})
                QTest::addRow("%s %s %s", qPrintable(input), qPrintable(fmt),
                              qPrintable(quality_name(q)))
                    << input << fmt << q;
        }
    }
}

void TestQuality::never_larger_than_a_low_rate_source() {
    QFETCH(QString, input);
    QFETCH(QString, fmt);
    QFETCH(Quality, quality);
    QTemporaryDir out;
    const ConversionFile done = convert(media(input), out.path(), fmt, quality);
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
    const qint64 source = QFileInfo(media(input)).size(), output = QFileInfo(done.output).size();
    // Copied whole, the same packets take what their new container spends on them: QuickTime's
    // headers a few dozen bytes more than MP4's.
    const qint64 allowed = done.copied == Copied::Everything ? source + source / 100 : source;
    QVERIFY2(
        output <= allowed,
        qPrintable(QString("%1 bytes from %2, %3").arg(output).arg(source).arg(int(done.copied))));
}

// The QuickTime file a lean source is copied into leaves out FFmpeg's name and its default
// handler names, which made it larger than its MP4 source; what the user gave it stays: the
// file's title, a track's own name, and every packet.
void TestQuality::a_copy_into_mov_keeps_what_is_the_user_s_data() {
    QTest::addColumn<QString>("sound_name");  // the sound track's handler name; empty: FFmpeg's
    QTest::newRow("FFmpeg's names") << QString();
    QTest::newRow("a named track") << "Commentary";
}

void TestQuality::a_copy_into_mov_keeps_what_is_the_user_s() {
    QFETCH(QString, sound_name);
    QTemporaryDir out;
    const QString in = QDir(out.path()).filePath("tagged.mp4");
    QStringList make{"-i", media("lowrate.mp4"), "-c", "copy", "-metadata", "title=Holiday"};
    if (!sound_name.isEmpty())
        make << "-metadata:s:a:0"
             << "handler_name=" + sound_name;
    bool ok = false;
    const QByteArray said = ffmpeg_out(out.path(), make << in, &ok);
    QVERIFY2(ok, said.constData());
    const ConversionFile done = convert(in, out.path(), "mov", Quality::Balanced);
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
    QCOMPARE(int(done.copied), int(Copied::Everything));
    QCOMPARE(stream_hash(done.output, "v"), stream_hash(in, "v"));
    QCOMPARE(stream_hash(done.output, "a"), stream_hash(in, "a"));

    QProcess probe;
    probe.start(ffprobe_path(),
                {"-v", "error", "-show_entries", "format_tags=title:stream_tags=handler_name",
                 "-of", "json", done.output});
    QVERIFY(probe.waitForFinished(60000));
    const QJsonObject json = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonObject tags = json["format"].toObject()["tags"].toObject();
    QCOMPARE(tags["title"].toString(), QString("Holiday"));
    const QJsonArray streams = json["streams"].toArray();
    QCOMPARE(streams.size(), 2);
    const QString sound_written =
        streams[1].toObject()["tags"].toObject()["handler_name"].toString();
    if (sound_name.isEmpty()) {
        // Leaving FFmpeg's names out is what brings the file within its source's bytes.
        QVERIFY2(QFileInfo(done.output).size() <= QFileInfo(in).size(),
                 qPrintable(QString("%1 bytes from %2")
                                .arg(QFileInfo(done.output).size())
                                .arg(QFileInfo(in).size())));
    } else {
        QCOMPARE(sound_written, sound_name);
    }
}

// Converted again later, its output still reads as converted before: it is exactly as new as its
// input, not older. The next run may replace it, since it was there before that run began.
void TestQuality::an_output_keeps_its_source_s_date() {
    QTemporaryDir folder;
    const QString in = QDir(folder.path()).filePath("film.mkv");
    QVERIFY(QFile::copy(media("film.mkv"), in));
    const QDateTime then = modified(in).addDays(-400);
    QVERIFY(set_modified(in, then));
    QTemporaryDir out;
    for (const Quality q : {Quality::Balanced, Quality::Same}) {
        const ConversionFile done = convert(in, out.path(), "mp4", q);
        QVERIFY2(done.status == kStatusCompleted,
                 qPrintable(done.error_message + done.error_details));
        QVERIFY2(modified(done.output) == then,
                 qPrintable(QFileInfo(done.output).lastModified().toString(Qt::ISODate)));
        // The second run wrote over the first's output rather than beside it.
        QCOMPARE(done.output, QDir(out.path()).filePath("film.mp4"));
        QVERIFY(converted_before(in, done.output, "mp4"));
    }
    // An input changed since is not.
    QVERIFY(set_modified(in, then.addSecs(1)));
    QVERIFY(!converted_before(in, QDir(out.path()).filePath("film.mp4"), "mp4"));
}

// Another program (a second window, a shard on another machine) that puts its own dated-back
// output under the name while the run goes is not written over: the file came during the run,
// whatever its date says.
void TestQuality::a_dated_back_file_written_during_the_run_is_not_replaced() {
    QTemporaryDir out;
    const QString in = media("film.mkv");
    const QString theirs = QDir(out.path()).filePath("film.mp4");
    ConversionQueue queue(out.path());
    queue.set_output_format("mp4");
    queue.set_quality(Quality::Same);
    const JobPtr job = make_job(in);
    queue.append({job});
    bool put = false;
    const ConversionFile done = run_queue(queue, job, [&](const JobPtr& j) {
        QString status;
        queue.with_job(j, [&](const ConversionFile& f) { status = f.status; });
        if (put || status != kStatusConverting) return;
        put = true;
        QVERIFY(QFile::copy(in, theirs));
        QVERIFY(set_modified(theirs, modified(in)));
    });
    QVERIFY(put);
    QVERIFY2(done.status == kStatusCompleted, qPrintable(done.error_message + done.error_details));
#ifdef Q_OS_WIN
    // Windows tells a file's coming by its creation time; Wine over a Linux folder gives a copy
    // its source's, and then nothing tells that the file came during the run.
    if (QFileInfo(theirs).birthTime() <= modified(in).addSecs(1))
        QSKIP("this file system gives a copy its source's creation time");
#endif
    QCOMPARE(done.output, QDir(out.path()).filePath("film (2).mp4"));
    QCOMPARE(read_file(theirs), read_file(in));
}

QTEST_GUILESS_MAIN(TestQuality)
#include "test_quality.moc"
