#include "earlier_outputs.h"

#include <QDeadlineTimer>
#include <algorithm>

#include "conversion_run.h"

namespace orx {

EarlierOutputs::EarlierOutputs(const ConversionQueue& queue, QObject* parent)
    : QObject(parent), queue_(queue) {}

EarlierOutputs::~EarlierOutputs() {
    stop_.request_stop();
    for (const auto& thread : threads_) thread->wait();
}

void EarlierOutputs::cancel() {
    stop_.request_stop();
    stop_ = std::stop_source();
    looking_ = false;
    std::erase_if(threads_, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
}

void EarlierOutputs::look(Done done, std::chrono::milliseconds wait) {
    cancel();
    looking_ = true;
    auto found = std::make_shared<EarlierOutputsFound>();
    found->settings = queue_.settings();
    // The jobs a run would take, with the names it would give them, all on the look's thread:
    // each job's fields are read under the queue's lock, the files without it.
    auto jobs = std::make_shared<std::vector<JobPtr>>();
    const std::stop_token stop = stop_.get_token();
    const ConversionQueue& queue = queue_;
    std::unique_ptr<QThread> thread(QThread::create([found, jobs, &queue, stop] {
        const RunOutputs outputs = assign_run_outputs(queue, stop);
        found->settings = outputs.settings;
        for (const RunOutputs::Job& job : outputs.jobs) jobs->push_back(job.job);
        for (const RunOutputs::Job& job : outputs.jobs) {
            if (stop.stop_requested()) return;
            if (converted_before(job.input, job.output, job.format))
                found->earlier.push_back({job.job, job.output});
        }
    }));
    // Delivered once: at the end of the wait, or later from the event loop.
    auto delivered = std::make_shared<bool>(false);
    const auto deliver = [this, found, jobs, stop, delivered, done = std::move(done)] {
        if (*delivered || stop.stop_requested()) return;
        *delivered = true;
        looking_ = false;
        // Jobs removed meanwhile are neither asked about nor counted.
        found->looked_at = std::count_if(jobs->begin(), jobs->end(), [&](const JobPtr& job) {
            return queue_.position_of(job.get()) >= 0;
        });
        std::erase_if(found->earlier, [&](const EarlierOutput& earlier) {
            return queue_.position_of(earlier.job.get()) < 0;
        });
        done(std::move(*found));
    };
    connect(thread.get(), &QThread::finished, this, deliver, Qt::QueuedConnection);
    thread->start();
    QThread* started = thread.get();
    threads_.push_back(std::move(thread));
    if (started->wait(QDeadlineTimer(wait))) deliver();
}

}  // namespace orx
