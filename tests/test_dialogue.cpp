/*
 * Checks how the program talks with FFmpeg: reading time texts, building the argument list,
 * cutting output into lines, and probing files for their duration and streams. The small functions
 * are tested by tables, where a slot ending in _data supplies the rows for the slot of the same
 * name. The probe tests use either a scripted FFmpeg, whose report is set with set_probe before
 * the probe starts and whose received arguments are read back with call(), or the real one on
 * media made in a temporary folder. The last test compares a batch probe of several files with a
 * single probe of each.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ffmpeg_dialogue.h"
#include "job_result.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

#ifdef Q_OS_WIN
// The input path holds a space, so a command that joined or split its arguments would not match.
// The drive letter makes the paths absolute on Windows.
const QString kIn = QStringLiteral("C:/in put.mkv"), kOut = QStringLiteral("C:/o.x");
#else
const QString kIn = QStringLiteral("/in put.mkv"), kOut = QStringLiteral("/o.x");
#endif

class TestDialogue : public QObject {
    Q_OBJECT
  private slots:
    void hms_to_seconds_reads_time_texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds");
        // 1 hour, 2 minutes and 3.5 seconds: 3600 + 120 + 3.5 = 3723.5.
        QTest::newRow("full") << "01:02:03.50" << 3723.5;
        QTest::newRow("zero") << "00:00:00.00" << 0.0;
        // Fewer than three pieces gives 0 and is not read as minutes and seconds.
        QTest::newRow("two pieces") << "02:03.50" << 0.0;
        // Pieces after the third are ignored: 3600 + 120 + 3 = 3723.
        QTest::newRow("four pieces") << "1:2:3:4" << 3723.0;
        QTest::newRow("letters") << "ab:cd:ef" << 0.0;
        // One unreadable piece makes the result 0, even where the others are numbers.
        QTest::newRow("bad seconds") << "00:00:x" << 0.0;
        // The conversion itself has no limit on the hours: 100 * 3600 + 1 = 360001. The duration
        // pattern tested below is narrower and finds nothing in a three-digit hour.
        QTest::newRow("long hours") << "100:00:01.00" << 360001.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void hms_to_seconds_reads_time_texts() {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        QCOMPARE(hms_to_seconds(text), seconds);
    }

    void patterns_pick_time_texts_data() {
        QTest::addColumn<bool>("duration");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("found");  // empty: no match
        QTest::newRow("duration") << true << "  Duration: 00:01:02.03, start: 0.000000"
                                  << "00:01:02.03";
        // FFmpeg writes N/A when it does not know a length; that must count as no match, not as a
        // time.
        QTest::newRow("duration N/A") << true << "  Duration: N/A, bitrate: N/A"
                                      << "";
        QTest::newRow("three-digit hours") << true << "  Duration: 100:00:00.00,"
                                           << "";
        QTest::newRow("lower case") << true << "duration: 00:00:01.00"
                                    << "";
        QTest::newRow("time") << false << "frame=1 time=00:00:04.20 bitrate=1"
                              << "00:00:04.20";
        // With two times on one line the first is taken.
        QTest::newRow("two times") << false << "time=00:00:01.00 time=00:00:02.00"
                                   << "00:00:01.00";
        // The match stops after two decimals, so .234 is cut to .23 and not rounded. A single
        // decimal, as in the last row, is no match.
        QTest::newRow("more digits") << false << "time=00:00:01.234"
                                     << "00:00:01.23";
        // A time with a minus sign gives no match at all; its digits must not be picked up as a
        // positive time.
        QTest::newRow("negative start") << false << "size=0kB time=-577014:32:22.77 bitrate=N/A"
                                        << "";
        QTest::newRow("N/A") << false << "size=N/A time=N/A bitrate=N/A speed=N/A"
                             << "";
        QTest::newRow("one digit hundredth") << false << "time=00:00:01.2 "
                                             << "";
    }
    void patterns_pick_time_texts() {
        QFETCH(bool, duration);
        QFETCH(QString, line);
        QFETCH(QString, found);
        const auto text = find_time_text(duration ? duration_pattern() : time_pattern(), line);
        // No match becomes an empty string, which is how the rows write it.
        QCOMPARE(text.value_or(QString()), found);
    }

    void ffmpeg_command_by_format_data() {
        // Absolute paths reach FFmpeg as they are; relative ones are made absolute (see the run's
        // tests with names FFmpeg would read as protocols).
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QStringList>("expected");  // empty: unsupported
        const QStringList video{"ff", "-y", "-i", kIn, "-c:v", "libx264", "-c:a", "aac", kOut};
        // These five formats share one argument list. The output name ends in .x in each row, so
        // the codecs can come only from the format argument.
        for (const char* fmt : {"mp4", "mov", "avi", "flv", "mkv"})
            QTest::newRow(fmt) << fmt << video;
        // The sound formats add -vn, which leaves out any picture the input has.
        QTest::newRow("mp3") << "mp3" << QStringList{"ff",  "-y",   "-i",         kIn,
                                                     "-vn", "-c:a", "libmp3lame", kOut};
        QTest::newRow("wav") << "wav" << QStringList{"ff",  "-y",   "-i",        kIn,
                                                     "-vn", "-c:a", "pcm_s16le", kOut};
        // Format names are matched in lower case only; MP4 is refused just like an unknown name.
        QTest::newRow("MP4") << "MP4" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("ogg") << "ogg" << QStringList();
    }
    void ffmpeg_command_by_format() {
        QFETCH(QString, fmt);
        QFETCH(QStringList, expected);
        // An unsupported format has to throw. Getting a list back reaches QFAIL, and the return
        // afterwards keeps the row from calling ffmpeg_command again below, outside the try.
        if (expected.isEmpty()) {
            try {
                ffmpeg_command("ff", kIn, kOut, fmt);
                QFAIL("an unsupported format gave an argument list");
            } catch (const ConversionError& e) {
                QCOMPARE(e.text(), QString("Unsupported format"));
            }
            return;
        }
        QCOMPARE(ffmpeg_command("ff", kIn, kOut, fmt), expected);
    }

    void line_splitter_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("lines");  // the last one without a line end, if any
        using L = QList<QByteArray>;
        QTest::newRow("lf") << L{"a\nb\n"} << L{"a", "b"};
        // A carriage return alone ends a line: FFmpeg rewrites its progress line that way, without
        // a line feed.
        QTest::newRow("bare cr") << L{"t=1\rt=2\r"} << L{"t=1", "t=2"};
        QTest::newRow("crlf") << L{"a\r\nb\r\n"} << L{"a", "b"};
        // A CR and LF that arrive in different chunks are still one line end, so the LF at the
        // start of the next chunk must not add an empty line.
        QTest::newRow("crlf cut") << L{"a\r", "\nb\r", "\n"} << L{"a", "b"};
        // An empty chunk in between must not make the splitter forget that a CR came last.
        QTest::newRow("cr then empty chunk then lf") << L{"a\r", "", "\nb"} << L{"a", "b"};
        // Only CR followed by LF is a pair. The other way round there are two ends, with an empty
        // line between them.
        QTest::newRow("lf cr is two ends") << L{"a\n\rb"} << L{"a", "", "b"};
        QTest::newRow("empty lines") << L{"\n\n"} << L{"", ""};
        // Text without a line end is held back and joined: ab, c and d become abcd at the line
        // feed. The remaining ef comes out of finish().
        QTest::newRow("partial waits") << L{"ab", "c", "d\nef"} << L{"abcd", "ef"};
        QTest::newRow("byte by byte") << L{"x", "\r", "\n", "y", "\r", "z"} << L{"x", "y", "z"};
        // The cut falls inside the two bytes of one letter. Lines are put together as bytes, so
        // the letter is whole again; decoding chunk by chunk would spoil it.
        QTest::newRow("utf8 cut") << L{"caf\xc3", "\xa9\n"} << L{"caf\xc3\xa9"};
        // Without input finish() has nothing to give, not an empty line.
        QTest::newRow("nothing") << L{} << L{};
    }
    void line_splitter() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, lines);
        LineSplitter splitter;
        std::vector<QByteArray> got;
        for (const QByteArray& chunk : chunks) splitter.feed(chunk, got);
        // finish() yields a line only if text is left over, so input that ends in a line end gains
        // no extra empty line.
        if (auto tail = splitter.finish()) got.push_back(*tail);
        QCOMPARE(QList<QByteArray>(got.begin(), got.end()), lines);
    }

    void probe_reads_the_first_duration() {
        FakeFfmpeg fake;
        fake.set_probe(
            "Input #0, matroska,webm, from '/x/a b.mkv':\r\n  Duration: 00:00:10.50, start\n"
            "  Duration: 00:00:20.00\n");
        // The first Duration line wins: 10.5, not the 20 that follows it.
        QCOMPARE(get_file_duration(kFakeFfmpeg, "/x/a b.mkv"), 10.5);
        QCOMPARE(fake.call(0), QStringList({"-i", "/x/a b.mkv"}));
        fake.set_probe("no duration here\n  Duration: N/A\n");
        // 0.0 is the answer whenever no usable time is found. N/A, a length of zero and a
        // three-digit hour all end there, and none of them throws.
        QCOMPARE(get_file_duration(kFakeFfmpeg, "x.mkv"), 0.0);
        fake.set_probe("  Duration: 00:00:00.00,\n");
        QCOMPARE(get_file_duration(kFakeFfmpeg, "x.mkv"), 0.0);
        fake.set_probe("  Duration: 100:00:00.00,\n");
        QCOMPARE(get_file_duration(kFakeFfmpeg, "x.mkv"), 0.0);
    }

    // The duration is the input's own line, never a tag's or a name's text that looks like one:
    // FFmpeg lists a title before the input's "  Duration:" line.
    // The report is scripted for the file `name`, whose header names it as "NAME".
    void probe_reads_the_input_s_own_duration_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("duration");
        QTest::newRow("title before the line")
            << "/x/a.mkv"
            << QByteArray(
                   "Input #0, matroska,webm, from '/x/a.mkv':\n"
                   "  Metadata:\n"
                   "    title           : Stream #0:5: Video: h264 Duration: 00:00:01.00\n"
                   "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1 kb/s\n")
            << 20.0;
        // The header line itself contains the text of a duration, through the file's name. Reading
        // it there would give 1 second where the input has 3.
        QTest::newRow("a name that says Duration")
            << "/x/  Duration: 00:00:01.00.wav"
            << QByteArray(
                   "Input #0, wav, from 'NAME':\n"
                   "  Duration: 00:00:03.00, bitrate: 1411 kb/s\n")
            << 3.0;
        // The input's own line is indented by two spaces. The one with four belongs to something
        // deeper, so the answer is 0 from N/A and not 5.
        QTest::newRow("deeper indent only")
            << "/x/a.mkv"
            << QByteArray(
                   "Input #0, matroska,webm, from '/x/a.mkv':\n"
                   "    Duration: 00:00:05.00\n"
                   "  Duration: N/A, start: 0.000000, bitrate: N/A\n")
            << 0.0;
        // A name's line break starts a line of the header, whatever it reads like.
        QTest::newRow("a name's second line")
            << "/x/a\n  Duration: 00:00:01.00\n  Stream #0:0: Video: h264.mkv"
            << QByteArray(
                   "Input #0, matroska,webm, from 'NAME':\n"
                   "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1 kb/s\n"
                   "  Stream #0:0: Audio: pcm_s16le, 8000 Hz, mono, s16, 128 kb/s\n")
            << 20.0;
        // The name spreads the header over three lines, one ended by CR and one by CRLF. The
        // middle one looks exactly like the input's Duration line, so the reader has to follow the
        // name to its end before it takes any line as the listing.
        QTest::newRow("a name's line ends, CR and CRLF")
            << "/x/a\r  Duration: 00:00:01.00\r\nb.mkv"
            << QByteArray(
                   "Input #0, matroska,webm, from 'NAME':\n"
                   "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1 kb/s\n")
            << 20.0;
        // FFmpeg's words before the header are not the input's listing.
        QTest::newRow("a length before the header")
            << "/x/a.mkv"
            << QByteArray(
                   "  Duration: 00:00:01.00, bitrate: 1 kb/s\n"
                   "Input #0, matroska,webm, from 'NAME':\n"
                   "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1 kb/s\n")
            << 20.0;
        // Only the header that names the input opens its listing: one naming another file (or a
        // name's line that reads like a header) comes before it, with another's streams.
        QTest::newRow("a header of another name before the input's")
            << "/x/a.mkv"
            << QByteArray(
                   "Input #0, mpegts, from '/x/b.ts':\n"
                   "  Duration: 00:00:01.00, start: 1.589089, bitrate: 522 kb/s\n"
                   "  Stream #0:0[0x100]: Video: h264, yuv444p(progressive), 64x48\n"
                   "Input #0, matroska,webm, from 'NAME':\n"
                   "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1 kb/s\n"
                   "  Stream #0:0: Audio: pcm_s16le, 8000 Hz, mono, s16, 128 kb/s\n")
            << 20.0;
    }
    void probe_reads_the_input_s_own_duration() {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(double, duration);
        FakeFfmpeg fake;
        // Puts the raw bytes of the name, line ends included, into the header. Rows that write
        // their path out contain no NAME and stay as they are.
        text.replace("NAME", name.toUtf8());
        fake.set_probe(text);
        const ProbeResult probe = probe_input(kFakeFfmpeg, name);
        QCOMPARE(probe.duration, duration);
        QVERIFY(probe.opened);
        // The stream lines planted in titles, names and foreign headers are Video, and the real
        // ones in these reports are Audio, so one Video here means that a wrong line was taken.
        // Rows that list no streams pass without a check.
        for (const QString& stream : probe.streams)
            QVERIFY2(stream.contains("Audio"), qPrintable(stream));
        // The same report read whole.
        QCOMPARE(read_probe_text(text, name).duration, duration);
    }

    void probe_of_a_file_whose_title_reads_as_a_duration() {
        QTemporaryDir dir;
        const QString clip = dir.filePath("titled.mkv");
        QProcess ffmpeg;
        // Makes 20 seconds of silence with the real FFmpeg, titled with a text that claims a video
        // stream and 1 second.
        ffmpeg.start(
            kRealFfmpeg,
            {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "20", "-metadata",
             "title=Stream #0:5: Video: h264 Duration: 00:00:01.00", "-c:a", "pcm_s16le", clip});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        // A tenth of a second is allowed for rounding in the container; the title's 1 second would
        // be far outside it.
        QVERIFY(qAbs(probe_input(kRealFfmpeg, clip).duration - 20.0) < 0.1);
    }

    void probe_reads_the_streams_and_releases_its_child() {
        FakeFfmpeg fake;
        // A child that goes on after its report: the line past the listing ends the probe.
        fake.set_probe(
            "Input #0, matroska,webm, from '/x/x.mkv':\n"
            "  Duration: 00:01:00.00, start: 0\n"
            "  Stream #0:0(eng): Video: h264 (High), yuv420p, 320x240\n"
            "    Metadata:\n"
            "      title           : Stream #9 is not a stream line\n"
            "  Stream #0:1: Audio: aac, 48000 Hz, stereo\n"
            "At least one output file must be specified\n",
            /*hang=*/true);
        // The scripted child never exits by itself, so a probe that waited for its end would go
        // past the limit of 5 seconds.
        QElapsedTimer timer;
        timer.start();
        const ProbeResult probe = probe_input(kFakeFfmpeg, "/x/x.mkv");
        QVERIFY2(timer.elapsed() < 5000, "the probe waited for a child that never ends");
        QVERIFY(!process_exists(fake.last_pid()));  // killed and reaped: not even a zombie
        QCOMPARE(probe.duration, 60.0);
        // The title that begins with Stream #9 is not among the streams, and the lines that are
        // have lost their indent.
        QCOMPARE(probe.streams,
                 QStringList({"Stream #0:0(eng): Video: h264 (High), yuv420p, 320x240",
                              "Stream #0:1: Audio: aac, 48000 Hz, stereo"}));
        // The line that ended the probe is kept in the text as well.
        QVERIFY(probe.text.endsWith("stereo\nAt least one output file must be specified\n"));
    }

    void probe_of_a_missing_program_fails_with_the_system_text() {
        // The new folder is empty, so the program cannot be started. The system's wording differs
        // between platforms; the test asks only that there is some and logs it.
        QTemporaryDir dir;
        try {
            get_file_duration(dir.filePath("ffmpeg"), "x.mkv");
            QFAIL("a missing program gave a duration");
        } catch (const ConversionError& e) {
            QVERIFY(!e.text().isEmpty());
            qInfo() << "missing program:" << e.text();
        }
    }

    void arguments_arrive_whole() {
        FakeFfmpeg fake;
        fake.set_probe("");
        // Quotes, a dollar sign, a semicolon, a star and letters beyond ASCII: a shell on the way
        // would change or split this path, while it must arrive as one argument.
        const QString odd = QString::fromUtf8("/t/it's a \"clip\" — Ünïcødé $HOME;ls*.mkv");
        get_file_duration(kFakeFfmpeg, odd);
        QCOMPARE(fake.call(0), QStringList({"-i", odd}));
    }

    void probe_of_real_media() {
        QTemporaryDir dir;
        const QString clip = make_media(dir.path(), "clip.mkv", true, 2.0);
        QVERIFY(!clip.isEmpty());
        const ProbeResult probe = probe_input(kRealFfmpeg, clip);
        QVERIFY(qAbs(probe.duration - 2.0) < 0.1);
        // A clip with a picture has two streams, and the order matters: video first, then audio.
        QCOMPARE(probe.streams.size(), 2);
        QVERIFY2(probe.streams[0].contains("Video:") && probe.streams[1].contains("Audio:"),
                 qPrintable(probe.streams.join('\n')));
        // A missing file and one with 4096 bytes of junk both give 0.0 and do not throw, unlike a
        // missing program.
        QCOMPARE(get_file_duration(kRealFfmpeg, dir.filePath("missing.mkv")), 0.0);
        write_file(dir.filePath("junk.mp4"), QByteArray(4096, 'j'));
        QCOMPARE(get_file_duration(kRealFfmpeg, dir.filePath("junk.mp4")), 0.0);
    }

    // One probe of several files tells each what a probe of it alone would have: its duration,
    // its streams, and for a file FFmpeg cannot open, the same reason. The batch ends at such a
    // file; the ones after it are left for another batch. Files: "name" a sound of 1 s, "name:v"
    // a clip with a picture, "name:2" a sound of 2 s, "name:junk" bytes that are no media,
    // "name:gone" no file at all. Outcomes: L listed, F failed, A left for another batch.
    void a_batch_probe_tells_each_file_what_a_probe_alone_would_data() {
        QTest::addColumn<QStringList>("files");
        // One letter for each file, in the order of the list.
        QTest::addColumn<QString>("outcomes");
        QTest::newRow("good ones") << QStringList{"a.wav", "v.mkv:v", "b.mp3:2"} << "LLL";
        QTest::newRow("unreadable in the middle")
            << QStringList{"a.wav", "j.mp4:junk", "b.wav"} << "LFA";
        QTest::newRow("missing in the middle")
            << QStringList{"a.wav", "gone.wav:gone", "b.wav", "c.wav"} << "LFAA";
        QTest::newRow("unreadable first") << QStringList{"j.wav:junk", "a.wav"} << "FA";
        // The failed file is the last, so nothing is left for another batch.
        QTest::newRow("missing last") << QStringList{"a.wav", "gone.wav:gone"} << "LF";
        // The base names are equal while lengths or streams differ, so results matched by file
        // name alone would land on the wrong file.
        QTest::newRow("same names in two folders")
            << QStringList{"one/x.wav", "two/x.wav:2", "one/y.mkv:v", "two/y.mkv"} << "LLLL";
        // The last name contains the words FFmpeg puts before a file name in its header, with a
        // file name in quotes of its own.
        QTest::newRow("odd names")
            << QStringList{"it's.wav", "-dash.wav:2", "a, from 'b.wav'.wav"} << "LLL";
#ifndef Q_OS_WIN
        // These rows are left out on Windows, where a file name cannot hold a line end.
        QTest::newRow("line ends in names")
            << QStringList{"new\nline.wav", "car\rriage.wav:2", "both\r\n.wav:v", "x\n.wav:junk"}
            << "LLLF";
        // A name's second line is the header's, however much it reads like a listing's.
        QTest::newRow("a listing in a name")
            << QStringList{"a\n  Duration: 00:00:09.00\n  Stream #0:1: Video: h264.wav",
                           "b\n  Duration: 00:00:09.00\n  Stream #1:1: Video: h264.wav:2"}
            << "LL";
#endif
    }
    void a_batch_probe_tells_each_file_what_a_probe_alone_would() {
        QFETCH(QStringList, files);
        QFETCH(QString, outcomes);
        QTemporaryDir dir;
        QStringList paths;
        for (const QString& spec : files) {
            // The kind follows the name's last colon; a name may hold colons of its own.
            QString name = spec, kind = spec.section(':', -1);
            // For b.mp3:2 the kind is 2, and chopping two characters leaves b.mp3. Without a known
            // kind after the last colon, as in a.wav, the whole spec is the name and the file
            // becomes a sound of 1 second.
            if (QStringList{"v", "2", "junk", "gone"}.contains(kind))
                name.chop(kind.size() + 1);
            else
                kind.clear();
            // Names such as one/x.wav need their folder before the file can be written.
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
            paths << dir.filePath(name);
            if (kind == "junk")
                write_file(paths.last(), QByteArray(4096, 'j'));
            else if (kind != "gone")
                QVERIFY(!make_media(QFileInfo(paths.last()).path(), QFileInfo(name).fileName(),
                                    kind == "v", kind == "2" ? 2.0 : 1.0)
                             .isEmpty());
        }
        // A dash stays where the batch never reported a file, and so fails the comparison with the
        // expected letters.
        QString seen(files.size(), u'-');
        std::vector<ProbeResult> results(size_t(files.size()));
        int calls = 0;
        // The callback receives the files from `from` up to, but not including, `to`, which have
        // just been settled. It may come several times, so results are gathered by index.
        probe_batch(kRealFfmpeg, paths, {}, [&](BatchProbeReading& reading, int from, int to) {
            ++calls;
            // The same as saying that settled() equals `to`: with files 1 and 2 new, from is 1, to
            // is 3 and settled() is 3, so 3 - 2 = 1. A failed check leaves only the callback, and
            // the test goes on.
            QCOMPARE(from, reading.settled() - (to - from));
            for (int i = from; i < to; ++i) {
                const auto outcome = reading.outcome(i);
                using O = BatchProbeReading::Outcome;
                seen[i] = outcome == O::Listed   ? u'L'
                          : outcome == O::Failed ? u'F'
                          : outcome == O::Again  ? u'A'
                                                 : u'?';
                results[size_t(i)] = reading.result(i);
            }
        });
        QCOMPARE(seen, outcomes);
        QVERIFY(calls >= 1);
        for (qsizetype i = 0; i < files.size(); ++i) {
            // A file left for another batch has no result yet that could be compared.
            if (outcomes[i] == u'A') continue;
            const ProbeResult alone = probe_input(kRealFfmpeg, paths[i]);
            const ProbeResult& batch = results[size_t(i)];
            QCOMPARE(batch.opened, alone.opened);
            // Compared without a tolerance: both numbers are read from the duration FFmpeg prints
            // for the same file.
            QCOMPARE(batch.duration, alone.duration);
            QCOMPARE(batch.streams, alone.streams);
            if (outcomes[i] == u'F') {
                QVERIFY(!alone.opened);
                // no_duration turns a report into the message, reason and details of a failed job.
                // They agree only if the batch's text for this file carries nothing from its
                // neighbours.
                const JobResult a = no_duration(alone.text), b = no_duration(batch.text);
                QCOMPARE(b.message, a.message);
                QCOMPARE(b.reason, a.reason);
                // Only the addresses FFmpeg gives its parts differ, from one process to the next
                // ("0x55d0…" here, "0000000000c93a40" on Windows).
                static const QRegularExpression address(QStringLiteral("@ (0x)?[0-9a-fA-F]+"));
                QCOMPARE(QString(b.details).replace(address, "@"),
                         QString(a.details).replace(address, "@"));
                // The reason has to name the file. For a name with a line feed only the part after
                // the last one is looked for: .wav in the row with junk.
                QVERIFY2(
                    b.reason.contains(QFileInfo(paths[i]).fileName().section(QLatin1Char(10), -1)),
                    qPrintable(b.reason));
            } else {
                // The suffix in the spec tells what was made: 2 seconds for :2, otherwise 1. This
                // also guards against both probes agreeing on a wrong value.
                const bool two = files[i].endsWith(":2"), video = files[i].endsWith(":v");
                QVERIFY2(qAbs(alone.duration - (two ? 2.0 : 1.0)) < 0.1,
                         qPrintable(QString::number(alone.duration)));
                // A WAV file holds sound only, so both\r\n.wav:v has one stream although a picture
                // was asked for; v.mkv:v has two.
                QCOMPARE(alone.streams.size(), video && !paths[i].endsWith(".wav") ? 2 : 1);
            }
        }
    }
};

// No widget is used here, so a QCoreApplication is enough to run the child processes.
QTEST_GUILESS_MAIN(TestDialogue)
#include "test_dialogue.moc"
