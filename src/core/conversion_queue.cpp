/*
 * Keeps the jobs in a vector sorted by stamps that only grow, so that a job, or the place after
 * one, is found by binary search even when its neighbours have left. Jobs enter through append()
 * or restore(); a run walks them with next_after() and reports back through start(), writing(),
 * complete(), fail() or requeue(), which edit the job under the lock and then tell the observer.
 * `skipped_` repeats the skipped jobs' stamps in sorted order, for counting without a walk. The
 * mutex is not recursive: a method holding it must not call one that locks, while first_after(),
 * find_locked() and forget_skipped() expect it held.
 */
#include "conversion_queue.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace orx {

ConversionQueue::ConversionQueue(QString output_folder)
    : settings_{QStringLiteral("mp4"), std::move(output_folder)} {}

void ConversionQueue::append(const std::vector<JobPtr>& jobs) {
    QMutexLocker lock(&queue_lock);
    files.reserve(files.size() + jobs.size());
    for (const JobPtr& job : jobs) {
        // Incremented before use, so the first stamp is 1 and 0 stays free to mean "never queued".
        // With `last_order_` at 7, two jobs get 8 and 9.
        job->order = ++last_order_;
        files.push_back(job);
    }
    if (observer_ && !jobs.empty()) observer_->jobs_appended(jobs);
}

void ConversionQueue::restore(const std::vector<JobPtr>& jobs) {
    QMutexLocker lock(&queue_lock);
    files.reserve(files.size() + jobs.size());
    for (const JobPtr& job : jobs) {
        // Stamps must grow strictly or the binary searches break. Restoring 3, 3, 9 into an empty
        // queue gives 3, 4, 9: only the one that fails to grow is restamped.
        if (job->order <= last_order_) job->order = last_order_ + 1;
        last_order_ = job->order;
        if (job->restored_finished) restored_until_ = job->order;
        // A skipped job is passed over as this session's skipped ones are, and the next Start
        // asks about it again.
        if (job->status == kStatusSkipped && !job->restored_finished) {
            // Stays sorted without a sort: this stamp is larger than every one given out before.
            skipped_.push_back(job->order);
            if (!job->output.isEmpty()) held_.insert(job->output, job->path);
        }
        files.push_back(job);
    }
}

// Observers are called with this lock held, so once this returns no call to the previous one is
// still under way.
void ConversionQueue::set_observer(QueueObserver* observer) {
    QMutexLocker lock(&queue_lock);
    observer_ = observer;
}

void ConversionQueue::remove_by_id(const QString& id) {
    QMutexLocker lock(&queue_lock);
    std::vector<quint64> removed;
    std::erase_if(files, [&](const JobPtr& job) {
        if (job->id != id) return false;
        // The stamps are noted while the jobs are at hand, since both `skipped_` and the observer
        // know a removed job by its stamp alone.
        removed.push_back(job->order);
        return true;
    });
    for (const quint64 order : removed) forget_skipped(order);
    if (observer_ && !removed.empty()) observer_->jobs_removed(removed);
}

// Does nothing for a job that was not skipped. A stamp left behind would make count_after()
// subtract a job that is no longer in `files`.
void ConversionQueue::forget_skipped(quint64 order) {
    const auto at = std::lower_bound(skipped_.begin(), skipped_.end(), order);
    if (at != skipped_.end() && *at == order) skipped_.erase(at);
}

std::vector<JobPtr>::const_iterator ConversionQueue::find_locked(const ConversionFile* job) const {
    // A stamp of 0 has to be turned away here: `order - 1` below would wrap round to the largest
    // value.
    if (!job || job->order == 0) return files.end();
    // Stamps only grow along the queue, so the job is found by its stamp, not by a walk.
    const auto at = first_after(job->order - 1);
    // A removed job keeps its stamp, and the search then lands on its successor or the end;
    // comparing pointers tells them apart.
    return at != files.end() && at->get() == job ? at : files.end();
}

void ConversionQueue::remove_job(const ConversionFile* job) {
    QMutexLocker lock(&queue_lock);
    const auto at = find_locked(job);
    if (at == files.end()) return;
    // Copied first, because erasing invalidates `at` and may free the job.
    const quint64 order = (*at)->order;
    files.erase(at);
    forget_skipped(order);
    if (observer_) observer_->jobs_removed({order});
}

qsizetype ConversionQueue::position_of(const ConversionFile* job) const {
    QMutexLocker lock(&queue_lock);
    const auto at = find_locked(job);
    return at == files.end() ? -1 : at - files.begin();
}

// `last_order_` is kept, so jobs added later still come after any stamp a run remembers. `held_`
// is kept too, as the written files remain.
void ConversionQueue::clear() {
    QMutexLocker lock(&queue_lock);
    files.clear();
    skipped_.clear();
    if (observer_) observer_->queue_cleared();
}

