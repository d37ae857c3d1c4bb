#include "parallel_policy.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>

#include "output_format.h"
#include "stream_plan.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sched.h>
#include <unistd.h>
#endif

namespace orx {

namespace {

// The picture rate at which x264 keeps about one core busy; past it, the cores it keeps busy
// grow as the square root of the rate (measured on 2, 8 and 15 cores: threads beyond a few wait
// on each other's frames).
constexpr double kPixelsPerSecondPerCore = 2.5e6;
// The most of the machine one conversion counts for.
constexpr double kMostOfTheMachine = 0.85;
// What a copy keeps busy of the processor: reading and writing packets, no coding.
constexpr double kCopyCores = 0.5;
// The longest count any of the readers takes: far beyond any machine, short of an overflow.
constexpr qint64 kMostCpus = 1 << 20;
// What the system's files hold is short; more than this is no file of theirs.
constexpr qsizetype kLongestText = 64 * 1024;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A whole decimal number of at most 18 digits, alone; none for anything else.
std::optional<qint64> whole_number(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t' ||
                               text.front() == '\n' || text.front() == '\r'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                               text.back() == '\r'))
        text.chop(1);
    return text;
}

}  // namespace

Load encode_load(double pixels_per_second) {
    if (!(pixels_per_second > 0.0)) return {};
    return {std::max(1.0, std::sqrt(pixels_per_second / kPixelsPerSecondPerCore)), false};
}

Load conversion_load(const ProbedInput& input, const QString& format, bool picture_copied) {
    const OutputFormat* out = find_output_format(format);
    if (!out || !out->has_video()) return {};
    const auto picture = std::find_if(
        input.streams.begin(), input.streams.end(),
        [](const ProbedStream& s) { return s.kind == StreamKind::Video && !s.attached_pic; });
    if (picture == input.streams.end()) return {};
    if (picture_copied) return {kCopyCores, true};
    // A picture whose rate FFmpeg does not say is taken at the common 25 frames a second.
    const double rate = picture->frame_rate > 0.0 ? std::min(picture->frame_rate, 240.0) : 25.0;
    return encode_load(double(std::max(picture->width, 0)) * double(std::max(picture->height, 0)) *
                       rate);
}

bool may_start(int usable_cores, std::span<const Load> running, const Load& next) {
    if (running.empty()) return true;
    const double cores = std::max(usable_cores, 1);
    // One encode alone never keeps the whole machine busy: x264's frame threads wait on each
    // other (1.7 of 2 cores for 1080p), so a second file beside it is no loss.
    const double most = std::max(1.0, kMostOfTheMachine * cores);
    double busy = 0.0;
    int copies = 0;
    for (const Load& load : running) {
        busy += std::clamp(load.cores, 0.0, most);
        copies += load.disk ? 1 : 0;
    }
    if (next.disk && copies >= kDiskCopiesAtOnce) return false;
    // The next file starts while a core is left idle, whatever it takes: a machine a little
    // over-full loses next to nothing, one with idle cores loses them. A hair of room, so that
    // loads summed from fractions are not refused for a rounding error.
    return busy < cores - 1e-6;
}

int usable_cores(const CoreLimits& limits) {
    int cores = std::max(limits.online, 1);
    const auto within = [&](std::optional<int> limit) {
        if (limit && *limit >= 1) cores = std::min(cores, *limit);
    };
    within(limits.affinity);
    within(limits.cpuset);
    within(limits.allocation);
    if (limits.quota && *limits.quota > 0.0 && std::isfinite(*limits.quota))
        within(int(std::min(std::ceil(*limits.quota - 1e-9), double(kMostCpus))));
    return cores;
}

std::optional<QString> parse_cgroup_path(QByteArrayView text) {
    if (text.size() > kLongestText) return std::nullopt;
    // Each line is "hierarchy-ID:controllers:path"; cgroup v2's is the one "0::/path".
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (!line.startsWith("0::")) continue;
        const QByteArrayView path = line.sliced(3);
        if (!path.startsWith('/') || path.contains('\0') || path.size() > 4096) return std::nullopt;
        // The path is joined under the cgroup tree's mount: none of it may climb out.
        for (const QByteArray& part : path.toByteArray().split('/')) {
            if (part == "..") return std::nullopt;
        }
        return QString::fromUtf8(path);
    }
    return std::nullopt;
}

