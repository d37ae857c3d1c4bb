// orx-convert as a script sees it: the real program started as a process, with the real FFmpeg
// on small clips made here, real folders, and real signals.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "convert_options.h"
#include "language.h"
#include "test_support.h"

using namespace orx::test;

namespace {

const QString kConvert = QStringLiteral(ORX_CONVERT_PROGRAM);

struct CliRun {
    int code = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
    // The lines of standard output, each split at its tabs.
    QList<QStringList> rows() const {
        QList<QStringList> result;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.isEmpty()) result << QString::fromUtf8(line).split(u'\t');
        }
        return result;
    }
    // The lines of standard output read as JSON; a line that is not a JSON object fails.
    QList<QJsonObject> objects() const {
        QList<QJsonObject> result;
        for (const QByteArray& line : out.split('\n')) {
            if (line.isEmpty()) continue;
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                qWarning() << "not a JSON object:" << line << error.errorString();
                return {};
            }
            result << doc.object();
        }
        return result;
    }
};

CliRun run_cli(const QStringList& args, const QString& cwd, const QByteArray& input = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(cwd);
    process.setProcessEnvironment(env);
    process.start(kConvert, args);
    CliRun run;
    if (!process.waitForStarted(30000)) return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000)) process.kill();
    process.waitForFinished();
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

#ifdef Q_OS_LINUX
// The processes whose parent is `pid`, from /proc.
QList<qint64> children_of(qint64 pid) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number) continue;
        const QByteArray stat = read_file(QStringLiteral("/proc/%1/stat").arg(child));
        const qsizetype end = stat.lastIndexOf(')');
        if (end < 0) continue;
        const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid) children << child;
    }
    return children;
}
#endif

