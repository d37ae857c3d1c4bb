// Real inputs of shapes whose outputs came out longer or shorter than what FFmpeg plays of them,
// converted by the conversion run into each format the shape goes to. An output must last what
// FFmpeg decodes of its input: the whole file as it claims its length, and its picture and sound
// each as decoded.
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "conversion_run.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// FFmpeg's words on standard error, and whether it ended well.
bool run_ffmpeg(const QString& folder, const QStringList& args, QString* said) {
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder);
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(kRealFfmpeg, args);
    if (!ffmpeg.waitForFinished(120000)) ffmpeg.kill();
    ffmpeg.waitForFinished(-1);
    *said = QString::fromUtf8(ffmpeg.readAllStandardError());
    return ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// Where FFmpeg's decoding of the file's stream `map` ends ("0:v:0"; empty for the streams FFmpeg
// picks itself): the last time= it reports; -1 when it has no such stream.
double decoded_end(const QString& file, const QString& map = {}) {
    QStringList args{"-nostdin", "-i", file};
    if (!map.isEmpty()) args << "-map" << map;
    args << "-f"
         << "null"
         << "-";
    QString said;
    if (!run_ffmpeg(QFileInfo(file).path(), args, &said)) return -1;
    static const QRegularExpression time(QStringLiteral(R"(time=(\d+):(\d+):(\d+(?:\.\d+)?))"));
    double end = -1;
    for (auto it = time.globalMatch(said); it.hasNext();) {
        const auto m = it.next();
        end = m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 +
              m.captured(3).toDouble();
    }
    return end;
}

// Where the file claims to end, its start and length as ffprobe reads them.
double claimed_end(const QString& file) {
    const MediaTiming timing = media_timing(file);
    return timing.start + timing.duration;
}

// An ID3v2 tag's whole size, from its header's four 7-bit bytes; 0 when there is none.
qsizetype id3_size(const QByteArray& mp3) {
    if (mp3.size() < 10 || !mp3.startsWith("ID3")) return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (quint8(mp3[i]) & 0x7f);
    return 10 + size;
}

}  // namespace

class TestLengths : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void an_output_lasts_what_its_input_plays_data();
    void an_output_lasts_what_its_input_plays();

  private:
    QTemporaryDir inputs_;
};

// The inputs, each a few seconds of FFmpeg's test sources at most.
void TestLengths::initTestCase() {
    QVERIFY(inputs_.isValid());
    const QDir dir(inputs_.path());
    QByteArray marks = ";FFMETADATA1\n";
    for (int i = 0; i < 129; ++i) {
        const QByteArray at = QByteArray::number(i * 100);
        marks += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + at + "\nEND=" + at + "\ntitle=Mark " +
                 QByteArray::number(i + 1) + "\n";
    }
    write_file(dir.filePath("marks.txt"), marks);
    write_file(dir.filePath("late.srt"), "1\n00:00:01,000 --> 00:12:00,000\nHello\n");
    const QStringList makes{
        // Seven Theora frames 2.5 s apart with 15 s of Vorbis sound, and the same frames alone.
        "-f lavfi -i testsrc=size=96x64:rate=10 -f lavfi -i sine=duration=15 "
        "-vf trim=end_frame=7,setpts=N*2.5/TB -fps_mode passthrough -pix_fmt yuv420p "
        "-c:v libtheora -c:a libvorbis sparse.ogv",
        "-f lavfi -i testsrc=size=96x64:rate=10 -vf trim=end_frame=7,setpts=N*2.5/TB "
        "-fps_mode passthrough -pix_fmt yuv420p -c:v libtheora sparse_picture.ogv",
        // 13.1 s of sound with 129 chapter marks of no length 0.1 s apart, cut below.
        "-f lavfi -i sine=duration=13.1 -i marks.txt -map 0 -map_chapters 1 -c:a libmp3lame "
        "-b:a 64k marks_whole.mp3",
        // 30.6 s of film whose one subtitle is shown from 1 s to 720 s.
        "-f lavfi -i testsrc=size=96x64:rate=10:duration=30.6 -f lavfi -i sine=duration=30.6 "
        "-i late.srt -map 0 -map 1 -map 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -c:s subrip "
        "subtitled.mkv",
    };
    for (const QString& make : makes) {
        QString said;
        QVERIFY2(run_ffmpeg(dir.path(), QStringList{"-v", "error", "-y"} + make.split(u' '), &said),
                 qPrintable(make + "\n" + said));
    }
    // The tag, the header frame, whose frame count still says 13.1 s, one frame of sound, 0.03 s
    // as FFmpeg decodes it, and the next frame's header, without which FFmpeg doubts it is MP3.
    const QByteArray whole = read_file(dir.filePath("marks_whole.mp3"));
    qsizetype end = id3_size(whole);
    QVERIFY(end > 0);
    for (int frame = 0; frame < 2; ++frame) {
        QVERIFY(end + 4 < whole.size() && quint8(whole[end]) == 0xff);
        // 144 * 64 kb/s / 44.1 kHz bytes, and the padding byte the header's bit 9 adds.
        end += 208 + ((quint8(whole[end + 2]) >> 1) & 1);
    }
    write_file(dir.filePath("marks.mp3"), whole.left(end + 4));
    QVERIFY(!make_media(dir.path(), "lead.mkv", true).isEmpty());
}

