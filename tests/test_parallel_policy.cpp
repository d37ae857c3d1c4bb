/*
 * Checks the arithmetic that decides how many conversions may run side by side. One half turns
 * short conversion names into loads and asks whether one more may start beside those running; the
 * other feeds literal texts to the parsers of CPU limits, then combines such limits into a count
 * of usable cores. Qt Test fills each table from the slot with the _data suffix and runs the
 * matching slot once per row. The last slot has no table: it reads the real machine, narrows the
 * process's environment and CPU affinity for a moment, and puts both back before judging the
 * results.
 */
#include <QtTest>
#include <optional>
#include <vector>

#include "parallel_policy.h"
#include "stream_plan.h"

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

using namespace orx;

// QTest::addColumn and QFETCH pass values through QVariant, so these types must be declared at
// global scope ahead of the tables that use them.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The conversions of the tables, by what a user converts.
Load load_named(const QString& name) {
    ProbedInput input;
    QString format = QStringLiteral("mp4");
    // Appends straight to the input, so in the branches below the picture comes ahead of the sound
    // added at the end.
    const auto picture = [&](int width, int height, double rate) {
        ProbedStream video;
        video.kind = StreamKind::Video;
        video.width = width;
        video.height = height;
        video.frame_rate = rate;
        input.streams << video;
    };
    ProbedStream sound;
    sound.kind = StreamKind::Audio;
    if (name == u"song") {
        format = QStringLiteral("mp3");
        input.streams << sound;
    } else if (name == u"wav") {
        format = QStringLiteral("wav");
        input.streams << sound;
    } else if (name == u"film to mp3") {
        // The input has a full 1080p picture but the target holds sound alone; loads_data expects
        // this to cost exactly what a song does.
        format = QStringLiteral("mp3");
        picture(1920, 1080, 30);
    } else if (name == u"clip") {
        picture(640, 360, 30);
    } else if (name == u"film") {
        picture(1920, 1080, 30);
    } else if (name == u"4k") {
        picture(3840, 2160, 60);
    } else if (name == u"8k") {
        picture(7680, 4320, 60);
    } else if (name == u"copy") {
        picture(1920, 1080, 30);
        // Returns early because the last argument differs: true marks the load as a copy, which
        // loads_data expects to count against the disk.
        return conversion_load(input, format, true);
    } else {
        // Ends the whole program, so a mistyped name in a table cannot pass as some default load.
        qFatal("no such conversion in the table");
    }
    input.streams << sound;
    return conversion_load(input, format, false);
}

// Repeated names are meant: {"song", "song"} gives two loads, as two running jobs would. An empty
// list gives no loads, the idle machine.
std::vector<Load> loads_named(const QStringList& names) {
    std::vector<Load> loads;
    for (const QString& name : names) loads.push_back(load_named(name));
    return loads;
}

}  // namespace

class TestParallelPolicy : public QObject {
    Q_OBJECT
  private slots:
    void may_start_data();
    void may_start();
    void loads_data();
    void loads();
    void cpu_max_data();
    void cpu_max();
    void cgroup_path_data();
    void cgroup_path();
    void cpu_list_data();
    void cpu_list();
    void cpu_count_data();
    void cpu_count();
    void usable_data();
    void usable();
    void this_machine();
};

