#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "intake.h"
#include "media_converter_app.h"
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
};

QTEST_MAIN(TestIntake)
#include "test_intake.moc"
