#include "run_progress.h"

#include <QLabel>

namespace orx {

RunProgressLine::RunProgressLine(QLabel* label, QObject* parent) : QObject(parent), label_(label) {
    label_->setVisible(false);
    // The time left moves even while no file ends; once a second is enough for text this coarse.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, &RunProgressLine::redraw);
}

void RunProgressLine::begin(qsizetype total) {
    estimate_.begin(total);
    clock_.start();
    running_ = true;
    tick_.start();
    redraw();
    label_->setVisible(true);
}

void RunProgressLine::job_changed(const void* job, const JobProgress& progress) {
    if (!running_) return;
    const qsizetype done = estimate_.done();
    estimate_.update(job, progress);
    // The count is redrawn at once; the time waits for the next tick.
    if (estimate_.done() != done) redraw();
}

void RunProgressLine::set_total(qsizetype total) {
    if (!running_) return;
    estimate_.set_total(total);
    redraw();
}

void RunProgressLine::forget(const void* job) {
    if (!running_) return;
    estimate_.forget(job);
    redraw();
}

void RunProgressLine::end() {
    running_ = false;
    tick_.stop();
    label_->setVisible(false);
}

QString RunProgressLine::text() const {
    return batch_text(estimate_.figures(double(clock_.elapsed()) / 1000.0));
}

void RunProgressLine::redraw() {
    label_->setText(text());
}

}  // namespace orx
