#include <QTest>
#include <algorithm>
#include <limits>
#include <vector>

#include "batch_estimate.h"

using namespace orx;

namespace {

// A batch as it really goes: each slot takes the next file in queue order as soon as it is free,
// and converts `speed` media seconds per wall second. From it come what the run would have
// reported after `at` wall seconds and the true time left, independently of the estimate.
struct Batch {
    std::vector<double> durations;
    int at_once = 1;
    double speed = 1.0;
    // Each file's start and end in wall seconds.
    std::vector<double> starts, ends;

    Batch(std::vector<double> d, int n, double v) : durations(std::move(d)), at_once(n), speed(v) {
        std::vector<double> free_at(size_t(at_once), 0.0);
        for (const double duration : durations) {
            auto slot = std::min_element(free_at.begin(), free_at.end());
            starts.push_back(*slot);
            *slot += duration / speed;
            ends.push_back(*slot);
        }
    }
    double end_time() const { return *std::max_element(ends.begin(), ends.end()); }
    // When the n-th file (from 1) is done.
    double done_at(size_t n) const {
        std::vector<double> sorted = ends;
        std::sort(sorted.begin(), sorted.end());
        return sorted[n - 1];
    }
    // What the run has said of each file by `at`; files not started yet are not reported.
    std::vector<std::pair<size_t, JobProgress>> reported(double at) const {
        std::vector<std::pair<size_t, JobProgress>> out;
        for (size_t i = 0; i < durations.size(); ++i) {
            if (starts[i] > at) continue;
            const bool done = ends[i] <= at;
            const double fraction = done ? 1.0 : (at - starts[i]) * speed / durations[i];
            out.push_back({i, {durations[i], fraction, done}});
        }
        return out;
    }
};

std::vector<double> repeat(std::vector<double> pattern, size_t count) {
    std::vector<double> out;
    for (size_t i = 0; i < count; ++i) out.push_back(pattern[i % pattern.size()]);
    return out;
}

const void* key(size_t index) {
    // Only the identity matters to the estimate.
    return reinterpret_cast<const void*>(index + 1);
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<size_t>)

class TestEstimate : public QObject {
    Q_OBJECT

  private slots:
    void time_left_data() {
        QTest::addColumn<std::vector<double>>("durations");
        QTest::addColumn<int>("at_once");      // files converted at the same time
        QTest::addColumn<double>("speed");     // media seconds per wall second per slot
        QTest::addColumn<int>("done_before");  // look this long after the n-th file is done
        QTest::addColumn<double>("after");     // ... plus these wall seconds
        QTest::addColumn<int>("added");        // files added at the end before the look
        QTest::addColumn<std::vector<size_t>>("removed");  // files removed before the look
        QTest::addColumn<double>("factor");  // the estimate is within this of the truth

        const std::vector<double> mixed = repeat({40, 50, 60, 70, 80}, 100);
        QTest::newRow("uniform batch, a quarter done")
            << mixed << 1 << 2.0 << 25 << 1.0 << 0 << std::vector<size_t>{} << 1.5;
        QTest::newRow("same durations, a tenth done")
            << repeat({60}, 100) << 1 << 3.0 << 10 << 5.0 << 0 << std::vector<size_t>{} << 1.05;
        // Twenty clips of half a minute, then a two-hour film, a tenth of it converted, then five
        // more clips. Counting files would give the film the clips' time.
        std::vector<double> film = repeat({30}, 20);
        film.push_back(7200);
        film.insert(film.end(), 5, 30);
        QTest::newRow("one long film among short clips")
            << film << 1 << 4.0 << 20 << 180.0 << 0 << std::vector<size_t>{} << 1.3;
        QTest::newRow("two slots convert together")
            << repeat({60}, 40) << 2 << 1.5 << 8 << 10.0 << 0 << std::vector<size_t>{} << 1.1;
        QTest::newRow("four slots, mixed durations")
            << mixed << 4 << 1.0 << 30 << 7.0 << 0 << std::vector<size_t>{} << 1.5;
        QTest::newRow("files added during the run")
            << repeat({60}, 100) << 1 << 2.0 << 20 << 3.0 << 50 << std::vector<size_t>{} << 1.1;
        // Three files already done and ten not yet started leave the queue: the count drops,
        // the time follows the files that are left, and the speed still counts what was done.
        std::vector<size_t> removed{0, 1, 2};
        for (size_t i = 80; i < 90; ++i) removed.push_back(i);
        QTest::newRow("files removed during the run")
            << repeat({60}, 100) << 1 << 2.0 << 12 << 3.0 << 0 << removed << 1.1;
    }
    void time_left() {
        QFETCH(std::vector<double>, durations);
        QFETCH(int, at_once);
        QFETCH(double, speed);
        QFETCH(int, done_before);
        QFETCH(double, after);
        QFETCH(int, added);
        QFETCH(std::vector<size_t>, removed);
        QFETCH(double, factor);

        // The batch with the added files is what really runs; the run first knew fewer.
        const qsizetype first = qsizetype(durations.size());
        std::vector<double> all = durations;
        all.insert(all.end(), size_t(added), durations.back());
        const Batch batch(all, at_once, speed);
        const double at = batch.done_at(size_t(done_before)) + after;

        BatchEstimate estimate;
        estimate.begin(first);
        const auto reported = batch.reported(at);
        qsizetype done = 0;
        for (const auto& [index, progress] : reported) {
            estimate.update(key(index), progress);
            const bool stays = std::find(removed.begin(), removed.end(), index) == removed.end();
            done += progress.done && stays ? 1 : 0;
        }
        if (added > 0) estimate.set_total(first + added);
        for (const size_t index : removed) estimate.forget(key(index));
        if (!removed.empty()) estimate.set_total(first + added - qsizetype(removed.size()));

        // The truth: the same batch without the removed files that had not started.
        std::vector<double> left_in_queue;
        for (size_t i = 0; i < all.size(); ++i) {
            const bool gone = std::find(removed.begin(), removed.end(), i) != removed.end();
            if (!gone || batch.starts[i] <= at) left_in_queue.push_back(all[i]);
        }
        const double truth = Batch(left_in_queue, at_once, speed).end_time() - at;

        const BatchFigures figures = estimate.figures(at);
        QCOMPARE(figures.done, done);
        QCOMPARE(figures.total, first + added - qsizetype(removed.size()));
        QVERIFY(figures.seconds_left.has_value());
        const double guess = *figures.seconds_left;
        QVERIFY2(guess <= truth * factor && guess >= truth / factor,
                 qPrintable(QStringLiteral("estimated %1 s, truly %2 s").arg(guess).arg(truth)));
    }

