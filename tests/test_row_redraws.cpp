#include <QElapsedTimer>
#include <QTest>

#include "row_redraws.h"

using namespace orx;

class TestRowRedraws : public QObject {
    Q_OBJECT

  private slots:
    // A converting job reported far faster than a person reads: its first report is drawn at
    // once, later ones at most once a moment, and the last one when its moment is over; its end
    // is drawn at once and once, however often it is reported.
    void progress_once_a_moment_and_the_end_once() {
        ConversionQueue queue{QString()};
        const JobPtr job = make_job("/in/a.mkv");
        queue.append({job});
        QList<double> drawn;
        RowRedraws redraws(queue, [&](const JobPtr& changed) {
            queue.with_job(changed, [&](const ConversionFile& f) { drawn << f.progress; });
        });
        const auto report = [&](const QString& status, double progress) {
            queue.with_job(job, [&](ConversionFile& f) {
                f.status = status;
                f.progress = progress;
            });
            redraws.job_changed(job);
        };
        QElapsedTimer reporting;
        reporting.start();
        for (int i = 1; i <= 1000; ++i) report(kStatusConverting, i / 10.0);
        const qint64 moments = 1 + reporting.elapsed() * RowRedraws::kPerSecond / 1000;
        QCOMPARE(drawn.value(0), 0.1);
        QVERIFY2(drawn.size() <= moments, qPrintable(QString::number(drawn.size())));
        QTRY_COMPARE(drawn.last(), 100.0);
        const qsizetype before_end = drawn.size();
        report(kStatusCompleted, 100.0);
        report(kStatusCompleted, 100.0);
        QCOMPARE(drawn.size(), before_end + 1);
        QCOMPARE(redraws.count(), qint64(drawn.size()));
        // Nothing waits for its moment any more.
        QTest::qWait(2 * 1000 / RowRedraws::kPerSecond);
        QCOMPARE(drawn.size(), before_end + 1);
    }
};

QTEST_MAIN(TestRowRedraws)
#include "test_row_redraws.moc"