void TestLengths::an_output_lasts_what_its_input_plays_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fmt");
    const QStringList video_formats{"mp4", "mov", "avi", "flv", "mkv"};
    for (const QString& fmt : video_formats) {
        QTest::addRow("sparse Theora and Vorbis %s", qPrintable(fmt)) << "sparse.ogv" << fmt;
        QTest::addRow("sparse Theora alone %s", qPrintable(fmt)) << "sparse_picture.ogv" << fmt;
    }
    for (const QString& fmt : video_formats + QStringList{"mp3", "wav"})
        QTest::addRow("chapter marks in a short mp3 %s", qPrintable(fmt)) << "marks.mp3" << fmt;
    for (const QString& fmt : video_formats)
        QTest::addRow("subtitle past the end %s", qPrintable(fmt)) << "subtitled.mkv" << fmt;
}

void TestLengths::an_output_lasts_what_its_input_plays() {
    QFETCH(QString, input);
    QFETCH(QString, fmt);
    const QString in = QDir(inputs_.path()).filePath(input);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // As from a window's list of many files, the input is read in a probe of several files,
    // after another one.
    ConversionQueue queue(out.path());
    queue.set_output_format(fmt);
    const JobPtr lead = make_job(QDir(inputs_.path()).filePath("lead.mkv"));
    const JobPtr job = make_job(in);
    queue.append({lead, job});
    conversion_worker(queue, kRealFfmpeg, {[](const JobPtr&) {}, [](const RunEnd&) {}}, {});
    ConversionFile done;
    queue.with_job(job, [&](const ConversionFile& f) { done = f; });
    QVERIFY2(done.status == kStatusCompleted,
             qPrintable(done.status + ": " + done.error_message + "\n" + done.error_details));

    const double plays = decoded_end(in);
    QVERIFY(plays > 0);
    // A few of the inputs' 0.1-s frames: FFmpeg decoding avi and flv, which keep no frame's
    // length, gives the last one 0.3 s. The lengths that were wrong were off by 2 s or more.
    const double tolerance = 0.4;
    const double claims = claimed_end(done.output);
    QVERIFY2(qAbs(claims - plays) < tolerance,
             qPrintable(QString("the output claims to end at %1 s, its input plays %2 s")
                            .arg(claims)
                            .arg(plays)));
    for (const QString& kind : {QStringLiteral("v"), QStringLiteral("a")}) {
        const double source = decoded_end(in, "0:" + kind + ":0");
        if (source < 0) continue;
        const double output = decoded_end(done.output, "0:" + kind + ":0");
        QVERIFY2(output >= 0, qPrintable("the output has no " + kind + " stream"));
        QVERIFY2(qAbs(output - source) < tolerance,
                 qPrintable(QString("its %1 plays %2 s, the input's %3 s")
                                .arg(kind == u"v" ? "picture" : "sound")
                                .arg(output)
                                .arg(source)));
    }
}

QTEST_GUILESS_MAIN(TestLengths)
#include "test_lengths.moc"
