#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace orx {

// What a run has said of one of its jobs so far.
struct JobProgress {
    double duration = 0.0;  // seconds of media, from the probe; 0 while not known
    double fraction = 0.0;  // how much of the duration is converted, 0 to 1
    bool done = false;      // completed or failed: nothing of it is left to do
};

// The figures of a run's progress line.
struct BatchFigures {
    qsizetype done = 0;   // jobs of the run that are completed or failed
    qsizetype total = 0;  // jobs of the run, done or not
    // Wall-clock seconds until the run is done; empty until the run has measured its speed.
    std::optional<double> seconds_left;
};

// How far a run is and how long it has left, from the media seconds its jobs hold and the media
// seconds per wall second it has converted so far, all slots together. A job not yet probed
// counts as long as the mean of the probed ones, so that one long film among short clips weighs
// what it is once it is probed, and a guess until then.
// Every change costs constant time: running sums are kept, and nothing walks the jobs.
class BatchEstimate {
  public:
    // A run starts with `total` jobs, none of which it has touched yet.
    void begin(qsizetype total);
    // The run now has `total` jobs: jobs were added or removed.
    void set_total(qsizetype total);
    // What the run says of `job` now.
    void update(const void* job, const JobProgress& progress);
    // `job` has left the run; what it converted still counts toward the speed.
    void forget(const void* job);
    // How many of the run's jobs are done.
    qsizetype done() const { return done_; }
    // The figures `elapsed` wall seconds after the run started.
    BatchFigures figures(double elapsed) const;

    // How long the run must have gone, and converted something, before it guesses the time.
    static constexpr double kMinBasisSeconds = 2.0;

  private:
    void add(const JobProgress& p, int sign);

    QHash<const void*, JobProgress> jobs_;
    qsizetype total_ = 0;
    qsizetype done_ = 0;
    qsizetype known_ = 0;            // jobs touched whose duration is known
    double known_seconds_ = 0.0;     // their durations
    double left_known_ = 0.0;        // what is left of those not done
    qsizetype unknown_pending_ = 0;  // jobs touched, not probed and not done
    double converted_ = 0.0;         // media seconds converted of the jobs touched
    double converted_gone_ = 0.0;    // of the jobs forgotten
};

// "5 s", "40 s", "3 min", "1 h 20 min": rounded coarsely enough that a steady run does not
// change the text at every look.
QString time_left_text(double seconds);
// "N of M files done", followed by " · about X left" once there is a time.
QString batch_text(const BatchFigures& figures);

}  // namespace orx
