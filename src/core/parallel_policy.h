#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <span>

namespace orx {

struct ProbedInput;

// What one conversion keeps busy while it runs: `cores` of the processor, or the disk, for a
// conversion that only copies packets from one file into another.
struct Load {
    double cores = 1.0;
    bool disk = false;
};

// An encode of sound alone (mp3, wav, the sound of a film) keeps one core busy: LAME and PCM are
// single-threaded. x264 spreads a picture over threads, and gains less from each one added: a
// 1080p film at 30 frames a second keeps about five cores busy, 360p about two.
Load encode_load(double pixels_per_second);
// A conversion of `input` into `format`. `picture_copied`: its picture is copied, not encoded.
Load conversion_load(const ProbedInput& input, const QString& format, bool picture_copied);

// At most this many copies run at once: each is as fast as the disk lets it be.
inline constexpr int kDiskCopiesAtOnce = 2;

// Whether the next conversion, which keeps `next` busy, may start beside `running` on a machine
// whose process may use `usable_cores`: always when none runs; else while the running ones leave
// a core idle (each counting for at most 85 % of the machine), and, for a copy, while the disk
// has room for one more.
bool may_start(int usable_cores, std::span<const Load> running, const Load& next);

// The limits on the cores this process may use, each absent where nothing sets one.
struct CoreLimits {
    int online = 1;                 // the processors the system has
    std::optional<int> affinity;    // the processors this process may run on
    std::optional<double> quota;    // a CPU quota, in cores (a cgroup's cpu.max, a job object)
    std::optional<int> cpuset;      // the processors a cgroup grants
    std::optional<int> allocation;  // a batch system's allocation (Slurm)
};
// The fewest cores any limit leaves, at least 1; a quota of 1.5 cores counts as 2.
int usable_cores(const CoreLimits& limits);

// Readers of what the system says, each taking the text as it was read, however malformed.
// The cgroup v2 path in /proc/self/cgroup ("0::/user.slice/…"); none for a v1-only system or
// a path that does not stay inside the cgroup tree.
std::optional<QString> parse_cgroup_path(QByteArrayView text);
// cgroup v2 cpu.max ("150000 100000"), in cores; none for "max" or anything unreadable.
std::optional<double> parse_cpu_max(QByteArrayView text);
// A CPU list as the kernel writes it ("0-3,8,10-11"): how many it names; none when unreadable.
std::optional<int> parse_cpu_list(QByteArrayView text);
// A count such as SLURM_CPUS_PER_TASK ("4"); Slurm writes "2(x3)" for repeated counts, whose
// first count is this node's.
std::optional<int> parse_cpu_count(QByteArrayView text);

// The limits this process runs under now, read from the system.
CoreLimits read_core_limits();
// usable_cores(read_core_limits()).
int machine_usable_cores();

}  // namespace orx
