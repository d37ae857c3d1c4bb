#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "output_names.h"
#include "probe_ahead.h"
#include "safe_output.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// A thread_local value, and a thread_local object that reads it when its thread ends. Were the
// thread's thread-local storage freed before the object's destructor, the value read would be a
// fresh one (0), not the thread's own.
thread_local int thread_mark = 0;
struct ThreadEndWitness {
    std::atomic<int>* seen = nullptr;
    ~ThreadEndWitness() {
        if (seen) seen->store(thread_mark);
    }
};
thread_local ThreadEndWitness thread_end_witness;

// A queue and hooks that record what the window would have been told. The hooks may come from
// several threads at once; they are taken one at a time.
struct Run {
    explicit Run(const QString& out) : queue(out) {}
    ConversionQueue queue;
    std::mutex hook_lock;
    int refreshes = 0;
    int ends = 0;
    int refreshes_before_end = -1;
    RunEnd end;
    std::function<void(const JobPtr&)> on_refresh;
    int jobs = 1;
    unsigned stack_size = 0;

    JobPtr add(const QString& path) {
        JobPtr job = make_job(path);
        queue.append({job});
        return job;
    }
    RunHooks hooks() {
        return {[this](const JobPtr& job) {
                    const std::lock_guard lock(hook_lock);
                    ++refreshes;
                    if (on_refresh) on_refresh(job);
                },
                [this](const RunEnd& e) {
                    const std::lock_guard lock(hook_lock);
                    ++ends;
                    end = e;
                    refreshes_before_end = refreshes;
                }};
    }
    void go(const QString& ffmpeg, std::stop_token stop = {}) {
        conversion_worker(queue, ffmpeg, hooks(), stop,
                          {.parallel_jobs = jobs, .thread_stack_size = stack_size});
    }
    ConversionFile state(const JobPtr& job) {
        ConversionFile copy;
        queue.with_job(job, [&](const ConversionFile& f) { copy = f; });
        return copy;
    }
};

// The file names of the inputs the conversions (not the probes) were given, in call order.
QStringList converted_inputs(const FakeFfmpeg& fake) {
    QStringList converted;
    for (int i = 0; i < fake.calls(); ++i) {
        const QStringList args = fake.call(i);
        if (args.contains("-y")) converted << QFileInfo(args[2]).fileName();
    }
    return converted;
}

// The probes the fake FFmpeg ran, in the order they began: each the file names of its inputs,
// separated by spaces.
QStringList probed_inputs(const FakeFfmpeg& fake) {
    QStringList probed;
    for (int i = 0; i < fake.calls(); ++i) {
        const QStringList args = fake.call(i);
        if (args.contains("-y")) continue;
        QStringList names;
        for (qsizetype a = 0; a + 1 < args.size(); ++a) {
            if (args[a] == "-i") names << QFileInfo(args[a + 1]).fileName();
        }
        probed << names.join(' ');
    }
    return probed;
}

bool hard_link(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(to.utf16()),
                           reinterpret_cast<const wchar_t*>(from.utf16()), nullptr);
#else
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

