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
    // Copied under the queue's lock at once; the files are looked at without it.
    auto jobs = std::make_shared<std::vector<JobCopy>>(queue_.copy_jobs_to_run());
    const std::stop_token stop = stop_.get_token();
    std::unique_ptr<QThread> thread(QThread::create([found, jobs, stop] {
        for (const JobCopy& copy : *jobs) {
            if (stop.stop_requested()) return;
            const QString output = usual_output(found->settings, copy.fields);
            if (converted_before(copy.fields.path, output))
                found->earlier.push_back({copy.job, output});
        }
    }));
    // Delivered once: at the end of the wait, or later from the event loop.
    auto delivered = std::make_shared<bool>(false);
    const auto deliver = [this, found, jobs, stop, delivered, done = std::move(done)] {
        if (*delivered || stop.stop_requested()) return;
        *delivered = true;
        looking_ = false;
        // Jobs removed meanwhile are neither asked about nor counted.
        found->looked_at = std::count_if(jobs->begin(), jobs->end(), [&](const JobCopy& copy) {
            return queue_.position_of(copy.job.get()) >= 0;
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
