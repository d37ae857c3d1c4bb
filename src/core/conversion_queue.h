#pragma once

#include <QHash>
#include <QMutex>
#include <utility>
#include <vector>

#include "conversion_file.h"
#include "job_result.h"
#include "quality.h"

namespace orx {

// What the queue view needs of one job, copied under the lock. `job` identifies the job (two
// jobs may share an id); its fields must not be read without the lock.
struct JobView {
    std::shared_ptr<const ConversionFile> job;
    QString id;
    QString name;
    QString status;
    double progress = 0.0;
    // Seconds converted, shown in place of the percentage; negative when the percentage shows.
    double elapsed = -1.0;
    QString error_message;
    QString error_reason;
    QString error_details;
    QString saved_as;
    QString output;
    Copied copied = Copied::Nothing;
    JobTarget target;
    QString elsewhere;
};

struct Settings {
    QString output_format;
    QString output_folder;
    // A job with a target of its own (a file manager's "Convert to") converts at Balanced.
    Quality quality = Quality::Balanced;
};

// The format a job converts to: its own target's, else the window's.
inline QString format_for(const Settings& settings, const JobTarget& target) {
    return target.format.isEmpty() ? settings.output_format : target.format;
}
// The quality a job converts at. A file manager's "Convert to" names a format and nothing else:
// its files convert at the quality that is the same every time, Balanced.
inline Quality quality_for(const Settings& settings, const JobTarget& target) {
    return target.isEmpty() ? settings.quality : Quality::Balanced;
}

// A job, its input path and its place in the queue, copied under the lock.
struct JobInput {
    JobPtr job;
    QString path;
    quint64 order = 0;
};

// A job whose output is there from before, and that output.
struct EarlierOutput {
    JobPtr job;
    QString output;
};

// Told of every change to the queue that should outlive the program: jobs joining and leaving,
// and each change of a job's status, error or "saved as" (not its progress). Called with the
// queue's lock held, in the order the changes were made, from whichever thread made them: it may
// read the jobs it is given, and must only take note and return, never wait for a disk or for a
// lock that someone may hold while waiting for the queue's.
class QueueObserver {
  public:
    virtual ~QueueObserver() = default;
    // The jobs joined the end of the queue, in this order, stamped.
    virtual void jobs_appended(const std::vector<JobPtr>& jobs) = 0;
    // The jobs with these stamps left the queue.
    virtual void jobs_removed(const std::vector<quint64>& orders) = 0;
    virtual void queue_cleared() = 0;
    // A job in the queue changed its status, error or "saved as".
    virtual void job_changed(const ConversionFile& job) = 0;
    // The output format or folder changed.
    virtual void settings_changed(const Settings& /*settings*/) {}
};

// The queue of jobs, the run flag and the two settings, all behind one lock. Each method takes
// the lock for its own work only, and none of them waits for a child process, a dialog or a
// widget; the longest hold is a copy of what a caller asked for (a page of the view, the jobs
// appended since a given one).
class ConversionQueue {
  public:
    explicit ConversionQueue(QString output_folder);

    // The jobs go to the end, in the given order.
    void append(const std::vector<JobPtr>& jobs);
    // Jobs of an earlier session go to the end, in the given order, keeping their stamps where
    // they still grow along the queue, so that the record they came from stays in step with it.
    // The observer is not told: they come from that record, which holds them already.
    void restore(const std::vector<JobPtr>& jobs);
    // Who is told of the changes from now on; null for nobody. It must outlive its turn.
    void set_observer(QueueObserver* observer);
    // Every job whose id equals `id` leaves; the others keep their order.
    void remove_by_id(const QString& id);
    // This one job leaves, if it is still queued; a job that shares its id stays.
    void remove_job(const ConversionFile* job);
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
    void set_quality(Quality quality);

