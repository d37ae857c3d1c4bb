#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <vector>

#include "media_converter_app.h"
#include "single_instance.h"
#include "test_support.h"
#include "view_support.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace orx;
using namespace orx::test;

namespace {

// The window of a first start, in this process, so that its queue can be read.
struct InProcessFirst {
    RecordingDialogs dialogs;
    QTemporaryDir base;
    MediaConverterApp app{dialogs, base.path()};
    SingleInstance instance{instance_address()};

    QStringList queued() {
        QStringList paths;
        for (const JobView& job : app.queue.take_view()) paths << job.job->path;
        return paths;
    }
};

QProcessEnvironment program_environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// A start of the real program; its standard output goes to a file to be read at any time.
std::unique_ptr<QProcess> start_program(const QStringList& args, const QString& out_file,
                                        const QString& dir = QString()) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(program_environment());
    program->setStandardOutputFile(out_file);
    if (!dir.isEmpty()) program->setWorkingDirectory(dir);
    program->start(QStringLiteral(ORX_CONVERTER), args);
    program->waitForStarted();
    return program;
}

struct Ended {
    bool ended = false;
    int exit_code = -1;
    qint64 ms = -1;  // from start to exit
    QByteArray out;
    QByteArray err;
};

// Runs a later start to its end. This process's event loop runs meanwhile: the first start may
// be this process.
Ended run_second(const QStringList& args, const QString& dir = QString()) {
    QProcess program;
    program.setProcessEnvironment(program_environment());
    if (!dir.isEmpty()) program.setWorkingDirectory(dir);
    QElapsedTimer clock;
    Ended ended;
    QObject::connect(&program, &QProcess::finished, [&] { ended.ms = clock.elapsed(); });
    clock.start();
    program.start(QStringLiteral(ORX_CONVERTER), args);
    QDeadlineTimer deadline(20000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(5);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        return ended;
    }
    ended.ended = program.exitStatus() == QProcess::NormalExit;
    ended.exit_code = program.exitCode();
    ended.out = program.readAllStandardOutput();
    ended.err = program.readAllStandardError();
    return ended;
}

// The lines of `text` that start with `head`.
QStringList lines_with(const QByteArray& text, const QString& head) {
    QStringList found;
    for (const QString& line : QString::fromUtf8(text).split('\n'))
        if (line.startsWith(head)) found << line.trimmed();
    return found;
}

// Whether a first start listens under `name`, asked the way a later start asks.
bool serves(const QString& name) {
    return hand_over(name, {}, 2000) == HandOverResult::Delivered;
}

