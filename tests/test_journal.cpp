#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "media_converter_app.h"
#include "queue_journal.h"
#include "single_instance.h"
#include "sql_support.h"
#include "test_support.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// A window as the program makes one: its queue kept in the journal `name` in `folder`, and the
// notice posted by the restore shown.
struct Start {
    RecordingDialogs dialogs;
    MediaConverterApp app;
    Start(const QString& folder, const QString& name, const QString& base) : app(dialogs, base) {
        app.keep_journal(folder, name);
        app.root->show();
        // The journal is read on a thread of its own; its jobs, and the notice, come after.
        QTRY_VERIFY_WITH_TIMEOUT(!app.is_adding(), 20000);
        QCoreApplication::processEvents();
    }
    QStringList paths() {
        QStringList out;
        for (const JobInput& input : app.queue.inputs_after(0)) out << input.path;
        return out;
    }
    QString notice() const {
        return app.notice_label->isVisible() ? app.notice_label->text() : QString();
    }
};

QStringList media_paths(const QString& folder, const QStringList& names) {
    QStringList out;
    for (const QString& name : names) out << QDir(folder).filePath(name);
    return out;
}

// A victim program, its standard output in a file.
struct Victim {
    QProcess process;
    QString out_path;
    Victim(const QString& out, const QStringList& args) : out_path(out) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(out_path);
        process.start(QStringLiteral(ORX_JOURNAL_VICTIM), args);
        process.waitForStarted();
    }
    ~Victim() { kill(); }
    // Standard output in text mode ends lines with CR LF on Windows.
    QStringList lines() const {
        return QString::fromUtf8(read_file(out_path)).split(QRegularExpression("\\r?\\n"));
    }
    QString line(const QString& head) const {
        for (const QString& l : lines())
            if (l.startsWith(head + ' ')) return l.mid(head.size() + 1);
        return {};
    }
    bool ready(int ms = 30000) {
        QDeadlineTimer deadline(ms);
        while (!lines().contains("ready")) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
            QTest::qWait(20);
        }
        return true;
    }
    // SIGKILL where there are signals: the program gets no chance to tidy anything.
    void kill() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
};

// How many jobs a journal holds, read beside the program that writes it.
int rows_in(const QString& path) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec("SELECT count(*) FROM jobs") && query.next())
            rows = query.value(0).toInt();
        query.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase("reader");
    return rows;
}

#ifdef Q_OS_LINUX
// Mounts a small disk of its own (a tmpfs of `size`) at `folder`; false where this machine does not
// let the test mount one, which takes root.
bool mount_small_disk(const QString& folder, const QString& size) {
    QDir().mkpath(folder);
    return QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder}) == 0;
}

void unmount(const QString& folder) {
    QProcess::execute("umount", {"-l", folder});
}