// Every file under `folder` whose name ends in `suffix`.
QStringList files_ending(const QString& folder, const QString& suffix) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(suffix)) found << path;
    }
    return found;
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir media_;  // clips made once, copied where a test needs them
    QString audio_, video_, long_video_;

    QString copy_in(const QString& from, const QString& folder, const QString& name) {
        QDir().mkpath(folder);
        const QString to = QDir(folder).filePath(name);
        QFile::remove(to);
        return QFile::copy(from, to) ? to : QString();
    }

  private slots:
    void initTestCase() {
        QVERIFY(QFileInfo::exists(kConvert));
        audio_ = make_media(media_.path(), "tone.mp3", false, 0.5);
        video_ = make_media(media_.path(), "clip.mkv", true, 0.5);
        QVERIFY(!audio_.isEmpty() && !video_.isEmpty());
        // Long enough that x264 is still at it when a signal comes: half a minute of 640x360,
        // stored cheaply as MPEG-4 part 2 so that making it is quick.
        long_video_ = media_.filePath("long.mkv");
        QProcess ffmpeg;
        ffmpeg.start(kRealFfmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=640x360:rate=30:duration=30", "-f", "lavfi", "-i",
                                   "sine=duration=30", "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt",
                                   "yuv420p", long_video_});
        QVERIFY(ffmpeg.waitForFinished(120000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    void exit_status_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("failed");
        // In the arguments, "in" is a folder holding tone.mp3 and clip.mkv, "mixed" one that also
        // holds a file FFmpeg cannot read, and "empty" a folder with no media file.
        QTest::newRow("all good") << QStringList{"--to", "wav", "in"} << 0 << 2 << 0;
        QTest::newRow("one bad file") << QStringList{"--to", "wav", "mixed"} << 1 << 2 << 1;
        QTest::newRow("bad format") << QStringList{"--to", "MP4", "in"} << 2 << 0 << 0;
        QTest::newRow("small") << QStringList{"--to", "wav", "--quality", "small", "in"} << 0 << 2
                               << 0;
        QTest::newRow("same as source")
            << QStringList{"--to", "mp4", "--quality", "same", "in"} << 0 << 2 << 0;
        QTest::newRow("bad quality")
            << QStringList{"--to", "wav", "--quality", "best", "in"} << 2 << 0 << 0;
        QTest::newRow("no format") << QStringList{"in"} << 2 << 0 << 0;
        QTest::newRow("bad jobs") << QStringList{"--to", "wav", "-j", "17", "in"} << 2 << 0 << 0;
        QTest::newRow("auto jobs")
            << QStringList{"--to", "wav", "--jobs", "auto", "mixed"} << 1 << 2 << 1;
        QTest::newRow("jobs neither a number nor auto")
            << QStringList{"--to", "wav", "-j", "most", "in"} << 2 << 0 << 0;
        QTest::newRow("bad shard")
            << QStringList{"--to", "wav", "--shard", "0/3", "in"} << 2 << 0 << 0;
        QTest::newRow("unknown option")
            << QStringList{"--to", "wav", "--frobnicate", "in"} << 2 << 0 << 0;
        QTest::newRow("no path") << QStringList{"--to", "wav"} << 2 << 0 << 0;
        QTest::newRow("empty folder") << QStringList{"--to", "wav", "empty"} << 2 << 0 << 0;
        // A missing output folder is made, with its parents; a file in its place is refused.
        QTest::newRow("missing output folder")
            << QStringList{"--to", "wav", "-o", "nowhere/deeper", "in"} << 0 << 2 << 0;
        QTest::newRow("output folder is a file")
            << QStringList{"--to", "wav", "-o", "in/tone.mp3", "in"} << 2 << 0 << 0;
    }

    void exit_status() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(int, completed);
        QFETCH(int, failed);
        QTemporaryDir dir;
        const QString root = dir.path();
        copy_in(audio_, root + "/in", "tone.mp3");
        copy_in(video_, root + "/in", "clip.mkv");
        copy_in(audio_, root + "/mixed", "tone.mp3");
        copy_in(video_, root + "/mixed/sub", "clip.mkv");
        write_file(root + "/mixed/broken.mp4", "not a film");
        QDir().mkpath(root + "/empty/deeper");
        write_file(root + "/empty/notes.txt", "no media here");

        const CliRun run = run_cli(args, root);
        QVERIFY(!run.crashed);
        QCOMPARE(run.code, code);
        int completed_rows = 0, failed_rows = 0;
        for (const QStringList& row : run.rows()) {
            completed_rows += row.value(0) == "completed";
            failed_rows += row.value(0) == "error";
        }
        QCOMPARE(completed_rows, completed);
        QCOMPARE(failed_rows, failed);
        // A refusal says why, on standard error, and nothing on standard output.
        if (code == 2) {
            QVERIFY(run.out.isEmpty());
            QVERIFY2(run.err.startsWith("orx-convert: "), run.err.constData());
        }
    }

    // A bad value is said with the values the option takes.
    void a_bad_value_says_what_is_taken_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("format")
            << QStringList{"--to", "MP4", "in"}
            << "--to takes one of mp4, mov, avi, flv, mp3, wav, mkv, not 'MP4'.";
        QTest::newRow("quality")
            << QStringList{"--to", "mp4", "--quality", "High", "in"}
            << "--quality takes one of balanced, small, high, same, not 'High'.";
    }
    void a_bad_value_says_what_is_taken() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QTemporaryDir dir;
        copy_in(audio_, dir.filePath("in"), "tone.mp3");
        const CliRun run = run_cli(args, dir.path());
        QCOMPARE(run.code, 2);
        QCOMPARE(QString::fromUtf8(run.err).split(QRegularExpression("\\r?\\n")).value(0),
                 "orx-convert: " + said);
    }

    // Two programs convert clip.mkv and clip.avi into one folder at the same time: each ends
    // with a file of its own, under the name its line gives, holding its own input.
    void two_programs_write_one_folder() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("a")) && QDir().mkpath(dir.filePath("b")));
        const QString mkv = make_media(dir.filePath("a"), "clip.mkv", true, 3.0);
        const QString avi = make_media(dir.filePath("b"), "clip.avi", true, 1.0);
        QVERIFY(!mkv.isEmpty() && !avi.isEmpty());
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QProcess first, second;
        for (auto [process, input] : {std::pair{&first, mkv}, std::pair{&second, avi}}) {
            process->setWorkingDirectory(dir.path());
            process->start(kConvert, {"--to", "mp4", "-o", "out", input});
        }
        QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
        QStringList outputs;
        for (auto [process, input, seconds] :
             {std::tuple{&first, mkv, 3.0}, std::tuple{&second, avi, 1.0}}) {
            QCOMPARE(process->exitCode(), 0);
            const QStringList row =
                QString::fromUtf8(process->readAllStandardOutput()).trimmed().split(u'\t');
            QCOMPARE(row.value(0), QString("completed"));
            QCOMPARE(row.value(1), input);
            outputs << row.value(2);
            QVERIFY2(qAbs(media_duration(row.value(2)) - seconds) < 0.3, qPrintable(row.value(2)));
        }
        QCOMPARE(QSet<QString>(outputs.begin(), outputs.end()).size(), 2);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"clip (2).mp4", "clip.mp4"}));
    }

    void tab_separated_lines_name_each_file() {
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        copy_in(audio_, in, "song.mp3");
        copy_in(video_, in, "song.mkv");  // the same name in one folder: the second is "(2)"
        write_file(in + "/broken.wav", "not a sound");
        QDir().mkpath(dir.filePath("out"));
        const CliRun run = run_cli({"--to", "mp3", "--output", "out", "in"}, dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.isEmpty(), run.err.constData());  // not a terminal: no live line

        const QList<QStringList> rows = run.rows();
        QCOMPARE(rows.size(), 3);
        QHash<QString, QStringList> by_input;
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 3);
            by_input.insert(row[1], row);
        }
        // Inputs as found under the folder given; outputs as absolute paths, at their places in
        // the folder's tree. The folder's own files convert in name order.
        const QString out = QDir::toNativeSeparators(QDir(dir.filePath("out/in")).absolutePath());
        QCOMPARE(by_input.value("in/song.mkv"),
                 (QStringList{"completed", "in/song.mkv", out + QDir::separator() + "song.mp3"}));
        QCOMPARE(
            by_input.value("in/song.mp3"),
            (QStringList{"completed", "in/song.mp3", out + QDir::separator() + "song (2).mp3"}));
        const QStringList broken = by_input.value("in/broken.wav");
        QCOMPARE(broken.value(0), "error");
        QCOMPARE(broken.value(2), "Could not determine file duration.");
        QVERIFY(media_duration(out + "/song.mp3") > 0.3);
        QVERIFY(media_duration(out + "/song (2).mp3") > 0.3);
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void json_lines_parse_with_every_field() {
        QTemporaryDir dir;
        // A name no tab-separated line can carry whole, and that JSON must escape.
#ifdef Q_OS_WIN
        const QString odd = QString::fromUtf8("caf\xc3\xa9 & co.mp3");  // no tab or quote there
#else
        const QString odd = QString::fromUtf8("tab\there \"quoted\" \xc3\xbc.mp3");
#endif
        copy_in(audio_, dir.path(), odd);
        write_file(dir.filePath("broken.mkv"), "not a film");
        const CliRun run = run_cli({"--to", "wav", "--json", odd, "broken.mkv"}, dir.path());
        QCOMPARE(run.code, 1);
        const QList<QJsonObject> objects = run.objects();
        QCOMPARE(objects.size(), 2);
        const QJsonObject good = objects[0]["status"] == "completed" ? objects[0] : objects[1];
        const QJsonObject bad = objects[0]["status"] == "completed" ? objects[1] : objects[0];
        QCOMPARE(good["input"].toString(), odd);
        const QString output = good["output"].toString();
        QCOMPARE(QFileInfo(output).fileName(), QFileInfo(odd).completeBaseName() + ".wav");
        QVERIFY(media_duration(output) > 0.3);
        QVERIFY(good["reason"].isNull());
        // A file encoded again copied nothing, and one that failed neither.
        QVERIFY(good.contains("copied") && good["copied"].isNull());
        QVERIFY(bad.contains("copied") && bad["copied"].isNull());
        QVERIFY(good["seconds"].isDouble() && good["seconds"].toDouble() > 0.0);

        QCOMPARE(bad["status"].toString(), "error");
        QCOMPARE(bad["input"].toString(), "broken.mkv");
        QVERIFY(bad["output"].isNull());
        // The reason in full: the program's words, then FFmpeg's on the input.
        const QStringList reason = bad["reason"].toString().split(u'\n');
        QVERIFY2(reason.size() >= 3, qPrintable(bad["reason"].toString()));
        QCOMPARE(reason[0], "Could not determine file duration.");
        QCOMPARE(reason[1], "The file is damaged or incomplete.");
        QVERIFY(reason.last().contains("broken.mkv"));
        QVERIFY(bad["details"].toString().contains("ffmpeg version"));
        QVERIFY(bad["seconds"].toDouble() >= 0.0);

        // The same name on a tab-separated line keeps the line whole.
        const CliRun plain = run_cli({"--to", "wav", odd}, dir.path());
        QCOMPARE(plain.code, 0);
        QCOMPARE(plain.rows().size(), 1);
        QCOMPARE(plain.rows()[0].size(), 3);
        QCOMPARE(plain.rows()[0][1], QString(odd).replace(u'\t', u'?'));
    }

    void standard_input_with_nul_separators() {
        QTemporaryDir dir;
        // Names that a line-by-line list could not hold.
#ifdef Q_OS_WIN
        const QString first = copy_in(audio_, dir.path(), "two  spaces.mp3");
#else
        const QString first = copy_in(audio_, dir.path(), "two\nlines.mp3");
#endif
        const QString second = copy_in(video_, dir.filePath("a folder"), " spaced .mkv");
        write_file(dir.filePath("readme.txt"), "not media");
        QByteArray list = QFile::encodeName(first) + '\0' + QFile::encodeName(second) + '\0' +
                          QFile::encodeName(dir.filePath("readme.txt")) + '\0';
        const CliRun run =
            run_cli({"--to", "wav", "--null", "--json", "-o", dir.path(), "-"}, dir.path(), list);
        QCOMPARE(run.code, 0);
        QSet<QString> inputs;
        for (const QJsonObject& object : run.objects()) {
            QCOMPARE(object["status"].toString(), "completed");
            QVERIFY(media_duration(object["output"].toString()) > 0.3);
            inputs << object["input"].toString();
        }
        QCOMPARE(inputs, (QSet<QString>{first, second}));
        // The file that is not media is passed over with a warning, and --quiet silences it.
        QVERIFY2(run.err.contains("readme.txt"), run.err.constData());
        const CliRun quiet =
            run_cli({"--to", "wav", "-0", "-q", "-o", dir.path(), "-"}, dir.path(), list);
        QCOMPARE(quiet.code, 0);
        QCOMPARE(quiet.rows().size(), 2);
        QVERIFY2(quiet.err.isEmpty(), quiet.err.constData());
    }

    // Standard error is said in the user's language; what programs read stays as it is.
    void only_standard_error_is_translated_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("German") << "de_DE"
                                << "de";
        QTest::newRow("Arabic") << "ar_EG"
                                << "ar";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "ja";
    }
    void only_standard_error_is_translated() {
        QFETCH(QString, language);
        QFETCH(QString, code);
#ifdef Q_OS_WIN
        // There the system's language is the user account's, which a test may not change.
        QSKIP("the system's language is the user's");
#endif
        QTemporaryDir dir;
        write_file(dir.filePath("readme.txt"), "not media");
        write_file(dir.filePath("broken.mkv"), "not media either");
        const QStringList args{"--to", "wav", "--json", "readme.txt", "broken.mkv"};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANGUAGE", "en");
        const CliRun english = run_cli(args, dir.path(), {}, env);
        env.insert("LANGUAGE", language);
        const CliRun translated = run_cli(args, dir.path(), {}, env);
        QCOMPARE(english.code, 1);
        QCOMPARE(translated.code, 1);
        // The JSON line, with its reason, byte for byte as in English.
        QVERIFY(!english.out.isEmpty());
        // What the file took differs from run to run, and so do the addresses in FFmpeg's
        // report.
        QList<QJsonObject> a = english.objects(), b = translated.objects();
        QCOMPARE(a.size(), 1);
        QCOMPARE(b.size(), 1);
        for (QJsonObject* object : {&a[0], &b[0]}) {
            object->remove("seconds");
            (*object)["details"] =
                (*object)["details"].toString().replace(QRegularExpression("0x[0-9a-f]+"), "0x");
        }
        QCOMPARE(b[0], a[0]);
        // The warning, as that language's translation words it.
        QVERIFY(orx::use_language(code));
        const QString warning = QCoreApplication::translate("orx::ConvertCommand", "warning: %1")
                                    .arg(QCoreApplication::translate(
                                             "orx::ConvertCommand", "skipped, not a media file: %1")
                                             .arg("readme.txt"));
        QVERIFY(orx::use_language("en"));
        const QString said = QString::fromUtf8(translated.err);
        QVERIFY2(said.contains(warning), qPrintable(said));
        QVERIFY2(!said.contains("warning"), qPrintable(said));
        QVERIFY2(QString::fromUtf8(english.err).contains("warning: skipped, not a media file"),
                 english.err.constData());
    }

    void standard_input_one_path_a_line() {
        QTemporaryDir dir;
        copy_in(audio_, dir.path(), "first.mp3");
        copy_in(audio_, dir.filePath("sub"), "second.mp3");
        // Line ends as a Windows tool writes them, and a blank line, are taken in their stride.
        const CliRun run =
            run_cli({"--to", "wav", "-"}, dir.path(), "first.mp3\r\n\nsub/second.mp3\n");
        QCOMPARE(run.code, 0);
        QStringList inputs;
        for (const QStringList& row : run.rows()) inputs << row.value(1);
        QCOMPARE(inputs, (QStringList{"first.mp3", "sub/second.mp3"}));
    }