void TestParallelPolicy::may_start_data() {
    QTest::addColumn<int>("cores");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("starts");
    // Fixes the column order in one place; it must match the addColumn calls above.
    const auto row = [](const char* tag, int cores, const QStringList& running, const char* next,
                        bool starts) {
        QTest::newRow(tag) << cores << running << QString::fromLatin1(next) << starts;
    };
    // With nothing running, the answer must be yes however large the file and small the machine,
    // or such a file would never be converted.
    row("the first file always starts, on one core", 1, {}, "song", true);
    row("a film on an empty 2-core machine", 2, {}, "film", true);
    row("an 8K film on an empty machine", 4, {}, "8k", true);
    row("one core, one song: no second", 1, {"song"}, "song", false);
    row("2 cores: a second song", 2, {"song"}, "song", true);
    row("2 cores: no third song", 2, {"song", "song"}, "song", false);
    row("2 cores: wav beside an mp3", 2, {"song"}, "wav", true);
    // By loads_data a film takes at least 4 cores, more than this machine has, yet a second film
    // may start while a song after two films may not. Comparing a plain sum of loads with the core
    // count would fail this row.
    row("2 cores: a film leaves room for a second", 2, {"film"}, "film", true);
    row("2 cores: nothing beside two films", 2, {"film", "film"}, "song", false);
    // Seven songs run and the one asked for is the eighth. At 1.0 core each they come to exactly
    // 8, so filling the machine to the brim is allowed; the next row goes one past it.
    row("8 cores: eight songs", 8, {"song", "song", "song", "song", "song", "song", "song"}, "song",
        true);
    row("8 cores: no ninth song", 8,
        {"song", "song", "song", "song", "song", "song", "song", "song"}, "song", false);
    row("8 cores: songs beside a film", 8, {"film", "song", "song"}, "song", true);
    row("8 cores: a film and four songs fill it", 8, {"film", "song", "song", "song", "song"},
        "song", false);
    row("8 cores: a second film", 8, {"film"}, "film", true);
    row("8 cores: nothing beside two films", 8, {"film", "film"}, "song", false);
    row("8 cores: a film's sound to mp3 is a song", 8, {"film to mp3"}, "song", true);
    row("15 cores: a second film", 15, {"film"}, "film", true);
    row("15 cores: nothing beside three films and a song", 15, {"film", "film", "film", "song"},
        "song", false);
    row("8 cores: clips side by side", 8, {"clip", "clip", "clip"}, "clip", true);
    row("16 cores: a song beside a 4K film", 16, {"4k"}, "song", true);
    row("16 cores: nothing beside a 4K film and a film", 16, {"4k", "film"}, "song", false);
    // 8K has four times the pixels of 4K at the same rate. Scaling the 8 cores that 4K takes at
    // the least would give 32, so a load in straight proportion to pixels would leave no room
    // here.
    row("16 cores: an 8K film alone leaves room for a song", 16, {"8k"}, "song", true);
    row("a copy beside songs", 2, {"song"}, "copy", true);
    // Copies are limited by number, not by cores: a second may start, a third may not even with 8
    // cores nearly idle, and a song beside two copies is unaffected.
    row("two copies share the disk", 8, {"copy"}, "copy", true);
    row("no third copy on idle cores", 8, {"copy", "copy"}, "copy", false);
    row("a song beside two copies", 8, {"copy", "copy"}, "song", true);
}

void TestParallelPolicy::may_start() {
    QFETCH(int, cores);
    QFETCH(QStringList, running);
    QFETCH(QString, next);
    QFETCH(bool, starts);
    const std::vector<Load> loads = loads_named(running);
    // The orx:: is required: inside this member function a bare may_start would find the test slot
    // of the same name.
    QCOMPARE(orx::may_start(cores, loads, load_named(next)), starts);
}

void TestParallelPolicy::loads_data() {
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    QTest::addColumn<bool>("disk");
    QTest::newRow("mp3") << "song" << 1.0 << 1.0 << false;
    QTest::newRow("wav") << "wav" << 1.0 << 1.0 << false;
    QTest::newRow("a film's sound alone") << "film to mp3" << 1.0 << 1.0 << false;
    // Pictures get a band rather than one value, so the estimate can be tuned without touching the
    // table. The bands grow slower than the work: 1080p has nine times the pixels of 360p but at
    // most six times the cores (1.0 to 6.0).
    QTest::newRow("360p") << "clip" << 1.0 << 2.5 << false;
    QTest::newRow("1080p") << "film" << 4.0 << 6.0 << false;
    QTest::newRow("4K at 60") << "4k" << 8.0 << 16.0 << false;
    QTest::newRow("a copy") << "copy" << 0.0 << 1.0 << true;
}

void TestParallelPolicy::loads() {
    QFETCH(QString, conversion);
    QFETCH(double, least);
    QFETCH(double, most);
    QFETCH(bool, disk);
    const Load load = load_named(conversion);
    QVERIFY2(load.cores >= least && load.cores <= most, qPrintable(QString::number(load.cores)));
    QCOMPARE(load.disk, disk);
}

