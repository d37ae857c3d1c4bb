#include "batch_estimate.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace orx {

void BatchEstimate::begin(qsizetype total) {
    *this = BatchEstimate();
    total_ = total;
}

void BatchEstimate::set_total(qsizetype total) {
    total_ = total;
}

void BatchEstimate::add(const JobProgress& p, int sign) {
    const double fraction = p.done ? 1.0 : std::clamp(p.fraction, 0.0, 1.0);
    if (p.done) done_ += sign;
    if (p.duration > 0.0) {
        known_ += sign;
        known_seconds_ += sign * p.duration;
        if (!p.done) left_known_ += sign * p.duration * (1.0 - fraction);
        // A failed job converted what its progress says, not the whole of it.
        const double converted = p.duration * std::clamp(p.fraction, 0.0, 1.0);
        converted_ += sign * converted;
    } else if (!p.done) {
        unknown_pending_ += sign;
    }
}

void BatchEstimate::update(const void* job, const JobProgress& progress) {
    auto at = jobs_.find(job);
    if (at == jobs_.end()) {
        at = jobs_.insert(job, progress);
    } else {
        add(*at, -1);
        *at = progress;
    }
    add(progress, +1);
}

void BatchEstimate::forget(const void* job) {
    const auto at = jobs_.find(job);
    if (at == jobs_.end()) return;
    const JobProgress p = *at;
    add(p, -1);
    if (p.duration > 0.0) converted_gone_ += p.duration * std::clamp(p.fraction, 0.0, 1.0);
    jobs_.erase(at);
}

BatchFigures BatchEstimate::figures(double elapsed) const {
    BatchFigures f;
    f.total = std::max(total_, done_);
    f.done = done_;
    const double converted = converted_ + converted_gone_;
    if (elapsed < kMinBasisSeconds || converted <= 0.0 || known_ == 0) return f;
    const double speed = converted / elapsed;  // media seconds per wall second
    const double mean = known_seconds_ / double(known_);
    // Jobs the run has not touched yet have not been probed either.
    const qsizetype untouched = std::max<qsizetype>(0, total_ - qsizetype(jobs_.size()));
    const double left = std::max(0.0, left_known_) + double(untouched + unknown_pending_) * mean;
    f.seconds_left = left / speed;
    return f;
}

QString time_left_text(double seconds) {
    // A guess past four days is no guess (and would not fit the minutes counted below).
    if (!(seconds < 99 * 3600.0))
        return QCoreApplication::translate("orx::BatchEstimate", "more than 99 h");
    seconds = std::max(seconds, 0.0);
    // Under a minute in steps of 5 s, rounded up so that the last step is never "0 s".
    if (seconds <= 55.0) {
        const int s = std::max(5, int(std::ceil(seconds / 5.0)) * 5);
        return QCoreApplication::translate("orx::BatchEstimate", "%1 s").arg(s);
    }
    int minutes = 0;
    if (seconds < 10 * 60.0)
        minutes = std::max(1, int(std::lround(seconds / 60.0)));
    else if (seconds < 60 * 60.0)
        minutes = int(std::lround(seconds / 300.0)) * 5;
    else
        minutes = int(std::lround(seconds / 600.0)) * 10;
    if (minutes < 60)
        return QCoreApplication::translate("orx::BatchEstimate", "%1 min").arg(minutes);
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    return rest == 0 ? QCoreApplication::translate("orx::BatchEstimate", "%1 h").arg(hours)
                     : QCoreApplication::translate("orx::BatchEstimate", "%1 h %2 min")
                           .arg(hours)
                           .arg(rest);
}

QString batch_text(const BatchFigures& figures) {
    // "%1 of %n files done": the count's form follows the whole (M), as in "3 of 120 files".
    QString text = QCoreApplication::translate("orx::BatchEstimate", "%1 of %n files done", nullptr,
                                               int(figures.total))
                       .arg(figures.done);
    if (figures.seconds_left && figures.done < figures.total)
        text += QStringLiteral(" \u00b7 ") +
                QCoreApplication::translate("orx::BatchEstimate", "about %1 left")
                    .arg(time_left_text(*figures.seconds_left));
    return text;
}

}  // namespace orx