#ifdef Q_OS_LINUX
    void a_signal_stops_every_ffmpeg_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("code");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGPIPE") << int(SIGPIPE) << 141;
    }

    // Reads the children from /proc.
    void a_signal_stops_every_ffmpeg() {
        QFETCH(int, signal);
        QFETCH(int, code);
        QTemporaryDir dir;
        copy_in(audio_, dir.filePath("in"), "a-first.mp3");
        copy_in(long_video_, dir.filePath("in"), "b-long.mkv");
        QDir().mkpath(dir.filePath("out"));
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(kConvert, {"--to", "mp4", "-o", "out", "in"});
        QVERIFY(process.waitForStarted());
        const QString out = dir.filePath("out");
        // The first file done, the long one being written.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += process.readAllStandardOutput()).startsWith("completed\t"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!files_ending(out, ".part").isEmpty(), 60000);
        const QList<qint64> ffmpegs = children_of(process.processId());
        QVERIFY(!ffmpegs.isEmpty());

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(10000));
        qInfo("ended %lld ms after the signal", qlonglong(clock.elapsed()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), code);
        for (const qint64 pid : ffmpegs)
            QVERIFY2(!process_running(pid), qPrintable(QString::number(pid)));
        QCOMPARE(files_ending(dir.path(), ".part"), QStringList());
        QVERIFY(media_duration(out + "/in/a-first.mp4") > 0.3);
        QVERIFY(!QFileInfo::exists(out + "/in/b-long.mp4"));
        // The stopped file was neither converted nor failed: no line tells of it.
        said += process.readAllStandardOutput();
        QVERIFY2(!said.contains("b-long"), said.constData());
    }
