#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "batch_estimate.h"

class QLabel;

namespace orx {

// The line under the queue's heading while a run goes: how many of the run's files are done and,
// once the run has measured its speed, about how long is left. It is fed each job the run
// changes; the text is redrawn when a file is done or the queue changes, and once a second for
// the time, never more often than that for the progress reports themselves.
class RunProgressLine : public QObject {
    Q_OBJECT
  public:
    // `label` shows the line; it is hidden while no run goes.
    explicit RunProgressLine(QLabel* label, QObject* parent = nullptr);

    // A run starts with `total` jobs.
    void begin(qsizetype total);
    // The run said this of `job`.
    void job_changed(const void* job, const JobProgress& progress);
    // The run's job count changed (files added or removed).
    void set_total(qsizetype total);
    void forget(const void* job);
    void end();
    bool is_running() const { return running_; }
    QString text() const;

  private:
    void redraw();

    QLabel* label_;
    BatchEstimate estimate_;
    QElapsedTimer clock_;
    QTimer tick_;
    bool running_ = false;
};

}  // namespace orx
