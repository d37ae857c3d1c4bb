#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

#include "conversion_run.h"
#include "parallel_policy.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// What FFmpeg lists for a song, and for a 1080p film at 30 frames a second.
const QByteArray kSong =
    "  Duration: 00:00:30.00, start: 0.000000, bitrate: 320 kb/s\n"
    "  Stream #0:0: Audio: flac, 44100 Hz, stereo, s16\n";
const QByteArray kFilm =
    "  Duration: 00:00:20.00, start: 0.000000, bitrate: 8000 kb/s\n"
    "  Stream #0:0: Video: h264 (High), yuv420p(progressive), 1920x1080 [SAR 1:1 DAR 16:9], "
    "30 fps, 30 tbr, 1k tbn (default)\n"
    "  Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp (default)\n";

// How many conversions (not probes) the fake FFmpeg was asked for.
int conversions(const FakeFfmpeg& fake) {
    int count = 0;
    for (int i = 0; i < fake.calls(); ++i) count += fake.call(i).contains(QStringLiteral("-y"));
    return count;
}

// A run of `files` ("song" or "film" each, in queue order) through the fake FFmpeg, whose
// conversions hang until `release`.
struct HeldRun {
    FakeFfmpeg fake;
    QTemporaryDir out;
    ConversionQueue queue{out.path()};
    std::unique_ptr<QThread> worker;

    HeldRun(const QStringList& files, const RunOptions& options) {
        queue.set_output_format(QStringLiteral("mp4"));
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        for (int i = 0; i < files.size(); ++i) {
            const QString name = QStringLiteral("%1-%2.mkv").arg(files[i]).arg(i);
            fake.set_probe_of(name, files[i] == u"film" ? kFilm : kSong);
            queue.append({make_job(QStringLiteral("/in/") + name)});
        }
        worker.reset(QThread::create([this, options] {
            conversion_worker(queue, kFakeFfmpeg, {[](const JobPtr&) {}, [](const RunEnd&) {}}, {},
                              options);
        }));
        worker->start();
    }
    ~HeldRun() { release(); }
    void release() {
        fake.set_convert("", 0, true);
        worker->wait();
    }
    // Waits until `count` conversions have started, then a while more, and says how many did.
    int settle_at(int count) {
        if (!QTest::qWaitFor([&] { return conversions(fake) >= count; }, 20000)) return -1;
        QTest::qWait(400);  // no further one starts while the machine is full
        return conversions(fake);
    }
};

}  // namespace

class TestAtOnce : public QObject {
    Q_OBJECT
  private slots:
    void auto_fills_the_cores_data();
    void auto_fills_the_cores();
    void a_change_takes_effect_as_files_start();
};

// Auto starts files while the running ones leave a core idle: songs one core each, a 1080p film
// about five.
void TestAtOnce::auto_fills_the_cores_data() {
    QTest::addColumn<int>("cores");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("at_once");
    const QStringList songs(10, QStringLiteral("song"));
    const QStringList films(6, QStringLiteral("film"));
    QTest::newRow("2 cores, songs") << 2 << songs << 2;
    QTest::newRow("8 cores, songs") << 8 << songs << 8;
    QTest::newRow("1 core, songs") << 1 << songs << 1;
    QTest::newRow("8 cores, films") << 8 << films << 2;
    QTest::newRow("15 cores, films") << 15 << films << 4;
    QTest::newRow("8 cores, a film, then songs") << 8 << (QStringList{"film"} + songs) << 5;
}

void TestAtOnce::auto_fills_the_cores() {
    QFETCH(int, cores);
    QFETCH(QStringList, files);
    QFETCH(int, at_once);
    RunOptions options;
    options.parallel_jobs = kAutoParallelJobs;
    options.usable_cores = cores;
    HeldRun run(files, options);
    QCOMPARE(run.settle_at(at_once), at_once);
    run.release();
    QCOMPARE(conversions(run.fake), files.size());
}

// A number changed during a run: the files running go on, and the next ones start by it.
void TestAtOnce::a_change_takes_effect_as_files_start() {
    auto now = std::make_shared<std::atomic<int>>(1);
    RunOptions options;
    options.parallel_jobs_now = now;
    HeldRun run(QStringList(6, QStringLiteral("song")), options);
    QCOMPARE(run.settle_at(1), 1);
    now->store(3);
    QCOMPARE(run.settle_at(3), 3);
    // Auto on this machine: songs on every core the test may use, and the three that run.
    now->store(kAutoParallelJobs);
    const int cores = std::max(3, std::min(6, machine_usable_cores()));
    QCOMPARE(run.settle_at(cores), cores);
    run.release();
    QCOMPARE(conversions(run.fake), 6);
}

QTEST_GUILESS_MAIN(TestAtOnce)
#include "test_at_once.moc"