// Writes into `folder` until its disk is full.
void fill_up(const QString& folder) {
    QFile filler(QDir(folder).filePath("filler"));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
#endif

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder() const { return dir_->filePath("data"); }
    QString base() const { return dir_->path(); }

  private slots:
    void initTestCase() { apply_app_theme(*qApp); }
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir_.reset(); }

    // A run is killed in the middle of a job: the next start shows every job again, in order,
    // finished ones as they were and the rest queued at 0 %; Start passes over the finished ones.
    void a_killed_run_comes_back_exactly() {
        FakeFfmpeg fake;
        const QString media = dir_->filePath("media");
        const QStringList files = media_paths(
            media, {"x/clip.mkv", "y/clip.mkv", "broken.avi", "long film.mov", "last.wav"});
        for (const QString& file : files) {
            QDir().mkpath(QFileInfo(file).path());
            write_file(file, "x");
        }
        const QString out = dir_->filePath("out");
        QDir().mkpath(out);
        Victim victim(dir_->filePath("victim.out"),
                      QStringList{folder(), "queue", "run", out} + files);
        QVERIFY2(victim.ready(), qPrintable(victim.lines().join('\n')));
        const QJsonArray before = QJsonDocument::fromJson(victim.line("state").toUtf8()).array();
        victim.kill();
        fake.set_convert("", 0, false);  // the orphaned conversion ends too

        // The run got as far as it was meant to before the kill.
        QStringList statuses;
        for (const QJsonValue& job : before) statuses << job["status"].toString();
        QCOMPARE(statuses,
                 QStringList({"completed", "completed", "error", "converting", "queued"}));
        QCOMPARE(before[1]["saved_as"].toString(), QDir(out).filePath("clip (2).mp4"));
        QVERIFY(!before[2]["error_reason"].toString().isEmpty());
        QVERIFY(!before[2]["error_details"].toString().isEmpty());

        // What the killed run was writing is removed with the restore, by the name the journal
        // kept; the finished outputs stay.
        const auto partials = [&] {
            return QDir(out).entryList({".orx-*.part"}, QDir::Files | QDir::Hidden);
        };
        QCOMPARE(partials().size(), 1);
        const QStringList outputs = QDir(out).entryList(QDir::Files);
        Start next(folder(), "queue", base());
        QCOMPARE(partials(), QStringList());
        QCOMPARE(QDir(out).entryList(QDir::Files), outputs);
        const std::vector<JobView> view = next.app.queue.take_view();
        QCOMPARE(view.size(), size_t(before.size()));
        const std::vector<JobInput> inputs = next.app.queue.inputs_after(0);
        for (qsizetype i = 0; i < before.size(); ++i) {
            const QJsonObject was = before[i].toObject();
            const JobView& now = view[size_t(i)];
            const bool finished = was["status"] == "completed" || was["status"] == "error";
            QCOMPARE(QString::number(inputs[size_t(i)].order), was["order"].toString());
            QCOMPARE(inputs[size_t(i)].path, was["path"].toString());
            QCOMPARE(now.id, was["id"].toString());
            QCOMPARE(now.name, QFileInfo(was["path"].toString()).fileName());
            QCOMPARE(now.status, finished ? was["status"].toString() : QString(kStatusQueued));
            QCOMPARE(now.progress, finished ? was["progress"].toDouble() : 0.0);
            QCOMPARE(now.error_message, was["error_message"].toString());
            QCOMPARE(now.error_reason, was["error_reason"].toString());
            QCOMPARE(now.error_details, was["error_details"].toString());
            QCOMPARE(now.saved_as, was["saved_as"].toString());
        }
        QCOMPARE(next.notice(),
                 QString("Restored 5 files from the last session, which ended unexpectedly. They "
                         "convert to mp4 at Balanced in %1, as then.")
                     .arg(QDir::toNativeSeparators(out)));
        QCOMPARE(next.app.queue_label->text(), QString("Conversion Queue (5 files)"));

        // Start converts what was cut short or not reached, not the crashed session's finished
        // work; a second Start converts every job of this session again, as always.
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:10.00\r", 0, true);
        next.app.ffmpeg_path = kFakeFfmpeg;
        int calls_before = fake.calls();
        const QStringList converted{files[3], files[4]};
        for (int round = 1; round <= 2; ++round) {
            next.app.start_conversion();
            // The run's count leaves out the finished work it passes over.
            if (round == 1)
                QCOMPARE(next.app.run_progress_label->text(), QString("0 of 2 files done"));
            QTRY_COMPARE_WITH_TIMEOUT(next.dialogs.messages.size(), round, 20000);
            QVERIFY(next.notice().isEmpty());  // gone with the run's first change
            QCOMPARE(next.dialogs.messages.last(),
                     QString("Conversion Complete|All files processed."));
            // Probed and converted: the run's files alone, in queue order.
            QStringList probed, conversions;
            for (int n = calls_before; n < fake.calls(); ++n) {
                const QStringList call = fake.call(n);
                if (call.contains("-y")) {
                    conversions << call.at(call.indexOf("-i") + 1);
                    continue;
                }
                for (qsizetype a = 0; a + 1 < call.size(); ++a) {
                    if (call[a] == "-i") probed << call[a + 1];
                }
            }
            calls_before = fake.calls();
            QCOMPARE(probed, converted);
            QCOMPARE(conversions, converted);
        }
        const std::vector<JobView> after = next.app.queue.take_view();
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(after[i].status, view[i].status);
            QCOMPARE(after[i].saved_as, view[i].saved_as);
            QCOMPARE(after[i].error_details, view[i].error_details);
        }
        QCOMPARE(after[3].status, QString(kStatusCompleted));
        QCOMPARE(after[4].status, QString(kStatusCompleted));
    }

    // Closing the window is the clean end: the next start begins empty, whatever the queue held.
    // Without it, the queue is still there, to convert at the quality chosen then.
    void a_closed_window_leaves_the_next_start_empty_data() {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("quality");  // as the quality menu names it
        QTest::addColumn<int>("kept");         // the Quality the next start has
        QTest::addColumn<QString>("said");     // how the restore line names it
        QTest::newRow("closed by its user") << true << "High" << int(Quality::Balanced) << "";
        QTest::newRow("ended without its window closed")
            << false << "High" << int(Quality::High) << "They convert to mp3 at High in %1";
        QTest::newRow("ended at Same as source") << false << "Same as source" << int(Quality::Same)
                                                 << "They convert to mp3, same as source, in %1";
        QTest::newRow("ended at Balanced") << false << "Balanced" << int(Quality::Balanced)
                                           << "They convert to mp3 at Balanced in %1";
    }
    void a_closed_window_leaves_the_next_start_empty() {
        QFETCH(bool, closed);
        QFETCH(QString, quality);
        QFETCH(int, kept);
        QFETCH(QString, said);
        const QStringList files = media_paths(base(), {"a.mkv", "b.mp4", "c.wav"});
        QString journal_path;
        const QString music = dir_->filePath("music");
        {
            Start first(folder(), "queue", base());
            // The session's own format and folder, which a restored queue converts to.
            first.app.format_menu->setCurrentText("mp3");
            auto* menu = first.app.root->findChild<QComboBox*>("quality_menu");
            QVERIFY(menu);
            // From another quality, so that the menu's own default does not pass for the choice.
            menu->setCurrentText("Small");
            menu->setCurrentText(quality);
            first.app.queue.set_output_folder(music);
            first.app.add_files(files);
            first.app.remove_job(first.app.queue.take_view()[1].job);
            journal_path = first.app.journal()->path();
            if (closed) first.app.root->close();
        }
        Start next(folder(), "queue", base());
        QCOMPARE(next.app.journal()->path(), journal_path);
        auto* next_menu = next.app.root->findChild<QComboBox*>("quality_menu");
        QVERIFY(next_menu);
        QCOMPARE(next_menu->currentIndex(), kept);
        QCOMPARE(next.app.queue.settings().quality, Quality(kept));
        if (closed) {
            QCOMPARE(next.app.queue.size(), 0);
            QVERIFY(next.notice().isEmpty());
            // A clean end keeps no setting: the next start begins as every start does.
            QCOMPARE(next.app.format_menu->currentText(), QString("mp4"));
        } else {
            QCOMPARE(next.paths(), QStringList({files[0], files[2]}));
            QCOMPARE(next.notice(),
                     "Restored 2 files from the last session, which ended unexpectedly. " +
                         said.arg(QDir::toNativeSeparators(music)) + ", as then.");
            QCOMPARE(next.app.format_menu->currentText(), QString("mp3"));
            QCOMPARE(next.app.queue.settings().output_format, QString("mp3"));
            QCOMPARE(next.app.queue.settings().output_folder, music);
        }
    }

