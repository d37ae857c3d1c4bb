#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <stop_token>

#include "conversion_run.h"

class QThread;

namespace orx {

// A conversion run as the window sees it: started, a job changed, ended. It owns the run's
// thread and its stop request, and sets and clears the queue's run flag, the one place that says
// whether a run is going. Its signals come on the
// thread it lives on, in the order the run gave them, and `ended` after the last `job_changed`.
class RunController : public QObject {
    Q_OBJECT
  public:
    explicit RunController(ConversionQueue& queue, QObject* parent = nullptr);
    // Stops a run that is still going and waits for it: no FFmpeg outlives its run.
    ~RunController() override;

    // Starts a run of the queue; false, and nothing else, while a run is going.
    bool start(const QString& ffmpeg_path, const RunOptions& options);
    // How many files the run converts at the same time (RunOptions::parallel_jobs) from the next
    // file that starts on; the files running go on. The next run starts by what it is given.
    void set_parallel_jobs(int jobs) { parallel_jobs_->store(jobs); }
    // Asks the run to stop; it ends, with `ended`, once its children are gone. Nothing when no
    // run is going.
    void stop();
    // Stops a run that is going and waits until its threads and children are gone; its end is
    // not reported.
    void shut_down();
    // Whether a run has started and its end has not been handled yet.
    bool is_running() const { return queue_.is_converting(); }
    // Whether the run was asked to stop and has not ended yet.
    bool is_stopping() const { return is_running() && stop_.stop_requested(); }

  signals:
    void started();
    void job_changed(const orx::JobPtr& job);
    void ended(const orx::RunEnd& end);

  private:
    void join();
    void finish(const RunEnd& end);

    ConversionQueue& queue_;
    std::unique_ptr<QThread> thread_;
    std::stop_source stop_;
    // Read by the run each time a file is to start.
    std::shared_ptr<std::atomic<int>> parallel_jobs_ = std::make_shared<std::atomic<int>>(1);
};

}  // namespace orx