#endif

    void runs_with_no_display() {
        QTemporaryDir dir;
        copy_in(video_, dir.path(), "clip.mkv");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        const CliRun run = run_cli({"--to", "mp4", "clip.mkv"}, dir.path(), {}, env);
        QVERIFY(!run.crashed);
        QCOMPARE(run.code, 0);
        // No platform plugin was looked for, nor a display: no word on standard error.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(run.rows().value(0).value(0), "completed");
        QCOMPARE(stream_kinds(dir.filePath("clip.mp4")), (QStringList{"video", "audio"}));
    }

    void the_hash_is_fnv1a_64() {
        // Published FNV-1a 64-bit test vectors.
        QCOMPARE(orx::fnv1a_64(""), 0xcbf29ce484222325ULL);
        QCOMPARE(orx::fnv1a_64("a"), 0xaf63dc4c8601ec8cULL);
        QCOMPARE(orx::fnv1a_64("foobar"), 0x85944171f73967e8ULL);
    }

    void shards_partition_the_inputs() {
        QTemporaryDir dir;
        // Files FFmpeg cannot read fail at their probe, quickly; each line still names its input.
        QSet<QString> all;
        for (int i = 0; i < 30; ++i) {
            const QString name =
                QStringLiteral("in/%1/file-%2.%3").arg(i % 3).arg(i).arg(i % 2 ? "mkv" : "mp3");
            QDir().mkpath(QFileInfo(dir.filePath(name)).path());
            write_file(dir.filePath(name), "not media");
            all << name;
        }
        for (const int count : {1, 4}) {
            QMap<QString, int> seen;
            for (int k = 1; k <= count; ++k) {
                const CliRun run = run_cli({"--to", "wav", "--json", "-j", "4", "--shard",
                                            QStringLiteral("%1/%2").arg(k).arg(count), "in"},
                                           dir.path());
                QVERIFY(run.code == 1 || (run.code == 0 && run.out.isEmpty()));
                for (const QJsonObject& object : run.objects()) {
                    const QString input = object["input"].toString();
                    ++seen[input];
                    QVERIFY(orx::in_shard(input, {k, count}));
                }
            }
            QCOMPARE(QSet<QString>(seen.keyBegin(), seen.keyEnd()), all);
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                QVERIFY2(it.value() == 1, qPrintable(it.key()));
        }
    }

    // A library converts as a library: a folder given keeps its tree under the output folder,
    // its own name first, and two "01 Intro" of two albums stay apart. A second pass with
    // --skip-existing leaves what was converted and converts what is new or changed.
    void a_folder_keeps_its_tree_and_a_second_pass_converts_what_is_new() {
        QTemporaryDir dir;
        const QStringList songs{"lib/Artist A/Album 1/01 Intro.mp3",
                                "lib/Artist B/Album 1/01 Intro.mp3"};
        for (const QString& song : songs) {
            QDir().mkpath(QFileInfo(dir.filePath(song)).path());
            copy_in(audio_, QFileInfo(dir.filePath(song)).path(), "01 Intro.mp3");
        }
        copy_in(audio_, dir.path(), "single.mp3");
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        const QString out = QDir(dir.filePath("out")).absolutePath();
        const auto output_of = [&](const QString& place) {
            return QDir::toNativeSeparators(out + "/" + place);
        };
        const CliRun first =
            run_cli({"--to", "wav", "--output", "out", "./lib/", "single.mp3"}, dir.path());
        QCOMPARE(first.code, 0);
        QMap<QString, QStringList> by_input;
        for (const QStringList& row : first.rows()) by_input[row.value(1)] = row;
        QCOMPARE(by_input.size(), 3);
        QCOMPARE(by_input.value("./lib/Artist A/Album 1/01 Intro.mp3"),
                 (QStringList{"completed", "./lib/Artist A/Album 1/01 Intro.mp3",
                              output_of("lib/Artist A/Album 1/01 Intro.wav")}));
        QCOMPARE(by_input.value("./lib/Artist B/Album 1/01 Intro.mp3").value(2),
                 output_of("lib/Artist B/Album 1/01 Intro.wav"));
        QCOMPARE(by_input.value("single.mp3").value(2), output_of("single.wav"));
        for (const char* place : {"lib/Artist A/Album 1/01 Intro.wav",
                                  "lib/Artist B/Album 1/01 Intro.wav", "single.wav"})
            QVERIFY2(media_duration(out + "/" + place) > 0.3, place);

        // A new album, and one song replaced by a newer file since.
        QDir().mkpath(dir.filePath("lib/Artist C/Album 2"));
        copy_in(audio_, dir.filePath("lib/Artist C/Album 2"), "02 New.mp3");
        const QString changed = dir.filePath("lib/Artist B/Album 1/01 Intro.mp3");
        QFile file(changed);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
        const qint64 kept_time = QFileInfo(out + "/lib/Artist A/Album 1/01 Intro.wav")
                                     .lastModified()
                                     .toMSecsSinceEpoch();
        const CliRun second = run_cli(
            {"--to", "wav", "--json", "--skip-existing", "--output", "out", "lib", "single.mp3"},
            dir.path());
        QCOMPARE(second.code, 0);
        QMap<QString, QString> status;
        for (const QJsonObject& object : second.objects())
            status[object["input"].toString()] = object["status"].toString();
        QCOMPARE(status, (QMap<QString, QString>{{"lib/Artist A/Album 1/01 Intro.mp3", "skipped"},
                                                 {"lib/Artist B/Album 1/01 Intro.mp3", "completed"},
                                                 {"lib/Artist C/Album 2/02 New.mp3", "completed"},
                                                 {"single.mp3", "skipped"}}));
        for (const QJsonObject& object : second.objects()) {
            if (object["status"] == "skipped")
                QVERIFY(QFileInfo::exists(object["output"].toString()));
        }
        QCOMPARE(QFileInfo(out + "/lib/Artist A/Album 1/01 Intro.wav")
                     .lastModified()
                     .toMSecsSinceEpoch(),
                 kept_time);
        QVERIFY(media_duration(out + "/lib/Artist C/Album 2/02 New.wav") > 0.3);
        // Without the option, an output from before the run is replaced, as ever.
        const CliRun third = run_cli({"--to", "wav", "--output", "out", "single.mp3"}, dir.path());
        QCOMPARE(third.code, 0);
        QCOMPARE(third.rows().value(0).value(0), "completed");
        QCOMPARE(third.rows().value(0).value(2), output_of("single.wav"));
    }

    // Two inputs that want one output name (a.flac and a.wav both a.mp3) each keep the name the
    // whole list gives them, whichever shard converts them, in whatever order the shards run,
    // and over later passes with --skip-existing: no input's conversion is ever written over
    // another input's output.
    void each_input_keeps_its_name_across_shards_and_passes() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        // The shards follow the files' absolute places: a folder is found in which they fall
        // into different shards of three.
        QString album;
        for (int n = 0; n < 100 && album.isEmpty(); ++n) {
            const QString name = QStringLiteral("Album %1").arg(n);
            const QString flac_place = root.filePath("lib/" + name + "/a.flac");
            const QString wav_place = root.filePath("lib/a.wav");
            int flac_shard = 0, wav_shard = 0;
            for (int k = 1; k <= 3; ++k) {
                if (orx::in_shard(flac_place, {k, 3})) flac_shard = k;
                if (orx::in_shard(wav_place, {k, 3})) wav_shard = k;
            }
            if (flac_shard != wav_shard) album = name;
        }
        QVERIFY(!album.isEmpty());
        QVERIFY(root.mkpath("lib/" + album));
        const QString flac = make_media(root.filePath("lib/" + album), "a.flac", false, 0.5);
        const QString wav = make_media(root.filePath("lib"), "a.wav", false, 2.0);
        QVERIFY(!flac.isEmpty() && !wav.isEmpty());
        const QStringList list{"lib/" + album + "/a.flac", "lib/a.wav"};
        const QString out = root.filePath("out");
        const QString first = QDir::toNativeSeparators(out + "/a.mp3");
        const QString second = QDir::toNativeSeparators(out + "/a (2).mp3");
        // What each run said of each input.
        const auto said = [](const CliRun& run) {
            QMap<QString, QStringList> by_input;
            for (const QJsonObject& o : run.objects())
                by_input[QFileInfo(o["input"].toString()).suffix()] = {o["status"].toString(),
                                                                       o["output"].toString()};
            return by_input;
        };

        // The shards one after another, as a job array with one slot runs them.
        QMap<QString, QStringList> shards;
        for (int k = 1; k <= 3; ++k) {
            const CliRun run = run_cli(QStringList{"--to", "mp3", "--json", "-o", "out", "--shard",
                                                   QStringLiteral("%1/3").arg(k)} +
                                           list,
                                       dir.path());
            QCOMPARE(run.code, 0);
            shards.insert(said(run));
        }
        QCOMPARE(shards.value("flac"), (QStringList{"completed", first}));
        QCOMPARE(shards.value("wav"), (QStringList{"completed", second}));
        QVERIFY(media_duration(out + "/a.mp3") < 1.0);
        QVERIFY(media_duration(out + "/a (2).mp3") > 1.5);

        // a.wav is edited: the next pass, given the list in another order, converts it again
        // into its own name, not a.flac's.
        QFile edited(wav);
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                   QFileDevice::FileModificationTime));
        edited.close();
        const CliRun again = run_cli(
            QStringList{"--to", "mp3", "--json", "--skip-existing", "-o", "out", list[1], list[0]},
            dir.path());
        QCOMPARE(again.code, 0);
        QCOMPARE(said(again).value("flac"), (QStringList{"skipped", first}));
        QCOMPARE(said(again).value("wav"), (QStringList{"completed", second}));
        QVERIFY(media_duration(out + "/a.mp3") < 1.0);
        QVERIFY(media_duration(out + "/a (2).mp3") > 1.5);
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
    }

    // What a pass with --skip-existing takes for converted before, and what it converts.
    void what_counts_as_converted_before_data() {
        QTest::addColumn<QString>("input");    // its name, made in the folder "in"
        QTest::addColumn<QString>("earlier");  // what is under its output's name before the pass
        QTest::addColumn<bool>("beside");      // the output folder is the input's own folder
        QTest::addColumn<QString>("status");   // what the pass says of the input
        QTest::newRow("a conversion") << "a.wav"
                                      << "converted" << false << "skipped";
        QTest::newRow("an empty file") << "a.wav"
                                       << "empty" << false << "completed";
        QTest::newRow("a text under the name") << "a.wav"
                                               << "text" << false << "completed";
        // The output's name had to be shortened to fit: it is looked for under that name.
        QTest::newRow("a shortened name") << QString(252, u'x') + ".au"
                                          << "converted" << false << "skipped";
        // An input is never its own earlier conversion: writing it would destroy it.
        QTest::newRow("the input itself") << "clip.mp3"
                                          << "none" << true << "error";
    }
    void what_counts_as_converted_before() {
        QFETCH(QString, input);
        QFETCH(QString, earlier);
        QFETCH(bool, beside);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        QVERIFY(QDir().mkpath(in));
        QVERIFY(!make_media(in, input, false, 0.5).isEmpty());
        const QString out = beside ? in : dir.filePath("out");
        const QStringList args{
            "--to", "mp3", "--json", "--skip-existing", "-o", out, QDir(in).filePath(input)};
        if (earlier == "converted") {
            const CliRun first = run_cli(args, dir.path());
            QCOMPARE(first.code, 0);
            QCOMPARE(first.objects().value(0)["status"].toString(), QString("completed"));
        } else if (earlier != "none") {
            QDir().mkpath(out);
            const QString name = QFileInfo(input).completeBaseName() + ".mp3";
            write_file(QDir(out).filePath(name), earlier == "empty" ? "" : "not a sound at all");
        }
        const CliRun pass = run_cli(args, dir.path());
        QCOMPARE(pass.objects().size(), 1);
        QCOMPARE(pass.objects()[0]["status"].toString(), status);
        QCOMPARE(pass.code, status == "error" ? 1 : 0);
        if (status == "completed")
            QVERIFY(media_duration(pass.objects()[0]["output"].toString()) > 0.3);
    }

    // A library whose output folder is inside it, converted every night: its outputs are never
    // taken for new files.
    void an_output_folder_inside_the_library_is_not_walked() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Music/Artist")));
        QVERIFY(!make_media(dir.filePath("Music/Artist"), "song.wav", false, 0.5).isEmpty());
        for (int pass = 0; pass < 3; ++pass) {
            const CliRun run =
                run_cli({"--to", "mp3", "--skip-existing", "--output", "Music/Converted", "Music"},
                        dir.path());
            QCOMPARE(run.code, 0);
            QCOMPARE(run.rows().size(), 1);
        }
        QCOMPARE(files_ending(dir.filePath("Music"), ".mp3"),
                 QStringList{dir.filePath("Music/Converted/Music/Artist/song.mp3")});
        // Given the output folder itself, its own files are converted, but not its outputs.
        for (int pass = 0; pass < 2; ++pass) {
            const CliRun run = run_cli(
                {"--to", "wav", "--skip-existing", "--output", "Music/Artist", "Music/Artist"},
                dir.path());
            QCOMPARE(run.code, 0);
            QCOMPARE(run.rows().size(), 1);
        }
        QCOMPARE(files_ending(dir.filePath("Music/Artist"), ".wav").size(), 2);
    }

    // A file's shard is the same whichever spelling of its folder a machine was given ("./v",
    // "v/", a link to it), and in whichever order: every file is converted exactly once.
    void a_shard_does_not_depend_on_how_a_folder_is_spelled() {
        QTemporaryDir dir;
        QSet<QString> all;
        for (int i = 0; i < 24; ++i) {
            const QString name = QStringLiteral("file-%1.mkv").arg(i);
            QDir().mkpath(dir.filePath(QStringLiteral("v/%1").arg(i % 2)));
            write_file(dir.filePath(QStringLiteral("v/%1/%2").arg(i % 2).arg(name)), "not media");
            all << name;
        }
        write_file(dir.filePath("w.mkv"), "not media");
        all << "w.mkv";
#ifdef Q_OS_WIN
        // A link made here would be a shortcut file; the third spelling is Explorer's instead:
        // whole paths, with backslashes.
        const QStringList third{QDir::toNativeSeparators(dir.filePath("v")),
                                QDir::toNativeSeparators(dir.filePath("w.mkv"))};
#else
        QVERIFY(QFile::link(dir.filePath("v"), dir.filePath("link")));
        const QStringList third{"link", QDir(dir.path()).filePath("w.mkv")};
#endif
        const QList<QStringList> spellings{{"./v", "w.mkv"}, {"./w.mkv", "v/"}, third};
        QMap<QString, int> seen;
        for (int k = 1; k <= 3; ++k) {
            const CliRun run = run_cli(QStringList{"--to", "wav", "--json", "-j", "4", "--shard",
                                                   QStringLiteral("%1/3").arg(k)} +
                                           spellings[k - 1],
                                       dir.path());
            QVERIFY(run.code == 1 || (run.code == 0 && run.out.isEmpty()));
            for (const QJsonObject& object : run.objects())
                ++seen[QFileInfo(object["input"].toString()).fileName()];
        }
        QCOMPARE(QSet<QString>(seen.keyBegin(), seen.keyEnd()), all);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }

