#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// A queue and hooks that record what the window would have been told.
struct Run {
    explicit Run(const QString& out) : queue(out) {}
    ConversionQueue queue;
    int refreshes = 0;
    int ends = 0;
    int refreshes_before_end = -1;
    std::function<void()> on_refresh;

    JobPtr add(const QString& path) {
        JobPtr job = make_job(path);
        queue.append({job});
        return job;
    }
    RunHooks hooks() {
        return {[this] {
                    ++refreshes;
                    if (on_refresh) on_refresh();
                },
                [this] {
                    ++ends;
                    refreshes_before_end = refreshes;
                }};
    }
    void go(const QString& ffmpeg) { conversion_worker(queue, ffmpeg, hooks(), {}); }
    ConversionFile state(const JobPtr& job) {
        ConversionFile copy;
        queue.with_job(job, [&](const ConversionFile& f) { copy = f; });
        return copy;
    }
};

const QByteArray kProbe10s = "Input #0, matroska\n  Duration: 00:00:10.00, start: 0.000000\n";

}  // namespace

class TestRun : public QObject {
    Q_OBJECT
  private slots:
    void output_names_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "/o"
                               << "/in/clip.mkv"
                               << "mp4"
                               << "/o/clip.mp4";
        QTest::newRow("folder with separator") << "/o/"
                                               << "/in/clip.mkv"
                                               << "mp3"
                                               << "/o/clip.mp3";
        QTest::newRow("two points") << "/o"
                                    << "/in/a.b.mkv"
                                    << "wav"
                                    << "/o/a.b.wav";
        QTest::newRow("only the extension") << "/o"
                                            << "/in/.mkv"
                                            << "mp4"
                                            << "/o/.mkv.mp4";
        QTest::newRow("points before") << "/o"
                                       << "/in/..mkv"
                                       << "mp4"
                                       << "/o/..mkv.mp4";
        QTest::newRow("no point") << "/o"
                                  << "/in/clip"
                                  << "avi"
                                  << "/o/clip.avi";
        QTest::newRow("backslashes") << "/o"
                                     << "C:\\in\\v.flv"
                                     << "mov"
                                     << "/o/v.mov";
    }
    void output_names() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, fmt);
        QFETCH(QString, out);
        QCOMPARE(output_path(folder, path, fmt), out);
    }

    void job_results_data() {
        QTest::addColumn<QByteArray>("convert_err");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << QByteArray("time=00:00:05.00 \r") << 0 << true << "completed"
                                 << 100.0 << "";
        QTest::newRow("white space only")
            << QByteArray(" \n\t\r\n") << 1 << false << "error" << 0.0 << "";
        QTest::newRow("nothing said")
            << QByteArray() << 1 << false << "error" << 0.0 << "Unknown FFmpeg error";
        QTest::newRow("exit 0 without output")
            << QByteArray("all fine\n") << 0 << false << "error" << 0.0 << "all fine";
        QTest::newRow("beyond the duration")
            << QByteArray("time=00:00:25.00\rfailed\n") << 1 << true << "error" << 100.0
            << "time=00:00:25.00\nfailed";
        QTest::newRow("progress kept on failure") << QByteArray("time=00:00:02.50\r") << 3 << true
                                                  << "error" << 25.0 << "time=00:00:02.50";
        QTest::newRow("line ends made one")
            << QByteArray("\r\n a\r\nb\rc\n\n") << 1 << false << "error" << 0.0 << "a\nb\nc";
        QTest::newRow("invalid utf-8") << QByteArray("bad \xff byte") << 1 << false << "error"
                                       << 0.0 << "bad \xef\xbf\xbd byte";
    }
    void job_results() {
        QFETCH(QByteArray, convert_err);
        QFETCH(int, exit_code);
        QFETCH(bool, output);
        QFETCH(QString, status);
        QFETCH(double, progress);
        QFETCH(QString, message);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert(convert_err, exit_code, output);
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, status);
        QCOMPARE(f.progress, progress);
        QCOMPARE(f.error_message, message);
        QCOMPARE(f.total_duration, 10.0);
        QCOMPARE(fake.call(1), QStringList({"-y", "-i", "/in/clip.mkv", "-c:v", "libx264", "-c:a",
                                            "aac", out.filePath("clip.mp4")}));
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.refreshes_before_end, run.refreshes);
    }

    void failures_are_reported_on_standard_output() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("  first line\r\nsecond line\n", 1, false);
        QTemporaryDir out;
        Run run(out.path());
        run.add("/in/bad clip.mkv");
        run.add("/in/other.avi");
        QByteArray printed;
        {
            StdoutCapture capture;
            run.go(kFakeFfmpeg);
            run.queue.set_output_format("ogg");
            run.go(kFakeFfmpeg);
            printed = capture.text();
        }
        QCOMPARE(QString::fromUtf8(printed),
                 QString("Conversion failed for bad clip.mkv: first line\nsecond line\n"
                         "Conversion failed for other.avi: first line\nsecond line\n"
                         "Conversion failed with exception for bad clip.mkv: Unsupported format\n"
                         "Conversion failed with exception for other.avi: Unsupported format\n"));
    }

    void failed_probe_keeps_the_old_progress() {
        FakeFfmpeg fake;
        fake.set_probe("Input #0\n  Duration: N/A\n");
        fake.set_convert("", 0, true);
        Run run("/o");
        const JobPtr job = run.add("/in/a.mp4");
        run.queue.with_job(job, [](ConversionFile& f) {
            f.progress = 40.0;
            f.total_duration = 12.0;
            f.status = "completed";
        });
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("error"));
        QCOMPARE(f.error_message, QString("Could not determine file duration."));
        QCOMPARE(f.progress, 40.0);
        QCOMPARE(f.total_duration, 12.0);
        QCOMPARE(fake.calls(), 1);  // the probe only
        QCOMPARE(run.refreshes, 1);
    }

    void second_run_converts_again_and_keeps_percentages_until_a_report() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:01.00\rtime=00:00:04.00\r", 0, true);
        Run run(out.path());
        const JobPtr good = run.add("/in/a.mkv");
        run.go(kFakeFfmpeg);
        QCOMPARE(run.state(good).status, QString("completed"));

        const JobPtr bad = run.add("/in/b.mkv");
        run.queue.with_job(bad, [](ConversionFile& f) {
            f.status = "error";
            f.progress = 70.0;
        });
        QList<double> seen;  // the first job's progress at each refresh of the second run
        QStringList statuses;
        run.on_refresh = [&] {
            seen << run.state(good).progress;
            statuses << run.state(good).status;
        };
        run.go(kFakeFfmpeg);
        QCOMPARE(seen.mid(0, 4), QList<double>({100.0, 10.0, 40.0, 100.0}));
        QCOMPARE(statuses.mid(0, 4),
                 QStringList({"converting", "converting", "converting", "completed"}));
        QCOMPARE(run.state(bad).status, QString("completed"));
        QCOMPARE(fake.calls(), 2 + 4);
        QCOMPARE(run.ends, 2);
    }

    void unsupported_format_starts_no_conversion() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true);
        Run run("/o");
        run.queue.set_output_format("MP4");
        const JobPtr job = run.add("/in/a.mkv");
        run.go(kFakeFfmpeg);
        QCOMPARE(run.state(job).status, QString("error"));
        QCOMPARE(run.state(job).error_message, QString("Unsupported format"));
        QCOMPARE(fake.calls(), 1);
        QCOMPARE(run.ends, 1);
    }

    void run_follows_the_queue_as_it_stands() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true);
        Run run(out.path());
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.mkv"), c = run.add("/in/c.mkv");
        JobPtr d, e;
        int step = 0;
        run.on_refresh = [&] {
            // While a converts: b leaves, a itself leaves, d joins; once c is done, e joins.
            if (++step == 1) {
                run.queue.remove_by_id(b->id);
                run.queue.remove_by_id(a->id);
                d = run.add("/in/d.mkv");
            }
            if (run.state(c).status == "completed" && !e) e = run.add("/in/e.mkv");
        };
        run.go(kFakeFfmpeg);
        QStringList converted;
        for (int i = 0; i < fake.calls(); ++i) {
            const QStringList args = fake.call(i);
            if (args.contains("-y")) converted << QFileInfo(args[2]).fileName();
        }
        QCOMPARE(converted, QStringList({"a.mkv", "c.mkv", "d.mkv", "e.mkv"}));
        QCOMPARE(run.state(a).status, QString("completed"));  // removed while running: finished
        QCOMPARE(run.state(b).status, QString("queued"));
        QCOMPARE(run.ends, 1);
    }

    void every_job_failing_still_ends_the_run() {
        QTemporaryDir dir;
        const QString gone = dir.filePath("ffmpeg");  // deleted after the start check
        Run run("/o");
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.wav");
        run.go(gone);
        for (const JobPtr& job : {a, b}) {
            QCOMPARE(run.state(job).status, QString("error"));
            QVERIFY(!run.state(job).error_message.isEmpty());
        }
        QCOMPARE(run.refreshes, 2);
        QCOMPARE(run.ends, 1);
    }

    void stop_kills_the_child_and_removes_its_output() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:01.00\r", 0, /*write_output=*/true, /*hang=*/true);
        Run run(out.path());
        const JobPtr job = run.add("/in/a.mkv");
        run.add("/in/b.mkv");
        std::stop_source stop;
        std::atomic<int> reports = 0;
        RunHooks hooks{[&] { ++reports; }, [&] { ++run.ends; }};
        QThread* worker = QThread::create(
            [&] { conversion_worker(run.queue, kFakeFfmpeg, hooks, stop.get_token()); });
        worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(reports.load(), 2, 10000);  // converting, then the report
        QTRY_VERIFY(QFileInfo::exists(out.filePath("a.mp4")));
        const qint64 pid = fake.last_pid();
        QVERIFY(process_exists(pid));
        stop.request_stop();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(!process_exists(pid));
        QVERIFY(!QFileInfo::exists(out.filePath("a.mp4")));
        QCOMPARE(run.ends, 0);
        QCOMPARE(fake.calls(), 2);  // the second job was never reached
        QCOMPARE(run.state(job).status, QString("converting"));
    }

    void real_ffmpeg_gives_every_format() {
        QTemporaryDir dir;
        const QString video = make_media(dir.path(), "clip.mkv", true, 1.0);
        const QString audio = make_media(dir.path(), "tone.wav", false, 1.0);
        QVERIFY(!video.isEmpty() && !audio.isEmpty());
        for (const QString fmt : {"mp4", "mov", "avi", "flv", "mp3", "wav", "mkv"}) {
            const QString out = dir.filePath("out-" + fmt);
            QVERIFY(QDir().mkpath(out));
            Run run(out);
            run.queue.set_output_format(fmt);
            const JobPtr v = run.add(video), a = run.add(audio);
            run.go(kRealFfmpeg);
            const bool is_audio = fmt == "mp3" || fmt == "wav";
            for (const JobPtr& job : {v, a}) {
                QVERIFY2(run.state(job).status == "completed",
                         qPrintable(fmt + ": " + run.state(job).error_message));
                QCOMPARE(run.state(job).progress, 100.0);
            }
            const QStringList clip_streams =
                is_audio ? QStringList{"audio"} : QStringList{"video", "audio"};
            QCOMPARE(stream_kinds(QDir(out).filePath("clip." + fmt)), clip_streams);
            QCOMPARE(stream_kinds(QDir(out).filePath("tone." + fmt)), QStringList{"audio"});
        }
    }

    void real_ffmpeg_failures_carry_its_text() {
        QTemporaryDir dir;
        const QString video = make_media(dir.path(), "clip.mkv", true, 1.0);
        write_file(dir.filePath("empty.mp4"), {});
        write_file(dir.filePath("file"), "a regular file");
        Run run(dir.filePath("no/such/folder"));
        const JobPtr missing_folder = run.add(video);
        const JobPtr empty = run.add(dir.filePath("empty.mp4"));
        run.go(kRealFfmpeg);
        QCOMPARE(run.state(missing_folder).status, QString("error"));
        QVERIFY2(run.state(missing_folder).error_message.contains("No such file or directory"),
                 qPrintable(run.state(missing_folder).error_message));
        QCOMPARE(run.state(empty).error_message, QString("Could not determine file duration."));

        run.queue.set_output_folder(dir.filePath("file"));  // a path through a regular file
        run.queue.remove_by_id(empty->id);
        run.go(kRealFfmpeg);
        QCOMPARE(run.state(missing_folder).status, QString("error"));
        QVERIFY(run.state(missing_folder).error_message.contains("Not a directory"));
    }

    void inputs_are_never_overwritten_data() {
        QTest::addColumn<QString>("folder_spelling");  // %1 is the input's folder
        QTest::newRow("same") << "%1";
        QTest::newRow("trailing separator") << "%1/";
        QTest::newRow("dot") << "%1/./";
        QTest::newRow("dot dot") << "%1/../in";
        QTest::newRow("symbolic link") << "%1/../link";
    }
    void inputs_are_never_overwritten() {
        QFETCH(QString, folder_spelling);
        QTemporaryDir root;
        const QString in = root.filePath("in");
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QFile::link(in, root.filePath("link")));
        const QString b = make_media(in, "b.mp4", true, 1.0);
        const QString clip_mkv = make_media(in, "clip.mkv", true, 1.0);
        const QString clip_mp4 = make_media(in, "clip.mp4", true, 2.0);
        const QByteArray b_bytes = read_file(b), mkv_bytes = read_file(clip_mkv),
                         mp4_bytes = read_file(clip_mp4);
        Run run(folder_spelling.arg(in));
        const JobPtr jb = run.add(b), jmkv = run.add(clip_mkv), jmp4 = run.add(clip_mp4);
        run.go(kRealFfmpeg);
        for (const JobPtr& job : {jb, jmkv, jmp4}) {
            QCOMPARE(run.state(job).status, QString("error"));
            QCOMPARE(run.state(job).error_message,
                     QString("Output file would overwrite an input file."));
        }
        QCOMPARE(read_file(b), b_bytes);
        QCOMPARE(read_file(clip_mkv), mkv_bytes);
        QCOMPARE(read_file(clip_mp4), mp4_bytes);
    }

    void other_files_are_overwritten() {
        QTemporaryDir root;
        const QString clip = make_media(root.path(), "clip.mkv", true, 1.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        write_file(QDir(out).filePath("clip.mp4"), "an older output");
        Run run(out);
        const JobPtr job = run.add(clip);
        run.go(kRealFfmpeg);
        QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(stream_kinds(QDir(out).filePath("clip.mp4")), QStringList({"video", "audio"}));
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "test_run.moc"