// The text is a quota and a period, and the result their quotient: 150000 / 100000 = 1.5 cores. An
// unlimited quota and an unreadable text both give no value, so neither narrows the core count.
void TestParallelPolicy::cpu_max_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("cores");
    QTest::newRow("no quota") << QByteArray("max 100000\n") << std::optional<double>();
    QTest::newRow("one and a half") << QByteArray("150000 100000\n") << std::optional(1.5);
    QTest::newRow("two, no line feed") << QByteArray("200000 100000") << std::optional(2.0);
    QTest::newRow("empty") << QByteArray() << std::optional<double>();
    QTest::newRow("one number") << QByteArray("100000\n") << std::optional<double>();
    QTest::newRow("negative") << QByteArray("-5 100000\n") << std::optional<double>();
    QTest::newRow("no period") << QByteArray("100000 0\n") << std::optional<double>();
    QTest::newRow("no quota at all") << QByteArray("0 100000\n") << std::optional<double>();
    QTest::newRow("words") << QByteArray("lots 100000\n") << std::optional<double>();
    QTest::newRow("three fields") << QByteArray("1 2 3\n") << std::optional<double>();
    QTest::newRow("overflow") << QByteArray("99999999999999999999999 1\n")
                              << std::optional<double>();
    // The explicit length keeps the bytes after the NUL. Without it the array would end there and
    // repeat the "one number" case.
    QTest::newRow("a NUL") << QByteArray("100000\0 100000", 15) << std::optional<double>();
    QTest::newRow("a huge file") << QByteArray(1 << 20, '1') << std::optional<double>();
}

void TestParallelPolicy::cpu_max() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, cores);
    QCOMPARE(parse_cpu_max(text), cores);
}

void TestParallelPolicy::cgroup_path_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<QString>>("path");
    const std::optional<QString> none;
    QTest::newRow("v2") << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n")
                        << std::optional<QString>(
                               QStringLiteral("/user.slice/user-1000.slice/session-2.scope"));
    QTest::newRow("a container's root")
        << QByteArray("0::/\n") << std::optional<QString>(QStringLiteral("/"));
    QTest::newRow("v1 only") << QByteArray("12:cpu,cpuacct:/x\n11:memory:/y\n") << none;
    // The entry that counts is the one starting with 0::, wherever it stands among the v1 lines.
    QTest::newRow("hybrid") << QByteArray("1:name=systemd:/a\n0::/b\n")
                            << std::optional<QString>(QStringLiteral("/b"));
    // Starting with a slash is not enough: a path that steps upwards is refused whole, not
    // shortened.
    QTest::newRow("climbs out") << QByteArray("0::/../../etc\n") << none;
    QTest::newRow("relative") << QByteArray("0::user.slice\n") << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("a NUL") << QByteArray("0::/a\0b\n", 8) << none;
}

void TestParallelPolicy::cgroup_path() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<QString>, path);
    QCOMPARE(parse_cgroup_path(text), path);
}

void TestParallelPolicy::cpu_list_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<int>>("count");
    const std::optional<int> none;
    // 0-3 is four CPUs, 8 is one and 10-11 is two, seven in all.
    QTest::newRow("ranges and one") << QByteArray("0-3,8,10-11\n") << std::optional(7);
    QTest::newRow("one") << QByteArray("5") << std::optional(1);
    QTest::newRow("empty") << QByteArray("\n") << none;
    QTest::newRow("backwards") << QByteArray("3-1") << none;
    QTest::newRow("past any machine") << QByteArray("0-99999999") << none;
    // A malformed tail voids the whole list; the four CPUs read before the comma are not reported.
    QTest::newRow("trailing comma") << QByteArray("0-3,") << none;
    QTest::newRow("open range") << QByteArray("2-") << none;
    QTest::newRow("words") << QByteArray("all") << none;
    // Each range counts 1,000,001 CPUs and both together 2,000,002, so the total has to stay
    // bounded as well as each number.
    QTest::newRow("many ranges summing past any machine")
        << QByteArray("0-1000000,0-1000000") << none;
}

void TestParallelPolicy::cpu_list() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<int>, count);
    QCOMPARE(parse_cpu_list(text), count);
}