#ifdef Q_OS_LINUX
    // A name that is not UTF-8 cannot be opened by the name it reads as: each such file, found
    // in a folder, listed on standard input or given as an argument, is refused on a line of its
    // own as a failure (exit status 1), never dropped without a word nor left out of every shard.
    void names_that_are_not_utf8_are_each_refused() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("only")));
        const QByteArray bad = "bad\xff.mp4";
        const auto make = [&](const QString& folder) {
            const QByteArray path = QFile::encodeName(dir.filePath(folder)) + '/' + bad;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        };
        make("only");
        const CliRun walked = run_cli({"--to", "wav", "only"}, dir.path());
        QCOMPARE(walked.code, 1);
        QCOMPARE(walked.rows().size(), 1);
        QCOMPARE(walked.rows()[0].value(0), "error");
        QVERIFY(walked.rows()[0].value(1).startsWith("only/bad"));
        QVERIFY2(walked.rows()[0].value(2).contains("UTF-8"), walked.out.constData());

        const QByteArray listed = QFile::encodeName(dir.filePath("only")) + '/' + bad;
        const CliRun read = run_cli({"--to", "wav", "--json", "-0", "-"}, dir.path(), listed);
        QCOMPARE(read.code, 1);
        QCOMPARE(read.objects().size(), 1);
        QCOMPARE(read.objects()[0]["status"].toString(), "error");
        QVERIFY(read.objects()[0]["reason"].toString().contains("UTF-8"));

        // In exactly one of two shards.
        int said = 0;
        for (int k = 1; k <= 2; ++k) {
            const CliRun run = run_cli(
                {"--to", "wav", "--shard", QStringLiteral("%1/2").arg(k), "only"}, dir.path());
            said += int(run.rows().size());
            QCOMPARE(run.code, run.rows().isEmpty() ? 0 : 1);
        }
        QCOMPARE(said, 1);
    }
#endif
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
