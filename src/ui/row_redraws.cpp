/*
 * Limits how often a converting job is redrawn, while a change in any other status is drawn at
 * once unless it would show the same text again. Reports that come too soon wait in a pending set,
 * which one single-shot timer shared by the jobs empties through the same draw callback.
 */
#include "row_redraws.h"

#include <QStringList>
#include <QTimer>
#include <utility>

namespace orx {

RowRedraws::RowRedraws(ConversionQueue& queue, std::function<void(const JobPtr&)> draw)
    : queue_(queue), draw_(std::move(draw)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &RowRedraws::draw_pending);
}

void RowRedraws::job_changed(const JobPtr& job) {
    QString status;
    queue_.with_job(job, [&](const ConversionFile& f) { status = f.status; });
    if (status == kStatusConverting) {
        // Forgetting the last end lets a second run that ends with the same text be drawn.
        ended_drawn_.remove(job.get());
        QElapsedTimer& drawn = drawn_[job.get()];
        if (drawn.isValid() && drawn.elapsed() < 1000 / kPerSecond) {
            pending_.insert(job.get(), job);
            // A running timer is not restarted, so steady reports cannot keep putting the draw
            // off.
            if (!timer_->isActive()) timer_->start(1000 / kPerSecond);
        } else {
            drawn.start();
            pending_.remove(job.get());
            draw(job);
        }
        return;
    }
    // A job's end (or its start over) is shown at once, and once: the reports FFmpeg sent
    // before it ended may still be on their way, and find nothing new to show.
    const JobView view = queue_.view_of(job);
    // The separator keeps "ab", "c" from joining to the same text as "a", "bc".
    const QString shown = QStringList{view.id,
                                      view.name,
                                      view.status,
                                      QString::number(view.progress),
                                      view.error_message,
                                      view.error_reason,
                                      view.error_details,
                                      view.saved_as,
                                      view.output}
                              .join(QChar(0x1f));
    const auto ended = ended_drawn_.constFind(job.get());
    if (ended != ended_drawn_.cend() && *ended == shown) return;
    ended_drawn_.insert(job.get(), shown);
    // Without a last draw time, a job started again has its first converting report drawn at once.
    drawn_.remove(job.get());
    pending_.remove(job.get());
    draw(job);
}

void RowRedraws::draw_pending() {
    // Emptied before the loop, so a draw that leads back to job_changed cannot alter the container
    // being walked.
    const auto pending = std::exchange(pending_, {});
    for (const auto& weak : pending) {
        if (const JobPtr job = weak.lock()) {
            drawn_[job.get()].start();
            draw(job);
        }
    }
}

void RowRedraws::draw(const JobPtr& job) {
    ++count_;
    draw_(job);
}

}  // namespace orx
