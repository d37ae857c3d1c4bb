#include "conversion_queue.h"

#include <algorithm>

namespace orx {

ConversionQueue::ConversionQueue(QString output_folder)
    : settings_{QStringLiteral("mp4"), std::move(output_folder)} {}

void ConversionQueue::append(const std::vector<JobPtr>& jobs) {
    QMutexLocker lock(&queue_lock);
    files.insert(files.end(), jobs.begin(), jobs.end());
}

void ConversionQueue::remove_by_id(const QString& id) {
    QMutexLocker lock(&queue_lock);
    std::erase_if(files, [&](const JobPtr& job) { return job->id == id; });
}

void ConversionQueue::clear() {
    QMutexLocker lock(&queue_lock);
    files.clear();
}

namespace {
JobView view_of_locked(const JobPtr& job) {
    return {job,
            job->id,
            job->name,
            job->status,
            job->progress,
            job->error_message,
            job->error_reason,
            job->error_details,
            job->saved_as};
}
}  // namespace

std::vector<JobView> ConversionQueue::take_view() const {
    return take_view(0, size());
}

std::vector<JobView> ConversionQueue::take_view(qsizetype first, qsizetype count) const {
    QMutexLocker lock(&queue_lock);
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
}

void ConversionQueue::set_output_folder(const QString& folder) {
    QMutexLocker lock(&queue_lock);
    settings_.output_folder = folder;
}

}  // namespace orx