void TestParallelPolicy::cpu_count_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<int>>("count");
    const std::optional<int> none;
    QTest::newRow("four") << QByteArray("4") << std::optional(4);
    // Slurm's shorthand for two CPUs on each of three nodes. One machine's share is wanted, so the
    // answer is 2, not 6.
    QTest::newRow("repeated") << QByteArray("2(x3)") << std::optional(2);
    QTest::newRow("unset") << QByteArray() << none;
    QTest::newRow("zero") << QByteArray("0") << none;
    QTest::newRow("trailing word") << QByteArray("4x") << none;
    QTest::newRow("open bracket") << QByteArray("2(x3") << none;
    QTest::newRow("negative") << QByteArray("-2") << none;
}

void TestParallelPolicy::cpu_count() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<int>, count);
    QCOMPARE(parse_cpu_count(text), count);
}

void TestParallelPolicy::usable_data() {
    QTest::addColumn<int>("online");
    QTest::addColumn<std::optional<int>>("affinity");
    QTest::addColumn<std::optional<double>>("quota");
    QTest::addColumn<std::optional<int>>("cpuset");
    QTest::addColumn<std::optional<int>>("allocation");
    QTest::addColumn<int>("usable");
    const std::optional<int> no;
    const std::optional<double> no_quota;
    QTest::newRow("nothing limits") << 15 << no << no_quota << no << no << 15;
    QTest::newRow("taskset to two") << 15 << std::optional(2) << no_quota << no << no << 2;
    // Quotas round up to whole cores: 1.5 gives 2, and 0.2 in the next row gives 1, so the result
    // does not fall to zero.
    QTest::newRow("a quota of 1.5")
        << 15 << std::optional(15) << std::optional(1.5) << no << no << 2;
    QTest::newRow("a tiny quota") << 15 << no << std::optional(0.2) << no << no << 1;
    QTest::newRow("a quota above the machine") << 4 << no << std::optional(64.0) << no << no << 4;
    QTest::newRow("a cpuset") << 15 << no << no_quota << std::optional(3) << no << 3;
    QTest::newRow("Slurm within affinity")
        << 15 << std::optional(8) << no_quota << no << std::optional(4) << 4;
    // The limits are 64, 32, 6.0, 16 and 8; the quota is the smallest, so the answer is 6.
    QTest::newRow("the least wins") << 64 << std::optional(32) << std::optional(6.0)
                                    << std::optional(16) << std::optional(8) << 6;
}

void TestParallelPolicy::usable() {
    QFETCH(int, online);
    QFETCH(std::optional<int>, affinity);
    QFETCH(std::optional<double>, quota);
    QFETCH(std::optional<int>, cpuset);
    QFETCH(std::optional<int>, allocation);
    QFETCH(int, usable);
    // The values are matched by position, and three of them share one type, so a swapped order
    // would still compile.
    QCOMPARE(usable_cores({online, affinity, quota, cpuset, allocation}), usable);
}

// The readers on this machine: what it has, then less of it, as taskset and Slurm give less.
void TestParallelPolicy::this_machine() {
    const int all = machine_usable_cores();
    QVERIFY(all >= 1);
    // The limits can only take cores away, so the hardware's thread count is the ceiling; std::max
    // keeps that ceiling at one or more.
    QVERIFY(all <= std::max(QThread::idealThreadCount(), 1));
    qputenv("SLURM_CPUS_PER_TASK", "1");
    const int allocated = machine_usable_cores();
    // Cleared before the comparison, because a failing QCOMPARE returns from the function at once.
    // Left set, it would also make the pinned check below pass without the affinity being read.
    qunsetenv("SLURM_CPUS_PER_TASK");
    QCOMPARE(allocated, 1);
#ifdef Q_OS_LINUX
    cpu_set_t before;
    QCOMPARE(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU this process is already allowed rather than CPU 0, which a container or
    // taskset may have withheld; asking for a withheld one could fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = machine_usable_cores();
    // The old mask goes back before the result is judged, so a wrong count does not leave the
    // process pinned to one CPU.
    QCOMPARE(sched_setaffinity(0, sizeof before, &before), 0);
    QCOMPARE(pinned, 1);
#endif
}

// Runs without a GUI application, so no display is needed. The moc include has to follow because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestParallelPolicy)
#include "test_parallel_policy.moc"
