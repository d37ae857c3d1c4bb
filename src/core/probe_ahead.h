#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "conversion_queue.h"
#include "ffmpeg_dialogue.h"
#include "safe_output.h"

class QThread;

namespace orx {

// How many files one probe reads at most. Debian's FFmpeg loads some two hundred libraries as it
// starts, which costs as much CPU as reading eighty short files' headers and nearly as much as
// converting a one-second song to mp3: a library of such songs spent a twentieth of its time on
// probes of sixteen (bench_run prints the CPU of one probe of 1 to 64 files). Each file of a
// batch is told as soon as FFmpeg has listed it, so a longer batch holds none of its files back.
inline constexpr int kProbeBatch = 64;

// Probes of the next queued files, many at a time, each batch one FFmpeg with a "-i" for each
// file, on a thread of its own: a process start costs more than reading a file's header, so a
// run of short files spends its time converting, not starting probes. A job takes its entry's
// result when its turn comes (take).
//
// One lock guards every batch and the jobs' places in them. An entry is written by its batch's
// thread until it is settled, and is its job's once the job has taken it; a place in a batch is
// given up by the batch (FFmpeg never came to the file) or by the job (it took it, or gave up on
// the batch), never by anyone else. Only the run's dispatcher starts batches.
class ProbeAhead {
  public:
    // `settled` is called, without any lock held, whenever a batch has told more: the run's
    // dispatcher may be waiting to learn what the next job will keep busy.
    ProbeAhead(QString ffmpeg_path, std::stop_token stop, unsigned thread_stack_size,
               std::function<void()> settled);
    ProbeAhead(const ProbeAhead&) = delete;
    ProbeAhead& operator=(const ProbeAhead&) = delete;
    // Waits for the batches' threads; a stopped run's end as soon as their FFmpeg is killed.
    ~ProbeAhead();

    // Whether `job` has a place in a batch.
    bool has(const ConversionFile* job) const;
    // Whether a batch is reading now: another beside it would only slow it.
    bool live() const;
    // Starts a batch of the next queued jobs, from `first` on, that are in no batch yet.
    void start_batch(const ConversionQueue& queue, JobPtr first);
    // While every slot converts: starts a batch once fewer than enough of the jobs after the one
    // stamped `after` have a place, soon enough that it is over before they run out.
    void run_ahead(const ConversionQueue& queue, quint64 after, int slot_count);

    // What a batch has told of `job`'s file so far.
    struct Told {
        bool listed = false;  // FFmpeg opened and listed it
        QString text;         // then its probe's report, as a probe alone would have given it
    };
    // Nothing while the job has no place or its entry is still to come.
    std::optional<Told> told(const ConversionFile* job) const;

    struct Taken {
        bool stopped = false;               // the run was stopped while the job waited
        std::optional<ProbeResult> result;  // none: the job probes its file alone
    };
    // The job's entry, waited for while its batch reads it, and given up by its batch: never
    // while FFmpeg reads the job's own file, as a probe of its own would; once FFmpeg has been on
    // an earlier file for as long as a probe takes (a network folder that hangs), at once, and
    // the files after that one go into the next batch. An entry for another file at `path` than
    // the batch read (a job that took a removed job's place in memory) or for one that changed
    // since the batch began is no result.
    Taken take(const ConversionFile* job, const QString& path, const std::stop_token& stop);

    // Waits for every batch's thread.
    void wait();

  private:
    using Outcome = BatchProbeReading::Outcome;
    using Clock = std::chrono::steady_clock;
    struct Entry {
        const ConversionFile* job = nullptr;
        QString path;     // the file probed
        FileState stamp;  // the file as it was when the batch began
        Outcome outcome = Outcome::Pending;
        ProbeResult result;
    };
    struct Batch {
        std::vector<Entry> entries;
        int on = 0;         // the entry FFmpeg is reading: those before it are settled
        bool over = false;  // the batch ended; entries still Pending were stopped
        // A job gave up waiting on it: the entries after the one FFmpeg is on are probed
        // elsewhere.
        bool stalled = false;
        Clock::time_point began = Clock::now();
        Clock::time_point last_settled = began;
        // How long FFmpeg took to start and list the first entry: what a probe of one file takes.
        std::optional<Clock::duration> first_took;
    };
    struct Place {
        std::shared_ptr<Batch> batch;
        int index = 0;
    };

    void read(const std::shared_ptr<Batch>& batch);  // the batch's thread
    static bool alone_now(const Batch& batch, int index, Clock::time_point turn);

    const QString ffmpeg_path_;
    const std::stop_token stop_;
    const unsigned thread_stack_size_;
    const std::function<void()> settled_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::unordered_map<const ConversionFile*, Place> places_;
    std::shared_ptr<Batch> live_;  // the batch reading now, if any

    // The dispatcher's alone.
    std::vector<std::unique_ptr<QThread>> threads_;
};

}  // namespace orx