// Asks until a first start listens under `name`; each ask that gets through is a hand-over of
// no paths.
bool served_within(const QString& name, int ms) {
    QDeadlineTimer deadline(ms);
    while (!serves(name)) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray frame(const QByteArray& body, quint32 version = kHandOverVersion) {
    return QByteArray("ORXH") + u32(version) + u32(quint32(body.size())) + body;
}

// A body with these paths' bytes, claiming `count` paths (their number when negative).
QByteArray body(const QList<QByteArray>& paths, qint64 count = -1) {
    QByteArray bytes = u32(quint32(count < 0 ? paths.size() : count));
    for (const QByteArray& path : paths) bytes += u32(quint32(path.size())) + path;
    return bytes;
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    // Each test meets its starts in a runtime folder and under a name of its own, so that
    // parallel test runs and the user's own window never meet.
    std::unique_ptr<QTemporaryDir> runtime_;
    int round_ = 0;
    std::vector<std::unique_ptr<QProcess>> programs_;

    QString out_file(const QString& name) const { return runtime_->filePath(name + ".out"); }
    QProcess* start(const QStringList& args, const QString& out_name,
                    const QString& dir = QString()) {
        programs_.push_back(start_program(args, out_file(out_name), dir));
        return programs_.back().get();
    }
    QByteArray out_of(const QString& out_name) const { return read_file(out_file(out_name)); }

  private slots:
    void init() {
        runtime_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
        qputenv("ORX_DATA_DIR", runtime_->path().toLocal8Bit());  // the queue's journal too
        qputenv("ORX_INSTANCE_SUFFIX", QByteArray::number(QCoreApplication::applicationPid()) +
                                           '-' + QByteArray::number(++round_));
    }
    void cleanup() {
        for (const auto& program : programs_) {
            program->kill();
            program->waitForFinished();
        }
        programs_.clear();
        runtime_.reset();
    }

    void a_message_reads_back_whole_and_not_before() {
        const QStringList paths{QDir::rootPath() + "clips/Grüße aus Köln.mkv",
                                QDir::rootPath() + "🎬/a,b;\"c\".mp4", QDir::rootPath() + "x"};
        for (const QStringList& sent : {paths, QStringList()}) {
            const QByteArray message = encode_hand_over(sent);
            const HandOverRead read = decode_hand_over(message);
            QCOMPARE(read.state, HandOverRead::State::Complete);
            QCOMPARE(read.paths, sent);
            for (qsizetype n = 0; n < message.size(); ++n)
                QCOMPARE(decode_hand_over(message.left(n)).state, HandOverRead::State::Incomplete);
        }
        // A file manager's "Convert to": the target and the start's time come through too.
        for (const JobTarget& target :
             {JobTarget{"mp3", true}, JobTarget{"mkv", false}, JobTarget{"", true}, JobTarget{}}) {
            const QByteArray message = encode_hand_over(paths, target, 1234567890123ULL);
            const HandOverRead read = decode_hand_over(message);
            QCOMPARE(read.state, HandOverRead::State::Complete);
            QCOMPARE(read.version, kHandOverVersionTargeted);
            QCOMPARE(read.paths, paths);
            QCOMPARE(read.target, target);
            QCOMPARE(read.started, 1234567890123ULL);
            for (qsizetype n = 0; n < message.size(); ++n)
                QCOMPARE(decode_hand_over(message.left(n)).state, HandOverRead::State::Incomplete);
        }
        // The size limit is judged from the header alone, at its very edge.
        const QByteArray at_limit = QByteArray("ORXH") + u32(1) + u32(kMaxHandOverBody);
        QCOMPARE(decode_hand_over(at_limit).state, HandOverRead::State::Incomplete);
        const QByteArray over = QByteArray("ORXH") + u32(1) + u32(kMaxHandOverBody + 1);
        QCOMPARE(decode_hand_over(over).state, HandOverRead::State::Bad);
    }

#ifdef Q_OS_UNIX
    // The socket and the lock are in the user's runtime folder, the socket for the user alone.
    void the_meeting_place_is_the_users_alone() {
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        const InstanceAddress address = instance_address();
        const QString server = first.instance.server().full_server_name();
        QCOMPARE(server, address.server_name);
        QCOMPARE(QFileInfo(server).absolutePath(), QDir(runtime_->path()).absolutePath());
        QCOMPARE(QFileInfo(address.lock_path).absolutePath(),
                 QDir(runtime_->path()).absolutePath());
        QVERIFY(QFileInfo::exists(address.lock_path));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(server).permissions() & others, QFile::Permissions());
        first.instance.release();
        QVERIFY(!QFileInfo::exists(server));
        QVERIFY(!QFileInfo::exists(address.lock_path));
    }
#endif

#ifdef Q_OS_UNIX
    // One window per display: a start on another display opens its own, where its user sees it;
    // a start on the same display (however its screen is named) meets the window there.
    void a_start_on_another_display_opens_its_own_window() {
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"), display = qgetenv("DISPLAY");
        const auto restore = qScopeGuard([&] {
            qputenv("WAYLAND_DISPLAY", wayland);
            qputenv("DISPLAY", display);
        });
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("DISPLAY", ":89");
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        qputenv("DISPLAY", ":89.0");
        QCOMPARE(instance_address().server_name, first.instance.server().full_server_name());
        qputenv("DISPLAY", ":73");
        SingleInstance other{instance_address()};
        QVERIFY(other.start({}) != SingleInstance::Role::Handed);
        QVERIFY(other.server().full_server_name() != first.instance.server().full_server_name());
        QVERIFY(first.queued().isEmpty());
        other.release();
        first.instance.release();
    }
#endif

    // Both ends real programs: the first takes the files of a second start, which ends at once.
    void a_second_program_hands_its_files_to_the_first() {
        QTemporaryDir media;
        write_file(media.filePath("a.mkv"), "x");
        write_file(media.filePath("b c.wav"), "x");
        QProcess* first = start({}, "first");
        const QString name = instance_address().server_name;
        QVERIFY(served_within(name, 20000));
        QCOMPARE(lines_with(out_of("first"), "Handed over"),
                 QStringList{"Handed over by another start: 0 paths"});
        const Ended second = run_second({"a.mkv", media.filePath("b c.wav")}, media.path());
        QVERIFY(second.ended);
        QCOMPARE(second.exit_code, 0);
        qInfo("the second start ended after %lld ms", second.ms);
        QTRY_COMPARE(lines_with(out_of("first"), "Handed over").size(), 2);
        QCOMPARE(lines_with(out_of("first"), "Handed over").last(),
                 QString("Handed over by another start: 2 paths"));
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(lines_with(out_of("first"), "Hand-over refused").isEmpty());
    }

    // The window takes handed-over paths as a drop: files as Browse Files takes them, folders
    // walked, relative names as the second start meant them.
    void handed_over_files_and_folders_join_the_queue() {
        QTemporaryDir media;
        for (const char* name : {"a.mkv", "notes.txt", "in/b.mp4", "in/c.txt", "in/d/e.wav"}) {
            QDir().mkpath(QFileInfo(media.filePath(name)).path());
            write_file(media.filePath(name), "x");
        }
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app);
        const Ended second = run_second({"a.mkv", "notes.txt", "in"}, media.path());
        QVERIFY(second.ended);
        QCOMPARE(second.exit_code, 0);
        QVERIFY2(second.err.isEmpty(), second.err.constData());
        const QStringList expected{media.filePath("a.mkv"), media.filePath("in/b.mp4"),
                                   media.filePath("in/d/e.wav")};
        QTRY_COMPARE_WITH_TIMEOUT(first.queued(), expected, 10000);
        QVERIFY(first.dialogs.messages.isEmpty());
        QVERIFY(first.app.root->isVisible());
    }

    void a_second_start_without_files_brings_the_window_forward() {
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app);
        QWidget& window = *first.app.root;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        const Ended second = run_second({});
        QVERIFY(second.ended);
        QCOMPARE(second.exit_code, 0);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QVERIFY(!window.isMinimized());
        QCOMPARE(first.app.queue.size(), 0);
        QVERIFY(first.dialogs.messages.isEmpty());
    }

    void files_handed_over_during_a_run_join_it() {
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app);
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:01.00\r", 0, true, /*hang=*/true);
        copy_program(kFakeFfmpeg, first.base.path(), kFfmpegName);
        QTemporaryDir out;
        first.app.queue.set_output_folder(out.path());
        first.app.parallel_jobs = 2;
        first.app.add_files({QDir::rootPath() + "in/a.mkv"});
        first.app.start_conversion();
        QTRY_VERIFY_WITH_TIMEOUT(fake.alive() == 1 && fake.calls() == 2, 10000);
        const Ended second = run_second({QDir::rootPath() + "in/b.mkv"});
        QVERIFY(second.ended);
        QCOMPARE(second.exit_code, 0);
        // The run's free slot takes it: its probe and its conversion start.
        QTRY_VERIFY_WITH_TIMEOUT(fake.alive() == 2 && fake.calls() == 4, 10000);
        QVERIFY(fake.call(2).contains(QDir::rootPath() + "in/b.mkv"));
        QVERIFY(fake.call(3).contains(QDir::rootPath() + "in/b.mkv"));
        first.app.stop_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(first.dialogs.messages.size(), 1, 10000);
        QCOMPARE(first.dialogs.messages[0],
                 QString("Conversion Stopped|Stopped after converting 0 of 2 files. The rest are "
                         "still in the queue."));
    }

    // Starts heard at once wait for an earlier one still loading: it is seen among the
    // program's processes, made when it was, until it is gone.
    void a_start_on_its_way_is_seen_with_when_it_was_made() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:01.00,\n", /*hang=*/true);
        const quint64 slack = 20'000'000;  // Linux counts a process's start in 10 ms ticks
        const quint64 before = hand_over_clock();
        QProcess start;
        start.start(kFakeFfmpeg, {"-i", "x.wav"});
        QVERIFY(start.waitForStarted());
        const quint64 after = hand_over_clock();
        std::vector<ProgramProcess> seen;
        QTRY_VERIFY_WITH_TIMEOUT((seen = other_starts(kFakeFfmpeg)).size() == 1, 10000);
        QCOMPARE(seen.front().start.pid, start.processId());
        QVERIFY(!seen.front().window);
        const quint64 made = seen.front().start.started;
        QVERIFY2(
            made + slack >= before && made <= after + slack,
            qPrintable(
                QString("made at %1, started between %2 and %3").arg(made).arg(before).arg(after)));
        start.kill();
        QVERIFY(start.waitForFinished());
        QTRY_VERIFY(other_starts(kFakeFfmpeg).empty());
    }

    // A window of the program open elsewhere (another display, another session) is no start on
    // its way: it is seen as a window. A window opened with files shows them at once though, and
    // a Start pressed while they are held converts them.
    void a_window_elsewhere_is_no_start_on_its_way() {
        const QByteArray own_suffix = qgetenv("ORX_INSTANCE_SUFFIX");
        qputenv("ORX_INSTANCE_SUFFIX", own_suffix + "-elsewhere");
        const QString elsewhere_name = instance_address().server_name;
        const qint64 elsewhere = start({}, "elsewhere")->processId();
        qputenv("ORX_INSTANCE_SUFFIX", own_suffix);
        QVERIFY(served_within(elsewhere_name, 20000));
        const std::vector<ProgramProcess> seen = other_starts(ORX_CONVERTER);
        const auto found = std::find_if(seen.begin(), seen.end(), [&](const ProgramProcess& p) {
            return p.start.pid == elsewhere;
        });
        QVERIFY(found != seen.end());
        QVERIFY(found->window);

        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        first.app.ffmpeg_path = kRealFfmpeg;
        QTemporaryDir media, out;
        first.app.queue.set_output_folder(out.path());
        const QString clip = make_media(media.path(), "clip.mp3", false, 0.2);
        take_hand_overs(first.instance.server(), first.app, {clip}, {}, process_started(),
                        ORX_CONVERTER);
        QSignalSpy runs(&first.app.run_control, &RunController::started);
        first.app.start_conversion();  // before the event loop has run: the clip is held
        QTRY_COMPARE_WITH_TIMEOUT(first.dialogs.messages.size(), 1, 30000);
        QVERIFY2(first.dialogs.messages[0].startsWith("Conversion Complete|"),
                 qPrintable(first.dialogs.messages[0]));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(first.queued(), QStringList{clip});
        QVERIFY(QFileInfo::exists(QDir(out.path()).filePath("clip.mp4")));
    }

    // The hold, played a made-up order of starts. `processes` are the program's other processes
    // meanwhile, "PID TICK", made in that 10 ms tick of the clock, "PID TICK window" for one that
    // keeps a window. Each step is "hear MS PID TICK FILE" (that start's file heard at MS; "-"
    // for none),
    // "look MS FILES" (the files that go in at MS, in their order; "-" for none) or "start MS
    // FILES" (Start pressed at MS, and the files it takes).
    void starts_at_once_go_in_the_order_they_were_made_data() {
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("alone") << QStringList{}
                               << QStringList{"hear 0 102 9 b", "look 149 -", "look 150 b"};
        QTest::newRow("heard out of order")
            << QStringList{"101 5", "102 9"}
            << QStringList{"hear 0 102 9 b", "hear 20 101 5 a", "look 169 -", "look 170 a b"};
#ifndef Q_OS_WIN
        // Within a tick, Linux hands out process numbers in the order it makes processes.
        QTest::newRow("made in one tick, heard out of order")
            << QStringList{"101 5", "102 5", "103 5"}
            << QStringList{"hear 0 103 5 c", "hear 10 101 5 a", "look 160 -", "hear 200 102 5 b",
                           "look 350 a b c"};
        QTest::newRow("a later start of the same tick is not waited for")
            << QStringList{"101 5", "102 5"} << QStringList{"hear 0 101 5 a", "look 150 a"};
#endif
        QTest::newRow("a start on its way")
            << QStringList{"101 5", "102 9"}
            << QStringList{"hear 0 102 9 b", "look 150 -", "look 2900 -", "hear 2950 101 5 a",
                           "look 3100 a b"};
        QTest::newRow("a start made long before, on its way")
            << QStringList{"101 5", "102 900"}
            << QStringList{"hear 0 102 900 b", "look 150 -", "hear 1000 101 5 a", "look 1150 a b"};
        QTest::newRow("a start that only brought the window forward")
            << QStringList{"101 5", "102 9"}
            << QStringList{"hear 0 101 5 -", "hear 10 102 9 b", "look 160 b"};
        QTest::newRow("a start made after the newest")
            << QStringList{"103 20"} << QStringList{"hear 0 102 9 b", "look 150 b"};
        QTest::newRow("a window elsewhere, opened just before")
            << QStringList{"101 5 window"} << QStringList{"hear 0 102 9 b", "look 150 b"};
        QTest::newRow("Start while files are held")
            << QStringList{"101 5", "102 9"}
            << QStringList{"hear 0 102 9 b", "start 50 b", "look 3000 -", "hear 3100 101 5 a",
                           "look 3250 a"};
        QTest::newRow("a start that never comes")
            << QStringList{"101 5", "102 9", "104 400"}
            << QStringList{"hear 0 102 9 b", "look 2999 -", "look 3000 b", "hear 3100 104 400 c",
                           "look 3250 c"};
    }
    void starts_at_once_go_in_the_order_they_were_made() {
        QFETCH(QStringList, processes);
        QFETCH(QStringList, steps);
        const quint64 tick = 10'000'000;
        std::vector<ProgramProcess> running;
        for (const QString& process : processes) {
            const QStringList words = process.split(' ');
            running.push_back({{words[0].toLongLong(), words[1].toULongLong() * tick},
                               words.value(2) == "window"});
        }
        qint64 now = 0;
        HandOverHold hold([&now] { return now; }, [&running] { return running; });
        int waiting = 0;  // files heard that have not gone in
        for (const QString& step : steps) {
            const QStringList words = step.split(' ');
            now = words[1].toLongLong();
            if (words[0] == "hear") {
                QStringList files;
                if (words[4] != "-") files << QDir::rootPath() + words[4];
                hold.hear({words[2].toLongLong(), words[3].toULongLong() * tick}, files, {});
                waiting += int(files.size());
                continue;
            }
            QStringList went;
            for (const HandOverHold::Files& files :
                 words[0] == "start" ? hold.take() : hold.settle())
                for (const QString& path : files.paths) went << path.mid(QDir::rootPath().size());
            QCOMPARE(went.join(' '), words.mid(2).join(' ') == "-" ? "" : words.mid(2).join(' '));
            // What has not gone is still held, to be looked at again.
            if (!went.isEmpty()) waiting = 0;
            QCOMPARE(hold.holding(), waiting > 0);
        }
    }

    // A file manager that starts the program once for each selected file (Explorer does):
    // fifty starts within a second, one file each with its own target, all reach the one
    // window, which queues them in the order the starts came and converts them in one run, each
    // beside its input, without Start being pressed. Started 20 ms apart, or back to back as a
    // shell loop starts them, several in each tick of the clock that tells when they were made.
    void fifty_starts_at_once_join_one_window_in_their_order_data() {
        QTest::addColumn<int>("gap_ms");
        QTest::newRow("20 ms apart") << 20;
        QTest::newRow("back to back") << 0;
    }
    void fifty_starts_at_once_join_one_window_in_their_order() {
        QFETCH(int, gap_ms);
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app, {}, {}, 0, ORX_CONVERTER);
        // The conversions wait until every start has come, so that the run is still going
        // however slowly this machine makes processes (Wine takes up to half a second for each).
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:00.20,\n");
        fake.set_convert("time=00:00:00.20\r", 0, /*write_output=*/true, /*hang=*/true);
        copy_program(kFakeFfmpeg, first.base.path(), kFfmpegName);
        QSignalSpy runs(&first.app.run_control, &RunController::started);
        QTemporaryDir media;
        const QString clip = make_media(media.path(), "clip.mp3", false, 0.2);
        QStringList inputs, outputs;
        for (int i = 0; i < 50; ++i) {
            const QString name = QString("song %1").arg(i, 2, 10, QChar('0'));
            inputs << media.filePath(name + ".mp3");
            outputs << media.filePath(name + ".wav");
            QVERIFY(QFile::copy(clip, inputs.last()));
        }
        QVERIFY(QFile::remove(clip));