    // No time is guessed before the run has gone a little and converted something.
    void no_time_without_a_basis_data() {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("fraction");  // of the one job that was probed
        QTest::addColumn<bool>("has_time");
        QTest::newRow("first second") << 1.0 << 0.1 << false;
        QTest::newRow("probed, nothing converted") << 30.0 << 0.0 << false;
        QTest::newRow("some seconds of conversion") << 3.0 << 0.05 << true;
    }
    void no_time_without_a_basis() {
        QFETCH(double, elapsed);
        QFETCH(double, fraction);
        QFETCH(bool, has_time);
        BatchEstimate estimate;
        estimate.begin(10);
        QCOMPARE(estimate.figures(elapsed).seconds_left.has_value(), false);
        estimate.update(key(0), {100.0, fraction, false});
        QCOMPARE(estimate.figures(elapsed).seconds_left.has_value(), has_time);
    }

    // A file whose probe failed is done, but says nothing of how long files are; a job that is
    // reported again counts once.
    void failed_and_repeated_jobs() {
        BatchEstimate estimate;
        estimate.begin(4);
        estimate.update(key(0), {0.0, 0.0, true});  // no duration: failed at its probe
        estimate.update(key(1), {100.0, 0.2, false});
        estimate.update(key(1), {100.0, 0.5, false});
        estimate.update(key(1), {100.0, 1.0, true});
        estimate.update(key(2), {100.0, 0.0, false});
        const BatchFigures figures = estimate.figures(50.0);
        QCOMPARE(figures.done, qsizetype(2));
        QCOMPARE(figures.total, qsizetype(4));
        // 100 media seconds in 50 s; left: 100 of the third file and the mean (100) for the last.
        QVERIFY(figures.seconds_left.has_value());
        QCOMPARE(*figures.seconds_left, 100.0);
    }

    void time_left_text_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing left") << 0.0 << "5 s";
        QTest::newRow("a few seconds") << 3.2 << "5 s";
        QTest::newRow("rounded up to 5 s") << 36.0 << "40 s";
        QTest::newRow("just under a minute") << 58.0 << "1 min";
        QTest::newRow("minutes") << 170.0 << "3 min";
        QTest::newRow("a quarter hour, in fives") << 17 * 60.0 << "15 min";
        QTest::newRow("an hour and a bit") << 80 * 60.0 + 40 << "1 h 20 min";
        QTest::newRow("whole hours") << 2 * 3600.0 + 100 << "2 h";
        QTest::newRow("just under the cap") << 98 * 3600.0 << "98 h";
        // Past what a guess can mean, and past what an int of minutes holds.
        QTest::newRow("days") << 100 * 3600.0 << "more than 99 h";
        QTest::newRow("a run that has barely begun") << 1e12 << "more than 99 h";
        QTest::newRow("no speed at all")
            << std::numeric_limits<double>::infinity() << "more than 99 h";
    }
    void time_left_text() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(orx::time_left_text(seconds), text);
    }

    // Small moves of the time do not change the text.
    void text_is_steady() {
        for (double s = 125.0; s < 145.0; s += 1.0) QCOMPARE(orx::time_left_text(s), "2 min");
        for (double s = 4900.0; s < 5100.0; s += 10.0)
            QCOMPARE(orx::time_left_text(s), "1 h 20 min");
    }

    void batch_text_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("seconds");  // < 0: none yet
        QTest::addColumn<QString>("text");
        QTest::newRow("before the basis") << 0 << 12 << -1.0 << "0 of 12 files done";
        QTest::newRow("with the time")
            << 3 << 12 << 170.0
            << QString::fromUtf8("3 of 12 files done \xc2\xb7 about 3 min left");
        QTest::newRow("all done") << 12 << 12 << 0.0 << "12 of 12 files done";
    }
    void batch_text() {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(double, seconds);
        QFETCH(QString, text);
        BatchFigures figures{done, total, std::nullopt};
        if (seconds >= 0) figures.seconds_left = seconds;
        QCOMPARE(orx::batch_text(figures), text);
    }
};

QTEST_GUILESS_MAIN(TestEstimate)
#include "test_estimate.moc"