std::optional<double> parse_cpu_max(QByteArrayView text) {
    if (text.size() > kLongestText) return std::nullopt;
    text = trimmed(text);
    const qsizetype space = text.indexOf(' ');
    if (space < 0) return std::nullopt;
    const QByteArrayView quota_text = text.first(space);
    const QByteArrayView period_text = text.sliced(space + 1);
    if (quota_text == "max") return std::nullopt;
    const auto quota = whole_number(quota_text);
    const auto period = whole_number(period_text);
    if (!quota || !period || *quota == 0 || *period == 0) return std::nullopt;
    return double(*quota) / double(*period);
}

std::optional<int> parse_cpu_list(QByteArrayView text) {
    if (text.size() > kLongestText) return std::nullopt;
    text = trimmed(text);
    if (text.isEmpty()) return std::nullopt;
    qint64 count = 0;
    for (bool more = true; more;) {
        const qsizetype comma = text.indexOf(',');
        more = comma >= 0;
        const QByteArrayView item = more ? text.first(comma) : text;
        text = more ? text.sliced(comma + 1) : QByteArrayView();
        const qsizetype dash = item.indexOf('-');
        const auto first = whole_number(dash < 0 ? item : item.first(dash));
        const auto last = dash < 0 ? first : whole_number(item.sliced(dash + 1));
        if (!first || !last || *last < *first || *last >= kMostCpus) return std::nullopt;
        count += *last - *first + 1;
        if (count > kMostCpus) return std::nullopt;
    }
    return int(count);
}

std::optional<int> parse_cpu_count(QByteArrayView text) {
    text = trimmed(text);
    // "2(x3)": three tasks of two; the count is the part before the bracket.
    if (const qsizetype bracket = text.indexOf('('); bracket >= 0) {
        if (!text.endsWith(')')) return std::nullopt;
        text = text.first(bracket);
    }
    const auto count = whole_number(text);
    if (!count || *count < 1 || *count > kMostCpus) return std::nullopt;
    return int(*count);
}

namespace {

#ifndef Q_OS_WIN
QByteArray read_small_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One byte more than any reader takes, so that a longer file is seen as such.
    return file.read(kLongestText + 1);
}
#endif

}  // namespace

CoreLimits read_core_limits() {
    CoreLimits limits;
#ifdef Q_OS_WIN
    limits.online = std::max(int(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)), 1);
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
        process_mask != 0)
        limits.affinity = std::popcount(static_cast<unsigned long long>(process_mask));
    // A job object may cap the CPU its processes take, in hundredths of a percent of the
    // whole machine; a process in no job is told no cap.
    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION rate{};
    if (QueryInformationJobObject(nullptr, JobObjectCpuRateControlInformation, &rate, sizeof rate,
                                  nullptr) &&
        (rate.ControlFlags & JOB_OBJECT_CPU_RATE_CONTROL_ENABLE) &&
        (rate.ControlFlags & JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP) && rate.CpuRate > 0)
        limits.quota = double(limits.online) * double(rate.CpuRate) / 10000.0;
#else
    limits.online = int(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, kMostCpus));
    cpu_set_t* set = CPU_ALLOC(kMostCpus);
    if (set) {
        const size_t size = CPU_ALLOC_SIZE(kMostCpus);
        CPU_ZERO_S(size, set);
        if (sched_getaffinity(0, size, set) == 0) limits.affinity = CPU_COUNT_S(size, set);
        CPU_FREE(set);
    }
    // cgroup v2: the process's own group and each above it may hold a quota; the least counts.
    if (const auto path = parse_cgroup_path(read_small_file(QStringLiteral("/proc/self/cgroup")))) {
        QString group = *path;
        while (true) {
            const QString dir =
                QStringLiteral("/sys/fs/cgroup") + (group == u"/" ? QString() : group);
            if (const auto quota = parse_cpu_max(read_small_file(dir + QStringLiteral("/cpu.max"))))
                limits.quota = std::min(limits.quota.value_or(*quota), *quota);
            if (!limits.cpuset) {
                limits.cpuset =
                    parse_cpu_list(read_small_file(dir + QStringLiteral("/cpuset.cpus.effective")));
            }
            if (group == u"/" || group.isEmpty()) break;
            group.truncate(std::max<qsizetype>(group.lastIndexOf(u'/'), 1));
        }
    }
#endif
    // A Slurm job step may use the CPUs given to each of its tasks, or else those of its node.
    for (const char* name : {"SLURM_CPUS_PER_TASK", "SLURM_CPUS_ON_NODE"}) {
        if (const auto count = parse_cpu_count(qgetenv(name))) {
            limits.allocation = count;
            break;
        }
    }
    return limits;
}

int machine_usable_cores() {
    return usable_cores(read_core_limits());
}

}  // namespace orx