#ifdef Q_OS_UNIX
    // A logout or a shutdown in the middle of a run (SIGTERM): the program ends in order within
    // two seconds, its FFmpeg stopped and the partial file gone, the earlier output kept, and the
    // next start brings the queue back with the cut-short job queued again.
    void the_end_of_the_session_keeps_the_queue() {
        FakeFfmpeg fake;
        const QString media = dir_->filePath("media");
        const QStringList files =
            media_paths(media, {"a.mkv", "b.mkv", "broken.avi", "long film.mov", "last.wav"});
        QDir().mkpath(media);
        for (const QString& file : files) write_file(file, "x");
        const QString out = dir_->filePath("out");
        QDir().mkpath(out);
        write_file(QDir(out).filePath("long film.mp4"), "yesterday's film");
        Victim victim(dir_->filePath("victim.out"),
                      QStringList{folder(), "queue", "run", out} + files);
        QVERIFY2(victim.ready(), qPrintable(victim.lines().join('\n')));
        const qint64 converting = fake.last_pid();
        QVERIFY(process_running(converting));
        QElapsedTimer ended;
        ended.start();
        victim.process.terminate();
        QVERIFY(victim.process.waitForFinished(5000));
        qInfo("ended %lld ms after SIGTERM", ended.elapsed());
        QVERIFY(ended.elapsed() < 2000);
        QCOMPARE(victim.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(victim.process.exitCode(), 0);
        QVERIFY(!process_running(converting));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.mp4", "b.mp4", "long film.mp4"}));
        QCOMPARE(read_file(QDir(out).filePath("long film.mp4")), QByteArray("yesterday's film"));

        Start next(folder(), "queue", base());
        QStringList statuses;
        for (const JobView& job : next.app.queue.take_view()) statuses << job.status;
        QCOMPARE(statuses, QStringList({"completed", "completed", "error", "queued", "queued"}));
        QCOMPARE(next.notice(),
                 QString("Restored 5 files from the last session, which ended unexpectedly. They "
                         "convert to mp4 at Balanced in %1, as then.")
                     .arg(QDir::toNativeSeparators(out)));
    }
#endif

    // A logout while the journal's writer is held up (another program holds the database's
    // write lock, as a disk that hangs would hold it): the session ends within the time the
    // journal's own end waits, and the next start has what was written before.
    void the_end_of_the_session_does_not_wait_for_a_stalled_journal() {
        const QStringList files = media_paths(base(), {"written.mkv", "held up.mkv"});
        qint64 took = 0;
        {
            Start start(folder(), "queue", base());
            start.app.add_files(files.mid(0, 1));
            start.app.journal()->flush();
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
            db.setDatabaseName(start.app.journal()->path());
            QVERIFY(db.open());
            QSqlQuery hold(db);
            QVERIFY(hold.exec("BEGIN IMMEDIATE"));
            start.app.add_files(files.mid(1));
            QElapsedTimer ending;
            ending.start();
            start.app.end_session();
            took = ending.elapsed();
            hold.exec("ROLLBACK");
            hold.clear();
            db.close();
        }
        QSqlDatabase::removeDatabase("holder");
        const qint64 bound = std::chrono::milliseconds(QueueJournal::kEndWait).count();
        QVERIFY2(took < 2 * bound, qPrintable(QString("%1 ms").arg(took)));
        Start next(folder(), "queue", base());
        QCOMPARE(next.paths().value(0), files[0]);
    }

    // A journal that can be read but not written (a full disk here; a journal file the user may
    // not write is the same): the restored queue is shown and the window says, in the same line,
    // that it cannot be kept. It comes back at the next start until the user has cleared or
    // converted it, and never after.
    void a_journal_that_cannot_be_written_comes_back_until_taken_data() {
        QTest::addColumn<QString>("taken");
        QTest::newRow("left as it was") << "";
        QTest::newRow("cleared") << "clear";
        QTest::newRow("converted") << "convert";
    }
    void a_journal_that_cannot_be_written_comes_back_until_taken() {
#ifndef Q_OS_LINUX
        QSKIP("a small file system of its own is mounted on Linux only");
#else
        QFETCH(QString, taken);
        const QString data = folder();
        if (!mount_small_disk(data, "64k"))
            QSKIP("this machine does not let the test mount a tmpfs");
        const auto unmounted = qScopeGuard([&] { unmount(data); });
        const QString media = dir_->filePath("media");
        QVERIFY(QDir().mkpath(media));
        const QStringList files{make_media(media, "a.wav", false, 0.5),
                                make_media(media, "b.wav", false, 0.5)};
        QVERIFY(!files[0].isEmpty() && !files[1].isEmpty());
        const QString out = dir_->filePath("out");
        QVERIFY(QDir().mkpath(out));
        // A journal an earlier version left, in SQLite's rollback mode, which reading does not
        // write to.
        const QString path = QDir(data).filePath("queue.sqlite");
        QVERIFY(run_sql(
            path,
            {"PRAGMA application_id=1330796625", "PRAGMA user_version=1",
             "CREATE TABLE jobs (position INTEGER PRIMARY KEY, id TEXT NOT NULL, path TEXT NOT "
             "NULL, status TEXT NOT NULL, error_message TEXT NOT NULL DEFAULT '', error_reason "
             "TEXT NOT NULL DEFAULT '', error_details TEXT NOT NULL DEFAULT '', saved_as TEXT NOT "
             "NULL DEFAULT '')",
             QString("INSERT INTO jobs (position, id, path, status) VALUES (1, 'a', '%1', "
                     "'queued'), (2, 'b', '%2', 'queued')")
                 .arg(files[0], files[1])}));
        // The disk fills up, but for a page the next start's lock file takes.
        const QString room = QDir(data).filePath("room");
        write_file(room, "x");
        fill_up(data);
        QVERIFY(QFile::remove(room));

        const QString cannot =
            QString(
                "Restored 2 files from the last session, which ended unexpectedly. This queue "
                "cannot be kept: %1 cannot be written.")
                .arg(QDir::toNativeSeparators(path));
        {
            Start start(data, "queue", base());
            QVERIFY(!start.app.journal());
            QCOMPARE(start.paths(), files);
            QCOMPARE(start.notice(), cannot);
            if (taken == "clear") {
                start.app.clear_all_files();
            } else if (taken == "convert") {
                start.app.queue.set_output_folder(out);
                start.app.ffmpeg_path = kRealFfmpeg;
                start.app.start_conversion();
                QTRY_COMPARE_WITH_TIMEOUT(start.dialogs.messages.size(), 1, 30000);
                QCOMPARE(start.dialogs.messages[0],
                         QString("Conversion Complete|All files processed."));
            }
        }
        Start next(data, "queue", base());
        if (taken.isEmpty()) {
            QCOMPARE(next.paths(), files);
            QCOMPARE(next.notice(), cannot);
        } else {
            QCOMPARE(next.paths(), QStringList());
            QVERIFY(next.notice().isEmpty());
        }
#endif
    }

    // A disk that fills up: the writes that fail are kept and tried again, the window says once
    // that the queue can no longer be saved, and once there is room again every job is written,
    // nothing dropped and no removed job brought back.
    void a_full_disk_loses_no_change() {
#ifndef Q_OS_LINUX
        QSKIP("a small file system of its own is mounted on Linux only");
#else
        const QString data = folder();
        if (!mount_small_disk(data, "128k"))
            QSKIP("this machine does not let the test mount a tmpfs");
        const auto unmounted = qScopeGuard([&] { unmount(data); });
        QStringList files;
        for (int i = 0; i < 3000; ++i)
            files << base() + QStringLiteral("/a rather long folder name/clip %1.mkv").arg(i);
        QString path;
        {
            Start start(data, "queue", base());
            path = start.app.journal()->path();
            start.app.add_files(files.mid(0, 10));
            start.app.journal()->flush();
            start.app.add_files(files.mid(10));  // far more than 128 KiB of rows
            start.app.remove_job(start.app.queue.take_view()[0].job);
            QTRY_VERIFY_WITH_TIMEOUT(
                start.notice().startsWith("The queue can no longer be saved: "), 10000);
            QVERIFY2(start.notice().contains("full"), qPrintable(start.notice()));
            QCOMPARE(rows_in(path), 10);  // the last batch that fit
            QCOMPARE(QProcess::execute("mount", {"-o", "remount,size=8m", data}), 0);
            start.app.journal()->flush();
            QTRY_COMPARE_WITH_TIMEOUT(rows_in(path), files.size() - 1, 10000);
        }
        Start next(data, "queue", base());
        QCOMPARE(next.paths(), files.mid(1));
#endif
    }

    // Files this start was given join after the restored ones, and the notice stays until the
    // queue changes after that.
    void given_files_join_after_the_restored_ones() {
        const QStringList old_files = media_paths(base(), {"old 1.mkv", "old 2.mkv"});
        const QStringList new_files = media_paths(base(), {"new.mp4"});
        {
            Start first(folder(), "queue", base());
            first.app.add_files(old_files);
        }
        RecordingDialogs dialogs;
        MediaConverterApp app(dialogs, base());
        app.add_files_when_shown(new_files);
        app.keep_journal(folder(), "queue");
        app.root->show();
        QTRY_VERIFY_WITH_TIMEOUT(!app.is_adding(), 20000);
        QStringList paths;
        for (const JobInput& input : app.queue.inputs_after(0)) paths << input.path;
        QCOMPARE(paths, old_files + new_files);
        QVERIFY(app.notice_label->isVisible());
        app.clear_all_files();
        QVERIFY(!app.notice_label->isVisible());
    }

    // Clear All pressed while the last session's queue is still read: none of it comes back,
    // now or at the next start.
    void a_queue_cleared_while_read_stays_cleared() {
        QStringList files;
        for (int i = 0; i < 3 * MediaConverterApp::kAddSlice; ++i)
            files << QDir(base()).filePath(QStringLiteral("clip %1.mkv").arg(i));
        {
            Start first(folder(), "queue", base());
            first.app.add_files(files);
            QTRY_VERIFY(!first.app.is_adding());
            first.app.journal()->flush();
        }
        {
            RecordingDialogs dialogs;
            MediaConverterApp app(dialogs, base());
            app.keep_journal(folder(), "queue");
            // The journal is read on its own thread and restored once the event loop runs.
            app.clear_all_files();
            app.add_files({files[1]});
            QTRY_VERIFY_WITH_TIMEOUT(!app.is_adding(), 20000);
            QCOMPARE(app.queue.size(), 1);
            app.journal()->flush();
        }
        Start next(folder(), "queue", base());
        QCOMPARE(next.paths(), QStringList{files[1]});
    }

    // A journal an earlier version left (no settings, no partial file names) is restored, not
    // put aside, and goes on being written.
    void an_earlier_journal_is_restored() {
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath("queue.sqlite");
        QVERIFY(run_sql(path, {"PRAGMA application_id=1330796625", "PRAGMA user_version=1",
                               "CREATE TABLE jobs (position INTEGER PRIMARY KEY, id TEXT NOT "
                               "NULL, path TEXT NOT NULL, status TEXT NOT NULL, error_message "
                               "TEXT NOT NULL DEFAULT '', error_reason TEXT NOT NULL DEFAULT '', "
                               "error_details TEXT NOT NULL DEFAULT '', saved_as TEXT NOT NULL "
                               "DEFAULT '')",
                               "INSERT INTO jobs (position, id, path, status) VALUES (1, 'a', "
                               "'/m/a.mkv', 'completed'), (2, 'b', '/m/b.mkv', 'converting')"}));
        {
            Start start(folder(), "queue", base());
            QCOMPARE(start.paths(), QStringList({"/m/a.mkv", "/m/b.mkv"}));
            QCOMPARE(start.app.queue.take_view()[1].status, QString(kStatusQueued));
            start.app.add_files({"/m/c.mkv"});
            start.app.journal()->flush();
        }
        Start next(folder(), "queue", base());
        QCOMPARE(next.paths(), QStringList({"/m/a.mkv", "/m/b.mkv", "/m/c.mkv"}));
    }

    // A job's place in the tree of the folder it came from, and a target of its own (a format,
    // beside its input or not), are kept, so that a restored queue writes where it would have.
    void a_job_s_place_and_target_are_kept() {
        {
            Start start(folder(), "queue", base());
            start.app.add_jobs({make_job("/m/Music/A/01 Intro.flac", "Music/A"),
                                make_job("/m/b.mkv", {}, JobTarget{"wav", false}),
                                make_job("/ro/c.wav", {}, JobTarget{"mp3", true})});
            start.app.journal()->flush();
        }
        Start next(folder(), "queue", base());
        QCOMPARE(next.paths(), QStringList({"/m/Music/A/01 Intro.flac", "/m/b.mkv", "/ro/c.wav"}));
        QStringList subfolders, names;
        QList<JobTarget> targets;
        for (const JobInput& input : next.app.queue.inputs_after(0)) {
            next.app.queue.with_job(input.job, [&](const ConversionFile& f) {
                subfolders << f.subfolder;
                names << f.name;
                targets << f.target;
            });
        }
        QCOMPARE(subfolders, QStringList({"Music/A", "", ""}));
        QCOMPARE(names, QStringList({"A/01 Intro.flac", "b.mkv", "c.wav"}));
        QCOMPARE(targets, QList<JobTarget>({{}, {"wav", false}, {"mp3", true}}));
    }

    // A completed job and one a run skipped come back as they were, with where their outputs
    // are and what was copied; the next Start passes over both.
    void finished_jobs_keep_where_their_outputs_are() {
        {
            Start start(folder(), "queue", base());
            const JobPtr done = make_job("/m/a.flac");
            const JobPtr left = make_job("/m/Music/A/01 Intro.flac", "Music/A");
            start.app.add_jobs({done, left, make_job("/m/c.flac")});
            start.app.queue.complete(done, "/out/a (2).mp3", true);
            start.app.queue.skip({{left, "/out/Music/A/01 Intro.mp3"}});
            // What a run records of a completed job that copied its sound: told to the journal
            // as the queue tells it, under the queue's lock.
            start.app.queue.with_job(done, [&](ConversionFile& f) {
                f.copied = Copied::Sound;
                start.app.journal()->job_changed(f);
            });
            start.app.journal()->flush();
        }
        Start next(folder(), "queue", base());
        QWidget* list = next.app.file_scroll_frame->widget();
        const QList<RowText> rows = shown_rows(list);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].status,
                 QString("Status: completed · sound copied, picture encoded (saved as a (2).mp3)"));
        QCOMPARE(next.app.queue.take_view()[0].copied, Copied::Sound);
        QCOMPARE(rows[1].status, QString("Status: skipped (converted before: 01 Intro.mp3)"));
        QCOMPARE(rows[1].percent, QString("100%"));
        QCOMPARE(rows[2].status, QString("Status: queued"));
        const QStringList tips = shown_tips(list);
        QCOMPARE(tips[0].section('|', 1, 1),
                 "Saved as " + QDir::toNativeSeparators("/out/a (2).mp3"));
        QCOMPARE(tips[1].section('|', 1, 1),
                 "Converted before, and left as it was: " +
                     QDir::toNativeSeparators("/out/Music/A/01 Intro.mp3"));
        QCOMPARE(next.app.queue.count_after(0), 1);
    }

    // A skipped job comes back skipped, and the next Start asks about it again, as it does of
    // a skipped job of its own session: Replace converts it.
    void a_restored_skipped_job_is_asked_about_again() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:10.00\r", 0, true);
        fake.set_output_bytes("ID3 today's");
        const QString song = dir_->filePath("m/a.wav"), out = dir_->filePath("out");
        QDir().mkpath(QFileInfo(song).path());
        QDir().mkpath(out);
        write_file(song, "sound");
        const QString earlier = QDir(out).filePath("a.mp3");
        write_file(earlier, "ID3 yesterday's");
        {
            Start start(folder(), "queue", base());
            start.app.queue.set_output_format("mp3");
            start.app.queue.set_output_folder(out);
            const JobPtr left = make_job(song);
            start.app.add_jobs({left});
            start.app.queue.skip({{left, earlier}});
            start.app.journal()->flush();
        }
        Start next(folder(), "queue", base());
        QCOMPARE(shown_rows(next.app.file_scroll_frame->widget()).value(0).status,
                 QString("Status: skipped (converted before: a.mp3)"));
        next.app.ffmpeg_path = kFakeFfmpeg;
        next.app.start_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(next.dialogs.messages.size(), 1, 20000);
        QCOMPARE(next.dialogs.questions.size(), 1);
        QCOMPARE(next.dialogs.questions[0].section('|', 1).section('\n', 0, 0),
                 QString("1 of 1 files was converted before. Convert it again?"));
        QCOMPARE(read_file(earlier), QByteArray("ID3 today's"));
    }

    // The damages a journal of 1,000 jobs meets: cut short at several points (a crash, a power
    // cut), a page overwritten, emptied, another journal's log beside it, written by a later
    // version, another program's database, a folder in its place. Each start opens, restores
    // nothing it cannot trust, says so once, keeps the damaged file beside it as it was (never
    // deleted), and begins a journal that works: the start after it is clean.
    void a_damaged_journal_is_put_aside_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut inside its header") << "cut 50";
        QTest::newRow("cut after its first page") << "cut 4096";
        QTest::newRow("cut in half") << "half";
        QTest::newRow("cut short of its last page") << "last page";
        QTest::newRow("cut one byte short") << "byte";
        QTest::newRow("zero length") << "empty";
        QTest::newRow("a page overwritten with random bytes") << "page";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("text") << "text";
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("the same table, not ours") << "lookalike";
        QTest::newRow("a newer layout") << "newer";
        QTest::newRow("the log of another journal") << "wal";
        QTest::newRow("a folder in its place") << "folder";
    }
    void a_damaged_journal_is_put_aside() {
        QFETCH(QString, damage);
        const QString path = QDir(folder()).filePath("queue.sqlite");
        QStringList many;
        for (int i = 0; i < 1000; ++i) many << base() + QStringLiteral("/clip %1.mkv").arg(i);
        {
            Start first(folder(), "queue", base());
            first.app.add_files(many);
            QTRY_VERIFY(!first.app.is_adding());
        }
        QCOMPARE(rows_in(path), 1000);
        QByteArray bytes = read_file(path);
        constexpr qsizetype kPage = 4096;
        QVERIFY(bytes.size() > 16 * kPage);
        QByteArray wal;  // the log that goes with the damaged file, when it has one
        if (damage.startsWith("cut ")) {
            bytes.truncate(damage.mid(4).toInt());
        } else if (damage == "half") {
            bytes.truncate(bytes.size() / 2);
        } else if (damage == "last page") {
            bytes.chop(kPage);
        } else if (damage == "byte") {
            bytes.chop(1);
        } else if (damage == "empty") {
            bytes.clear();
        } else if (damage == "page") {
            QRandomGenerator random(45);
            const qsizetype page = bytes.size() / kPage / 2;
            for (qsizetype i = page * kPage; i < (page + 1) * kPage; ++i)
                bytes[i] = char(random.bounded(256));
        } else if (damage == "text") {
            bytes = QByteArray("these are not the jobs you are looking for\n").repeated(100);
        } else if (damage == "random") {
            QRandomGenerator random(24);
            bytes.resize(8192);
            for (char& c : bytes) c = char(random.bounded(256));
        } else if (damage == "newer") {
            QVERIFY(run_sql(path, {"PRAGMA user_version=2"}));
            bytes = read_file(path);
        } else if (damage == "wal") {
            // Another program's journal, its last changes still in its log, which lands beside
            // this one (a copy of the folder taken while that program ran).
            const QString other = dir_->filePath("other");
            Start another(other, "queue", base());
            another.app.add_files(media_paths(base(), {"other 1.mkv", "other 2.mkv"}));
            another.app.journal()->flush();
            wal = read_file(another.app.journal()->path() + "-wal");
            QVERIFY(!wal.isEmpty());
        } else if (damage == "folder") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
            write_file(QDir(path).filePath("inside"), "kept");
        } else {
            QFile::remove(path);
            QVERIFY(run_sql(
                path, damage == "foreign"
                          ? QStringList{"CREATE TABLE notes (title TEXT, body TEXT)",
                                        "INSERT INTO notes VALUES ('a', 'b')"}
                          : QStringList{"CREATE TABLE jobs (position INTEGER PRIMARY KEY, id "
                                        "TEXT, path TEXT, status TEXT, error_message TEXT, "
                                        "error_reason TEXT, error_details TEXT, saved_as TEXT)",
                                        "INSERT INTO jobs VALUES (1, 'x', '/a.mkv', 'queued', "
                                        "'', '', '', '')"}));
            bytes = read_file(path);
        }
        if (damage != "folder") write_file(path, bytes);
        QFile::remove(path + "-shm");
        if (wal.isEmpty())
            QFile::remove(path + "-wal");
        else
            write_file(path + "-wal", wal);

        const auto set_aside = [&] {
            return QDir(folder()).entryList({"queue.damaged-*.sqlite"},
                                            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        };
        const QStringList files = media_paths(base(), {"next 1.mkv", "next 2.mp4"});
        QString kept;
        {
            Start next(folder(), "queue", base());
            QCOMPARE(next.app.queue.size(), 0);
            QCOMPARE(set_aside().size(), 1);
            kept = QDir(folder()).filePath(set_aside()[0]);
            if (damage == "folder") {
                QCOMPARE(read_file(QDir(kept).filePath("inside")), QByteArray("kept"));
            } else {
                QCOMPARE(read_file(kept), bytes);
                QCOMPARE(read_file(kept + "-wal"), wal);
            }
            QCOMPARE(next.notice(), "The last session's queue could not be read; it was kept as " +
                                        QDir::toNativeSeparators(kept) + ".");
            QCOMPARE(next.app.journal()->path(), path);
            next.app.add_files(files);
            QVERIFY(!next.app.notice_label->isVisible());
        }
        // The journal begun after the damage keeps the queue, and the damaged one stays aside.
        Start after(folder(), "queue", base());
        QCOMPARE(after.paths(), files);
        QVERIFY(after.notice().startsWith("Restored 2 files"));
        QCOMPARE(set_aside(), QStringList{QFileInfo(kept).fileName()});
        after.app.root->close();
        Start clean(folder(), "queue", base());
        QCOMPARE(clean.app.queue.size(), 0);
        QVERIFY(clean.notice().isEmpty());
        QCOMPARE(set_aside(), QStringList{QFileInfo(kept).fileName()});
    }

    // A journal on a disk that fails under it: a data folder that has become read-only (as a file
    // system remounted so after errors is), and a disk that filled while the journal wrote. The
    // start restores what was written and says in the same line that the queue cannot be kept.
    void a_journal_on_a_failing_disk_is_restored_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("a read-only data folder") << "read-only";
        QTest::newRow("a read-only data folder after a crash") << "read-only after a crash";
        QTest::newRow("a damaged journal in a read-only data folder") << "read-only damaged";
        QTest::newRow("a disk that filled while it wrote") << "full";
    }
    void a_journal_on_a_failing_disk_is_restored() {
#ifndef Q_OS_LINUX
        QSKIP("a small file system of its own is mounted on Linux only");
#else
        QFETCH(QString, failure);
        const QString data = folder();
        if (!mount_small_disk(data, failure == "full" ? "128k" : "8m"))
            QSKIP("this machine does not let the test mount a tmpfs (that takes root)");
        const auto unmounted = qScopeGuard([&] { unmount(data); });
        QStringList files;
        for (int i = 0; i < 1000; ++i)
            files << base() + QStringLiteral("/a rather long folder name/clip %1.mkv").arg(i);
        const QString path = QDir(data).filePath("queue.sqlite");
        QStringList written;
        QString output_folder = base();
        if (failure == "read-only after a crash") {
            // Killed: its lock, its log and the log's index stay.
            Victim victim(dir_->filePath("victim.out"), QStringList{data, "queue", "hold"} + files);
            QVERIFY2(victim.ready(), qPrintable(victim.lines().join('\n')));
            victim.kill();
            written = files;
            output_folder = QDir::tempPath();
        } else {
            // The session ends without its window closed: a logout, or a crash.
            Start first(data, "queue", base());
            if (failure == "full") {
                first.app.add_files(files.mid(0, 10));
                first.app.journal()->flush();
                written = files.mid(0, 10);
                first.app.add_files(files.mid(10));  // far more than the disk holds
                QTRY_VERIFY_WITH_TIMEOUT(
                    first.notice().startsWith("The queue can no longer be saved: "), 10000);
            } else {
                first.app.add_files(files);
                QTRY_VERIFY(!first.app.is_adding());
                first.app.journal()->flush();
                written = files;
            }
        }
        if (failure == "read-only damaged") {
            // A page in the middle, of jobs, overwritten: what SQLite cannot read is not
            // restored, nor can it be put aside.
            QByteArray bytes = read_file(path);
            const qsizetype page = bytes.size() / 4096 / 2;
            QRandomGenerator random(45);
            for (qsizetype i = page * 4096; i < (page + 1) * 4096; ++i)
                bytes[i] = char(random.bounded(256));
            write_file(path, bytes);
            written.clear();
        }
        if (failure.startsWith("read-only")) {
            // A killed program's files are let go by the kernel a moment after it is reaped, and
            // until then the disk is busy.
            QTRY_COMPARE_WITH_TIMEOUT(QProcess::execute("mount", {"-o", "remount,ro", data}), 0,
                                      5000);
        } else {
            // The disk is still full when the next start comes, too full for its lock file.
            fill_up(data);
        }
        const QByteArray before = read_file(path);
        const QString restored =
            QString(
                "Restored %1 files from the last session, which ended unexpectedly. They "
                "convert to mp4 at Balanced in %2, as then.")
                .arg(written.size())
                .arg(QDir::toNativeSeparators(output_folder));
        const QString cannot = QString(" This queue cannot be kept: %1 cannot be written.")
                                   .arg(QDir::toNativeSeparators(path));
        {
            Start next(data, "queue", base());
            QCOMPARE(next.paths(), written);
            if (failure == "read-only damaged") {
                QVERIFY(!next.app.journal());
                QCOMPARE(next.notice(),
                         QString("The last session's queue could not be read from %1.")
                             .arg(QDir::toNativeSeparators(path)));
            } else if (failure.startsWith("read-only")) {
                QVERIFY(!next.app.journal());
                QCOMPARE(next.notice(), restored + cannot);
            } else {
                QVERIFY(!next.app.journal());
                QCOMPARE(next.notice(), restored + cannot);
            }
        }
        // (The ended session's writer, which in this test lives on in this process, may still
        // fold its log in.)
        if (failure.startsWith("read-only")) QCOMPARE(read_file(path), before);
#endif
    }

    // Programs side by side each keep a journal of their own; a start restores only a journal
    // whose program is gone, and never one that a running program holds.
    void two_programs_never_share_a_journal() {
        const QStringList a = media_paths(base(), {"a1.mkv", "a2.mkv", "a3.mkv"});
        const QStringList b = media_paths(base(), {"b1.mp4", "b2.mp4"});
        Victim first(dir_->filePath("first.out"), QStringList{folder(), "queue", "hold"} + a);
        QVERIFY(first.ready());
        Victim second(dir_->filePath("second.out"), QStringList{folder(), "queue", "hold"} + b);
        QVERIFY(second.ready());
        QCOMPARE(first.line("restored"), QString("0"));
        QCOMPARE(second.line("restored"), QString("0"));
        QVERIFY(first.line("journal") != second.line("journal"));
        {
            Start third(folder(), "queue", base());
            QCOMPARE(third.app.queue.size(), 0);
            QVERIFY(third.app.journal()->path() != first.line("journal"));
            QVERIFY(third.app.journal()->path() != second.line("journal"));
            third.app.root->close();
        }
        first.kill();
        Start after_first(folder(), "queue", base());
        QCOMPARE(after_first.paths(), a);
        QCOMPARE(after_first.app.journal()->path(), first.line("journal"));
        second.kill();
        Start after_second(folder(), "queue", base());
        QCOMPARE(after_second.paths(), b);
        QCOMPARE(after_second.app.journal()->path(), second.line("journal"));
    }

    // The real program: a second start hands its files to the first and keeps no journal of its
    // own; the first's journal has them, and after a kill the next start brings them back.
    void a_second_start_keeps_no_journal() {
        const QString runtime = dir_->filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("ORX_DATA_DIR", folder());
        env.insert("ORX_INSTANCE_SUFFIX", "journal");
        const QStringList files = media_paths(base(), {"first.mkv", "second.mp4"});
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(ORX_CONVERTER), {files[0]});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(folder()).filePath("queue-journal.sqlite")),
                                 20000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ORX_CONVERTER), {files[1]});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(rows_in(QDir(folder()).filePath("queue-journal.sqlite")), 2,
                                  20000);
        first.kill();
        first.waitForFinished();
        QCOMPARE(QDir(folder()).entryList({"*.sqlite"}), QStringList{"queue-journal.sqlite"});
        Start next(folder(), "queue-journal", base());
        QCOMPARE(next.paths(), files);
    }
};

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