    // The first job, in queue order, that joined after the job stamped `after` (0: the first
    // job) and is neither restored finished work nor skipped; null when there is none. A run that
    // follows the queue this way neither skips nor repeats a job, however jobs are appended and
    // removed meanwhile.
    JobPtr next_after(quint64 after) const;
    // Where the job stands in the queue now; -1 when it is not there.
    qsizetype position_of(const ConversionFile* job) const;
    // The job's stamp: 0 until it joins the queue.
    quint64 order_of(const JobPtr& job) const;
    // How many jobs joined after the job stamped `after` and are still queued, restored finished
    // work and skipped jobs left out.
    qsizetype count_after(quint64 after) const;
    // The jobs that joined after the job stamped `after`, with their paths.
    std::vector<JobInput> inputs_after(quint64 after) const;

    // Outputs this queue's runs wrote, or left to their inputs (skipped), or that a caller
    // assigned to inputs beforehand (hold_output): each output with its input. They outlive the
    // jobs' rows, since the files stay where they were written: a later run gives none of them to
    // another input.
    void hold_output(const QString& output, const QString& input);
    std::vector<std::pair<QString, QString>> held_outputs() const;

    // The status changes of a job. Every change a run makes to a job goes through one of these.
    // Probed: "converting", with its duration; an earlier "saved as" no longer holds.
    void start(const JobPtr& job, double total_duration);
    // The job's output goes to `folder`, not beside its input, whose folder refused a new file.
    void write_elsewhere(const JobPtr& job, const QString& folder);
    // FFmpeg is about to write the job's output to `partial`.
    void writing(const JobPtr& job, const QString& partial);
    // `converted_seconds`: how far into an input of unknown length FFmpeg is; negative for an
    // input whose length is known, whose row shows the percentage.
    void set_progress(const JobPtr& job, double progress, double converted_seconds = -1.0);
    // Completed at 100 %: `output` is the file written, `renamed` whether that is not the usual
    // name, and `copied` which streams went into it as they were.
    void complete(const JobPtr& job, const QString& output, bool renamed,
                  Copied copied = Copied::Nothing);
    // The next run passes over these jobs, whose outputs are there from before, and leaves them
    // "skipped" with those outputs; the jobs an earlier run passed over so that are not among
    // them are queued again. Jobs no longer in the queue are left alone.
    void skip(const std::vector<EarlierOutput>& skipped);
    // Failed; the progress stays where it was.
    void fail(const JobPtr& job, const JobResult& result);
    // Cut short: back to "queued" at 0 %, to be converted from the start next time.
    void requeue(const JobPtr& job);

    // Runs `fn` on the job with the lock held, for reading it whole.
    template <typename Fn>
    void with_job(const JobPtr& job, Fn&& fn) {
        QMutexLocker lock(&queue_lock);
        fn(*job);
    }
    template <typename Fn>
    void with_job(const JobPtr& job, Fn&& fn) const {
        QMutexLocker lock(&queue_lock);
        fn(std::as_const(*job));
    }

  private:
    enum class Told { Yes, No };
    // The one place a job's fields change after it was made; the observer hears of it unless
    // the change is one that does not outlive the program (progress).
    template <typename Fn>
    void change(const JobPtr& job, Fn&& fn, Told told = Told::Yes) {
        QMutexLocker lock(&queue_lock);
        fn(*job);
        if (told == Told::Yes && observer_ && find_locked(job.get()) != files.end())
            observer_->job_changed(*job);
    }
    void forget_skipped(quint64 order);
    // The first position whose job joined after `after`.
    std::vector<JobPtr>::const_iterator first_after(quint64 after) const;
    // Where `job` is in `files`, or the end.
    std::vector<JobPtr>::const_iterator find_locked(const ConversionFile* job) const;

    mutable QMutex queue_lock;
    std::vector<JobPtr> files;  // in the order of their stamps
    quint64 last_order_ = 0;
    // Restored finished work has stamps up to this one, so that only that far must be looked at.
    quint64 restored_until_ = 0;
    // The stamps of the jobs of this session that are "skipped", in order: a run passes over
    // them.
    std::vector<quint64> skipped_;
    QHash<QString, QString> held_;  // output -> input, as given
    QueueObserver* observer_ = nullptr;
    bool is_converting_ = false;
    Settings settings_;
};

}  // namespace orx