#ifdef Q_OS_UNIX
// A stand-in for FFmpeg at `path`: a script that runs the shell lines `setup`, then becomes the
// real FFmpeg with the same arguments.
QString ffmpeg_wrapper(const QString& path, const QString& setup) {
    write_file(
        path,
        QStringLiteral("#!/bin/bash\n%1\nexec '%2' \"$@\"\n").arg(setup, kRealFfmpeg).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
#endif

// A stand-in for FFmpeg that runs the real one under a limit on the size of the files it
// writes, as a full disk would stop it; null where the platform has no such limit.
QString size_limited_ffmpeg(const QString& folder, int kib) {
#ifdef Q_OS_UNIX
    return ffmpeg_wrapper(QDir(folder).filePath("limited-ffmpeg"),
                          QStringLiteral("trap '' XFSZ\nulimit -f %1").arg(kib));
#else
    Q_UNUSED(folder);
    Q_UNUSED(kib);
    return {};
#endif
}

// A stand-in for FFmpeg that runs the real one without the right to read what the file's
// permissions deny: for root, as nobody; null where that cannot be arranged.
QString ffmpeg_without_privileges(const QString& folder) {
#ifdef Q_OS_UNIX
    if (::geteuid() != 0) return ffmpeg_wrapper(QDir(folder).filePath("ffmpeg"), {});
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) return {};
    // Nobody must still reach the folder and the stand-in.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOther | QFile::ExeOther);
    const QString path = QDir(folder).filePath("ffmpeg");
    write_file(path, QStringLiteral("#!/bin/sh\nexec '%1' --reuid=65534 --regid=65534 "
                                    "--clear-groups '%2' \"$@\"\n")
                         .arg(setpriv, kRealFfmpeg)
                         .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
    return path;
#else
    // Windows has no read permission that QFile can take away.
    Q_UNUSED(folder);
    return {};
#endif
}

// The fake lists it under a header naming the input, as FFmpeg would.
const QByteArray kProbe10s = "  Duration: 00:00:10.00, start: 0.000000\n";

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

    // How a conversion's end becomes the job's result; <out> in a text stands for the output path.
    // One run's choice of output names. Each step is "input|folder", both under a temporary
    // root; the expected names are the files each step writes.
    void run_output_names_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("one base name, different inputs")
            << QStringList{"clip.mkv|out", "clip.avi|out", "clip.mov|out"}
            << QStringList{"clip.mp4", "clip (2).mp4", "clip (3).mp4"};
        QTest::newRow("the same input again")
            << QStringList{"clip.mkv|out", "clip.avi|out", "clip.mkv|out", "clip.avi|out"}
            << QStringList{"clip.mp4", "clip (2).mp4", "clip.mp4", "clip (2).mp4"};
        QTest::newRow("input spelled another way")
            << QStringList{"clip.mkv|out", "sub/../clip.mkv|out"}
            << QStringList{"clip.mp4", "clip.mp4"};
        QTest::newRow("input through a hard link")
            << QStringList{"clip.mkv|out", "hard/clip.mkv|out"}
            << QStringList{"clip.mp4", "clip.mp4"};
        QTest::newRow("folder spelled another way")
            << QStringList{"clip.mkv|out", "clip.avi|out/./", "clip.mov|sub/../out"}
            << QStringList{"clip.mp4", "clip (2).mp4", "clip (3).mp4"};
        QTest::newRow("a numbered name taken by its own input")
            << QStringList{"clip.mkv|out", "clip (2).mkv|out", "clip.avi|out"}
            << QStringList{"clip.mp4", "clip (2).mp4", "clip (3).mp4"};
        QTest::newRow("another folder")
            << QStringList{"clip.mkv|out", "clip.avi|sub"} << QStringList{"clip.mp4", "clip.mp4"};
    }
    void run_output_names() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, written);
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("out") && dir.mkpath("sub") && dir.mkpath("hard"));
        for (const QString name : {"clip.mkv", "clip.avi", "clip.mov", "clip (2).mkv"})
            write_file(dir.filePath(name), name.toUtf8());
        QVERIFY(hard_link(dir.filePath("clip.mkv"), dir.filePath("hard/clip.mkv")));
        // Outputs from before the run do not count.
        write_file(dir.filePath("out/clip (2).mp4"), "older");
        OutputNames names;
        QStringList got;
        for (const QString& step : steps) {
            const QString input = dir.filePath(step.section('|', 0, 0));
            const QString folder = dir.filePath(step.section('|', 1));
            const QString out = names.choose(output_path(folder, input, "mp4"), input);
            names.wrote(out, input);
            got << QFileInfo(out).fileName();
        }
        QCOMPARE(got, written);
    }

    void job_results_data() {
        QTest::addColumn<QByteArray>("convert_err");
        QTest::addColumn<int>("exit_code");      // negative: ended by that signal
        QTest::addColumn<QByteArray>("output");  // what FFmpeg writes; null for nothing
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        const QByteArray none;
        const QByteArray made("converted");
        const QString empty = "FFmpeg finished but the output file <out> is empty.";
        const QString cut = "FFmpeg could not finish writing the output file <out>.";
        const QString stopped = "The converter stopped unexpectedly (exit status %1).";
        QTest::newRow("success") << QByteArray("time=00:00:05.00 \r") << 0 << made << "completed"
                                 << 100.0 << ""
                                 << "";
        QTest::newRow("white space only")
            << QByteArray(" \n\t\r\n") << 1 << none << "error" << 0.0 << "Unknown FFmpeg error"
            << "Unknown FFmpeg error";
        QTest::newRow("nothing said")
            << QByteArray() << 1 << none << "error" << 0.0 << "Unknown FFmpeg error"
            << "Unknown FFmpeg error";
        // The partial file is made for FFmpeg before it starts: one it never wrote is empty.
        QTest::newRow("exit 0 without output") << QByteArray("all fine\n") << 0 << none << "error"
                                               << 0.0 << empty + "\nall fine" << empty;
        QTest::newRow("exit 0 with an empty output")
            << QByteArray("all fine\n") << 0 << QByteArray("") << "error" << 0.0
            << empty + "\nall fine" << empty;
        const QByteArray full =
            "frame=1 time=00:00:10.00\r"
            "Error writing trailer of x.mp4: No space left on device\n"
            "Error closing file x.mp4: No space left on device\n";
        QTest::newRow("exit 0 after a failed write")
            << full << 0 << made << "error" << 100.0
            << cut +
                   "\nframe=1 time=00:00:10.00\n"
                   "Error writing trailer of x.mp4: No space left on device\n"
                   "Error closing file x.mp4: No space left on device"
            << cut +
                   "\nError writing trailer of x.mp4: No space left on device\n"
                   "Error closing file x.mp4: No space left on device";
        // A write that fails with an exit status: the plain words first, and FFmpeg's hint at an
        // option the user never gives is left out of the row.
        const QByteArray hinted =
            "[matroska @ 0x55] Consider increasing the value for the 'analyzeduration' (0) and "
            "'probesize' (5000000) options\n"
            "av_interleaved_write_frame(): No space left on device\n"
            "Error writing trailer of <out>: No space left on device\n"
            "Conversion failed!\n";
        QTest::newRow("exit 1 after a failed write")
            << hinted << 1 << made << "error" << 0.0
            << "FFmpeg could not finish writing the output file <out>.\n" +
                   QString::fromUtf8(hinted).trimmed()
            << "FFmpeg could not finish writing the output file <out>.\n"
               "av_interleaved_write_frame(): No space left on device\n"
               "Error writing trailer of <out>: No space left on device";
        QTest::newRow("beyond the duration")
            << QByteArray("time=00:00:25.00\rfailed\n") << 1 << made << "error" << 100.0
            << "time=00:00:25.00\nfailed"
            << "failed";
        QTest::newRow("no reason given")
            << QByteArray("time=00:00:02.50\r") << 3 << made << "error" << 25.0
            << stopped.arg("3") + "\ntime=00:00:02.50" << stopped.arg("3");
#ifdef Q_OS_UNIX
        const QString killed = "The converter stopped unexpectedly (signal 9).";
        QTest::newRow("killed") << QByteArray("time=00:00:02.50\r") << -9 << made << "error" << 25.0
                                << killed + "\ntime=00:00:02.50" << killed;
#endif
        // The indented line is a listing; the message is trimmed, the reason picked before.
        QTest::newRow("line ends made one")
            << QByteArray("\r\n a\r\nb\rc\n\n") << 1 << none << "error" << 0.0 << "a\nb\nc"
            << "b\nc";
        QTest::newRow("invalid utf-8")
            << QByteArray("bad \xff byte") << 2 << none << "error" << 0.0 << "bad \xef\xbf\xbd byte"
            << "bad \xef\xbf\xbd byte";
        // What the system says when a file cannot be opened, in words that name no failure.
        const QByteArray opening =
            "ffmpeg version 5.1\n  libavutil      57. 28.100 / 57. 28.100\n"
            "Input #0, matroska,webm, from '/in/clip.mkv':\n  Duration: 00:00:10.00\n";
        for (const char* said : {"Read-only file system", "Is a directory", "Disk quota exceeded",
                                 "File exists", "Too many open files", "Broken pipe"}) {
            const QByteArray text = opening + "<out>: " + said + "\n";
            QTest::newRow(said) << text << 1 << none << "error" << 0.0
                                << QString::fromUtf8(text).trimmed() << QString("<out>: ") + said;
        }
        // Encoders' settings and closing statistics surround the cause; a Windows build prints
        // addresses without "0x".
        const QByteArray surrounded =
            "Guessed Channel Layout for Input Stream #0.1 : mono\n" + opening +
            "[libx264 @ 0x55d0] using cpu capabilities: MMX2 SSE2Fast\n"
            "[libx264 @ 0x55d0] profile High, level 1.0, 4:2:0, 8-bit\n"
            "Output #0, mp4, to '<out>':\n  Stream #0:0: Video: h264\n"
            "Stream mapping:\n  Stream #0:0 -> #0:0 (ffv1 (native) -> h264 (libx264))\n"
            "Press [q] to stop, [?] for help\n"
            "frame=  125 fps=0.0 q=28.0 size=       0kB time=00:00:04.94 bitrate=0.1kbits/s\r"
            "[mp4 @ 000001d2c3f4a5b0] Application provided invalid, non monotonically "
            "increasing dts\n"
            "<out>: Broken pipe\n"
            "frame=  200 fps=0.0 q=-1.0 Lsize=0kB time=00:00:08.01 bitrate=0.0kbits/s\n"
            "video:36kB audio:70kB subtitle:0kB other streams:0kB global headers:0kB\n"
            "[libx264 @ 0x55d0] frame I:1     Avg QP:19.18  size:  2974\n"
            "[libx264 @ 0x55d0] mb I  I16..4: 30.0% 43.0% 27.0%\n"
            "[libx264 @ 0x55d0] kb/s:35.81\n"
            "[aac @ 0x55e0] Qavg: 172.171\n"
            "Conversion failed!\n";
        QTest::newRow("the cause within the report")
            << surrounded << 1 << made << "error" << 80.1
            << QString::fromUtf8(surrounded).trimmed().replace('\r', '\n')
            << "[mp4] Application provided invalid, non monotonically increasing dts\n"
               "<out>: Broken pipe";
        const QByteArray chatter =
            opening + "[libx264 @ 0x55d0] kb/s:35.81\n[aac @ 0x55e0] Qavg: 172.171\n";
        QTest::newRow("nothing but the report")
            << chatter << 1 << none << "error" << 0.0
            << stopped.arg("1") + "\n" + QString::fromUtf8(chatter).trimmed() << stopped.arg("1");
        const QByteArray x264 =
            "ffmpeg version 5.1\n  configuration: --enable-gpl\nInput #0, matroska, from 'a':\n"
            "  Stream #0:0: Video: ffv1\nStream mapping:\nPress [q] to stop, [?] for help\n"
            "[libx264 @ 0x55] height not divisible by 2 (320x241)\n"
            "Error initializing output stream 0:0 -- Error while opening encoder\n"
            "Conversion failed!\n";
        QTest::newRow("FFmpeg's reason")
            << x264 << 1 << made << "error" << 0.0 << QString::fromUtf8(x264).trimmed()
            << "[libx264] height not divisible by 2 "
               "(320x241)\nError initializing output stream 0:0 -- "
               "Error while opening encoder";
    }
    void job_results() {
        QFETCH(QByteArray, convert_err);
        QFETCH(int, exit_code);
        QFETCH(QByteArray, output);
        QFETCH(QString, status);
        QFETCH(double, progress);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        const QString outfile = out.filePath("clip.mp4");
        fake.set_convert(convert_err.replace("<out>", outfile.toUtf8()), exit_code,
                         !output.isNull());
        if (!output.isNull()) fake.set_output_bytes(output);
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, status);
        QCOMPARE(f.progress, progress);
        QCOMPARE(f.error_message, message.replace("<out>", outfile));
        QCOMPARE(f.error_reason, reason.replace("<out>", outfile));
        QCOMPARE(f.total_duration, 10.0);
        // FFmpeg writes a partial file of the named format; only a completed job's takes the
        // output's name, and what a failed one made is gone.
        const QStringList converted = fake.call(1);
        QCOMPARE(converted.mid(0, converted.size() - 1),
                 QStringList(
                     {"-y", "-i", "/in/clip.mkv", "-c:v", "libx264", "-c:a", "aac", "-f", "mp4"}));
        QCOMPARE(QFileInfo(converted.last()).absolutePath(), QDir(out.path()).absolutePath());
        QVERIFY(is_partial_name(QFileInfo(converted.last()).fileName()));
        QCOMPARE(QFileInfo::exists(outfile), status == "completed");
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 status == "completed" ? QStringList{"clip.mp4"} : QStringList{});
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.refreshes_before_end, run.refreshes);
    }

    void failed_job_keeps_a_file_that_was_there_before_data() {
        QTest::addColumn<bool>("ffmpeg_writes");
        QTest::newRow("untouched") << false;
        QTest::newRow("written over") << true;
    }
    void failed_job_keeps_a_file_that_was_there_before() {
        QFETCH(bool, ffmpeg_writes);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("Output file #0 does not contain any stream\n", 1, ffmpeg_writes);
        write_file(out.filePath("clip.mp4"), "the user's own file");
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        run.go(kFakeFfmpeg);
        QCOMPARE(run.state(job).status, QString("error"));
        QCOMPARE(run.state(job).error_reason,
                 QString("The file holds no audio or video that this format can take.\n"
                         "Output file #0 does not contain any stream"));
        // FFmpeg never wrote under the output's name, so the earlier file is as it was.
        QCOMPARE(read_file(out.filePath("clip.mp4")), QByteArray("the user's own file"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mp4"});
    }

    void failures_are_reported_on_standard_output() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("  first line\r\nsecond line: Invalid argument\n", 1, false);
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
                 QString("Conversion failed for bad clip.mkv: first line\nsecond line: Invalid "
                         "argument\n"
                         "Conversion failed for other.avi: first line\nsecond line: Invalid "
                         "argument\n"
                         "Conversion failed with exception for bad clip.mkv: Unsupported format\n"
                         "Conversion failed with exception for other.avi: Unsupported format\n"));
    }

    void failed_probe_keeps_the_old_progress() {
        FakeFfmpeg fake;
        fake.set_probe("/in/a.mp4: Invalid data found when processing input\n");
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

    // A probe that cannot open the input: the message stays the one callers know, the row adds
    // what FFmpeg said about the input (led by its cause in words when FFmpeg's are its own),
    // Details holds all it said.
    void failed_probe_gives_ffmpeg_s_cause_data() {
        QTest::addColumn<QByteArray>("probe_err");
        QTest::addColumn<QString>("reason");
        const QString lead = "Could not determine file duration.";
        const QByteArray banner = "ffmpeg version 5.1\n  configuration: --enable-gpl\n";
        QTest::newRow("input gone") << banner + "/in/a.mp4: No such file or directory\n"
                                    << lead + "\n/in/a.mp4: No such file or directory";
        QTest::newRow("not media")
            << banner +
                   "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x5596] Format mov,mp4,m4a,3gp,3g2,mj2 detected "
                   "only with low score of 1, misdetection possible!\n"
                   "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x5596] moov atom not found\n"
                   "/in/a.mp4: Invalid data found when processing input\n"
            << lead +
                   "\nThe file is damaged or incomplete.\n"
                   "[mov,mp4,m4a,3gp,3g2,mj2] moov atom not found\n"
                   "/in/a.mp4: Invalid data found when processing input";
        QTest::newRow("nothing said") << QByteArray() << "";
    }
    void failed_probe_gives_ffmpeg_s_cause() {
        QFETCH(QByteArray, probe_err);
        QFETCH(QString, reason);
        FakeFfmpeg fake;
        fake.set_probe(probe_err);
        Run run("/o");
        const JobPtr job = run.add("/in/a.mp4");
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("error"));
        QCOMPARE(f.error_message, QString("Could not determine file duration."));
        QCOMPARE(f.error_reason, reason);
        const QString said = QString::fromUtf8(probe_err).trimmed();
        QCOMPARE(f.error_details,
                 said.isEmpty() ? QString() : "Could not determine file duration.\n" + said);
        QCOMPARE(fake.calls(), 1);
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
        run.on_refresh = [&](const JobPtr&) {
            seen << run.state(good).progress;
            statuses << run.state(good).status;
        };
        run.go(kFakeFfmpeg);
        QCOMPARE(seen.mid(0, 4), QList<double>({100.0, 10.0, 40.0, 100.0}));
        QCOMPARE(statuses.mid(0, 4),
                 QStringList({"converting", "converting", "converting", "completed"}));
        QCOMPARE(run.state(bad).status, QString("completed"));
        // The second run: one probe of both files, and two conversions.
        QCOMPARE(fake.calls(), 2 + 3);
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
        run.on_refresh = [&](const JobPtr&) {
            // While a converts: b leaves, a itself leaves, d joins; once c is done, e joins.
            if (++step == 1) {
                run.queue.remove_by_id(b->id);
                run.queue.remove_by_id(a->id);
                d = run.add("/in/d.mkv");
            }
            if (run.state(c).status == "completed" && !e) e = run.add("/in/e.mkv");
        };
        run.go(kFakeFfmpeg);
        QCOMPARE(converted_inputs(fake), QStringList({"a.mkv", "c.mkv", "d.mkv", "e.mkv"}));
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

    // Stop with 1 to 3 conversions under way: every child is killed and reaped, every unfinished
    // output goes, the jobs that were converting are queued again at 0 %, and the run ends once.
    void stop_ends_every_child_data() {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("two at once") << 2;
        QTest::newRow("three at once") << 3;
    }
    void stop_ends_every_child() {
        QFETCH(int, jobs);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:04.00\r", 0, /*write_output=*/true, /*hang=*/true);
        Run run(out.path());
        run.jobs = jobs;
        std::vector<JobPtr> queued;
        for (int i = 0; i <= jobs; ++i) queued.push_back(run.add(QString("/in/%1.mkv").arg(i)));
        std::stop_source stop;
        QThread* worker = QThread::create([&] { run.go(kFakeFfmpeg, stop.get_token()); });
        worker->start();
        // One probe of all N + 1 files, which is over at once, and N conversions.
        QTRY_VERIFY_WITH_TIMEOUT(converted_inputs(fake).size() == jobs &&
                                     fake.calls() == jobs + 1 && fake.alive() == jobs,
                                 30000);
        for (int i = 0; i < jobs; ++i) {
            QTRY_COMPARE(run.state(queued[i]).progress, 40.0);
            QTRY_VERIFY(QFileInfo::exists(run.state(queued[i]).partial));
        }
        stop.request_stop();
        QVERIFY(worker->wait(10000));
        delete worker;
        for (const qint64 pid : fake.pids()) QVERIFY(!process_exists(pid));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        for (const JobPtr& job : queued) {
            QCOMPARE(run.state(job).status, QString("queued"));
            QCOMPARE(run.state(job).progress, 0.0);
        }
        QCOMPARE(converted_inputs(fake).size(), jobs);  // the last job was never reached
        // N conversions, and no more than one probe ahead for each slot beside them.
        QVERIFY(fake.most_at_once() >= jobs && fake.most_at_once() <= 2 * jobs);
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.refreshes_before_end, run.refreshes);
        QVERIFY(run.end.stopped);
        QCOMPARE(run.end.converted, 0);
        QCOMPARE(run.end.total, jobs + 1);
    }

    void stop_before_the_first_job() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true);
        Run run("/o");
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.mkv");
        run.queue.with_job(b, [](ConversionFile& f) {
            f.status = "error";
            f.progress = 30.0;
        });
        std::stop_source stop;
        stop.request_stop();
        run.go(kFakeFfmpeg, stop.get_token());
        QCOMPARE(fake.calls(), 0);
        QCOMPARE(run.state(a).status, QString("queued"));
        QCOMPARE(run.state(b).status, QString("error"));  // not reached: as it was
        QCOMPARE(run.state(b).progress, 30.0);
        QCOMPARE(run.ends, 1);
        QVERIFY(run.end.stopped);
        QCOMPARE(run.end.converted, 0);
        QCOMPARE(run.end.total, 2);
    }

    // A stop that comes while the last FFmpeg is at its end still cuts it short; one that comes
    // after its result is too late to stop anything, and the run ends as complete.
    void stop_as_the_last_job_ends_data() {
        QTest::addColumn<QString>("stop_at");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("at its last report") << "converting" << true;
        QTest::newRow("at its result") << "completed" << false;
    }
    void stop_as_the_last_job_ends() {
        QFETCH(QString, stop_at);
        QFETCH(bool, stopped);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:10.00\r", 0, true);
        Run run(out.path());
        const JobPtr a = run.add("/in/a.mkv"), last = run.add("/in/b.mkv");
        std::stop_source stop;
        run.on_refresh = [&](const JobPtr& job) {
            if (job != last) return;
            const ConversionFile f = run.state(job);
            if (f.status == stop_at && f.progress == 100.0) stop.request_stop();
        };
        run.go(kFakeFfmpeg, stop.get_token());
        QCOMPARE(run.state(a).status, QString("completed"));
        QCOMPARE(run.state(last).status, stopped ? QString("queued") : QString("completed"));
        QCOMPARE(run.state(last).progress, stopped ? 0.0 : 100.0);
        QCOMPARE(QFileInfo::exists(out.filePath("b.mp4")), !stopped);
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.end.stopped, stopped);
        QCOMPARE(run.end.converted, stopped ? 1 : 2);
        QCOMPARE(run.end.total, 2);
    }

