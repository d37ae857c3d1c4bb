#pragma once

#include <QMutex>
#include <vector>

#include "conversion_file.h"

namespace orx {

// What the queue view needs of one job, copied under the lock. `job` only identifies the
// job (two jobs may share an id); its fields must not be read without the lock.
struct JobView {
    std::shared_ptr<const ConversionFile> job;
    QString id;
    QString name;
    QString status;
    double progress = 0.0;
    QString error_message;
    QString error_reason;
    QString error_details;
    QString saved_as;
};

struct Settings {
    QString output_format;
    QString output_folder;
};

// The queue of jobs, the run flag and the two settings, all behind one lock. The lock is held
// only for the moment of each access, never while a child process runs or a widget is built.
class ConversionQueue {
  public:
    explicit ConversionQueue(QString output_folder);

    void append(const std::vector<JobPtr>& jobs);
    // Every job whose id equals `id` leaves; the others keep their order.
    void remove_by_id(const QString& id);
    void clear();
    std::vector<JobView> take_view() const;
    // The view of at most `count` jobs from position `first` on: what a list shows of a queue
    // too long to copy whole.
    std::vector<JobView> take_view(qsizetype first, qsizetype count) const;
    JobView view_of(const JobPtr& job) const;
    qsizetype size() const;

    bool is_converting() const;
    void set_is_converting(bool value);

    Settings settings() const;
    void set_output_format(const QString& format);
    void set_output_folder(const QString& folder);

    // The first job, in queue order, that is not in `visited`: lets a run follow the queue as
    // it stands now, so that removals and appends during the run neither skip nor repeat a job.
    template <typename Visited>
    JobPtr first_unvisited(const Visited& visited) const {
        QMutexLocker lock(&queue_lock);
        for (const JobPtr& job : files) {
            if (!visited.contains(job.get())) return job;
        }
        return nullptr;
    }

    // Runs `fn` on the job with the lock held; for the run's writes to one job.
    template <typename Fn>
    void with_job(const JobPtr& job, Fn&& fn) {
        QMutexLocker lock(&queue_lock);
        fn(*job);
    }
    template <typename Fn>
    auto with_files(Fn&& fn) const {
        QMutexLocker lock(&queue_lock);
        return fn(files);
    }

  private:
    mutable QMutex queue_lock;
    std::vector<JobPtr> files;
    bool is_converting_ = false;
    Settings settings_;
};

}  // namespace orx
