/*
 * Checks how FFmpeg's printed listing of an input becomes extra conversion arguments, in two
 * stages: saved listings go through the parser and the argument builder without starting FFmpeg,
 * then real clips are converted and the results read back with ffprobe. In the second stage a
 * listing from probe_text() goes to conversion_extra_args(), with_extra_args() puts the result
 * into the command from ffmpeg_command(), and run_ffmpeg() runs it. One table, clips(), yields
 * both the saved listings and the inputs of converts(), so a change to a clip calls for new
 * listings as well. The clips lie in a temporary folder shared by the rows of converts() and are
 * made once, on first need or while the listings are being written.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ffmpeg_dialogue.h"
#include "stream_plan.h"
#include "test_support.h"

using namespace orx;
using orx::test::kRealFfmpeg;

// The probe texts under data/probe are what `ffmpeg -i NAME` printed for the clips made below.
// To make them again with the FFmpeg in use, run this test with ORX_WRITE_PROBE_FIXTURES=1.

namespace {

// Built from the path the compiler was given for this source, so new listings land in the source
// tree beside the test and not in the build folder.
QString fixture_dir() {
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("data/probe"));
}

// A tiny HDMV PGS (Blu-ray) subtitle stream: a 16x4 box shown from 0.1 s to 0.7 s. FFmpeg cannot
// turn text into bitmap subtitles, so the bitmap ones are written by hand and FFmpeg re-encodes
// them as DVD subtitles.
QByteArray pgs_subtitles() {
    QByteArray out;
    // Appends one segment: a 13-byte header, then the data. The header holds "PG", the time as
    // four bytes with the highest first, four zero bytes, the type, and the data's size in two
    // bytes. Time 9000 is 0x2328 and goes out as 00 00 23 28. The size field has 16 bits, so the
    // data must stay below 65536 bytes.
    auto segment = [&out](quint32 pts, quint8 type, const QByteArray& data) {
        QByteArray head("PG");
        for (int shift = 24; shift >= 0; shift -= 8) head += char((pts >> shift) & 0xff);
        head += QByteArray(4, '\0') + char(type) + char(data.size() >> 8) + char(data.size());
        out += head + data;
    };
    // The first byte is wrapped in a QByteArray because char + char would add two numbers instead
    // of joining two bytes. For example, be16(96) gives 00 60.
    auto be16 = [](int v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
    // Writes one complete screen state at the given time. Hiding the box is a set of its own that
    // names no object, so the shown box has an end only because a second set follows it.
    auto display_set = [&](quint32 pts, int number, bool show) {
        QByteArray pcs = be16(96) + be16(64) + char(0x10) + be16(number) + char(show ? 0x80 : 0) +
                         char(0) + char(0) + char(show ? 1 : 0);
        // The object entry must agree with the count written just before it: one entry when
        // showing, none when hiding. It places the object at 8,8, the same corner as the window
        // below.
        if (show) pcs += be16(0) + char(0) + char(0) + be16(8) + be16(8);
        segment(pts, 0x16, pcs);
        // The window has the size of the box, 16x4 at 8,8. The QByteArray in second place keeps
        // the leading char from being added to it as a number.
        segment(pts, 0x17, char(1) + QByteArray(1, 0) + be16(8) + be16(8) + be16(16) + be16(4));
        if (show) {
            segment(pts, 0x14,
                    QByteArray::fromHex("0000"
                                        "01eb8080ff"));
            // Each line: a run of 16 pixels of colour 1, then the end of the line.
            const QByteArray rle = QByteArray::fromHex("00900100 00").repeated(4);
            // The stated length covers the two size fields as well as the pixel data, hence the +
            // 4. fromHex() skips the space, so one line is 5 bytes, four lines are 20, and the
            // length written is 24. It is a three-byte field, of which the lone char(0) is the top
            // byte.
            QByteArray ods = be16(0) + char(0) + char(0xc0) + char(0) + be16(int(rle.size()) + 4) +
                             be16(16) + be16(4) + rle;
            segment(pts, 0x15, ods);
        }
        // An empty segment closes the set. Its header still goes out, with a size of 0.
        segment(pts, 0x80, {});
    };
    // The times count in units of 1/90000 s: 9000 is 0.1 s and 63000 is 0.7 s.
    display_set(9000, 0, true);
    display_set(63000, 1, false);
    return out;
}

// A clip to make and the command that makes it. As the arguments are split at single spaces and
// reach FFmpeg without a shell, no argument may hold a space and quotes would be passed on as they
// stand. For the same reason the | in a filter needs no escaping.
struct Clip {
    QString file;
    QString args;  // FFmpeg's arguments after -y, split at spaces, run in the clip folder
};

// Each a second or less and tiny, made from FFmpeg's test sources.
QList<Clip> clips() {
    // These pieces end in a space so that the next piece can follow directly. A missing space
    // would join two arguments, and a doubled one would add an empty argument after the split.
    const QString picture = "-f lavfi -i testsrc=size=96x64:rate=10:duration=1 ";
    const QString sound = "-f lavfi -i sine=duration=1 ";
    const QString hdr =
        "-c:v libx264 -pix_fmt yuv420p10le -color_primaries bt2020 "
        "-colorspace bt2020nc -color_trc ";
    // The order matters, since later clips read earlier ones: song.mp3 and film_cover.mp4 need
    // cover.jpg, and film_cover.mp4 and rot.mp4 need plain.mp4. In multi.mkv the inputs count from
    // 0: picture, mono sound, six-channel sound, subs.srt, subs.sup, chapters.txt. That is why the
    // title and the chapters come from input 5, and a new input put before it would shift these
    // numbers.
    return {
        {"cover.jpg", picture + "-frames:v 1 cover.jpg"},
        {"plain.mp4", picture + sound + "-c:v libx264 -pix_fmt yuv420p -c:a aac plain.mp4"},
        {"odd.mkv", "-f lavfi -i testsrc=size=161x121:rate=10:duration=1 " + sound +
                        "-c:v ffv1 -pix_fmt yuv420p -c:a aac odd.mkv"},
        {"tenbit.mp4", picture + sound + "-c:v libx264 -pix_fmt yuv420p10le -c:a aac tenbit.mp4"},
        {"fullrange.mkv", picture + sound +
                              "-vf scale=out_range=pc,format=yuv420p -color_range pc -c:v ffv1 "
                              "-c:a aac fullrange.mkv"},
        {"mjpeg422.avi",
         picture + sound + "-c:v mjpeg -pix_fmt yuvj422p -c:a pcm_s16le mjpeg422.avi"},
        // Without -fix_sub_duration the bitmap subtitle has no known end and the file claims to
        // last 49 days.
        {"multi.mkv", picture + sound +
                          "-f lavfi -i sine=frequency=880:sample_rate=48000:duration=1,"
                          "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0 "
                          "-i subs.srt -fix_sub_duration -i subs.sup -i chapters.txt "
                          "-map 0 -map 1 -map 2 -map 3 -map 4 -map_metadata 5 -map_chapters 5 "
                          "-c:v libx264 -pix_fmt yuv420p -c:a aac -c:s:0 subrip -c:s:1 dvdsub "
                          "-metadata:s:a:0 language=eng -metadata:s:a:0 title=Main "
                          "-metadata:s:a:1 language=fra -metadata:s:a:1 title=Commentary "
                          "-metadata:s:s:0 language=eng -metadata:s:s:1 language=deu multi.mkv"},
        {"song.mp3", sound + "-i cover.jpg -map 0 -map 1 -c:a libmp3lame -c:v copy "
                             "-disposition:v attached_pic -metadata title=Song "
                             "-metadata artist=Someone song.mp3"},
        {"film_cover.mp4",
         "-i plain.mp4 -i cover.jpg -map 0 -map 1 -c copy "
         "-disposition:v:1 attached_pic film_cover.mp4"},
        {"hdr.mp4", picture + sound + hdr + "smpte2084 -c:a aac hdr.mp4"},
        {"hlg.mkv", picture + hdr + "arib-std-b67 hlg.mkv"},
        // FFmpeg 5.1 writes the rotation tag only when it copies the stream.
        {"rot.mp4", "-i plain.mp4 -c copy -metadata:s:v rotate=270 rot.mp4"},
    };
}

// Runs FFmpeg in the given folder, so relative file names in the arguments resolve there, and
// returns what it wrote to standard error, where its listing and its messages go. The exit code
// comes back through the pointer, which must not be null.
QString run_ffmpeg(const QString& folder, const QStringList& args, int* exit_code) {
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder);
    // FFmpeg reads keys from standard input while it works. With the null device there, it can
    // neither wait for an answer nor swallow input meant for the test runner.
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(kRealFfmpeg, args);
    // A run gets one minute, so a hanging FFmpeg cannot hold up the tests for good.
    if (!ffmpeg.waitForFinished(60000)) ffmpeg.kill();
    // After a kill the process still has to be waited for, since its exit status is known only
    // once it has ended. If it has ended already, this returns at once. A run that crashed or was
    // killed is reported as -1, which callers treat like any other code that is not 0.
    ffmpeg.waitForFinished(-1);
    *exit_code = ffmpeg.exitStatus() == QProcess::NormalExit ? ffmpeg.exitCode() : -1;
    return QString::fromUtf8(ffmpeg.readAllStandardError());
}

// Writes the hand-made side files first, because the arguments of multi.mkv name them, then makes
// the clips in table order. It stops at the first failure, as a later clip may be built from the
// one that failed.
bool make_clips(const QString& folder) {
    orx::test::write_file(QDir(folder).filePath("subs.srt"),
                          "1\n00:00:00,100 --> 00:00:00,800\nHello\n");
    orx::test::write_file(QDir(folder).filePath("subs.sup"), pgs_subtitles());
    orx::test::write_file(QDir(folder).filePath("chapters.txt"),
                          ";FFMETADATA1\ntitle=Film\n"
                          "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=One\n"
                          "[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Two\n");
    for (const Clip& clip : clips()) {
        int code = 0;
        // With "-v error" the returned text holds only what went wrong, so the warning below stays
        // short.
        const QString said =
            run_ffmpeg(folder, QStringList{"-v", "error", "-y"} + clip.args.split(u' '), &code);
        if (code != 0) {
            qWarning() << "making" << clip.file << "failed:" << said;
            return false;
        }
    }
    return true;
}

// What the converter hands over: FFmpeg's whole text on opening the file.
QString probe_text(const QString& folder, const QString& file) {
    // FFmpeg ends with an error when it is given no output file, even though it has listed the
    // input. The code is therefore expected to be other than 0 and is ignored.
    int code = 0;
    return run_ffmpeg(folder, {"-i", file}, &code);
}

// Reads a saved listing by its name without folder or ending, so "plain" stands for
// data/probe/plain.txt. Tests that fetch a column called "fixture" must write ::fixture, as their
// local variable hides this function.
QString fixture(const QString& name) {
    const QString path = QFINDTESTDATA("data/probe/" + name + ".txt");
    return QString::fromUtf8(orx::test::read_file(path));
}

QString describe(const ProbedStream& s) {
    // Indexed by the number of the StreamKind value, so the words must stay in the order of that
    // enum, and a new kind needs a word here.
    static const QStringList kinds{"video", "audio", "subtitle", "attachment", "data", "other"};
    QStringList words{kinds[int(s.kind)], s.codec};
    if (!s.language.isEmpty()) words << s.language;
    if (!s.title.isEmpty()) words << "'" + s.title + "'";
    if (s.kind == StreamKind::Video) {
        words << s.pix_fmt;
        // The range and the colour triple are separate words, each left out when the listing gave
        // none. The triple depends on the colour space alone, so unknown parts still appear, as in
        // "bt470bg/unknown/unknown".
        if (!s.color_range.isEmpty()) words << s.color_range;
        if (!s.color_space.isEmpty())
            words << s.color_space + "/" + s.color_primaries + "/" + s.color_transfer;
        words << QString("%1x%2").arg(s.width).arg(s.height);
        if (s.has_sar) words << "sar";
        if (s.rotation != 0.0) words << "rot=" + QString::number(s.rotation);
    }
    if (s.kind == StreamKind::Audio)
        words << QString::number(s.sample_rate) + "Hz" << QString::number(s.channels) + "ch";
    if (s.is_default) words << "default";
    if (s.attached_pic) words << "cover";
    return words.join(u' ');
}

// Whether `args` holds `run` (space-separated) as consecutive arguments.
bool holds_run(const QStringList& args, const QString& run) {
    // An option counts only together with its value, so the words have to stand side by side. In
    // {"-map", "0:0", "-map", "0:1"} the run "-map 0:1" is found at position 2, while "0:0 0:1" is
    // not found.
    const QStringList want = run.split(u' ');
    // Adding on the left avoids a negative bound: with a run longer than the argument list, the
    // loop does not start and the answer is false.
    for (qsizetype i = 0; i + want.size() <= args.size(); ++i) {
        if (args.mid(i, want.size()) == want) return true;
    }
    return false;
}

// Prefers the ffprobe in FFmpeg's own folder, and otherwise gives the bare name, which QProcess
// looks up in the search path.
QString ffprobe_program() {
    const QString beside = QFileInfo(kRealFfmpeg).dir().filePath("ffprobe");
    return QFileInfo::exists(beside) ? beside : QStringLiteral("ffprobe");
}

// Returns ffprobe's report on a file as JSON with "streams", "format" and "chapters". If ffprobe
// gives no valid JSON, the object is empty, and values read from it come out as empty strings,
// zeros and empty lists.
QJsonObject ffprobe(const QString& file) {
    QProcess probe;
    probe.start(ffprobe_program(), {"-v", "error", "-show_streams", "-show_format",
                                    "-show_chapters", "-of", "json", file});
    probe.waitForFinished(60000);
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

const QStringList kFormats{"mp4", "mov", "avi", "flv", "mkv", "mp3", "wav"};

}  // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase(), and calls
// the slot of the same name ending in _data first to fill the table. The tested slot then runs
// once for each row, so what rows share has to live in the members.
class TestStreamPlan : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void reads_streams_data();
    void reads_streams();
    void extra_args_data();
    void extra_args();
    void extras_go_before_the_output();
    void filter_list_data();
    void filter_list();
    void converts_data();
    void converts();
    void a_song_s_tags_come_through_data();
    void a_song_s_tags_come_through();
    void reads_lengths_and_chapters_data();
    void reads_lengths_and_chapters();
    void lengths_come_out_right_data();
    void lengths_come_out_right();

  private:
    // Holds the clips and the outputs of converts(). The folder is deleted together with the test
    // object.
    QTemporaryDir clips_;
    // True once the whole set of clips exists.
    bool made_ = false;
    // Set before the first attempt to make the clips. After a failure, later rows then fail at
    // once on made_ and do not repeat the slow work.
    bool tried_ = false;
};

void TestStreamPlan::initTestCase() {
    QVERIFY(clips_.isValid());
    // In a normal run nothing is made here, so the tests on saved listings do not pay for the
    // clips.
    if (!qEnvironmentVariableIsSet("ORX_WRITE_PROBE_FIXTURES")) return;
    QVERIFY(make_clips(clips_.path()));
    QVERIFY(QDir().mkpath(fixture_dir()));
    for (const Clip& clip : clips()) {
        // The cover picture is only an ingredient for other clips; no row reads a listing of it.
        if (clip.file.endsWith(".jpg")) continue;
        const QString name = QFileInfo(clip.file).completeBaseName();
        orx::test::write_file(QDir(fixture_dir()).filePath(name + ".txt"),
                              probe_text(clips_.path(), clip.file).toUtf8());
    }
    // The clips just made are the ones converts() needs, so it can skip making them again.
    made_ = tried_ = true;
}

// Each row gives the streams in file order, in the wording of describe(). The picture and sound of
// the MP4 clips carry the language "und", while the clips in other containers have no language
// unless one was set. The "song" row has the sound first and the cover second, so stream order
// must not be taken to mean picture before sound.
void TestStreamPlan::reads_streams_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("streams");
    QTest::newRow("plain") << "plain"
                           << QStringList{"video h264 und yuv420p 96x64 sar default",
                                          "audio aac und 44100Hz 1ch default"};
    QTest::newRow("odd") << "odd"
                         << QStringList{"video ffv1 yuv420p tv 161x121 sar",
                                        "audio aac 44100Hz 1ch"};
    QTest::newRow("fullrange") << "fullrange"
                               << QStringList{"video ffv1 yuv420p pc 96x64 sar",
                                              "audio aac 44100Hz 1ch"};
    QTest::newRow("tenbit") << "tenbit"
                            << QStringList{"video h264 und yuv420p10le 96x64 sar default",
                                           "audio aac und 44100Hz 1ch default"};
    QTest::newRow("mjpeg422") << "mjpeg422"
                              << QStringList{
                                     "video mjpeg yuvj422p pc bt470bg/unknown/unknown 96x64 sar",
                                     "audio pcm_s16le 44100Hz 1ch"};
    QTest::newRow("multi") << "multi"
                           << QStringList{"video h264 yuv420p tv 96x64 sar",
                                          "audio aac eng 'Main' 44100Hz 1ch default",
                                          "audio aac fra 'Commentary' 48000Hz 6ch",
                                          "subtitle subrip eng default",
                                          "subtitle dvd_subtitle deu"};
    QTest::newRow("song") << "song"
                          << QStringList{"audio mp3 44100Hz 1ch",
                                         "video mjpeg yuvj444p pc bt470bg/unknown/unknown 96x64 "
                                         "sar cover"};
    QTest::newRow("film with cover")
        << "film_cover"
        << QStringList{"video h264 und yuv420p 96x64 sar default",
                       "audio aac und 44100Hz 1ch default",
                       "video mjpeg yuvj444p pc bt470bg/unknown/unknown 96x64 sar cover"};
    QTest::newRow("hdr") << "hdr"
                         << QStringList{
                                "video h264 und yuv420p10le tv bt2020nc/bt2020/smpte2084 "
                                "96x64 sar default",
                                "audio aac und 44100Hz 1ch default"};
    QTest::newRow("hlg") << "hlg"
                         << QStringList{
                                "video h264 yuv420p10le tv bt2020nc/bt2020/arib-std-b67 "
                                "96x64 sar"};
    // The clip was tagged with rotate=270, which the listing shows as a turn of -90 degrees. The
    // coded size stays 96x64.
    QTest::newRow("rotated") << "rot"
                             << QStringList{"video h264 und yuv420p 96x64 sar rot=-90 default",
                                            "audio aac und 44100Hz 1ch default"};
}

void TestStreamPlan::reads_streams() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, streams);
    // The listing is plain text, so this step needs no FFmpeg. The :: reaches the function behind
    // the local variable of the same name.
    const QList<ProbedStream> read = parse_probe_streams(::fixture(fixture));
    QStringList described;
    for (const ProbedStream& s : read) described << describe(s);
    QCOMPARE(described, streams);
    // The arguments address streams as 0:N, so a stream's index must match its place in the list
    // even when covers or subtitles lie in between.
    for (qsizetype i = 0; i < read.size(); ++i) QCOMPARE(read[i].index, int(i));
}

void TestStreamPlan::extra_args_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<bool>("zscale");
    QTest::addColumn<QStringList>("runs");    // each must appear, its words consecutive
    QTest::addColumn<QString>("filter");      // in the -filter:v:0 value; empty: no filter
    QTest::addColumn<QStringList>("absent");  // arguments that must not appear
    QTest::addColumn<bool>("nothing");        // the base command is left as it is

    // An ordinary 8-bit 4:2:0 clip with even sides must pass through untouched in every format of
    // the list. A rotated one must too, so rotation alone may not bring in a filter.
    for (const QString& fmt : kFormats) {
        QTest::addRow("plain %s", qPrintable(fmt))
            << "plain" << fmt << true << QStringList{} << "" << QStringList{} << true;
        QTest::addRow("rotated %s", qPrintable(fmt))
            << "rot" << fmt << true << QStringList{} << "" << QStringList{} << true;
    }
    // The filter rounds each side down to an even number: 161 gives trunc(80.5)*2 = 160 and 121
    // gives trunc(60.5)*2 = 120. With one picture and one sound there is nothing to choose, so no
    // -map may appear.
    QTest::newRow("odd mp4") << "odd"
                             << "mp4" << true << QStringList{}
                             << "scale=w=trunc(iw/2)*2:h=trunc(ih/2)*2"
                             << QStringList{"-pix_fmt:v:0", "-map"} << false;
    QTest::newRow("odd avi") << "odd"
                             << "avi" << true << QStringList{}
                             << "scale=w=trunc(iw/2)*2:h=trunc(ih/2)*2" << QStringList{"-map"}
                             << false;
    QTest::newRow("10-bit mp4") << "tenbit"
                                << "mp4" << true << QStringList{"-pix_fmt:v:0 yuv420p"} << ""
                                << QStringList{"-map"} << false;
    QTest::newRow("4:2:2 full range mov")
        << "mjpeg422"
        << "mov" << true << QStringList{"-pix_fmt:v:0 yuv420p"} << "" << QStringList{} << false;
    // Here both parts are wanted, the pixel format and a filter that brings the values down to
    // limited range. The 4:2:2 row above, also full range, expects the pixel format without a
    // filter.
    QTest::newRow("full range 4:2:0 mp4") << "fullrange"
                                          << "mp4" << true << QStringList{"-pix_fmt:v:0 yuv420p"}
                                          << "out_range=tv" << QStringList{} << false;
    // With zscale the filter chain sets the pixel format itself, as the next row shows with its
    // closing format=yuv420p, so a separate -pix_fmt must be absent.
    QTest::newRow("PQ with zscale")
        << "hdr"
        << "mkv" << true << QStringList{} << "zscale=tin=smpte2084:pin=bt2020:min=bt2020nc"
        << QStringList{"-pix_fmt:v:0"} << false;
    QTest::newRow("PQ tone mapped to 8-bit BT.709")
        << "hdr"
        << "flv" << true << QStringList{} << "zscale=t=bt709:m=bt709:r=tv,format=yuv420p"
        << QStringList{} << false;
    // Without zscale there is no tone mapping. The picture is still brought to 8-bit 4:2:0, but no
    // filter may name something this FFmpeg lacks.
    QTest::newRow("PQ without zscale")
        << "hdr"
        << "mp4" << false << QStringList{"-pix_fmt:v:0 yuv420p"} << "" << QStringList{} << false;
    QTest::newRow("HLG with zscale")
        << "hlg"
        << "mp4" << true << QStringList{} << "zscale=tin=arib-std-b67" << QStringList{} << false;
    // Matroska takes all five streams, the bitmap subtitle included, and copies the subtitles as
    // they are. Titles need no handler_name here.
    QTest::newRow("tracks mkv") << "multi"
                                << "mkv" << true
                                << QStringList{"-map 0:0 -map 0:1 -map 0:2 -map 0:3 -map 0:4",
                                               "-c:s copy"}
                                << "" << QStringList{"-pix_fmt:v:0", "handler_name=Main"} << false;
    // MP4 and MOV get the text subtitle as mov_text, while the bitmap one, stream 0:4, has no
    // counterpart there and must stay out. The track titles go into handler_name, which is where
    // converts() finds them again.
    for (const QString fmt : {"mp4", "mov"}) {
        QTest::addRow("tracks %s", qPrintable(fmt))
            << "multi" << fmt << true
            << QStringList{"-map 0:0 -map 0:1 -map 0:2 -map 0:3", "-c:s mov_text",
                           "-metadata:s:a:0 handler_name=Main",
                           "-metadata:s:a:1 handler_name=Commentary"}
            << "" << QStringList{"0:4", "-c:s:1"} << false;
    }
    // Matroska tells no frame rate: the frames keep their own times, and FLV's delay for
    // B-frames, seconds for frames seconds apart, is left out.
    QTest::newRow("tracks avi") << "multi"
                                << "avi" << true << QStringList{"-fps_mode:v:0 vfr"} << ""
                                << QStringList{"-map", "-r:v:0", "-bf:v:0"} << false;
    QTest::newRow("tracks flv") << "multi"
                                << "flv" << true << QStringList{"-fps_mode:v:0 vfr -bf:v:0 0"} << ""
                                << QStringList{"-map", "-r:v:0"} << false;
    // The song's only picture is its cover. AVI and FLV must turn it off with -vn, as it would
    // otherwise be encoded as a film of one frame.
    for (const QString fmt : {"avi", "flv"}) {
        QTest::addRow("song %s", qPrintable(fmt))
            << "song" << fmt << true << QStringList{"-vn"} << "" << QStringList{"-map"} << false;
    }
    // Once -map is used, FFmpeg takes only what is mapped, so the sound has to be named along with
    // the cover. The cover is copied and marked again as an attached picture.
    for (const QString fmt : {"mp4", "mov"}) {
        QTest::addRow("song %s", qPrintable(fmt))
            << "song" << fmt << true
            << QStringList{"-map 0:0 -map 0:1", "-c:v:0 copy -disposition:v:0 attached_pic"} << ""
            << QStringList{} << false;
    }
    QTest::newRow("song mkv") << "song"
                              << "mkv" << true << QStringList{"-map 0:0"} << ""
                              << QStringList{"0:1", "-c:v:0"} << false;
    // Written as a single run, so -novn, both maps and the cover's options must follow one another
    // in exactly this order.
    QTest::newRow("song mp3") << "song"
                              << "mp3" << true
                              << QStringList{"-novn -map 0:0 -map 0:1 -c:v:0 copy "
                                             "-disposition:v:0 attached_pic"}
                              << "" << QStringList{} << false;
    QTest::newRow("song wav") << "song"
                              << "wav" << true << QStringList{} << "" << QStringList{} << true;
    // The cover is the second picture of the output and is therefore addressed as v:1. No -c:v:0
    // may appear, as the film's own codec is left to the base command.
    QTest::newRow("film with cover mp4")
        << "film_cover"
        << "mp4" << true
        << QStringList{"-map 0:0 -map 0:1 -map 0:2", "-c:v:1 copy -disposition:v:1 attached_pic"}
        << "" << QStringList{"-c:v:0"} << false;
    QTest::newRow("film with cover mkv")
        << "film_cover"
        << "mkv" << true << QStringList{"-map 0:0 -map 0:1"} << "" << QStringList{"0:2"} << false;
    QTest::newRow("film with cover avi")
        << "film_cover"
        << "avi" << true << QStringList{} << "" << QStringList{} << true;
}

void TestStreamPlan::extra_args() {
    QFETCH(QString, fixture);
    QFETCH(QString, fmt);
    QFETCH(bool, zscale);
    QFETCH(QStringList, runs);
    QFETCH(QString, filter);
    QFETCH(QStringList, absent);
    QFETCH(bool, nothing);
    const QStringList args = conversion_extra_args(::fixture(fixture), fmt, zscale);
    // The two checks together fix the result in both directions: a row marked "nothing" demands an
    // empty list, and any other row demands at least one argument.
    if (nothing) QVERIFY2(args.isEmpty(), qPrintable(args.join(u' ')));
    QVERIFY2(nothing || !args.isEmpty(), "expected extra arguments");
    for (const QString& run : runs) QVERIFY2(holds_run(args, run), qPrintable(args.join(u' ')));
    // An empty filter column means that the option itself must be missing, not merely that its
    // value is empty.
    const qsizetype at = args.indexOf("-filter:v:0");
    if (filter.isEmpty()) {
        QVERIFY2(at < 0, qPrintable(args.join(u' ')));
    } else {
        // Only a part of the filter is compared, so a row names the piece it cares about. value()
        // gives an empty string past the end, so an option without a value fails here and does not
        // read out of bounds.
        QVERIFY2(at >= 0 && args.value(at + 1).contains(filter), qPrintable(args.join(u' ')));
    }
    // Compares whole arguments: "0:4" matches just that word and not a longer one that contains
    // it.
    for (const QString& word : absent) QVERIFY2(!args.contains(word), qPrintable(args.join(u' ')));
}

// FFmpeg applies output options to the next output file named, so extras placed after the last
// argument would not reach it. The checks pin this down: the command grows by two, everything
// before the output is unchanged, the extras come next, and the output is still last. With no
// extras the command stays equal to the base.
void TestStreamPlan::extras_go_before_the_output() {
    const QStringList base = ffmpeg_command("ffmpeg", "in.mkv", "out.mp4", "mp4");
    QCOMPARE(with_extra_args(base, {}), base);
    const QStringList with = with_extra_args(base, {"-pix_fmt:v:0", "yuv420p"});
    QCOMPARE(with.size(), base.size() + 2);
    QCOMPARE(with.mid(0, base.size() - 1), base.mid(0, base.size() - 1));
    QCOMPARE(with.mid(base.size() - 1, 2), (QStringList{"-pix_fmt:v:0", "yuv420p"}));
    QCOMPARE(with.last(), base.last());
}

void TestStreamPlan::filter_list_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("has");
    QTest::newRow("scale") << kRealFfmpeg << "scale" << true;
    QTest::newRow("a name's beginning is not a name") << kRealFfmpeg << "scal" << false;
    QTest::newRow("unknown") << kRealFfmpeg << "no_such_filter" << false;
    // Nothing creates this path, so the program cannot start. The answer must then be a plain
    // false, the same as for a filter that is not there.
    QTest::newRow("no program") << clips_.filePath("missing-ffmpeg") << "scale" << false;
}

void TestStreamPlan::filter_list() {
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(bool, has);
    QCOMPARE(ffmpeg_has_filter(program, name), has);
}

void TestStreamPlan::converts_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QString>("video");      // "WxH" as shown, upright; "-" for no moving picture
    QTest::addColumn<QString>("dar");        // display aspect ratio, when it matters
    QTest::addColumn<QString>("audio");      // language/channels/rate of each track
    QTest::addColumn<QString>("titles");     // track titles, when they matter
    QTest::addColumn<QString>("subtitles");  // codecs
    QTest::addColumn<int>("covers");
    QTest::addColumn<int>("chapters");  // -1: not checked
    QTest::addColumn<bool>("tone_mapped");

    // The audio column is language/channels/rate. A track without a language starts with the
    // slash, so "/1/44100" is a mono track with none, and MP4 outputs put "und" before it.
    const QString mono = "/1/44100";
    // The picture shrinks to 160x120 but must keep the shape of 161x121. The pixel shape has to
    // make up for the lost column and row: 160/120 times 483/484 is 161/121.
    QTest::newRow("odd size mp4") << "odd.mkv"
                                  << "mp4"
                                  << "160x120"
                                  << "161:121"
                                  << "und" + mono << ""
                                  << "" << 0 << -1 << false;
    QTest::newRow("odd size flv") << "odd.mkv"
                                  << "flv"
                                  << "160x120"
                                  << "161:121" << mono << ""
                                  << "" << 0 << -1 << false;
    QTest::newRow("10-bit mp4") << "tenbit.mp4"
                                << "mp4"
                                << "96x64"
                                << ""
                                << "und" + mono << ""
                                << "" << 0 << -1 << false;
    QTest::newRow("4:2:2 full range mov") << "mjpeg422.avi"
                                          << "mov"
                                          << "96x64"
                                          << "" << mono << ""
                                          << "" << 0 << -1 << false;
    QTest::newRow("full range 4:2:0 mkv") << "fullrange.mkv"
                                          << "mkv"
                                          << "96x64"
                                          << "" << mono << ""
                                          << "" << 0 << -1 << false;
    QTest::newRow("tracks mkv") << "multi.mkv"
                                << "mkv"
                                << "96x64"
                                << ""
                                << "eng/1/44100,fra/6/48000"
                                << "Main,Commentary"
                                << "subrip,dvd_subtitle" << 0 << 2 << false;
    for (const QString fmt : {"mp4", "mov"}) {
        QTest::addRow("tracks %s", qPrintable(fmt)) << "multi.mkv" << fmt << "96x64"
                                                    << ""
                                                    << "eng/1/44100,fra/6/48000"
                                                    << "Main,Commentary"
                                                    << "mov_text" << 0 << 2 << false;
    }
    // AVI ends up with one sound track and no subtitles, yet the first track's title survives.
    QTest::newRow("tracks avi") << "multi.mkv"
                                << "avi"
                                << "96x64"
                                << "" << mono << "Main"
                                << "" << 0 << -1 << false;
    QTest::newRow("tracks flv") << "multi.mkv"
                                << "flv"
                                << "96x64"
                                << "" << mono << ""
                                << "" << 0 << -1 << false;
    // mov is left out of the covers: FFmpeg 5.1's QuickTime writer drops cover pictures.
    const QList<std::pair<QString, int>> song_outputs{{"mp4", 1}, {"mkv", 0}, {"avi", 0},
                                                      {"flv", 0}, {"mp3", 1}, {"wav", 0}};
    for (const auto& [fmt, covers] : song_outputs) {
        QTest::addRow("song %s", qPrintable(fmt)) << "song.mp3" << fmt << "-"
                                                  << "" << (fmt == u"mp4" ? "und" : "") + mono << ""
                                                  << "" << covers << -1 << false;
    }
    QTest::newRow("song mov") << "song.mp3"
                              << "mov"
                              << "-"
                              << "" << mono << ""
                              << "" << -1 << -1 << false;
    QTest::newRow("film with cover mp4") << "film_cover.mp4"
                                         << "mp4"
                                         << "96x64"
                                         << ""
                                         << "und" + mono << ""
                                         << "" << 1 << -1 << false;
    QTest::newRow("PQ mp4") << "hdr.mp4"
                            << "mp4"
                            << "96x64"
                            << ""
                            << "und" + mono << ""
                            << "" << 0 << -1 << true;
    // The frames may stay 96x64 with a rotation mark. What is compared is the size as shown,
    // 64x96.
    QTest::newRow("rotated mp4") << "rot.mp4"
                                 << "mp4"
                                 << "64x96"
                                 << ""
                                 << "und" + mono << ""
                                 << "" << 0 << -1 << false;
}

void TestStreamPlan::converts() {
    QFETCH(QString, input);
    QFETCH(QString, fmt);
    QFETCH(QString, video);
    QFETCH(QString, dar);
    QFETCH(QString, audio);
    QFETCH(QString, titles);
    QFETCH(QString, subtitles);
    QFETCH(int, covers);
    QFETCH(int, chapters);
    QFETCH(bool, tone_mapped);

    // Makes the clips on the first row that needs them. tried_ is set before the work starts, so
    // it is also true when the work fails.
    if (!tried_) {
        tried_ = true;
        made_ = make_clips(clips_.path());
    }
    QVERIFY(made_);
    const bool zscale = ffmpeg_has_filter(kRealFfmpeg, "zscale");
    // The row expects BT.709 output, which the arguments give only through zscale, so without that
    // filter there is nothing to compare.
    if (tone_mapped && !zscale) QSKIP("this FFmpeg has no zscale");

    const QDir folder(clips_.path());
    const QString in = folder.filePath(input);
    // The "-out" keeps the output apart from the input when both have the same ending: tenbit.mp4
    // becomes tenbit-out.mp4.
    const QString out = folder.filePath(QFileInfo(input).completeBaseName() + "-out." + fmt);
    // The listing is taken from the clip itself and not from the saved text, so the arguments fit
    // the FFmpeg that will run them.
    const QStringList extras = conversion_extra_args(probe_text(clips_.path(), input), fmt, zscale);
    const QStringList command = with_extra_args(ffmpeg_command(kRealFfmpeg, in, out, fmt), extras);
    int code = 0;
    // The command starts with the program's name, which run_ffmpeg() supplies itself, so mid(1)
    // drops it.
    const QString said = run_ffmpeg(clips_.path(), command.mid(1), &code);
    QVERIFY2(code == 0, qPrintable(command.join(u' ') + "\n" + said));

    const QJsonObject probed = ffprobe(out);
    QStringList moving, audio_tracks, track_titles, subtitle_codecs;
    int cover_count = 0;
    for (const QJsonValue& value : probed["streams"].toArray()) {
        const QJsonObject s = value.toObject();
        const QJsonObject tags = s["tags"].toObject();
        const QString type = s["codec_type"].toString();
        // MP4 and MOV keep a track's title as its handler name, so that is read when there is no
        // title tag.
        const QString title =
            tags.contains("title") ? tags["title"].toString() : tags["handler_name"].toString();
        // Covers are also of type "video", so they have to be sorted out first. Otherwise a copied
        // JPEG cover would be held to the rules for the moving picture.
        if (type == u"video" && s["disposition"].toObject()["attached_pic"].toInt() == 1) {
            ++cover_count;
        } else if (type == u"video") {
            // These checks apply to the moving picture of every row, whatever the format: 8-bit
            // 4:2:0, not full range, one of the listed profiles, and even sides. A missing colour
            // range passes, as only "pc" is refused.
            QCOMPARE(s["pix_fmt"].toString(), QStringLiteral("yuv420p"));
            QVERIFY(s["color_range"].toString() != u"pc");
            const QStringList everywhere{"Constrained Baseline", "Baseline", "Main", "High"};
            QVERIFY2(everywhere.contains(s["profile"].toString()),
                     qPrintable(s["profile"].toString()));
            int w = s["width"].toInt(), h = s["height"].toInt();
            QVERIFY(w % 2 == 0 && h % 2 == 0);
            // The width and height are those of the stored frames. A quarter turn either way, 90
            // or -90, swaps them to get the size as shown.
            for (const QJsonValue& side : s["side_data_list"].toArray()) {
                if (qAbs(side.toObject()["rotation"].toInt()) == 90) std::swap(w, h);
            }
            moving << QString("%1x%2").arg(w).arg(h);
            if (!dar.isEmpty()) QCOMPARE(s["display_aspect_ratio"].toString(), dar);
            const QString transfer = s["color_transfer"].toString();
            if (tone_mapped) {
                QCOMPARE(transfer, QStringLiteral("bt709"));
                QCOMPARE(s["color_primaries"].toString(), QStringLiteral("bt709"));
            }
        } else if (type == u"audio") {
            // ffprobe writes the channel count as a number but the sample rate as a string, hence
            // the two ways of reading them.
            audio_tracks << tags["language"].toString() + "/" +
                                QString::number(s["channels"].toInt()) + "/" +
                                s["sample_rate"].toString();
            track_titles << title;
        } else if (type == u"subtitle") {
            subtitle_codecs << s["codec_name"].toString();
        }
    }
    // The "-" in a row stands for no moving picture, so the joined list must then be empty. With
    // several pictures the sizes would be joined by commas and fail the comparison.
    QCOMPARE(moving.join(u','), video == u"-" ? QString() : video);
    QCOMPARE(audio_tracks.join(u','), audio);
    if (!titles.isEmpty()) QCOMPARE(track_titles.join(u','), titles);
    QCOMPARE(subtitle_codecs.join(u','), subtitles);
    if (covers >= 0) QCOMPARE(cover_count, covers);
    if (chapters >= 0) QCOMPARE(probed["chapters"].toArray().size(), chapters);
    // Nothing is lost off the end: the output lasts as long as the input.
    const double in_seconds = orx::test::media_duration(in);
    // The length is a string in the JSON. The margin of 0.3 s leaves room for padding by the sound
    // codec and for the last frame, while a clip of about 1 s that lost half its length would
    // fail.
    const double out_seconds = probed["format"].toObject()["duration"].toString().toDouble();
    QVERIFY2(qAbs(out_seconds - in_seconds) < 0.3,
             qPrintable(QString("%1 s from %2 s").arg(out_seconds).arg(in_seconds)));
}

// A song of a library, tagged as a tagger leaves it (title, artist, album, album artist, track,
// disc, date, genre) with a cover: each output keeps every tag its container can hold, as FFmpeg
// 5.1 writes them. QuickTime keeps no album artist, track or disc and no cover; AVI's and WAV's
// INFO lists have no album artist or disc, and AVI keeps the album as its product (IPRD).
void TestStreamPlan::a_song_s_tags_come_through_data() {
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<QStringList>("lost");  // tags the container cannot hold, in name order
    QTest::addColumn<int>("covers");
    const QStringList none;
    QTest::newRow("mp4") << "mp4" << none << 1;
    QTest::newRow("mov") << "mov" << QStringList{"album_artist", "disc", "track"} << 0;
    QTest::newRow("avi") << "avi" << QStringList{"album_artist", "disc"} << 0;
    QTest::newRow("flv") << "flv" << none << 0;
    QTest::newRow("mkv") << "mkv" << none << 0;
    QTest::newRow("mp3") << "mp3" << none << 1;
    QTest::newRow("wav") << "wav" << QStringList{"album_artist", "disc"} << 0;
}

void TestStreamPlan::a_song_s_tags_come_through() {
    QFETCH(QString, fmt);
    QFETCH(QStringList, lost);
    QFETCH(int, covers);
    QTemporaryDir dir;
    // A QMap iterates in key order, so the tags found missing come out sorted by name. The "lost"
    // lists in the table have to be written in that order too.
    const QMap<QString, QString> tags{{"title", "Intro"},   {"artist", "Artist A"},
                                      {"album", "Album 1"}, {"album_artist", "Various"},
                                      {"track", "3/12"},    {"disc", "1/2"},
                                      {"date", "2021"},     {"genre", "Jazz"}};
    // Given as a list and not as text split at spaces, because values such as "Artist A" contain
    // spaces themselves.
    QStringList make{"-v",
                     "error",
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=d=1",
                     "-f",
                     "lavfi",
                     "-i",
                     "testsrc=s=64x64:d=1",
                     "-frames:v",
                     "1",
                     "-map",
                     "0",
                     "-map",
                     "1",
                     "-c:a",
                     "flac",
                     "-c:v",
                     "png",
                     "-disposition:v",
                     "attached_pic"};
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        make << "-metadata" << it.key() + "=" + it.value();
    make << "song.flac";
    int code = 0;
    const QString said = run_ffmpeg(dir.path(), make, &code);
    QVERIFY2(code == 0, qPrintable(said));

    const QString in = dir.filePath("song.flac");
    const QString out = dir.filePath("song-out." + fmt);
    const QStringList extras = conversion_extra_args(probe_text(dir.path(), "song.flac"), fmt,
                                                     ffmpeg_has_filter(kRealFfmpeg, "zscale"));
    const QStringList command = with_extra_args(ffmpeg_command(kRealFfmpeg, in, out, fmt), extras);
    const QString converting = run_ffmpeg(dir.path(), command.mid(1), &code);
    QVERIFY2(code == 0, qPrintable(converting));

    const QJsonObject probed = ffprobe(out);
    QMap<QString, QString> kept;
    const QJsonObject format_tags = probed["format"].toObject()["tags"].toObject();
    // Containers differ in how they write tag names, so the names are lowered before they are
    // compared with the keys above.
    for (auto it = format_tags.begin(); it != format_tags.end(); ++it)
        kept.insert(it.key().toLower(), it.value().toString());
    // AVI's INFO list keeps the album as the product (IPRD).
    if (kept.contains("product")) kept.insert("album", kept.value("product"));
    QStringList missing;
    // A tag counts as lost when it is absent and also when its value has changed: "3/12" coming
    // back as "3" would be listed as a missing "track".
    for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
        if (kept.value(it.key()) != it.value()) missing << it.key();
    }
    QCOMPARE(missing, lost);
    int cover_count = 0;
    for (const QJsonValue& value : probed["streams"].toArray()) {
        const QJsonObject s = value.toObject();
        if (s["disposition"].toObject()["attached_pic"].toInt() == 1) ++cover_count;
    }
    QCOMPARE(cover_count, covers);
}

void TestStreamPlan::reads_lengths_and_chapters_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("lengths");  // each stream's DURATION tag, in seconds
    QTest::addColumn<QString>("rates");    // each stream's average frame rate
    QTest::addColumn<QString>("chapters");
    // Zero stands for "not given". The MP4 listing has no DURATION tags, so both lengths are 0,
    // while its picture still gives 10 frames a second. Streams without a frame rate, such as
    // sound and subtitles, also read as 0.
    QTest::newRow("plain") << "plain"
                           << "0,0"
                           << "10,0"
                           << "";
    QTest::newRow("multi") << "multi"
                           << "1.023,1.023,1.023,0.823,0.623"
                           << "10,0,0,0,0"
                           << "0-0.5,0.5-1";
    QTest::newRow("song") << "song"
                          << "0,0"
                          << "0,0"
                          << "";
}

void TestStreamPlan::reads_lengths_and_chapters() {
    QFETCH(QString, fixture);
    QFETCH(QString, lengths);
    QFETCH(QString, rates);
    QFETCH(QString, chapters);
    const ProbedInput input = parse_probe(::fixture(fixture));
    QStringList read_lengths, read_rates, read_chapters;
    for (const ProbedStream& s : input.streams) {
        // QString::number() writes up to six significant digits and no trailing zeros, so 1.023
        // stays "1.023", a whole second is "1" and a missing value is "0". The table has to use
        // the same spelling.
        read_lengths << QString::number(s.duration);
        read_rates << QString::number(s.frame_rate);
    }
    for (const ProbedChapter& c : input.chapters)
        read_chapters << QString::number(c.start) + "-" + QString::number(c.end);
    QCOMPARE(read_lengths.join(u','), lengths);
    QCOMPARE(read_rates.join(u','), rates);
    QCOMPARE(read_chapters.join(u','), chapters);
}

// Inputs whose outputs claimed a length their picture and sound do not have. Each is made by
// FFmpeg from its test sources, converted as the run converts it, and the output's end (its
// start and length as ffprobe reads them) must be where the picture and sound end.
void TestStreamPlan::lengths_come_out_right_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("make");  // FFmpeg's arguments after -y, split at spaces
    QTest::addColumn<QString>("fmt");
    QTest::addColumn<double>("seconds");  // where the picture and sound end
    QTest::addColumn<int>("subtitles");   // subtitle tracks the output keeps

    // 30 s of film whose one subtitle is shown from 1 s to 711 s.
    const QString subtitled =
        "-f lavfi -i testsrc=size=96x64:rate=1:duration=30 "
        "-f lavfi -i sine=duration=30 -i late.srt -map 0 -map 1 -map 2 "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac -c:s subrip subtitled.mkv";
    // One subtitle must remain, so leaving the track out to get the length right would not pass.
    QTest::newRow("subtitle past the end mkv")
        << "subtitled.mkv" << subtitled << "mkv" << 30.0 << 1;
    // Seven frames 2.5 s apart, as a screen recorder that writes a frame only on a change.
    const QString sparse =
        "-f lavfi -i testsrc=size=96x64:rate=10 -frames:v 7 -vf setpts=N*2.5/TB "
        "-fps_mode passthrough -c:v libx264 -pix_fmt yuv420p sparse.mp4";
    for (const QString fmt : {"mp4", "mov", "mkv", "avi", "flv"})
        QTest::addRow("sparse frames %s", qPrintable(fmt))
            << "sparse.mp4" << sparse << fmt << 15.0 << 0;
    // The same in Matroska, whose listing gives the encoder's 10 frames a second.
    QString sparse_mkv = sparse;
    // The file name stands in the arguments as well as in the "input" column, and both have to
    // name the same file.
    sparse_mkv.replace("sparse.mp4", "sparse.mkv");
    for (const QString fmt : {"mp4", "mov", "mkv", "avi", "flv"})
        QTest::addRow("sparse frames in Matroska %s", qPrintable(fmt))
            << "sparse.mkv" << sparse_mkv << fmt << 15.0 << 0;
    // A song whose sound starts 0.5 s after its lyrics do.
    const QString late =
        "-itsoffset 0.5 -f lavfi -i sine=duration=2 -i lyrics.srt -map 0 -map 1 "
        "-c:a flac -c:s subrip late.mka";
    // The expected end is 2.0 s, the length of the sound itself. An output that ends at 2.5 s,
    // with the half second of delay added, is outside the margin of 0.3 s. AVI and FLV keep no
    // lyrics track.
    for (const QString fmt : {"mp4", "mov", "mkv", "avi", "flv"}) {
        const int lyrics = fmt == u"avi" || fmt == u"flv" ? 0 : 1;
        QTest::addRow("late sound %s", qPrintable(fmt))
            << "late.mka" << late << fmt << 2.0 << lyrics;
    }
    // 27 ms of film with 129 chapter marks of no length, 0.1 s apart.
    const QString marks =
        "-f lavfi -i testsrc=size=96x64:rate=100:duration=0.027 "
        "-f lavfi -i sine=duration=0.027 -i marks.txt -map 0 -map 1 -map_chapters 2 "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac marks.mkv";
    // The last mark lies at 12.8 s, far beyond the 0.027 s of film, so an output whose length is
    // drawn out to the chapters is plainly caught.
    for (const QString fmt : {"mp4", "mov"})
        QTest::addRow("zero-length chapters %s", qPrintable(fmt))
            << "marks.mkv" << marks << fmt << 0.027 << 0;
}

void TestStreamPlan::lengths_come_out_right() {
    QFETCH(QString, input);
    QFETCH(QString, make);
    QFETCH(QString, fmt);
    QFETCH(double, seconds);
    QFETCH(int, subtitles);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // All side files are written for every row, whichever of them its arguments use. This subtitle
    // ends at 11 min 51 s, which is 711 s.
    orx::test::write_file(dir.filePath("late.srt"), "1\n00:00:01,000 --> 00:11:51,000\nHello\n");
    orx::test::write_file(dir.filePath("lyrics.srt"), "1\n00:00:00,000 --> 00:00:01,000\nLa\n");
    QByteArray chapters = ";FFMETADATA1\n";
    // Mark number i starts and ends at i*100 ms, from 0 up to 12800 for the last one. The equal
    // start and end are what gives a chapter no length.
    for (int i = 0; i < 129; ++i) {
        const QByteArray at = QByteArray::number(i * 100);
        chapters += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + at + "\nEND=" + at + "\ntitle=Mark " +
                    QByteArray::number(i + 1) + "\n";
    }
    orx::test::write_file(dir.filePath("marks.txt"), chapters);
    int code = 0;
    const QString said =
        run_ffmpeg(dir.path(), QStringList{"-v", "error", "-y"} + make.split(u' '), &code);
    QVERIFY2(code == 0, qPrintable(said));

    const QString in = dir.filePath(input);
    const QString out = dir.filePath("out." + fmt);
    const QStringList extras = conversion_extra_args(probe_text(dir.path(), input), fmt,
                                                     ffmpeg_has_filter(kRealFfmpeg, "zscale"));
    const QStringList command = with_extra_args(ffmpeg_command(kRealFfmpeg, in, out, fmt), extras);
    const QString converting = run_ffmpeg(dir.path(), command.mid(1), &code);
    QVERIFY2(code == 0, qPrintable(command.join(u' ') + "\n" + converting));

    const QJsonObject probed = ffprobe(out);
    const QJsonObject format = probed["format"].toObject();
    // The end and not the length alone is compared, because a stream may start later than 0. A
    // missing value counts as 0.
    const double end =
        format["start_time"].toString().toDouble() + format["duration"].toString().toDouble();
    QVERIFY2(
        qAbs(end - seconds) < 0.3,
        qPrintable(
            QString("ends at %1 s, not %2 s: %3").arg(end).arg(seconds).arg(command.join(u' '))));
    // Counted separately from the length, so a row fails if the right end was reached by dropping
    // subtitles that should stay, or if a format gained a track it should not have.
    int kept = 0;
    for (const QJsonValue& value : probed["streams"].toArray()) {
        if (value.toObject()["codec_type"].toString() == u"subtitle") ++kept;
    }
    QCOMPARE(kept, subtitles);
}

// Supplies main() with a core application and no GUI, so the test runs without a display. The moc
// output has to be included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestStreamPlan)
#include "test_stream_plan.moc"