namespace {
JobView view_of_locked(const JobPtr& job) {
    // A file whose length was not known in advance tells how far it has come in time instead.
    const bool by_time = job->status == kStatusConverting && job->converted_seconds >= 0.0;
    // Filled by position, so the order must match JobView's members; two swapped strings would
    // still compile.
    return {job,
            job->id,
            job->name,
            job->status,
            job->progress,
            by_time ? job->converted_seconds : -1.0,
            job->error_message,
            job->error_reason,
            job->error_details,
            job->saved_as,
            job->output,
            job->copied,
            job->target,
            job->elsewhere};
}
}  // namespace

std::vector<JobView> ConversionQueue::take_view() const {
    // size() has released the lock before the other overload takes it. If jobs leave in between,
    // the clamping there shortens the view.
    return take_view(0, size());
}

std::vector<JobView> ConversionQueue::take_view(qsizetype first, qsizetype count) const {
    QMutexLocker lock(&queue_lock);
    // Out-of-range requests shrink instead of failing: of 10 jobs, first 8 and count 5 gives
    // positions 8 and 9, and first 12 gives none.
    const size_t begin = size_t(std::clamp<qsizetype>(first, 0, qsizetype(files.size())));
    const size_t end = std::min(files.size(), begin + size_t(std::max<qsizetype>(count, 0)));
    std::vector<JobView> view;
    view.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) view.push_back(view_of_locked(files[i]));
    return view;
}

JobView ConversionQueue::view_of(const JobPtr& job) const {
    QMutexLocker lock(&queue_lock);
    return view_of_locked(job);
}

qsizetype ConversionQueue::size() const {
    QMutexLocker lock(&queue_lock);
    return qsizetype(files.size());
}

bool ConversionQueue::is_converting() const {
    QMutexLocker lock(&queue_lock);
    return is_converting_;
}

void ConversionQueue::set_is_converting(bool value) {
    QMutexLocker lock(&queue_lock);
    is_converting_ = value;
}

Settings ConversionQueue::settings() const {
    QMutexLocker lock(&queue_lock);
    return settings_;
}

void ConversionQueue::set_output_format(const QString& format) {
    QMutexLocker lock(&queue_lock);
    settings_.output_format = format;
    if (observer_) observer_->settings_changed(settings_);
}

void ConversionQueue::set_quality(Quality quality) {
    QMutexLocker lock(&queue_lock);
    settings_.quality = quality;
    if (observer_) observer_->settings_changed(settings_);
}

void ConversionQueue::set_output_folder(const QString& folder) {
    QMutexLocker lock(&queue_lock);
    settings_.output_folder = folder;
    if (observer_) observer_->settings_changed(settings_);
}

// The job stamped `after` need not exist any more. With stamps 2, 5, 9, both 3 and 2 lead to 5,
// and 9 leads to the end.
std::vector<JobPtr>::const_iterator ConversionQueue::first_after(quint64 after) const {
    return std::upper_bound(files.begin(), files.end(), after,
                            [](quint64 order, const JobPtr& job) { return order < job->order; });
}

JobPtr ConversionQueue::next_after(quint64 after) const {
    QMutexLocker lock(&queue_lock);
    auto at = first_after(after);
    while (at != files.end() && ((*at)->restored_finished || (*at)->status == kStatusSkipped)) ++at;
    return at == files.end() ? nullptr : *at;
}

quint64 ConversionQueue::order_of(const JobPtr& job) const {
    QMutexLocker lock(&queue_lock);
    return job->order;
}

qsizetype ConversionQueue::count_after(quint64 after) const {
    QMutexLocker lock(&queue_lock);
    auto at = first_after(after);
    qsizetype count = files.end() - at;
    for (; at != files.end() && (*at)->order <= restored_until_; ++at)
        if ((*at)->restored_finished) --count;
    // Nothing is subtracted twice, since `skipped_` never takes restored finished jobs. Example:
    // stamps 1 to 6, 1 and 2 restored finished, 5 skipped, `after` 1: five follow, less job 2,
    // less job 5, leaves 3.
    return count - (skipped_.end() - std::upper_bound(skipped_.begin(), skipped_.end(), after));
}

std::vector<JobInput> ConversionQueue::inputs_after(quint64 after) const {
    QMutexLocker lock(&queue_lock);
    std::vector<JobInput> inputs;
    for (auto at = first_after(after); at != files.end(); ++at)
        inputs.push_back({*at, (*at)->path, (*at)->order});
    return inputs;
}

