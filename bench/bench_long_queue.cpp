// What a long queue costs each job of a run: the run converts the first `jobs` files of queues of
// 100 and of `files` files whose outputs all exist already (a run over a folder converted
// before), with a stand-in for FFmpeg that answers at once, and prints the time per job for each
// queue and the time before the first job starts. The per-job time should not grow with the queue.
// Usage: bench_long_queue [files (100000)] [jobs (50)]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <stop_token>

#include "conversion_run.h"

namespace {

// Answers a probe with a duration of one second and a conversion by writing its output.
const char* const kStandIn = R"(#!/bin/sh
if [ "$1" = "-y" ]; then
    for last; do :; done
    echo converted > "$last"
else
    echo "  Duration: 00:00:01.00, start: 0.000000" >&2
fi
)";

void touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

struct Figures {
    double first_start = 0;  // seconds from the start of the run to its first job's start
    double per_job = 0;      // seconds per job after that
};

Figures time_run(const QString& ffmpeg, const QString& in, const QString& out, int files,
                 int jobs) {
    orx::ConversionQueue queue(out);
    std::vector<orx::JobPtr> all;
    all.reserve(size_t(files));
    for (int i = 0; i < files; ++i)
        all.push_back(orx::make_job(QDir(in).filePath(QStringLiteral("clip%1.mkv").arg(i))));
    queue.append(all);
    std::stop_source stop;
    std::atomic<int> completed = 0;
    std::atomic<qint64> first_start = -1;
    QElapsedTimer timer;
    const orx::RunHooks hooks{[&](const orx::JobPtr& job) {
                                  const QString status = queue.view_of(job).status;
                                  qint64 unset = -1;
                                  if (status == orx::kStatusConverting)
                                      first_start.compare_exchange_strong(unset,
                                                                          timer.nsecsElapsed());
                                  if (status == orx::kStatusCompleted && ++completed == jobs)
                                      stop.request_stop();
                              },
                              [](const orx::RunEnd&) {}};
    timer.start();
    orx::conversion_worker(queue, ffmpeg, hooks, stop.get_token(), {.parallel_jobs = 1});
    const qint64 total = timer.nsecsElapsed();
    if (completed < jobs) std::printf("  (!) only %d of %d completed\n", completed.load(), jobs);
    return {first_start / 1e9, (total - first_start) / 1e9 / std::max(1, completed.load())};
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int jobs = argc > 2 ? std::atoi(argv[2]) : 50;
    QTemporaryDir dir;
    const QString ffmpeg = dir.filePath("ffmpeg");
    {
        QFile script(ffmpeg);
        script.open(QIODevice::WriteOnly);
        script.write(kStandIn);
    }
    QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString in = dir.filePath("in"), out = dir.filePath("out");
    QDir().mkpath(in);
    QDir().mkpath(out);
    for (int i = 0; i < files; ++i) {
        touch(QDir(in).filePath(QStringLiteral("clip%1.mkv").arg(i)));
        touch(QDir(out).filePath(QStringLiteral("clip%1.mp4").arg(i)));
    }
    std::printf("the first %d jobs of a queue, every output there already\n", jobs);
    std::printf("%10s %16s %14s\n", "queue", "first start ms", "per job ms");
    for (const int size : {100, files}) {
        const Figures f = time_run(ffmpeg, in, out, size, jobs);
        std::printf("%10d %16.1f %14.2f\n", size, f.first_start * 1e3, f.per_job * 1e3);
    }
    return 0;
}
