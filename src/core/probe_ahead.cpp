/*
 * Probes queued files in batches on background threads, so that a job can pick up a result already
 * read when its turn comes. run_ahead looks a short way down the queue and passes the first job
 * without a place to start_batch, which gives jobs places in a shared batch and starts a thread on
 * it. That thread settles entries range by range, while told peeks at them and take removes one,
 * waiting if need be. One lock guards the places and the batch progress that both sides read.
 */
#include "probe_ahead.h"

#include <QStringList>
#include <QThread>
#include <algorithm>
#include <utility>

namespace orx {

namespace {

// At most this many characters of paths in one probe's argument list: Windows takes 32,767.
constexpr qsizetype kBatchChars = 24000;

}  // namespace

// `settled` runs on a batch's thread, after each settled range and once more at the end, so it
// must not be empty. A stack size of 0 keeps the default.
ProbeAhead::ProbeAhead(QString ffmpeg_path, std::stop_token stop, unsigned thread_stack_size,
                       std::function<void()> settled)
    : ffmpeg_path_(std::move(ffmpeg_path)),
      stop_(std::move(stop)),
      thread_stack_size_(thread_stack_size),
      settled_(std::move(settled)) {}

// The batch threads use this object's members, so they must end first. Nothing here asks them to
// stop: that has to come through the constructor's token.
ProbeAhead::~ProbeAhead() {
    wait();
}

void ProbeAhead::wait() {
    for (const auto& thread : threads_) thread->wait();
}

bool ProbeAhead::has(const ConversionFile* job) const {
    const std::lock_guard lock(lock_);
    return places_.count(job) > 0;
}

bool ProbeAhead::live() const {
    const std::lock_guard lock(lock_);
    // A stalled batch does not count, though its thread may still run, so that run_ahead can start
    // another beside it.
    return live_ && !live_->over && !live_->stalled;
}

void ProbeAhead::start_batch(const ConversionQueue& queue, JobPtr first) {
    auto batch = std::make_shared<Batch>();
    {
        const std::lock_guard lock(lock_);
        qsizetype argument_chars = 0;
        int scanned = 0;
        // The length is tested before a path is added, so the last one may overshoot. Paths of 96
        // characters count 100 each: 240 of them fill the budget.
        for (JobPtr next = std::move(first);
             next && batch->entries.size() < size_t(kProbeBatch) && argument_chars < kBatchChars &&
             scanned++ < 4 * kProbeBatch;
             next = queue.next_after(queue.order_of(next))) {
            if (places_.count(next.get())) continue;
            Entry entry;
            entry.job = next.get();
            queue.with_job(next, [&](const ConversionFile& f) { entry.path = f.path; });
            argument_chars += entry.path.size() + 4;
            batch->entries.push_back(std::move(entry));
        }
        if (batch->entries.empty()) return;
        // Places are given before the thread starts, so that a take in the meantime waits for this
        // batch and no other batch picks the same jobs.
        for (size_t i = 0; i < batch->entries.size(); ++i)
            places_[batch->entries[i].job] = Place{batch, int(i)};
    }
    std::unique_ptr<QThread> thread(QThread::create([this, batch] { read(batch); }));
    if (thread_stack_size_ > 0) thread->setStackSize(thread_stack_size_);
    thread->start();
    const std::lock_guard lock(lock_);
    // A batch whose thread could not be made would never be over: its jobs probe alone.
    if (!thread->isRunning() && !thread->isFinished()) {
        for (const Entry& entry : batch->entries) places_.erase(entry.job);
        return;
    }
    live_ = batch;
    // Destroying a QThread that still runs is fatal, so only finished ones are dropped.
    std::erase_if(threads_, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
    threads_.push_back(std::move(thread));
}

void ProbeAhead::run_ahead(const ConversionQueue& queue, quint64 after, int slot_count) {
    // With 4 slots, at least the next 8 jobs must have places, or a new batch starts at the first
    // that has none.
    const int low_water = std::max(2 * slot_count, kProbeBatch / 2);
    if (live()) return;
    for (int i = 0; i < low_water; ++i) {
        const JobPtr next = queue.next_after(after);
        if (!next) return;
        if (!has(next.get())) return start_batch(queue, next);
        after = queue.order_of(next);
    }
}

void ProbeAhead::read(const std::shared_ptr<Batch>& batch) {
    // The entries' jobs and paths are fixed once the batch is made; only this thread writes the
    // rest until an entry is settled.
    QStringList paths;
    std::vector<FileState> stamps;
    // Stamped before the probe, so that take notices a file that changes during it.
    for (const Entry& entry : batch->entries) {
        paths << entry.path;
        stamps.push_back(file_state(entry.path));
    }
    {
        const std::lock_guard lock(lock_);
        for (size_t i = 0; i < stamps.size(); ++i) batch->entries[i].stamp = stamps[i];
    }
    const auto settled = [&](BatchProbeReading& reading, int from, int to) {
        {
            const std::lock_guard lock(lock_);
            for (int i = from; i < to; ++i) {
                Entry& entry = batch->entries[size_t(i)];
                entry.outcome = reading.outcome(i);
                entry.result = std::move(reading.result(i));
                // The files FFmpeg never came to go into the next batch.
                if (entry.outcome == Outcome::Again) {
                    // After a stall the job may already have a place in a later batch, which must
                    // stay.
                    const auto at = places_.find(entry.job);
                    if (at != places_.end() && at->second.batch == batch) places_.erase(at);
                }
            }
            batch->on = to;
            batch->last_settled = Clock::now();
            if (!batch->first_took) batch->first_took = batch->last_settled - batch->began;
        }
        changed_.notify_all();
        // Called with the lock free, so that the callback may itself call told or run_ahead.
        settled_();
    };
    try {
        probe_batch(ffmpeg_path_, paths, stop_, settled);
    } catch (...) {
        // FFmpeg could not be started: each job's own probe, at its turn, says why.
        const std::lock_guard lock(lock_);
        for (Entry& entry : batch->entries) {
            if (entry.outcome == Outcome::Pending) entry.outcome = Outcome::Alone;
        }
    }
    {
        const std::lock_guard lock(lock_);
        batch->over = true;
    }
    changed_.notify_all();
    settled_();
}

std::optional<ProbeAhead::Told> ProbeAhead::told(const ConversionFile* job) const {
    const std::lock_guard lock(lock_);
    const auto at = places_.find(job);
    if (at == places_.end()) return std::nullopt;
    const Batch& batch = *at->second.batch;
    const Entry& entry = batch.entries[size_t(at->second.index)];
    if (entry.outcome == Outcome::Pending && !batch.over) return std::nullopt;
    if (entry.outcome != Outcome::Listed) return Told{};
    // The text is copied, which leaves the result whole for take.
    return Told{true, entry.result.text};
}

// Call with lock_ held. A job whose own file is reached keeps waiting; only those further on give
// up. If the first range took 120 ms the patience is 300 ms, if it took 2 s it is 2 s.
bool ProbeAhead::alone_now(const Batch& batch, int index, Clock::time_point turn) {
    if (batch.on >= index) return false;
    if (batch.stalled) return true;
    using namespace std::chrono_literals;
    const auto patience = batch.first_took ? std::max<Clock::duration>(*batch.first_took, 300ms)
                                           : Clock::duration(1s);
    return Clock::now() - std::max(turn, batch.last_settled) > patience;
}

ProbeAhead::Taken ProbeAhead::take(const ConversionFile* job, const QString& path,
                                   const std::stop_token& stop) {
    std::unique_lock lock(lock_);
    const auto at = places_.find(job);
    if (at == places_.end()) return {};
    // This copy keeps the batch alive once the place is erased, also while the wait below releases
    // the lock.
    const Place place = at->second;
    places_.erase(at);
    Batch& batch = *place.batch;
    Entry& entry = batch.entries[size_t(place.index)];
    const auto turn = Clock::now();
    while (entry.outcome == Outcome::Pending && !batch.over) {
        if (stop.stop_requested()) return {true, std::nullopt};
        if (alone_now(batch, place.index, turn)) {
            // The first job to give up sends the files after the one FFmpeg is stuck on into
            // the next batch.
            if (!batch.stalled) {
                batch.stalled = true;
                std::erase_if(places_, [&](const auto& other) {
                    return other.second.batch == place.batch && other.second.index > batch.on;
                });
            }
            break;
        }
        // Neither a stop request nor patience running out signals changed_, so both are checked
        // every 50 ms.
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    const bool usable = entry.outcome == Outcome::Listed || entry.outcome == Outcome::Failed;
    if (!usable || entry.path != path) return {};
    const FileState stamp = entry.stamp;
    ProbeResult result = std::move(entry.result);
    lock.unlock();
    // A file that changed since its stamp gets no result, as if never probed.
    if (stamp != file_state(path)) return {};
    return {false, std::move(result)};
}

}  // namespace orx