#ifdef Q_OS_UNIX
    void stop_during_a_real_conversion() {
        QTemporaryDir root;
        const QString a = make_media(root.path(), "a.wav", false, 1.0);
        const QString b = make_media(root.path(), "b.mkv", true, 30.0);
        const QString c = make_media(root.path(), "c.wav", false, 1.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        // A stand-in that records each real FFmpeg's process id before it becomes it.
        const QString ffmpeg = ffmpeg_wrapper(
            root.filePath("ffmpeg"), QStringLiteral("echo $$ >> '%1'").arg(root.filePath("pids")));
        write_file(QDir(out).filePath("b.mp4"), "yesterday's b.mp4");
        Run run(out);
        const JobPtr ja = run.add(a), jb = run.add(b), jc = run.add(c);
        std::stop_source stop;
        run.on_refresh = [&](const JobPtr& job) {
            if (job == jb && run.state(jb).progress > 0.0) stop.request_stop();
        };
        run.go(ffmpeg, stop.get_token());
        const QList<QByteArray> pids = read_file(root.filePath("pids")).trimmed().split('\n');
        // One probe of a, b and c, and a's and b's conversions: every one of them gone.
        QCOMPARE(pids.size(), 3);
        for (const QByteArray& pid : pids) QVERIFY(!process_exists(pid.toLongLong()));
        QCOMPARE(run.state(ja).status, QString("completed"));
        QCOMPARE(run.state(jb).status, QString("queued"));
        QCOMPARE(run.state(jb).progress, 0.0);
        QCOMPARE(run.state(jc).status, QString("queued"));
        // No partial file is left, and the earlier b.mp4 is as it was.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"a.mp4", "b.mp4"}));
        QCOMPARE(read_file(QDir(out).filePath("b.mp4")), QByteArray("yesterday's b.mp4"));
        QVERIFY(run.end.stopped);
        QCOMPARE(run.end.converted, 1);
        QCOMPARE(run.end.total, 3);
    }
#endif

    // With N slots: never more than N children, jobs removed before they started are left out,
    // jobs added during the run join it, and the end comes once after the last job.
    void parallel_run_keeps_to_its_slots_data() {
        QTest::addColumn<int>("jobs");
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void parallel_run_keeps_to_its_slots() {
        QFETCH(int, jobs);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        Run run(out.path());
        run.jobs = jobs;
        std::vector<JobPtr> queued;
        for (int i = 0; i < 6; ++i) queued.push_back(run.add(QString("/in/%1.mkv").arg(i)));
        std::unique_ptr<QThread> worker(QThread::create([&] { run.go(kFakeFfmpeg); }));
        worker->start();
        // A check that fails ends the run before the test's locals go.
        const auto end_run = qScopeGuard([&] {
            fake.set_convert("", 0, true);
            worker->wait();
        });
        // One probe of all six files, which is over at once, and N conversions.
        const auto counts = [&] {
            return QString("%1 alive, %2 converting, %3 calls")
                .arg(fake.alive())
                .arg(converted_inputs(fake).size())
                .arg(fake.calls());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(fake.alive() == jobs && converted_inputs(fake).size() == jobs &&
                                      fake.calls() == jobs + 1,
                                  qPrintable(counts()), 30000);
        QTest::qWait(300);  // no further child starts while every slot is busy
        QCOMPARE(fake.alive(), jobs);
        QStringList started = converted_inputs(fake);
        started.sort();
        QStringList first;
        for (int i = 0; i < jobs; ++i) first << QString("%1.mkv").arg(i);
        QCOMPARE(started, first);                  // the first N in queue order
        run.queue.remove_by_id(queued[0]->id);     // running: goes on
        run.queue.remove_by_id(queued[jobs]->id);  // not started: left out
        const JobPtr added = run.add("/in/added.mkv");
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/false);
        QVERIFY(worker->wait(20000));
        QVERIFY(fake.most_at_once() <= jobs + 1);  // N conversions and one probe
        QStringList expected{"added.mkv"};
        for (int i = 0; i < 6; ++i)
            if (i != jobs) expected << QString("%1.mkv").arg(i);
        QStringList converted = converted_inputs(fake);
        converted.sort();
        expected.sort();
        QCOMPARE(converted, expected);
        for (const JobPtr& job : queued) {
            QCOMPARE(run.state(job).status,
                     job == queued[jobs] ? QString("queued") : QString("completed"));
        }
        QCOMPARE(run.state(added).status, QString("completed"));
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.refreshes_before_end, run.refreshes);
        QVERIFY(!run.end.stopped);
        QCOMPARE(run.end.converted, 6);
        QCOMPARE(run.end.total, 6);
    }

    // Jobs converting side by side never write one file: one base name, the same input twice.
    void side_by_side_outputs_are_distinct() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true, /*hang=*/true);
        Run run(out.path());
        run.jobs = 3;
        const std::vector<JobPtr> queued{run.add("/in/clip.mkv"), run.add("/in/clip.avi"),
                                         run.add("/in/clip.mkv")};
        QThread* worker = QThread::create([&] { run.go(kFakeFfmpeg); });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(fake.alive() == 3 && converted_inputs(fake).size() == 3, 10000);
        QStringList outputs;
        for (int i = 0; i < fake.calls(); ++i) {
            const QStringList args = fake.call(i);
            if (args.contains("-y")) outputs << args.last();
        }
        outputs.sort();
        QStringList expected;
        for (const JobPtr& job : queued) expected << run.state(job).partial;
        expected.sort();
        QCOMPARE(outputs, expected);
        QCOMPARE(QSet<QString>(outputs.begin(), outputs.end()).size(), 3);
        fake.set_convert("", 0, true, /*hang=*/false);
        QVERIFY(worker->wait(20000));
        delete worker;
        QStringList saved;
        for (const JobPtr& job : queued) {
            QCOMPARE(run.state(job).status, QString("completed"));
            saved << QFileInfo(run.state(job).saved_as).fileName();
        }
        saved.sort();
        QCOMPARE(saved, QStringList({"", "clip (2).mp4", "clip (3).mp4"}));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"clip (2).mp4", "clip (3).mp4", "clip.mp4"}));
    }

    void real_ffmpeg_side_by_side() {
        QTemporaryDir root;
        const QString clip_mkv = make_media(root.path(), "clip.mkv", true, 1.0);
        const QString clip_avi = make_media(root.path(), "clip.avi", true, 2.0);
        const QString tone = make_media(root.path(), "tone.wav", false, 3.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        Run run(out);
        run.jobs = 2;
        const JobPtr a = run.add(clip_mkv), b = run.add(clip_avi), t = run.add(tone);
        run.go(kRealFfmpeg);
        for (const JobPtr& job : {a, b, t}) {
            QVERIFY2(run.state(job).status == "completed",
                     qPrintable(run.state(job).error_message));
        }
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"clip (2).mp4", "clip.mp4", "tone.mp4"}));
        // Which of the two clips got the plain name depends on which probe ended first; each
        // output holds its own input.
        for (const auto& [job, seconds] : {std::pair{a, 1.0}, std::pair{b, 2.0}}) {
            const QString saved = run.state(job).saved_as;
            const QString file = saved.isEmpty() ? QDir(out).filePath("clip.mp4") : saved;
            QVERIFY(qAbs(media_duration(file) - seconds) < 0.2);
        }
        QVERIFY(qAbs(media_duration(QDir(out).filePath("tone.mp4")) - 3.0) < 0.2);
        QCOMPARE(run.ends, 1);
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

    // Failures the real FFmpeg meets, each set up for real. FFmpeg names the file it could not
    // open ("<path>: <cause>"); the row must carry that line.
    // The kinds of file people have beside the seven formats, one of each, made by FFmpeg from
    // its test sources: each converts into a sound format and a film format, and what comes
    // out holds what went in. Covers of an .m4a and a .flac stay covers, as an .mp3's do.
    void every_kind_of_input_converts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("make");  // FFmpeg's arguments after the test sources
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QStringList>("formats");
        const QStringList both{"mp3", "mp4"};
        QTest::newRow("webm") << "clip.webm" << QStringList{"-c:v",     "libvpx", "-deadline",
                                                            "realtime", "-c:a",   "libopus"}
                              << true << false << both;
        QTest::newRow("ts") << "clip.ts" << QStringList{} << true << false << both;
        QTest::newRow("3gp") << "clip.3gp" << QStringList{"-c:v", "libx264", "-c:a", "aac"} << true
                             << false << QStringList{"wav", "mkv"};
        // FFmpeg's own Vorbis and Opus encoders, which the Windows build has too.
        QTest::newRow("ogg") << "song.ogg"
                             << QStringList{"-c:a", "vorbis", "-strict", "-2", "-ac", "2"} << false
                             << false << both;
        QTest::newRow("opus") << "song.opus"
                              << QStringList{"-c:a", "opus", "-strict", "-2", "-ar", "48000"}
                              << false << false << both;
        QTest::newRow("aiff") << "song.aiff" << QStringList{} << false << false << both;
        QTest::newRow("wma") << "song.wma" << QStringList{} << false << false << both;
        QTest::newRow("m4a with a cover") << "song.m4a" << QStringList{"-c:a", "aac"} << false
                                          << true << QStringList{"mp3", "mp4", "mov"};
        QTest::newRow("flac with a cover")
            << "song.flac" << QStringList{} << false << true << QStringList{"mp4", "mov", "avi"};
    }
    void every_kind_of_input_converts() {
        QFETCH(QString, name);
        QFETCH(QStringList, make);
        QFETCH(bool, video);
        QFETCH(bool, cover);
        QFETCH(QStringList, formats);
#ifdef Q_OS_WIN
        // The bundled FFmpeg reads WebM but has no VP8 encoder to make one with.
        if (name.endsWith(".webm")) QSKIP("no VP8 encoder here to make the file with");
#endif
        QTemporaryDir dir;
        const QString input = dir.filePath(name);
        QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1"};
        if (video)
            args << "-f"
                 << "lavfi"
                 << "-i"
                 << "testsrc=size=96x64:rate=10:duration=1";
        QProcess ffmpeg;
        if (cover) {
            // Music libraries hold both kinds of cover.
            const QString picture = dir.filePath(name.endsWith("flac") ? "cover.png" : "cover.jpg");
            ffmpeg.start(kRealFfmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x64",
                                       "-frames:v", "1", picture});
            QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
            args << "-i" << picture << "-map"
                 << "0"
                 << "-map"
                 << "1"
                 << "-c:v"
                 << "copy"
                 << "-disposition:v"
                 << "attached_pic";
        }
        if (video)
            args << "-pix_fmt"
                 << "yuv420p";
        ffmpeg.start(kRealFfmpeg, args + make + QStringList{input});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
        QVERIFY(is_accepted_path(input));
        for (const QString& fmt : formats) {
            const QString out = dir.filePath("out-" + fmt);
            QVERIFY(QDir().mkpath(out));
            Run run(out);
            run.queue.set_output_format(fmt);
            const JobPtr job = run.add(input);
            run.go(kRealFfmpeg);
            QVERIFY2(run.state(job).status == "completed",
                     qPrintable(fmt + ": " + run.state(job).error_message));
            const QString output =
                QDir(out).filePath(QFileInfo(name).completeBaseName() + "." + fmt);
            QStringList expected{"audio"};
            const bool film = fmt != "mp3" && fmt != "wav";
            if (video && film) expected.prepend("video");
            // mp4 and mp3 keep a cover as a cover; FFmpeg 5.1's QuickTime writer leaves it out,
            // and avi has no place for one.
            if (cover && (fmt == "mp4" || fmt == "mp3")) expected << "video";
            QCOMPARE(stream_kinds(output), expected);
            QVERIFY2(qAbs(media_duration(output) - 1.0) < 0.2, qPrintable(output));
        }
    }

    // What FFmpeg can read but not measure in advance converts all the same: a raw stream,
    // which has no length in its header, and a sound of three milliseconds, whose length FFmpeg
    // gives as 00:00:00.00. The row tells the time converted instead of a percentage, and ends at
    // 100 %.
    void inputs_of_unknown_length_convert() {
        QTemporaryDir dir;
        const QString raw = dir.filePath("raw.mpg");
        QProcess ffmpeg;
        ffmpeg.start(kRealFfmpeg,
                     {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=25:duration=2",
                      "-c:v", "mpeg2video", "-f", "mpeg1video", raw});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        ffmpeg.start(kRealFfmpeg, {"-v", "error", "-f", "lavfi", "-i", "sine=duration=0.003",
                                   dir.filePath("blip.wav")});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        QCOMPARE(probe_input(kRealFfmpeg, raw).duration, 0.0);
        QCOMPARE(probe_input(kRealFfmpeg, dir.filePath("blip.wav")).duration, 0.0);

        Run run(dir.path());
        run.queue.set_output_format("mkv");
        const JobPtr film = run.add(raw);
        QStringList shown;  // what the row showed in place of a percentage while converting
        run.on_refresh = [&](const JobPtr& job) {
            const JobView view = run.queue.view_of(job);
            if (job == film && view.status == "converting") shown << QString::number(view.elapsed);
        };
        run.go(kRealFfmpeg);
        QVERIFY2(run.state(film).status == "completed", qPrintable(run.state(film).error_message));
        QCOMPARE(run.state(film).progress, 100.0);
        QCOMPARE(run.queue.view_of(film).elapsed, -1.0);
        QVERIFY2(!shown.isEmpty() && shown.last().toDouble() > 1.0, qPrintable(shown.join(' ')));
        QCOMPARE(stream_kinds(dir.filePath("raw.mkv")), QStringList{"video"});
        QVERIFY(qAbs(media_duration(dir.filePath("raw.mkv")) - 2.0) < 0.2);

        run.queue.set_output_format("mp3");
        const JobPtr blip = run.add(dir.filePath("blip.wav"));
        run.go(kRealFfmpeg);
        QVERIFY2(run.state(blip).status == "completed", qPrintable(run.state(blip).error_message));
        QCOMPARE(stream_kinds(dir.filePath("blip.mp3")), QStringList{"audio"});
    }

    // A damaged file that FFmpeg reads to its end without finding a frame: FFmpeg exits 0 and
    // writes a file with nothing in it, which is no completed conversion. The cut is chosen
    // where FFmpeg itself, run by hand, says it encoded nothing.
    void an_output_without_frames_is_a_failure() {
        QTemporaryDir dir;
        const QString whole = make_media(dir.path(), "whole.mkv", true, 2.0);
        QVERIFY(!whole.isEmpty());
        const QByteArray bytes = read_file(whole);
        const QString cut = dir.filePath("cut.mkv");
        bool found = false;
        for (int percent = 20; percent <= 80 && !found; percent += 5) {
            write_file(cut, bytes.left(bytes.size() * percent / 100));
            QProcess ffmpeg;
            ffmpeg.start(kRealFfmpeg, {"-y", "-i", cut, "-vn", "-c:a", "libmp3lame",
                                       dir.filePath("by hand.mp3")});
            ffmpeg.waitForFinished(60000);
            found = ffmpeg.exitCode() == 0 &&
                    ffmpeg.readAllStandardError().contains("Output file is empty");
        }
#ifdef Q_OS_WIN
        // The clip's sound is stored otherwise by the bundled FFmpeg, whose cuts still hold some.
        if (!found) QSKIP("no cut of this FFmpeg's clip makes an empty file");
#endif
        QVERIFY2(found, "no cut of the clip makes FFmpeg write an empty file");
        const QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        write_file(QDir(out).filePath("cut.mp3"), "yesterday's file");
        Run run(out);
        run.queue.set_output_format("mp3");
        const JobPtr job = run.add(cut);
        run.go(kRealFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("error"));
        QVERIFY2(f.error_reason.startsWith("The converted file holds no audio or video; the input "
                                           "may be damaged.\n"),
                 qPrintable(f.error_reason));
        QVERIFY2(!f.error_reason.contains("-ss"), qPrintable(f.error_reason));
        // The file that was there before is left as it was.
        QCOMPARE(read_file(QDir(out).filePath("cut.mp3")), QByteArray("yesterday's file"));
    }

    // A WAV whose header is whole and whose data chunk is empty: FFmpeg exits 0 and writes a
    // container with nothing in it, saying "Output file is empty" only for some formats. Its
    // statistics say "muxing overhead: unknown" for every one: no completed conversion either.
    void a_header_without_samples_is_a_failure_data() {
        QTest::addColumn<QString>("format");
        for (const char* format : {"mp4", "mov", "avi", "flv", "mkv", "mp3", "wav"})
            QTest::newRow(format) << format;
    }
    void a_header_without_samples_is_a_failure() {
        QFETCH(QString, format);
        QTemporaryDir dir;
        QByteArray wav = "RIFF";
        const auto le = [&](quint32 value, int bytes) {
            for (int i = 0; i < bytes; ++i) wav.append(char((value >> (8 * i)) & 0xff));
        };
        le(36, 4);
        wav += "WAVEfmt ";
        le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
        wav += "data";
        le(0, 4);
        QCOMPARE(wav.size(), 44);
        const QString input = dir.filePath("silence.wav");
        write_file(input, wav);
        const QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        Run run(out);
        run.queue.set_output_format(format);
        const JobPtr job = run.add(input);
        run.go(kRealFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("error"));
        QVERIFY2(f.error_reason.startsWith("The converted file holds no audio or video; the input "
                                           "may be damaged."),
                 qPrintable(f.error_reason));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // What the base command alone failed on: a song with a cover picture (taken for a film) and
    // a picture of odd size (refused by x264). Through the run, both convert into every format.
    void inputs_that_need_more_than_the_base_command_convert() {
        QTemporaryDir dir;
        const auto make = [&](const QStringList& args) {
            QProcess ffmpeg;
            ffmpeg.setWorkingDirectory(dir.path());
            ffmpeg.start(kRealFfmpeg, QStringList{"-v", "error", "-y"} + args);
            return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
        };
        QVERIFY(make(
            {"-f", "lavfi", "-i", "testsrc=size=50x33:duration=1", "-frames:v", "1", "cover.jpg"}));
        QVERIFY(make({"-f", "lavfi", "-i", "sine=duration=1", "-i", "cover.jpg", "-map", "0",
                      "-map", "1", "-c:a", "libmp3lame", "-c:v", "copy", "-disposition:v",
                      "attached_pic", "song.mp3"}));
        QVERIFY(make({"-f", "lavfi", "-i", "testsrc=size=161x121:rate=10:duration=1", "-c:v",
                      "ffv1", "odd.mkv"}));
        for (const QString fmt : {"mp4", "mov", "avi", "flv", "mkv", "mp3"}) {
            const QString out = dir.filePath("out-" + fmt);
            QVERIFY(QDir().mkpath(out));
            Run run(out);
            run.queue.set_output_format(fmt);
            const JobPtr song = run.add(dir.filePath("song.mp3"));
            const JobPtr odd = fmt == "mp3" ? nullptr : run.add(dir.filePath("odd.mkv"));
            run.go(kRealFfmpeg);
            for (const JobPtr& job : {song, odd}) {
                if (!job) continue;
                QVERIFY2(run.state(job).status == "completed",
                         qPrintable(fmt + ": " + run.state(job).error_message));
            }
            QVERIFY(stream_kinds(QDir(out).filePath("song." + fmt)).contains("audio"));
            if (odd) QCOMPARE(stream_kinds(QDir(out).filePath("odd." + fmt)), {"video"});
        }
    }

    void real_ffmpeg_failures_name_the_cause_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("probe_fails");  // true: the input, false: the output is named
        QTest::addColumn<QString>("cause");
        // The row's first line, for an input FFmpeg could not open.
        QTest::addColumn<QString>("lead");
        const QString no_duration = "Could not determine file duration.";
        // The known first line stays first; the cause in plain words goes under it.
        const QString damaged = no_duration + "\nThe file is damaged or incomplete.";
        QTest::newRow("missing output folder")
            << "missing folder" << false << "No such file or directory"
            << "";
#ifdef Q_OS_WIN
        QTest::newRow("output folder is a file")
            << "folder is a file" << false << "No such file or directory"
            << "";
#else
        QTest::newRow("output folder is a file") << "folder is a file" << false << "Not a directory"
                                                 << "";
#endif
        QTest::newRow("read-only output folder")
            << "read-only folder" << false << "Read-only file system"
            << "";
        QTest::newRow("input deleted before its turn")
            << "input deleted" << true << "No such file or directory" << no_duration;
        QTest::newRow("text file named .mp4")
            << "text input" << true << "Invalid data found when processing input" << damaged;
        QTest::newRow("empty input")
            << "empty input" << true << "Invalid data found when processing input" << damaged;
        QTest::newRow("unreadable input")
            << "unreadable input" << true << "Permission denied" << no_duration;
    }
    // Another program writes the output's name while the job converts (a second window into
    // the same folder, another user's session): its file is never replaced. A file that was
    // there before the job began, and is unchanged, is replaced as ever.
    void a_file_put_there_during_the_job_is_never_replaced_data() {
        QTest::addColumn<bool>("there_before");
        QTest::addColumn<bool>("changed_during");
        QTest::addColumn<QString>("saved_as");  // empty: under its usual name
        QTest::newRow("free, then taken") << false << true << "clip (2).mp4";
        QTest::newRow("there before, replaced by another") << true << true << "clip (2).mp4";
        QTest::newRow("there before, unchanged") << true << false << "";
    }
    void a_file_put_there_during_the_job_is_never_replaced() {
        QFETCH(bool, there_before);
        QFETCH(bool, changed_during);
        QFETCH(QString, saved_as);
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        const QString usual = out.filePath("clip.mp4");
        if (there_before) write_file(usual, "yesterday's clip");
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        bool written = false;
        run.on_refresh = [&](const JobPtr&) {
            // At the first progress report, FFmpeg is writing the partial file.
            if (changed_during && !written && run.queue.view_of(job).progress > 0) {
                written = true;
                QFile::remove(usual);  // a new file, not the old one rewritten
                write_file(usual, "the other program's clip");
            }
        };
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("completed"));
        QCOMPARE(QFileInfo(f.saved_as).fileName(), saved_as);
        const QString mine = saved_as.isEmpty() ? usual : out.filePath(saved_as);
        QCOMPARE(read_file(mine), QByteArray("converted"));
        if (changed_during) QCOMPARE(read_file(usual), QByteArray("the other program's clip"));
        // Nothing but outputs is left: no partial file.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 changed_during ? 2 : 1);
    }

