#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "intake.h"
#include "media_converter_app.h"
#include "sql_support.h"
#include "test_support.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// One turn of the event loop: the events posted so far, not those they post.
void one_turn() {
    QCoreApplication::processEvents();
}

// An intake feeding a bare queue, as the window's does.
struct Feed {
    ConversionQueue queue{QString()};
    int refused = 0;  // additions that held no media file
    Intake intake{queue,
                  Intake::Hooks{.add_jobs =
                                    [this](const std::vector<JobPtr>& jobs, const LeftOutFiles&) {
                                        if (jobs.empty()) ++refused;
                                        queue.append(jobs);
                                    },
                                .say_left_out = [](const LeftOutFiles&) {},
                                .restored = [] {}}};
    // Lets every walk end and everything it handed over join (or be thrown away).
    void settle() {
        QDeadlineTimer deadline(30000);
        while (intake.is_walking() && !deadline.hasExpired()) QThread::msleep(5);
        do one_turn();
        while (intake.is_adding() && !deadline.hasExpired());
        one_turn();
    }
};

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class TestIntake : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

  private slots:
    void initTestCase() { apply_app_theme(*qApp); }
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir_.reset(); }

    // Clear All during a drop of a large folder: none of the folder's files comes back, whether
    // its walk is still handing batches over or has handed over all of them; a folder dropped
    // after Clear All joins whole.
    void clear_all_ends_a_drop_data() {
        QTest::addColumn<bool>("walk_over");  // every batch handed over, none joined yet
        QTest::newRow("before any batch joined") << true;
        QTest::newRow("after the first batch joined") << false;
    }
    void clear_all_ends_a_drop() {
        QFETCH(bool, walk_over);
        const QString big = dir_->filePath("big");
        QVERIFY(QDir().mkpath(big));
        const qsizetype total = 3 * Intake::kSlice;
        for (qsizetype i = 0; i < total; ++i) touch(QDir(big).filePath(QString("%1.wav").arg(i)));
        Feed feed;
        feed.intake.drop_paths({big});
        if (walk_over) {
            while (feed.intake.is_walking()) QThread::msleep(5);
        } else {
            while (feed.queue.size() == 0) one_turn();
        }
        QVERIFY(feed.queue.size() < total);  // Clear All comes in the middle of the drop
        feed.intake.clear();
        feed.queue.clear();
        feed.settle();
        QCOMPARE(feed.queue.size(), 0);

        const QString small = dir_->filePath("small");
        QVERIFY(QDir().mkpath(small));
        for (const char* name : {"a.mkv", "b.mp3", "c.wav"}) touch(QDir(small).filePath(name));
        feed.intake.drop_paths({small});
        feed.settle();
        QCOMPARE(feed.queue.size(), 3);
        QCOMPARE(feed.refused, 0);
    }

    // Start pressed while a restored queue still joins, a slice per turn: the run passes over the
    // outputs of the restored completed jobs, including for a queued job of the same name that
    // had not yet joined when Start was pressed.
    void start_waits_for_the_whole_restored_queue() {
        const QString media = dir_->filePath("media");
        const QString out = dir_->filePath("out");
        const QString data = dir_->filePath("data");
        for (const QString& folder : {media + "/a", media + "/b", out, data})
            QVERIFY(QDir().mkpath(folder));
        const QString first = make_media(media, "first.wav", false, 1.0);
        const QString clip = make_media(media + "/b", "clip.wav", false, 1.0);
        QVERIFY(!first.isEmpty() && !clip.isEmpty());
        const QString earlier = QDir(out).filePath("clip.mp3");
        write_file(earlier, "the last session's a/clip.wav");

        // The last session: first.wav still to convert, two slices of finished failures, then
        // a/clip.wav converted to clip.mp3 and b/clip.wav queued, in the third slice.
        const qsizetype clip_at = 2 * Intake::kSlice + 2;
        QVERIFY(run_sql(
            QDir(data).filePath("queue.sqlite"),
            {"PRAGMA application_id=1330796625", "PRAGMA user_version=1",
             "CREATE TABLE jobs (position INTEGER PRIMARY KEY, id TEXT NOT NULL, path TEXT NOT "
             "NULL, status TEXT NOT NULL, error_message TEXT NOT NULL DEFAULT '', error_reason "
             "TEXT NOT NULL DEFAULT '', error_details TEXT NOT NULL DEFAULT '', saved_as TEXT NOT "
             "NULL DEFAULT '', partial TEXT NOT NULL DEFAULT '')",
             "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
             QString("INSERT INTO settings VALUES ('output_format', 'mp3'), ('output_folder', "
                     "'%1')")
                 .arg(out),
             QString("INSERT INTO jobs (position, id, path, status) VALUES (1, 'f', '%1', "
                     "'queued'), (%2, 'a', '%3', 'completed'), (%4, 'b', '%5', 'queued')")
                 .arg(first)
                 .arg(clip_at - 1)
                 .arg(media + "/a/clip.wav")
                 .arg(clip_at)
                 .arg(clip),
             QString("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "%1) INSERT INTO jobs (position, id, path, status) SELECT i, 'x' || i, "
                     "'/gone/' || i || '.wav', 'error' FROM n")
                 .arg(clip_at - 2)}));

        RecordingDialogs dialogs;
        MediaConverterApp app(dialogs, dir_->path());
        app.ffmpeg_path = kRealFfmpeg;
        app.keep_journal(data, "queue");
        QDeadlineTimer deadline(20000);
        while (app.queue.size() == 0 && !deadline.hasExpired()) {
            one_turn();
            QThread::msleep(1);
        }
        QVERIFY(app.queue.size() > 0);
        QVERIFY(app.queue.size() < clip_at - 1);  // Start comes between the restore's slices
        app.start_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 60000);
        QCOMPARE(dialogs.messages[0], QString("Conversion Complete|All files processed."));
        QCOMPARE(read_file(earlier), QByteArray("the last session's a/clip.wav"));
        const JobView b = app.queue.take_view(clip_at - 1, 1).at(0);
        QCOMPARE(b.job->path, clip);
        QCOMPARE(b.status, QString(kStatusCompleted));
        QCOMPARE(b.saved_as, QDir(out).filePath("clip (2).mp3"));
        QCOMPARE(stream_kinds(b.saved_as), QStringList{"audio"});
        QCOMPARE(stream_kinds(QDir(out).filePath("first.mp3")), QStringList{"audio"});
    }
};

QTEST_MAIN(TestIntake)
#include "test_intake.moc"