#ifdef Q_OS_WIN
        // No shell here: the test starts them itself, one every `gap_ms`, as Explorer starts them,
        // while the window goes on. The window lives in this thread, which answers no start while
        // it makes the next: back to back, it takes in what came between two starts, as a window
        // of its own process would have meanwhile. Wine takes up to half a second to make each,
        // and fifty starts made without a pause waited longer than a start waits for its answer.
        std::vector<std::unique_ptr<QProcess>> starts;
        QElapsedTimer clock;
        clock.start();
        for (const QString& input : inputs) {
            starts.push_back(std::make_unique<QProcess>());
            QProcess& start = *starts.back();
            start.setProcessEnvironment(program_environment());
            start.setProcessChannelMode(QProcess::MergedChannels);
            start.start(ORX_CONVERTER, {"--to", "wav", "--beside", input});
            if (gap_ms > 0)
                QTest::qWait(gap_ms);
            else
                QCoreApplication::processEvents();
        }
        const auto all_ended = [&] {
            return std::all_of(starts.begin(), starts.end(), [](const auto& start) {
                return start->state() == QProcess::NotRunning;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(all_ended(), 60000);
        qInfo("fifty starts, each to its end, in %lld ms", clock.elapsed());
        for (const auto& start : starts) {
            const QByteArray out = start->readAll();
            QCOMPARE(start->exitStatus(), QProcess::NormalExit);
            QVERIFY2(start->exitCode() == 0, out.constData());
            // Handed over: no start opened a window of its own.
            QVERIFY2(!out.contains("window of its own"), out.constData());
        }
#else
        // Started by a shell, one every `gap_ms`, as a file manager starts them; each start's exit
        // status and output go to files of its own.
        QTemporaryDir logs;
        QFile script(logs.filePath("starts.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "i=0\nfor f in \"$@\"; do\n"
            "  \"$ORX_CONVERTER\" --to wav --beside \"$f\" >\"$LOGS/$i.out\" 2>&1 &\n"
            "  eval \"pid$i=$!\"; i=$((i + 1)); [ \"$GAP\" = 0 ] || sleep \"$GAP\"\ndone\n"
            "j=0\nwhile [ $j -lt $i ]; do\n"
            "  eval \"wait \\$pid$j\"; echo $? >\"$LOGS/$j.rc\"; j=$((j + 1))\ndone\n");
        script.close();
        QProcess starts;
        QProcessEnvironment env = program_environment();
        env.insert("ORX_CONVERTER", ORX_CONVERTER);
        env.insert("LOGS", logs.path());
        env.insert("GAP", QString::number(gap_ms / 1000.0));
        starts.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        starts.start("/bin/sh", QStringList{script.fileName()} + inputs);
        QTRY_VERIFY_WITH_TIMEOUT(starts.state() == QProcess::NotRunning, 60000);
        qInfo("fifty starts, each to its end, in %lld ms", clock.elapsed());
        for (int i = 0; i < 50; ++i) {
            const QByteArray out = read_file(logs.filePath(QString("%1.out").arg(i)));
            QCOMPARE(read_file(logs.filePath(QString("%1.rc").arg(i))).trimmed(), "0");
            // Handed over: no start opened a window of its own.
            QVERIFY2(!out.contains("window of its own"), out.constData());
        }
#endif
        QTRY_COMPARE_WITH_TIMEOUT(first.queued(), inputs, 10000);
        for (const JobView& job : first.app.queue.take_view())
            QCOMPARE(job.target, (JobTarget{"wav", true}));
        fake.set_convert("time=00:00:00.20\r", 0, /*write_output=*/true);
        QTRY_COMPARE_WITH_TIMEOUT(first.dialogs.messages.size(), 1, 120000);
        QCOMPARE(runs.size(), 1);
        for (const JobView& job : first.app.queue.take_view())
            QCOMPARE(job.status, QString("completed"));
        for (const QString& output : outputs)
            QVERIFY2(QFileInfo::exists(output), qPrintable(output));
        // The window's own settings are as they were.
        QCOMPARE(first.app.format_menu->currentText(), QString("mp4"));
        QCOMPARE(first.app.queue.settings().output_format, QString("mp4"));
        QCOMPARE(QDir(media.path()).entryList(QDir::Files | QDir::Hidden).size(), 100);
    }

    void options_in_a_second_start_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("out");         // in standard output; empty: nothing at all
        QTest::addColumn<bool>("refused");        // whether --jobs is refused
        QTest::addColumn<bool>("contacted");      // whether the first start heard of it
        QTest::addColumn<QStringList>("queued");  // names, in the second start's folder
        const QStringList none;
        QTest::newRow("help") << QStringList{"--help", "a.mkv"} << 0 << "-j, --jobs <N>" << false
                              << false << none;
        QTest::newRow("version") << QStringList{"--version"} << 0 << "converter 1.0.0" << false
                                 << false << none;
        QTest::newRow("jobs with a file") << QStringList{"--jobs", "2", "a.mkv"} << 0 << "" << true
                                          << true << QStringList{"a.mkv"};
        QTest::newRow("jobs alone") << QStringList{"-j3"} << 0 << "" << true << true << none;
        QTest::newRow("jobs at its default")
            << QStringList{"a.mkv", "--jobs=1"} << 0 << "" << true << true << QStringList{"a.mkv"};
        QTest::newRow("a bad value")
            << QStringList{"--jobs", "0", "a.mkv"} << 2 << "" << false << false << none;
        QTest::newRow("a file") << QStringList{"a.mkv"} << 0 << "" << false << true
                                << QStringList{"a.mkv"};
    }
    void options_in_a_second_start() {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, out);
        QFETCH(bool, refused);
        QFETCH(bool, contacted);
        QFETCH(QStringList, queued);
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app);
        QSignalSpy heard(&first.instance.server(), &HandOverServer::handed_over);
        QTemporaryDir dir;
        // Its answers are compared in English, whatever the language of the machine's user.
        const Ended second = run_second(QStringList{"--language", "en"} + args, dir.path());
        QVERIFY(second.ended);
        QCOMPARE(second.exit_code, exit_code);
        const QString got_out = QString::fromUtf8(second.out);
        QVERIFY2(out.isEmpty() ? got_out.isEmpty() : got_out.contains(out), qPrintable(got_out));
        // Standard error in text mode ends lines with CR LF on Windows.
        const QStringList err_lines =
            QString::fromUtf8(second.err).split(QRegularExpression("\\r?\\n"));
        QCOMPARE(err_lines.contains("already running; --jobs applies to the next start"), refused);
        if (exit_code == 2) QVERIFY(second.err.startsWith("converter: --jobs takes"));
        QCOMPARE(heard.size(), contacted ? 1 : 0);
        QStringList expected;
        for (const QString& name : queued) expected << QDir(dir.path()).filePath(name);
        QTRY_COMPARE(first.queued(), expected);
    }

    void malformed_messages_are_dropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("close");   // whether the sender closes after sending
        QTest::addColumn<QString>("why");  // what the diagnostic says
        const QByteArray path = (QDir::rootPath() + "in/a.mkv").toUtf8();
        const QByteArray good = frame(body({path}));
        QTest::newRow("garbage") << QByteArray("hello, world\n") << true << "not a hand-over";
        QTest::newRow("garbage kept open")
            << QByteArray("GET / HTTP/1.1\r\n") << false << "not a hand-over";
        QTest::newRow("nothing") << QByteArray() << true << "cut short after 0 bytes";
        QTest::newRow("another version")
            << frame(body({path}), 3) << true << "version 3, not 1 or 2";
        // Version 2: the paths, then the target and when the start began.
        const QByteArray when(8, '\0');
        QTest::newRow("no target") << frame(body({path}), 2) << true << "no target";
        QTest::newRow("not a format")
            << frame(body({path}) + u32(3) + "MP3" + u32(1) + when, 2) << true << "not a format";
        QTest::newRow("beside neither 0 nor 1")
            << frame(body({path}) + u32(3) + "mp3" + u32(2) + when, 2) << true << "beside is 2";
        QTest::newRow("no start time") << frame(body({path}) + u32(3) + "mp3" + u32(1), 2) << true
                                       << "no beside or start time";
        QTest::newRow("header cut short") << good.left(9) << true << "cut short after 9 bytes";
        QTest::newRow("body cut short")
            << good.chopped(3) << true << QString("cut short after %1 bytes").arg(good.size() - 3);
        QTest::newRow("stops half-way")
            << good.chopped(3) << false << "no whole message within 3000 ms";
        QTest::newRow("over the size limit")
            << QByteArray("ORXH") + u32(1) + u32(kMaxHandOverBody + 1) + body({path}) << false
            << QString("%1 bytes, over the limit of %2")
                   .arg(kMaxHandOverBody + 1)
                   .arg(kMaxHandOverBody);
        QTest::newRow("more paths than fit")
            << frame(body({path}, 1000000)) << true << "1000000 paths cannot fit";
        QTest::newRow("a path past the end")
            << frame(u32(1) + u32(100) + path) << true << "path 1 runs past the message";
        QTest::newRow("bytes after the last path")
            << frame(body({path}) + "xy") << true << "bytes after the last path";
        QTest::newRow("bytes after the message") << good + "z" << true << "bytes after the message";
        QTest::newRow("not UTF-8")
            << frame(body({path, "/in/\xff\xfe.mkv"})) << true << "path 2 is not UTF-8";
        QTest::newRow("relative") << frame(body({path, "in/a.mkv"})) << true
                                  << "path 2 is not an absolute path";
        QTest::newRow("empty") << frame(body({""})) << true << "path 1 is not an absolute path";
        QTest::newRow("a resource")
            << frame(body({":/orrendel_logo.ico"})) << true << "path 1 is not an absolute path";
    }
    void malformed_messages_are_dropped() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, close);
        QFETCH(QString, why);
        InProcessFirst first;
        QCOMPARE(first.instance.start({}), SingleInstance::Role::First);
        take_hand_overs(first.instance.server(), first.app);
        StdoutCapture capture;
        QLocalSocket raw;
        raw.connectToServer(first.instance.server().full_server_name());
        QVERIFY(raw.waitForConnected(5000));
        raw.write(bytes);
        raw.flush();
        if (close) raw.disconnectFromServer();
        QTRY_VERIFY_WITH_TIMEOUT(!lines_with(capture.text(), "Hand-over").isEmpty(), 10000);
        QCOMPARE(lines_with(capture.text(), "Hand-over"), QStringList{"Hand-over refused: " + why});
        // The first start hangs up on it without an answer.
        QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(raw.readAll(), QByteArray());
        // And serves the next start.
        QTemporaryDir media;
        write_file(media.filePath("next.mkv"), "x");
        const Ended next = run_second({media.filePath("next.mkv")});
        QVERIFY(next.ended);
        QCOMPARE(next.exit_code, 0);
        // Under Wine on a loaded machine a start takes seconds to be heard.
        QTRY_COMPARE_WITH_TIMEOUT(first.queued(), QStringList{media.filePath("next.mkv")}, 20000);
        QCOMPARE(lines_with(capture.text(), "Hand-over").size(), 1);
        QVERIFY(first.dialogs.messages.isEmpty());
    }

    // A first start that died without a word (SIGKILL on Unix) leaves its socket and lock behind:
    // the next start finds nobody answering there and becomes the first.
    void a_killed_first_leaves_its_place_to_the_next_start() {
        QProcess* dead = start({}, "dead");
        const InstanceAddress address = instance_address();
        QVERIFY(served_within(address.server_name, 20000));
        dead->kill();
        QVERIFY(dead->waitForFinished(10000));
        QVERIFY(QFileInfo::exists(address.lock_path));
#ifdef Q_OS_UNIX
        QVERIFY(QFileInfo::exists(address.server_name));
#endif
        QCOMPARE(hand_over(address.server_name, {}, 2000), HandOverResult::NoServer);

        QTemporaryDir media;
        write_file(media.filePath("a.mkv"), "x");
        QElapsedTimer clock;
        clock.start();
        QProcess* next = start({media.filePath("a.mkv")}, "next");
        QVERIFY(served_within(address.server_name, 20000));
        qInfo("the next start served after %lld ms", clock.elapsed());
        QCOMPARE(next->state(), QProcess::Running);
        QVERIFY(lines_with(out_of("next"), "No private").isEmpty());
        QVERIFY(!out_of("next").contains("a window of its own"));
        const Ended third = run_second({media.filePath("a.mkv")});
        QVERIFY(third.ended);
        QCOMPARE(third.exit_code, 0);
        QTRY_VERIFY(lines_with(out_of("next"), "Handed over")
                        .contains("Handed over by another start: 1 paths"));
    }

    // A killed start's lock names its process number; a later start given that same number
    // takes the lock rather than waiting on itself.
    void a_lock_left_under_this_start_s_own_number_is_stale() {
        const InstanceAddress address = instance_address();
        QByteArray left;
        {
            QLockFile dead(address.lock_path);
            QVERIFY(dead.tryLock(0));
            left = read_file(address.lock_path);
            dead.unlock();
        }
        write_file(address.lock_path, left);  // no longer held by anyone
        SingleInstance instance(address);
        QCOMPARE(instance.start({}, 2000), SingleInstance::Role::First);
        QVERIFY(!instance.server().full_server_name().isEmpty());
        // A lock that is really held is never taken away, whatever its number.
        SingleInstance another(address);
        another.server().close();
        instance.server().close();
        QCOMPARE(another.start({}, 300), SingleInstance::Role::Alone);
    }

    // The lock decides who is first: a start that finds it held waits for its holder to listen
    // rather than opening a second window.
    void a_start_waits_for_the_lock_holder_to_listen() {
        const InstanceAddress address = instance_address();
        QLockFile lock(address.lock_path);
        QVERIFY(lock.tryLock(0));
        QTemporaryDir media;
        write_file(media.filePath("a.mkv"), "x");
        QProcess* second = start({media.filePath("a.mkv")}, "second");
        const qint64 second_pid = second->processId();
        QTest::qWait(500);
        QCOMPARE(second->state(), QProcess::Running);
        HandOverServer server;
        QSignalSpy heard(&server, &HandOverServer::handed_over);
        QVERIFY(server.listen(address.server_name));
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 10000);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard[0][0].toStringList(), QStringList{media.filePath("a.mkv")});
        // Told by its process, whatever its message says.
        QCOMPARE(heard[0][3].toLongLong(), second_pid);
    }

