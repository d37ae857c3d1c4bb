#include "run_controller.h"

#include <QThread>

namespace orx {

RunController::RunController(ConversionQueue& queue, QObject* parent)
    : QObject(parent), queue_(queue) {}

RunController::~RunController() {
    shut_down();
}

void RunController::shut_down() {
    stop_.request_stop();
    join();
}

bool RunController::start(const QString& ffmpeg_path, const RunOptions& options) {
    if (is_running()) return false;
    // The previous run posted its end before its thread finished, so this wait is short.
    join();
    queue_.set_is_converting(true);
    stop_ = std::stop_source();
    // Posted calls carry this object as their context: once it is gone they are dropped.
    RunHooks hooks{[this](const JobPtr& job) {
                       QMetaObject::invokeMethod(
                           this, [this, job] { emit job_changed(job); }, Qt::QueuedConnection);
                   },
                   [this](const RunEnd& end) {
                       QMetaObject::invokeMethod(
                           this, [this, end] { finish(end); }, Qt::QueuedConnection);
                   }};
    parallel_jobs_->store(options.parallel_jobs);
    RunOptions live = options;
    live.parallel_jobs_now = parallel_jobs_;
    thread_.reset(QThread::create([this, hooks, ffmpeg_path, live, token = stop_.get_token()] {
        conversion_worker(queue_, ffmpeg_path, hooks, token, live);
    }));
    thread_->start();
    emit started();
    if (!thread_->isRunning() && !thread_->isFinished()) {
        // No thread could be made: the run ends at once, having done nothing.
        QMetaObject::invokeMethod(
            this, [this] { finish({}); }, Qt::QueuedConnection);
    }
    return true;
}

void RunController::stop() {
    if (is_running()) stop_.request_stop();
}

void RunController::finish(const RunEnd& end) {
    join();
    queue_.set_is_converting(false);
    emit ended(end);
}

void RunController::join() {
    if (!thread_) return;
    thread_->wait();
    thread_.reset();
}

}  // namespace orx