#ifdef Q_OS_WIN
    // A player holds yesterday's clip.mp4 open without leave to delete it, so it cannot be
    // replaced: the finished conversion is kept as "clip (2).mp4", never thrown away, and the
    // held file is left as it was.
    void a_held_output_keeps_the_new_file_beside_it() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        const QString usual = out.filePath("clip.mp4");
        write_file(usual, "yesterday's clip");
        const std::wstring native = QDir::toNativeSeparators(usual).toStdWString();
        HANDLE held = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        auto release = qScopeGuard([&] { CloseHandle(held); });
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        run.go(kFakeFfmpeg);
        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("completed"));
        QCOMPARE(QFileInfo(f.saved_as).fileName(), QString("clip (2).mp4"));
        QCOMPARE(read_file(out.filePath("clip (2).mp4")), QByteArray("converted"));
        release.dismiss();
        CloseHandle(held);
        QCOMPARE(read_file(usual), QByteArray("yesterday's clip"));
    }
#endif

    // One probe reads the head of the queue at Start, and the jobs take its results at their
    // turn while their rows stay "queued". A file replaced since its probe is probed again, a job
    // removed meanwhile is never converted, and Stop ends the probes with the conversions.
    void the_queue_is_probed_in_one_process() {
        FakeFfmpeg fake;
        QTemporaryDir dir;
        QStringList inputs;
        for (const char* name : {"a.mkv", "b.mkv", "c.mkv", "d.mkv"}) {
            inputs << dir.filePath(name);
            write_file(inputs.last(), "media");
        }
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        Run run(dir.filePath("out"));
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        std::vector<JobPtr> jobs;
        for (const QString& input : inputs) jobs.push_back(run.add(input));
        std::stop_source stop;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { run.go(kFakeFfmpeg, stop.get_token()); }));
        worker->start();
        // A check that fails ends the run before the test's locals go.
        const auto end_run = qScopeGuard([&] {
            stop.request_stop();
            worker->wait();
        });
        QTRY_COMPARE_WITH_TIMEOUT(converted_inputs(fake), QStringList{"a.mkv"}, 10000);
        QCOMPARE(probed_inputs(fake), QStringList{"a.mkv b.mkv c.mkv d.mkv"});
        QCOMPARE(run.state(jobs[1]).status, QString("queued"));
        QCOMPARE(run.state(jobs[1]).total_duration, 0.0);
        // b is replaced after its probe; c leaves the queue.
        QTest::qWait(20);
        write_file(inputs[1], "another, longer file");
        run.queue.remove_job(jobs[2].get());
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/false);
        QTRY_COMPARE_WITH_TIMEOUT(converted_inputs(fake), QStringList({"a.mkv", "b.mkv", "d.mkv"}),
                                  20000);
        QVERIFY(worker->wait(20000));
        // b alone again; d took its result from the first probe.
        QCOMPARE(probed_inputs(fake), QStringList({"a.mkv b.mkv c.mkv d.mkv", "b.mkv"}));
        for (int i : {0, 1, 3}) QCOMPARE(run.state(jobs[size_t(i)]).status, QString("completed"));

        // Stop while the probe hangs on a file: no child is left, no row changes.
        FakeFfmpeg slow;
        slow.set_probe(kProbe10s);
        slow.set_probe_of("d.mkv", kProbe10s, /*hang=*/true);
        slow.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        Run second(dir.filePath("out"));
        const JobPtr first = second.add(inputs[0]), next = second.add(inputs[3]);
        std::stop_source stop2;
        std::unique_ptr<QThread> worker2(
            QThread::create([&] { second.go(kFakeFfmpeg, stop2.get_token()); }));
        worker2->start();
        const auto end_second = qScopeGuard([&] {
            stop2.request_stop();
            worker2->wait();
        });
        QTRY_VERIFY_WITH_TIMEOUT(converted_inputs(slow) == QStringList{"a.mkv"} &&
                                     probed_inputs(slow) == QStringList{"a.mkv d.mkv"} &&
                                     slow.alive() == 2,
                                 10000);
        stop2.request_stop();
        QVERIFY(worker2->wait(10000));
        for (const qint64 pid : slow.pids()) QVERIFY(!process_exists(pid));
        QCOMPARE(second.state(first).status, QString("queued"));
        QCOMPARE(second.state(next).status, QString("queued"));
        QCOMPARE(second.state(next).progress, 0.0);
    }

    // A long queue is probed kProbeBatch files at a time, each file once, the next batch running
    // ahead while the files of the last one convert.
    void later_batches_run_ahead() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:10.00\r", 0, true);
        Run run(out.path());
        run.jobs = 2;
        std::vector<JobPtr> jobs;
        QStringList names;
        const int count = 2 * kProbeBatch + kProbeBatch / 2;
        for (int i = 0; i < count; ++i) {
            names << QString("%1.mkv").arg(i);
            jobs.push_back(run.add("/in/" + names.back()));
        }
        run.go(kFakeFfmpeg);
        const QStringList probes = probed_inputs(fake);
        QCOMPARE(probes, QStringList({names.mid(0, kProbeBatch).join(' '),
                                      names.mid(kProbeBatch, kProbeBatch).join(' '),
                                      names.mid(2 * kProbeBatch).join(' ')}));
        for (const JobPtr& job : jobs) QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(run.end.converted, count);
    }

    // A file FFmpeg cannot open ends its batch: its job fails at its turn with what FFmpeg said,
    // without probing it again, the files before it keep their results and the ones after it
    // go into the next batch.
    void a_file_ffmpeg_cannot_open_ends_its_batch() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_probe_of("b.mkv", "/in/b.mkv: Invalid data found when processing input\n");
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        QTemporaryDir out;
        Run run(out.path());
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.mkv"), c = run.add("/in/c.mkv"),
                     d = run.add("/in/d.mkv");
        std::unique_ptr<QThread> worker(QThread::create([&] { run.go(kFakeFfmpeg); }));
        worker->start();
        const auto end_run = qScopeGuard([&] {
            fake.set_convert("", 0, true);
            worker->wait();
        });
        QTRY_COMPARE_WITH_TIMEOUT(probed_inputs(fake),
                                  QStringList({"a.mkv b.mkv c.mkv d.mkv", "c.mkv d.mkv"}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(fake.alive(), 1, 10000);
        QCOMPARE(run.state(b).status, QString("queued"));
        fake.set_convert("time=00:00:05.00\r", 0, true);
        QVERIFY(worker->wait(20000));
        QCOMPARE(probed_inputs(fake).size(), 2);
        QCOMPARE(converted_inputs(fake), QStringList({"a.mkv", "c.mkv", "d.mkv"}));
        QCOMPARE(run.state(b).status, QString("error"));
        QCOMPARE(run.state(b).error_message, QString("Could not determine file duration."));
        QVERIFY2(run.state(b).error_reason.contains("Invalid data found"),
                 qPrintable(run.state(b).error_reason));
        for (const JobPtr& job : {a, c, d}) QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(run.end.converted, 3);
    }

    // A file that hangs FFmpeg (a network folder that stalls) holds back only its own job: the
    // job whose turn comes after it probes its file alone.
    void a_file_that_hangs_its_batch_holds_back_only_its_own_job() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_probe_of("b.mkv", kProbe10s, /*hang=*/true);
        fake.set_convert("time=00:00:10.00\r", 0, true);
        QTemporaryDir out;
        Run run(out.path());
        run.jobs = 2;
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.mkv"), c = run.add("/in/c.mkv");
        std::unique_ptr<QThread> worker(QThread::create([&] { run.go(kFakeFfmpeg); }));
        worker->start();
        const auto end_run = qScopeGuard([&] {
            fake.set_probe_of("b.mkv", kProbe10s, /*hang=*/false);
            worker->wait();
        });
        QTRY_COMPARE_WITH_TIMEOUT(run.state(c).status, QString("completed"), 10000);
        QCOMPARE(run.state(a).status, QString("completed"));
        QCOMPARE(run.state(b).status, QString("queued"));
        QCOMPARE(probed_inputs(fake), QStringList({"a.mkv b.mkv c.mkv", "c.mkv"}));
        fake.set_probe_of("b.mkv", kProbe10s, /*hang=*/false);
        QVERIFY(worker->wait(20000));
        QCOMPARE(run.state(b).status, QString("completed"));
        QCOMPARE(probed_inputs(fake).size(), 2);
    }

    // A restored queue's finished work keeps its outputs: a new input of the same base name
    // writes "(2)", not over the crashed session's completed file.
    void restored_outputs_are_taken_names() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:10.00\r", 0, true);
        write_file(out.filePath("clip.mp4"), "the crashed session's clip.mp4");
        Run run(out.path());
        const JobPtr done = make_job("/in/clip.mkv");
        done->status = "completed";
        done->progress = 100.0;
        done->restored_finished = true;
        run.queue.restore({done});
        const JobPtr added = run.add("/in/clip.avi");
        run.go(kFakeFfmpeg);
        QCOMPARE(converted_inputs(fake), QStringList{"clip.avi"});
        QCOMPARE(run.state(added).saved_as, out.filePath("clip (2).mp4"));
        QCOMPARE(read_file(out.filePath("clip.mp4")), QByteArray("the crashed session's clip.mp4"));
    }

    // A folder of the output's name: found before FFmpeg spends the conversion on it.
    void a_folder_of_the_output_s_name_fails_the_job_at_once() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true);
        QVERIFY(QDir(out.path()).mkdir("clip.mp4"));
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        run.go(kFakeFfmpeg);
        QCOMPARE(run.state(job).status, QString("error"));
        QCOMPARE(run.state(job).error_message,
                 "A folder has the output's name: " +
                     QDir::toNativeSeparators(out.filePath("clip.mp4")));
        QCOMPARE(converted_inputs(fake), QStringList());
        QVERIFY(QFileInfo(out.filePath("clip.mp4")).isDir());
    }

    void real_ffmpeg_failures_name_the_cause() {
        QFETCH(QString, setup);
        QFETCH(bool, probe_fails);
        QFETCH(QString, cause);
        QFETCH(QString, lead);
        QTemporaryDir dir;
        QString input = make_media(dir.path(), "clip.mkv", true, 1.0);
        QVERIFY(!input.isEmpty());
        QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        QString ffmpeg = kRealFfmpeg;
        ReadOnlyFolders read_only;
        if (setup == "missing folder") {
            out = dir.filePath("no/such/folder");
        } else if (setup == "folder is a file") {
            out = dir.filePath("file");
            write_file(out, "a regular file");
        } else if (setup == "read-only folder") {
            if (!read_only.make(out, ReadOnlyFolders::Way::MountOnly))
                QSKIP("this machine does not let the test mount a read-only tmpfs");
        } else if (setup == "input deleted") {
            input = dir.filePath("gone.mp4");
            QVERIFY(QFile::copy(dir.filePath("clip.mkv"), input));
        } else if (setup == "text input") {
            input = dir.filePath("notes.mp4");
            write_file(input, "Shopping list: bread, milk, eggs.\n");
        } else if (setup == "empty input") {
            input = dir.filePath("empty.mp4");
            write_file(input, {});
        } else if (setup == "unreadable input") {
            ffmpeg = ffmpeg_without_privileges(dir.path());
            if (ffmpeg.isEmpty()) QSKIP("no way here to read a file without permission to");
            QVERIFY(QFile::setPermissions(input, QFileDevice::WriteOwner));
        }
        Run run(out);
        const JobPtr job = run.add(input);
        if (setup == "input deleted") QVERIFY(QFile::remove(input));
        run.go(ffmpeg);

        const ConversionFile f = run.state(job);
        QCOMPARE(f.status, QString("error"));
        const QString named = probe_fails ? input : QDir(out).filePath("clip.mp4");
        const QString said = named + ": " + cause;
        const QString shown = f.error_reason.isEmpty() ? f.error_message : f.error_reason;
        QVERIFY2(shown.contains(said), qPrintable(shown));
        QVERIFY2(!shown.contains("stopped unexpectedly"), qPrintable(shown));
        QVERIFY2(shown.count('\n') < 4, qPrintable(shown));  // a glance, not the report
        if (probe_fails) {
            QCOMPARE(f.error_message, QString("Could not determine file duration."));
            QVERIFY2(shown.startsWith(lead + "\n"), qPrintable(shown));
            QVERIFY2(f.error_details.contains("ffmpeg version") && f.error_details.contains(said),
                     qPrintable(f.error_details));
        } else {
            QVERIFY2(f.error_message.contains("ffmpeg version") && f.error_message.contains(said),
                     qPrintable(f.error_message));
            // Details gives the command that ran, then FFmpeg's report.
            QVERIFY2(f.error_details.startsWith("Command: " + ffmpeg + " -y -i " + input) &&
                         f.error_details.endsWith("\n\n" + f.error_message),
                     qPrintable(f.error_details));
        }
    }

    void inputs_are_never_overwritten_data() {
        QTest::addColumn<QString>("folder_spelling");  // %1 is the input's folder
        QTest::newRow("same") << "%1";
        QTest::newRow("trailing separator") << "%1/";
        QTest::newRow("dot") << "%1/./";
        QTest::newRow("dot dot") << "%1/../in";
        QTest::newRow("symbolic link") << "%1/../link";
        QTest::newRow("hard links") << "%1/../hard";
    }
    void inputs_are_never_overwritten() {
        QFETCH(QString, folder_spelling);
        QTemporaryDir root;
        const QString in = root.filePath("in");
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QFile::link(in, root.filePath("link")));
        // On Windows QFile::link makes a shortcut, which paths do not go through.
        if (folder_spelling.contains("link") && !QFileInfo(root.filePath("link")).isDir())
            QSKIP("no symbolic links to folders here");
        const QString b = make_media(in, "b.mp4", true, 1.0);
        const QString clip_mkv = make_media(in, "clip.mkv", true, 1.0);
        const QString clip_mp4 = make_media(in, "clip.mp4", true, 2.0);
        // Another folder whose files are hard links to the inputs: other paths, same files.
        QVERIFY(QDir().mkpath(root.filePath("hard")));
        for (const QString name : {"b.mp4", "clip.mp4"}) {
            QVERIFY(hard_link(QDir(in).filePath(name), root.filePath("hard/" + name)));
        }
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

    // x.mkv is being converted to mp4 when its row is removed and the format becomes mkv: x.avi,
    // converted next, must not write over the file the first conversion still reads.
    void a_removed_row_s_input_is_safe_while_it_converts() {
        FakeFfmpeg fake;
        QTemporaryDir dir;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:01.00\r", 0, /*write_output=*/true, /*hang=*/true);
        const QString mkv = dir.filePath("x.mkv"), avi = dir.filePath("x.avi");
        write_file(mkv, "the user's film");
        write_file(avi, "another film");
        Run run(dir.path());
        run.jobs = 2;
        const JobPtr first = run.add(mkv);
        JobPtr second;
        run.on_refresh = [&](const JobPtr& job) {
            if (job == first && !second && run.state(first).progress > 0) {
                run.queue.remove_job(first.get());
                run.queue.set_output_format("mkv");
                second = run.add(avi);
            }
        };
        std::stop_source stop;
        QThread* worker = QThread::create([&] { run.go(kFakeFfmpeg, stop.get_token()); });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(second && run.state(second).status == "error", 10000);
        QCOMPARE(run.state(second).error_message,
                 QString("Output file would overwrite an input file."));
        QCOMPARE(run.state(first).status, QString("converting"));
        stop.request_stop();
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(read_file(mkv), QByteArray("the user's film"));
        QCOMPARE(converted_inputs(fake), QStringList({"x.mkv"}));
    }

    // A job whose thread cannot be made fails with a reason, and the run goes on to its end
    // instead of waiting for a job that never runs.
    void a_job_thread_that_cannot_start_fails_its_job() {
#ifndef Q_OS_UNIX
        QSKIP("only POSIX threads refuse a stack this small");
#endif
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("", 0, true);
        Run run("/o");
        run.jobs = 2;
        run.stack_size = 1;  // below any system's least: the thread is never made
        const JobPtr a = run.add("/in/a.mkv"), b = run.add("/in/b.mkv"), c = run.add("/in/c.mkv");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("QThread::start: .*"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("QThread::start: .*"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("QThread::start: .*"));
        run.go(kFakeFfmpeg);
        for (const JobPtr& job : {a, b, c}) {
            QCOMPARE(run.state(job).status, QString("error"));
            QCOMPARE(run.state(job).error_message,
                     QString("Could not start a thread to convert this file."));
        }
        QCOMPARE(fake.calls(), 0);
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.end.total, 3);
        QVERIFY(!run.end.stopped);
    }

    // The finished file takes its name in one step: over a file the job found there, or only
    // when the name is free; a name that is taken is said so, and the file is left where it was.
    void moving_a_finished_file_into_place_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("taken");
        QTest::newRow("nothing there") << "nothing" << false << true << false;
        QTest::newRow("nothing there, to be replaced") << "nothing" << true << true << false;
        QTest::newRow("a file, replaced") << "file" << true << true << false;
        QTest::newRow("a file, name not free") << "file" << false << false << true;
        QTest::newRow("a read-only earlier output") << "read-only file" << true << true << false;
        QTest::newRow("a folder") << "folder" << true << false << false;
        QTest::newRow("no finished file") << "no source" << false << false << false;
    }
    void moving_a_finished_file_into_place() {
        QFETCH(QString, there);
        QFETCH(bool, replace);
        QFETCH(bool, moved);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString to = dir.filePath("clip.mp4");
        PartialFile partial = PartialFile::claim(to);
        const QString from = partial.path();
        if (there != "no source") {
            write_file(from, "the new output");
        } else {
            partial.release();
            QFile::remove(from);
        }
        if (there == "file" || there == "read-only file") write_file(to, "yesterday's output");
        if (there == "read-only file") QVERIFY(QFile::setPermissions(to, QFile::ReadOwner));
        if (there == "folder") QVERIFY(QDir(dir.path()).mkdir("clip.mp4"));
        const PlaceResult placed =
            move_into_place(partial, to, replace ? Placement::Replace : Placement::OnlyIfFree);
        QCOMPARE(placed.placed, moved);
        QCOMPARE(placed.taken, taken);
        QCOMPARE(placed.why.isEmpty(), moved);
        if (moved) {
            QCOMPARE(read_file(to), QByteArray("the new output"));
            QVERIFY(!QFileInfo::exists(from));
        } else if (there != "no source") {
            QCOMPARE(read_file(from), QByteArray("the new output"));
            if (there == "file") QCOMPARE(read_file(to), QByteArray("yesterday's output"));
        }
    }

    // The partial file is short and hidden, whatever the output's name, so that a name that
    // fits the file system converts; each is new, so no two jobs ever share one.
    void partial_files_are_short_hidden_and_new() {
        QTemporaryDir dir;
        const QString long_name = QString(247, u'n') + ".mp4";  // 251 bytes, 4 short of the limit
        const QString to = dir.filePath(long_name);
        const PartialFile partial = PartialFile::claim(to);
        QVERIFY(partial.held());
        const QString name = QFileInfo(partial.path()).fileName();
        QVERIFY(name.startsWith('.'));
        QVERIFY(name.size() < 40);
        QVERIFY(is_partial_name(name));
        QCOMPARE(QFileInfo(partial.path()).dir(), QFileInfo(to).dir());
        QVERIFY(QFileInfo::exists(partial.path()));
        QVERIFY(QFile::permissions(partial.path()) & QFile::WriteOwner);
#ifdef Q_OS_UNIX
        // Windows gives a new file its folder's access list, which the user's own folders keep
        // to the user.
        QVERIFY(!(QFile::permissions(partial.path()) & (QFile::ReadOther | QFile::ReadGroup)));
#endif
        // The same output, claimed again and again while the first is written: never the same
        // file, and nothing else left in the folder.
        std::vector<PartialFile> more;
        QSet<QString> names{partial.path()};
        for (int i = 0; i < 50; ++i) {
            more.push_back(PartialFile::claim(to));
            names.insert(more.back().path());
        }
        QCOMPARE(names.size(), 51);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 51);
    }

    // A partial file is proved dead only by its lock: one whose writer lives (another program,
    // or another job of this one) stays, whatever host or process number other programs have;
    // one whose writer was killed goes; files that only look like partial files stay.
    void only_a_partial_file_whose_lock_is_free_is_swept() {
        QTemporaryDir root;
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:01.00\r", 0, /*write_output=*/true, /*hang=*/true);
        QProcess other;
        other.start(kRunVictim, {kFakeFfmpeg, "/in/clip.mkv", out});
        QVERIFY(other.waitForStarted());
        const auto end_other = qScopeGuard([&] {
            other.kill();
            other.waitForFinished();
        });
        const auto partials = [&] {
            return QDir(out).entryList({".orx-*.part"}, QDir::Files | QDir::Hidden);
        };
        QTRY_VERIFY_WITH_TIMEOUT(partials().size() == 1 && fake.alive() == 1, 20000);
        const QString others = QDir(out).filePath(partials().constFirst());
        const PartialFile mine = PartialFile::claim(QDir(out).filePath("mine.mp4"));
        // Shaped like a partial file, with no writer: what a crash a while ago left.
        const QString left = QDir(out).filePath(".orx-0123456789abcdef.part");
        write_file(left, "left by a crash");
        const QString users = QDir(out).filePath(".orx-0123456789abcdef.txt");
        const QString unlike = QDir(out).filePath(".orx-0000-1.part");
        write_file(users, "the user's");
        write_file(unlike, "the user's");
        remove_dead_partials(out);
        QVERIFY(QFileInfo::exists(others));
        QVERIFY(QFileInfo::exists(mine.path()));
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(users));
        QVERIFY(QFileInfo::exists(unlike));
        remove_left_partial(mine.path());
        QVERIFY(QFileInfo::exists(mine.path()));

        // Killed outright: its lock goes with it, and so does its partial file at the next sweep.
        other.kill();
        QVERIFY(other.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(fake.alive() == 0, 5000);
        QVERIFY(QFileInfo::exists(others));
        remove_dead_partials(out);
        QVERIFY(!QFileInfo::exists(others));
        QVERIFY(QFileInfo::exists(mine.path()));
    }