#ifdef Q_OS_WIN
    // A pipe of the meeting place's name that this program did not make (another user's, made
    // before the first window): no start joins it as a server, and each opens its own window.
    void a_pipe_made_by_another_is_never_joined() {
        const std::wstring name = L"\\\\.\\pipe\\" + instance_address().server_name.toStdWString();
        HANDLE foreign =
            CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                             PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
        QVERIFY(foreign != INVALID_HANDLE_VALUE);
        const auto close = qScopeGuard([&] { CloseHandle(foreign); });
        InProcessFirst first;
        QCOMPARE(first.instance.start({QDir::rootPath() + "in/a.mkv"}, 500),
                 SingleInstance::Role::Alone);
        QCOMPARE(first.instance.server().full_server_name(), QString());
    }
#endif

    // A first start that takes the connection but never answers (hung) does not swallow the
    // files: the later start opens a window of its own with them.
    void a_first_that_never_answers_gets_a_window_beside_it() {
        const InstanceAddress address = instance_address();
        QLockFile lock(address.lock_path);
        QVERIFY(lock.tryLock(0));
        QLocalServer mute;
        QVERIFY(mute.listen(address.server_name));
        QProcess* second = start({QDir::rootPath() + "in/a.mkv"}, "second");
        QTRY_VERIFY_WITH_TIMEOUT(out_of("second").contains("window of its own"), 20000);
        QCOMPARE(lines_with(out_of("second"), "The window"),
                 QStringList{"The window that is open did not take the files: this start opens a "
                             "window of its own."});
        QTest::qWait(300);
        QCOMPARE(second->state(), QProcess::Running);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