void ConversionQueue::start(const JobPtr& job, double total_duration) {
    change(job, [&](ConversionFile& f) {
        f.total_duration = total_duration;
        // A duration of zero or less counts as unknown: 0.0 makes the view show elapsed time, -1.0
        // the percentage.
        f.converted_seconds = total_duration > 0.0 ? -1.0 : 0.0;
        f.status = kStatusConverting;
        f.saved_as.clear();
        f.output.clear();
        f.elsewhere.clear();
        f.copied = Copied::Nothing;
    });
}

void ConversionQueue::write_elsewhere(const JobPtr& job, const QString& folder) {
    change(job, [&](ConversionFile& f) { f.elsewhere = folder; });
}

void ConversionQueue::writing(const JobPtr& job, const QString& partial) {
    change(job, [&](ConversionFile& f) { f.partial = partial; });
}

void ConversionQueue::set_progress(const JobPtr& job, double progress, double converted_seconds) {
    change(
        job,
        [&](ConversionFile& f) {
            f.progress = progress;
            f.converted_seconds = converted_seconds;
        },
        Told::No);
}

void ConversionQueue::hold_output(const QString& output, const QString& input) {
    QMutexLocker lock(&queue_lock);
    // An output already held passes to the new input, as a hash keeps one value per key.
    held_.insert(output, input);
}

std::vector<std::pair<QString, QString>> ConversionQueue::held_outputs() const {
    QMutexLocker lock(&queue_lock);
    std::vector<std::pair<QString, QString>> held;
    held.reserve(size_t(held_.size()));
    for (auto at = held_.cbegin(); at != held_.cend(); ++at)
        held.emplace_back(at.key(), at.value());
    return held;
}

void ConversionQueue::complete(const JobPtr& job, const QString& output, bool renamed,
                               Copied copied) {
    change(job, [&](ConversionFile& f) {
        f.copied = copied;
        // Inserted directly because change() already holds the lock; hold_output() would deadlock
        // here.
        held_.insert(output, f.path);
        f.status = kStatusCompleted;
        f.progress = 100.0;
        f.saved_as = renamed ? output : QString();
        f.output = output;
        f.partial.clear();
    });
}

// Works in two passes under one lock, so no other thread sees the old skips undone and the new
// ones not yet made. change() cannot be used, as it locks for itself.
void ConversionQueue::skip(const std::vector<EarlierOutput>& skipped) {
    QMutexLocker lock(&queue_lock);
    const auto tell = [&](const ConversionFile& f) {
        if (observer_) observer_->job_changed(f);
    };
    std::unordered_set<const ConversionFile*> now;
    for (const EarlierOutput& earlier : skipped) now.insert(earlier.job.get());
    // What an earlier run passed over and this one does not is converted: its output is gone
    // since, or its file changed.
    for (const quint64 order : std::exchange(skipped_, {})) {
        // Stamps in `skipped_` are at least 1, so the subtraction cannot wrap. Jobs skipped again
        // are left alone here; the second pass puts their stamps back.
        const auto at = first_after(order - 1);
        if (at == files.end() || (*at)->order != order || now.count(at->get())) continue;
        ConversionFile& f = **at;
        f.status = kStatusQueued;
        f.progress = 0.0;
        f.output.clear();
        tell(f);
    }
    for (const EarlierOutput& earlier : skipped) {
        if (earlier.job->restored_finished || find_locked(earlier.job.get()) == files.end())
            continue;
        ConversionFile& f = *earlier.job;
        skipped_.push_back(f.order);
        // Already skipped with the same output: its stamp is kept, but the observer hears nothing,
        // as nothing changed.
        if (f.status == kStatusSkipped && f.output == earlier.output) continue;
        f.status = kStatusSkipped;
        // The bar is full: the file's output is there, whole.
        f.progress = 100.0;
        f.converted_seconds = -1.0;
        f.saved_as.clear();
        f.output = earlier.output;
        held_.insert(f.output, f.path);
        tell(f);
    }
    // The callers' order need not be the queue's, and a job may be listed twice. The searches need
    // sorted stamps, and a duplicate would be subtracted twice in count_after().
    std::sort(skipped_.begin(), skipped_.end());
    skipped_.erase(std::unique(skipped_.begin(), skipped_.end()), skipped_.end());
}

void ConversionQueue::fail(const JobPtr& job, const JobResult& result) {
    change(job, [&](ConversionFile& f) {
        f.status = kStatusError;
        f.error_message = result.message;
        f.error_reason = result.reason;
        f.error_details = result.details;
        f.partial.clear();
    });
}

// `converted_seconds` can stay as it was: the view passes it on only while the job is converting,
// and start() sets it anew.
void ConversionQueue::requeue(const JobPtr& job) {
    change(job, [](ConversionFile& f) {
        f.status = kStatusQueued;
        f.progress = 0.0;
        f.partial.clear();
    });
}

}  // namespace orx