#ifdef Q_OS_UNIX
    // The program is killed outright in the middle of a conversion, as a crash, the task manager
    // or the out-of-memory killer would: its FFmpeg goes with it, and the output's name still
    // holds yesterday's file. The next run of that output clears the partial file it left.
    void a_killed_program_takes_its_ffmpeg_along_and_keeps_the_earlier_output() {
        QTemporaryDir root;
        const QString clip = make_media(root.path(), "film.mkv", true, 30.0);
        QVERIFY(!clip.isEmpty());
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        const QString output = QDir(out).filePath("film.mp4");
        write_file(output, "yesterday's film.mp4");
        // FFmpeg at the input's own pace: a 30-second conversion that records its process id.
        const QString ffmpeg = ffmpeg_wrapper(
            root.filePath("ffmpeg"),
            QStringLiteral("if [ \"$1\" = -y ]; then echo $$ > '%1'; exec '%2' -re \"$@\"; fi")
                .arg(root.filePath("pid"), kRealFfmpeg));
        QProcess program;
        program.start(kRunVictim, {ffmpeg, clip, out});
        QVERIFY(program.waitForStarted());
        // The partial file of that program.
        QString partial;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList found =
                    QDir(out).entryList({".orx-*.part"}, QDir::Files | QDir::Hidden);
                partial = found.isEmpty() ? QString() : QDir(out).filePath(found.constFirst());
                return !partial.isEmpty() && QFileInfo(partial).size() > 0;
            }(),
            20000);
        const qint64 child = read_file(root.filePath("pid")).trimmed().toLongLong();
        QVERIFY(child > 0 && process_running(child));
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(5000));
        QElapsedTimer gone;
        gone.start();
        while (process_running(child) && gone.elapsed() < 5000) QThread::msleep(10);
        qInfo("FFmpeg gone %lld ms after its program", gone.elapsed());
        QVERIFY2(gone.elapsed() < 1000, "FFmpeg outlived its program");
        QCOMPARE(read_file(output), QByteArray("yesterday's film.mp4"));

        // A partial file from a crash is the program's own: the next conversion of that output
        // replaces it, and nothing else of the folder is touched.
        QVERIFY(QFileInfo::exists(partial));
        write_file(QDir(out).filePath("film.mp4.part"), "a download of the user's");
        Run run(out);
        const JobPtr job = run.add(make_media(root.path(), "film.wav", false, 1.0));
        run.go(kRealFfmpeg);
        QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"film.mp4", "film.mp4.part"}));
        QCOMPARE(stream_kinds(output), QStringList{"audio"});
    }
