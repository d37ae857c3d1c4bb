// Prints what the progress line's estimate costs per progress report and per redraw, for runs of
// several sizes: each report changes one job, however many the run has touched, so the figures
// should not grow with the run.
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "batch_estimate.h"

namespace {
const void* key(size_t index) {
    return reinterpret_cast<const void*>(index + 1);
}
}  // namespace

int main() {
    std::printf("%8s %16s %16s\n", "jobs", "report ns", "redraw ns");
    for (const size_t n : {100u, 10000u, 100000u}) {
        orx::BatchEstimate estimate;
        estimate.begin(qsizetype(n));
        // Every job probed and half of them done: the run's sums hold them all.
        for (size_t i = 0; i < n; ++i)
            estimate.update(key(i), {60.0 + double(i % 7), 1.0, i < n / 2});
        constexpr int kReports = 2'000'000;
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < kReports; ++r) {
            const size_t job = n / 2 + size_t(r) % (n / 2);
            estimate.update(key(job), {60.0, double(r % 100) / 100.0, false});
        }
        const double report_ns = double(timer.nsecsElapsed()) / kReports;
        QString text;
        constexpr int kRedraws = 200'000;
        timer.restart();
        for (int r = 0; r < kRedraws; ++r) text = orx::batch_text(estimate.figures(10.0 + r));
        const double redraw_ns = double(timer.nsecsElapsed()) / kRedraws;
        std::printf("%8zu %16.1f %16.1f   %s\n", n, report_ns, redraw_ns, qPrintable(text));
    }
    return 0;
}