#endif

    // The same on every platform, with the stand-in converter, which hangs mid-conversion: the
    // program is ended outright (SIGKILL, TerminateProcess) and its converter must go with it.
    void a_killed_program_takes_its_converter_along() {
        FakeFfmpeg fake;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:01.00\r", 0, /*write_output=*/true, /*hang=*/true);
        QTemporaryDir out;
        write_file(out.filePath("clip.mp4"), "yesterday's clip.mp4");
        QProcess program;
        program.start(kRunVictim, {kFakeFfmpeg, "/in/clip.mkv", out.path()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls() == 2 && fake.alive() == 1, 20000);
        const qint64 child = fake.last_pid();
        program.kill();
        QVERIFY(program.waitForFinished(5000));
        QElapsedTimer gone;
        gone.start();
        while (process_running(child) && gone.elapsed() < 5000) QThread::msleep(10);
        QVERIFY2(gone.elapsed() < 1000, "the converter outlived its program");
        QCOMPARE(read_file(out.filePath("clip.mp4")), QByteArray("yesterday's clip.mp4"));
    }

    // A program whose conversion threads have ended exits when main returns. The threads read
    // FFmpeg's lines with regular expressions, whose per-thread state a thread frees on its way
    // out; freed in the wrong order (MinGW) it broke there and left a lock taken that the
    // program's exit then waited on for ever. Whether the wrong order breaks depends on what the
    // freed memory holds, so the program is run three times.
    void a_program_exits_once_its_conversion_is_over() {
        QTemporaryDir root;
        const QString clip = make_media(root.path(), "clip.mkv", true, 1.0);
        for (int round = 1; round <= 3; ++round) {
            const QString out = root.filePath(QString("out%1").arg(round));
            QVERIFY(QDir().mkpath(out));
            QProcess program;
            program.start(kRunVictim, {kRealFfmpeg, clip, out});
            QVERIFY(program.waitForStarted());
            QByteArray printed;
            QTRY_VERIFY_WITH_TIMEOUT(
                (printed += program.readAllStandardOutput()).contains("converted") ||
                    program.state() == QProcess::NotRunning,
                60000);
            const bool exited =
                program.state() == QProcess::NotRunning || program.waitForFinished(10000);
            if (!exited) program.kill();
            QVERIFY2(exited,
                     qPrintable(QString("run %1: still running 10 s after its conversion was over")
                                    .arg(round)));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(stream_kinds(QDir(out).filePath("clip.mp4")), QStringList({"video", "audio"}));
        }
    }

    // Two programs write into one folder (two shards, two windows, a window and a script), and
    // two inputs share a base name: a file that appeared under the name after this run began was
    // written by the other, and is never replaced, though it was there when this job began.
    void a_file_that_appeared_during_the_run_is_never_replaced() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        const QString clip = out.filePath("clip.mp4");
        write_file(out.filePath("first.mp4"), "the last run's first.mp4");
        Run run(out.path());
        const JobPtr first = run.add("/in/first.mkv");
        const JobPtr second = run.add("/in/camera2/clip.mkv");
        bool written = false;
        run.on_refresh = [&](const JobPtr& job) {
            if (job == first && !written && run.queue.view_of(first).progress > 0) {
                written = true;
                write_file(clip, "the other program's clip");
            }
        };
        run.go(kFakeFfmpeg);
        QVERIFY(written);
        // A file from before the run is replaced as ever, so that a batch converted again keeps
        // its names.
        QCOMPARE(run.state(first).status, QString("completed"));
        QCOMPARE(run.state(first).saved_as, QString());
        QCOMPARE(read_file(out.filePath("first.mp4")), QByteArray("converted"));
        const ConversionFile f = run.state(second);
        QCOMPARE(f.status, QString("completed"));
        QCOMPARE(QFileInfo(f.saved_as).fileName(), QString("clip (2).mp4"));
        QCOMPARE(read_file(clip), QByteArray("the other program's clip"));
        QCOMPARE(read_file(out.filePath("clip (2).mp4")), QByteArray("converted"));
    }

    // A file from a folder given keeps its place in that folder's tree under the output folder,
    // the folder's own name first, as cp -r places it; the folders are made by the job that
    // needs them, and one that cannot be made fails that job with the system's reason. A place
    // read back from a journal never leads out of the output folder.
    void a_folder_s_tree_is_kept_under_the_output_folder() {
        FakeFfmpeg fake;
        QTemporaryDir root;
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        write_file(QDir(out).filePath("Blocked"), "a file where a folder would go");
        Run run(out);
        run.jobs = 2;
        const std::vector<JobPtr> jobs{
            make_job("/in/Music/Artist A/Album 1/01 Intro.flac", "Music/Artist A/Album 1"),
            make_job("/in/Music/Artist B/Album 1/01 Intro.flac", "Music/Artist B/Album 1"),
            make_job("/in/loose/01 Intro.flac"), make_job("/in/evil.flac", "../../escaped/./x"),
            make_job("/in/Blocked/sub/a.flac", "Blocked/sub")};
        run.queue.append(jobs);
        QCOMPARE(run.state(jobs[0]).name, QString("Artist A/Album 1/01 Intro.flac"));
        QCOMPARE(run.state(jobs[2]).name, QString("01 Intro.flac"));
        run.go(kFakeFfmpeg);
        for (const char* place :
             {"Music/Artist A/Album 1/01 Intro.mp4", "Music/Artist B/Album 1/01 Intro.mp4",
              "01 Intro.mp4", "escaped/x/evil.mp4"}) {
            QVERIFY2(read_file(QDir(out).filePath(place)) == "converted", place);
        }
        for (int i = 0; i < 4; ++i) QCOMPARE(run.state(jobs[size_t(i)]).saved_as, QString());
        const ConversionFile blocked = run.state(jobs[4]);
        QCOMPARE(blocked.status, QString("error"));
        QVERIFY2(blocked.error_message.startsWith("Could not make the folder " +
                                                  QDir::toNativeSeparators(out)),
                 qPrintable(blocked.error_message));
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"out"});
    }

    // "Convert to" asks for each output beside its input. A folder that takes no new file (a
    // read-only share, a locked card) sends its file's output to the output folder instead, and
    // the job says where; a writable folder beside it still gets its own, and a job without a
    // target of its own keeps the queue's format and folder.
    void an_output_beside_a_read_only_input_goes_to_the_output_folder() {
        FakeFfmpeg fake;
        QTemporaryDir root;
        const QString out = root.filePath("out"), card = root.filePath("card"),
                      music = root.filePath("music");
        for (const QString& folder : {out, card, music}) QVERIFY(QDir().mkpath(folder));
        ReadOnlyFolders read_only;
        if (!read_only.make(card)) QSKIP("cannot make a folder read-only here");
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        Run run(out);
        const JobPtr locked = make_job(QDir(card).filePath("clip.flac"));
        const JobPtr writable = make_job(QDir(music).filePath("song.flac"));
        const JobPtr plain = make_job(QDir(music).filePath("other.flac"));
        locked->target = writable->target = JobTarget{QStringLiteral("mp3"), true};
        run.queue.append({locked, writable, plain});
        run.go(kFakeFfmpeg);
        for (const JobPtr& job : {locked, writable, plain})
            QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(read_file(QDir(out).filePath("clip.mp3")), QByteArray("converted"));
        QCOMPARE(run.state(locked).elsewhere, out);
        QCOMPARE(read_file(QDir(music).filePath("song.mp3")), QByteArray("converted"));
        QCOMPARE(run.state(writable).elsewhere, QString());
        QCOMPARE(read_file(QDir(out).filePath("other.mp4")), QByteArray("converted"));
        QVERIFY(QDir(card).isEmpty());
    }

    // A name that the folder's file system cannot take is known before FFmpeg starts, not after
    // the whole conversion: the output takes a name shortened in the middle, its extension kept,
    // and the row says so as it says "(2)". A ".ts" input whose name fills the file system's
    // limit has an ".mp4" output one byte too long; the second of two such inputs needs " (2)".
    void a_name_too_long_for_the_folder_is_shortened_before_converting() {
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        const int limit = name_limit(out.path()).most;
        const QString base = QString(limit - 3, u'n');  // with ".ts", as long as a name may be
        Run run(out.path());
        const JobPtr first = run.add("/in/a/" + base + ".ts");
        const JobPtr second = run.add("/in/b/" + base + ".ts");
        run.go(kFakeFfmpeg);
        QStringList names;
        for (const JobPtr& job : {first, second}) {
            const ConversionFile f = run.state(job);
            QVERIFY2(f.status == "completed", qPrintable(f.error_message + '\n' + f.error_reason));
            const QString name = QFileInfo(f.saved_as).fileName();
            QVERIFY2(QFile::encodeName(name).size() <= limit, qPrintable(name));
            QVERIFY(name.startsWith("nnnn") && name.endsWith(".mp4") && name.contains(u'\u2026'));
            QCOMPARE(read_file(f.saved_as), QByteArray("converted"));
            names << name;
        }
        QVERIFY(names[1].endsWith(" (2).mp4"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

#ifdef Q_OS_UNIX
    // A converted file is for whoever may read its folder (a media server, a group share): it
    // gets the mode a new file gets under the user's umask, and a replaced file keeps its own.
    // The partial file is private while it is written.
    void outputs_get_a_new_file_s_mode_and_replaced_ones_keep_theirs_data() {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("earlier");  // the mode of the file there before; 0 for none
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << 0 << 0644;
        QTest::newRow("umask 027") << 027 << 0 << 0640;
        QTest::newRow("umask 002") << 002 << 0 << 0664;
        QTest::newRow("replaced, 0604 kept") << 022 << 0604 << 0604;
    }
    void outputs_get_a_new_file_s_mode_and_replaced_ones_keep_theirs() {
        QFETCH(int, umask);
        QFETCH(int, earlier);
        QFETCH(int, mode);
        const mode_t saved = ::umask(mode_t(umask));
        const auto restore = qScopeGuard([&] { ::umask(saved); });
        FakeFfmpeg fake;
        QTemporaryDir out;
        fake.set_probe(kProbe10s);
        fake.set_convert("time=00:00:05.00\r", 0, true);
        const QString outfile = out.filePath("clip.mp4");
        if (earlier) {
            write_file(outfile, "yesterday's clip");
            QVERIFY(::chmod(QFile::encodeName(outfile).constData(), mode_t(earlier)) == 0);
        }
        Run run(out.path());
        const JobPtr job = run.add("/in/clip.mkv");
        int partial_mode = -1;
        run.on_refresh = [&](const JobPtr&) {
            const QString partial = run.state(job).partial;
            struct stat st {};
            if (partial_mode < 0 && !partial.isEmpty() &&
                ::stat(QFile::encodeName(partial).constData(), &st) == 0)
                partial_mode = int(st.st_mode & 0777);
        };
        run.go(kFakeFfmpeg);
        QCOMPARE(run.state(job).status, QString("completed"));
        QCOMPARE(read_file(outfile), QByteArray("converted"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(outfile).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
        QCOMPARE(partial_mode, 0600);
    }

#endif

    // FFmpeg reads letters or digits before a colon as a protocol: a file named by the time it
    // was recorded would fail as "Protocol not found", and an empty file named "concat:x.mp4|x.mp4"
    // would convert x.mp4 and be called completed. Given by relative paths, as a command line
    // gives them, into a relative output folder, each reaches FFmpeg as the file it is. Windows
    // takes no colon in a name; there a relative path becomes one with its drive, "C:/…", which
    // FFmpeg knows for a drive.
    void names_ffmpeg_would_read_as_protocols_reach_it_as_files() {
        QTemporaryDir root;
        const QString clip = make_media(root.path(), "x.mp4", false, 1.0);
        QVERIFY(!clip.isEmpty());
#ifdef Q_OS_WIN
        const QString timed_name = "2023-05-01T10.30.00.mp4";
#else
        const QString timed_name = "2023-05-01T10:30:00.mp4";
        write_file(root.filePath("concat:x.mp4|x.mp4"), "");
#endif
        QVERIFY(QFile::copy(clip, root.filePath(timed_name)));
        // FFmpeg's own path stays where it is ("/…" is on the current drive, under Wine too).
        const QString ffmpeg = QFileInfo(kRealFfmpeg).absoluteFilePath();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(QDir().mkpath("out"));
        Run run("out");
        run.queue.set_output_format("mkv");
        const JobPtr timed = run.add(timed_name);
#ifndef Q_OS_WIN
        const JobPtr concat = run.add("concat:x.mp4|x.mp4");
#endif
        run.go(ffmpeg);
        QVERIFY(QDir::setCurrent(before));  // the checks' own tools are found as given
        QVERIFY2(run.state(timed).status == "completed",
                 qPrintable(run.state(timed).error_message + '\n' + run.state(timed).error_reason));
        const QString output = QFileInfo(timed_name).completeBaseName() + ".mkv";
        QVERIFY(media_duration(root.filePath("out/" + output)) > 0.5);
#ifndef Q_OS_WIN
        QCOMPARE(run.state(concat).status, QString("error"));
        QCOMPARE(run.state(concat).error_message, QString("Could not determine file duration."));
#endif
        QCOMPARE(QDir(root.filePath("out")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{output});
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

    void one_base_name_gives_two_outputs() {
        QTemporaryDir root;
        const QString clip_mkv = make_media(root.path(), "clip.mkv", true, 1.0);
        const QString clip_avi = make_media(root.path(), "clip.avi", true, 2.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        const QByteArray mkv_bytes = read_file(clip_mkv), avi_bytes = read_file(clip_avi);
        Run run(out);
        const JobPtr a = run.add(clip_mkv), b = run.add(clip_avi), again = run.add(clip_mkv);
        const QString second = QDir(out).filePath("clip (2).mp4");
        for (int round = 0; round < 2; ++round) {  // the same batch again gives the same names
            QByteArray printed;
            {
                StdoutCapture capture;
                run.go(kRealFfmpeg);
                printed = capture.text();
            }
            for (const JobPtr& job : {a, b, again})
                QCOMPARE(run.state(job).status, QString("completed"));
            QCOMPARE(run.state(a).saved_as, QString());
            QCOMPARE(run.state(b).saved_as, second);
            QCOMPARE(run.state(again).saved_as, QString());
            QCOMPARE(QString::fromUtf8(printed), "Output renamed for clip.avi: " + second + "\n");
            QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                     QStringList({"clip (2).mp4", "clip.mp4"}));
            QVERIFY(qAbs(media_duration(QDir(out).filePath("clip.mp4")) - 1.0) < 0.2);
            QVERIFY(qAbs(media_duration(second) - 2.0) < 0.2);
        }
        QCOMPARE(read_file(clip_mkv), mkv_bytes);
        QCOMPARE(read_file(clip_avi), avi_bytes);
    }

    // The output folder on a nearly full disk: a small tmpfs where this machine lets the test
    // mount one, and a limit on the size of files FFmpeg writes everywhere it can be set.
    void full_disk_leaves_no_completed_cut_output_data() {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("small tmpfs") << true;
        QTest::newRow("file size limit") << false;
    }
    void full_disk_leaves_no_completed_cut_output() {
        QFETCH(bool, tmpfs);
        QTemporaryDir root;
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        QString ffmpeg = kRealFfmpeg;
        constexpr int kLimitKib = 48;
        if (tmpfs) {
#ifdef Q_OS_LINUX
            if (QProcess::execute("mount",
                                  {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kLimitKib),
                                   "tmpfs", out}) != 0)
                QSKIP("this machine does not let the test mount a tmpfs");
#else
            QSKIP("tmpfs is Linux's");
#endif
        } else {
            ffmpeg = size_limited_ffmpeg(root.path(), kLimitKib);
            if (ffmpeg.isEmpty()) QSKIP("no file size limit on this platform");
        }
        auto unmount = qScopeGuard([&] {
            if (tmpfs) QProcess::execute("umount", {out});
        });
        // An 8-second clip gives about 85 KiB of mp4, a 1-second tone about 10 KiB.
        const QString big = make_media(root.path(), "big.mkv", true, 8.0);
        const QString small = make_media(root.path(), "small.wav", false, 1.0);
        const QByteArray big_bytes = read_file(big);
        write_file(QDir(out).filePath("big.mp4"), "yesterday's big.mp4");
        Run run(out);
        const JobPtr jb = run.add(big), js = run.add(small);
        run.go(ffmpeg);
        QCOMPARE(run.state(jb).status, QString("error"));
        const QString reason = run.state(jb).error_reason;
        QVERIFY2(reason.contains(tmpfs ? "No space left on device" : "File too large"),
                 qPrintable(reason));
        QVERIFY2(reason.startsWith("FFmpeg could not finish writing the output file " +
                                   QDir(out).filePath("big.mp4")),
                 qPrintable(reason));
        // The cut output is gone, which leaves room for the small one, and the earlier file of
        // its name is as it was.
        QCOMPARE(read_file(QDir(out).filePath("big.mp4")), QByteArray("yesterday's big.mp4"));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"big.mp4", "small.mp4"}));
        QCOMPARE(run.state(js).status, QString("completed"));
        QCOMPARE(stream_kinds(QDir(out).filePath("small.mp4")), QStringList{"audio"});
        QCOMPARE(read_file(big), big_bytes);
    }

#ifdef Q_OS_UNIX
    void converter_killed_mid_run_says_so() {
        QTemporaryDir root;
        const QString clip = make_media(root.path(), "clip.mkv", true, 30.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        // A stand-in that records the real FFmpeg's process id before it becomes it.
        const QString ffmpeg = ffmpeg_wrapper(
            root.filePath("ffmpeg"), QStringLiteral("echo $$ > '%1'").arg(root.filePath("pid")));
        Run run(out);
        const JobPtr job = run.add(clip);
        qint64 pid = 0;
        run.on_refresh = [&](const JobPtr&) {
            if (pid || run.state(job).progress <= 0.0) return;
            pid = read_file(root.filePath("pid")).trimmed().toLongLong();
            ::kill(pid_t(pid), SIGKILL);
        };
        run.go(ffmpeg);
        QVERIFY(pid > 0);
        QCOMPARE(run.state(job).status, QString("error"));
        QCOMPARE(run.state(job).error_reason,
                 QString("The converter stopped unexpectedly (signal 9)."));
        QVERIFY(run.state(job).error_message.contains("time="));  // FFmpeg's text follows
        QVERIFY(!QFileInfo::exists(QDir(out).filePath("clip.mp4")));
        QVERIFY(!process_exists(pid));
    }
#endif

    void converter_or_folder_gone_mid_run_says_so() {
        QTemporaryDir root;
        const QString a = make_media(root.path(), "a.mkv", true, 3.0);
        const QString b = make_media(root.path(), "b.wav", false, 1.0);
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(out));
        const QString ffmpeg = root.filePath("bin/" + QFileInfo(kRealFfmpeg).fileName());
        QVERIFY(QDir().mkpath(root.filePath("bin")));
        QVERIFY(QFile::copy(kRealFfmpeg, ffmpeg));
#ifdef Q_OS_WIN
        // Windows deletes neither a folder with an open file nor a running program: there the
        // folder stays and FFmpeg goes once a is done.
        const bool folder_goes = false;
#else
        const bool folder_goes = true;  // at a's first progress report, with FFmpeg
#endif
        Run run(out);
        const JobPtr ja = run.add(a), jb = run.add(b);
        bool removed = false;
        run.on_refresh = [&](const JobPtr&) {
            if (removed) return;
            if (folder_goes ? run.state(ja).progress <= 0.0 : run.state(ja).status != "completed")
                return;
            removed = true;
            if (folder_goes) QVERIFY(QDir(out).removeRecursively());
            QVERIFY(QFile::remove(ffmpeg));
        };
        run.go(ffmpeg);
        QVERIFY(removed);
        const QString outfile = QDir(out).filePath("a.mp4");
        if (folder_goes) {
            QCOMPARE(run.state(ja).status, QString("error"));
            QCOMPARE(run.state(ja).error_reason,
                     "FFmpeg finished but the output file " + outfile + " is missing.");
        } else {
            QCOMPARE(run.state(ja).status, QString("completed"));
        }
        QCOMPARE(run.state(jb).status, QString("error"));
        QVERIFY2(run.state(jb).error_message.startsWith("The converter program at " + ffmpeg +
                                                        " could not be started: "),
                 qPrintable(run.state(jb).error_message));
    }

    // A conversion thread that matched FFmpeg's lines ends with its thread_local objects (Qt
    // keeps one for regular expressions) destroyed while their storage is still there; with
    // MinGW they were not, and the crash at thread end hung the program at exit.
    void threads_end_with_their_thread_locals_alive() {
        std::atomic<int> seen{-1};
        std::atomic<bool> matched{false};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            matched = find_time_text(time_pattern(), "frame=1 time=00:00:01.50 bitrate=1") ==
                      QString("00:00:01.50");
            thread_mark = 42;
            thread_end_witness.seen = &seen;
        }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QVERIFY(matched);
        // wait() can return before the thread's own exit has run its thread_local destructors.
        QTRY_VERIFY_WITH_TIMEOUT(seen.load() != -1, 10000);
        QCOMPARE(seen.load(), 42);
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "test_run.moc"
