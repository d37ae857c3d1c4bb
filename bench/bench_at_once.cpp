// Converts one mixed batch through the conversion run's core with 1, 2, 4 and 8 files at once
// and with Auto, the five side by side in each round, and prints each one's wall time, best of
// the rounds, and its ratio to the best of the fixed numbers. The batch: twenty songs of 30 s
// (FLAC) to mp3, ten clips of one second (640x360 with sound) to mp4, and two films of 20 s at
// 1080p and 30 frames a second to mp4. Auto fills the cores this process may use: pin it with
// taskset (bench/bench_at_once.sh runs it on 2 and on 8 cores).
// Usage: bench_at_once [rounds (1)]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

#include "bench_support.h"
#include "conversion_run.h"
#include "parallel_policy.h"

namespace {

const QString kFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);

struct Input {
    QString path;
    QString format;
};

bool make(const QStringList& args) {
    QProcess ffmpeg;
    ffmpeg.start(kFfmpeg, QStringList{"-v", "error", "-y"} + args);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
}

// Seconds for one run of the batch; every job must complete.
double time_run(const std::vector<Input>& inputs, const QString& out, int jobs) {
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    orx::ConversionQueue queue(out);
    queue.set_output_format(QStringLiteral("mp4"));
    std::vector<orx::JobPtr> files;
    for (const Input& in : inputs) files.push_back(orx::make_job(in.path, {}, {in.format, false}));
    return orx::bench::timed_run(queue, files, jobs, kFfmpeg);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 1;
    QTemporaryDir dir;
    const QDir media(dir.filePath("in"));
    QDir().mkpath(media.path());
    std::vector<Input> inputs;
    std::printf("making the batch...\n");
    std::fflush(stdout);
    for (int i = 0; i < 20; ++i) {
        const QString song = media.filePath(QStringLiteral("song%1.flac").arg(i));
        if (i == 0) {
            if (!make({"-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-ac", "2", song}))
                return 1;
        } else if (!QFile::copy(media.filePath("song0.flac"), song)) {
            return 1;
        }
        inputs.push_back({song, "mp3"});
    }
    const QString clip = media.filePath("clip0.mkv");
    if (!make({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=1", "-f", "lavfi", "-i",
               "sine=duration=1", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
               "-shortest", clip}))
        return 1;
    for (int i = 0; i < 10; ++i) {
        const QString copy = media.filePath(QStringLiteral("clip%1.mkv").arg(i));
        if (i > 0 && !QFile::copy(clip, copy)) return 1;
        inputs.push_back({copy, "mp4"});
    }
    const QString film = media.filePath("film0.mkv");
    if (!make({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=20", "-f", "lavfi",
               "-i", "sine=duration=20", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18",
               "-c:a", "aac", "-shortest", film}))
        return 1;
    if (!QFile::copy(film, media.filePath("film1.mkv"))) return 1;
    inputs.push_back({film, "mp4"});
    inputs.push_back({media.filePath("film1.mkv"), "mp4"});

    const int cores = orx::machine_usable_cores();
    std::printf("%d usable cores; %d rounds, each mode once a round, side by side\n", cores,
                rounds);
    const std::vector<int> modes{1, 2, 4, 8, orx::kAutoParallelJobs};
    std::map<int, double> best;
    for (int mode : modes) best[mode] = 1e300;
    for (int round = 0; round < rounds; ++round) {
        for (int mode : modes) {
            const double seconds = time_run(inputs, dir.filePath("out"), mode);
            best[mode] = std::min(best[mode], seconds);
            std::printf("  round %d, %-4s at once: %7.2f s\n", round + 1,
                        mode == orx::kAutoParallelJobs ? "auto" : qPrintable(QString::number(mode)),
                        seconds);
            std::fflush(stdout);
        }
    }
    double best_fixed = 1e300;
    for (int mode : modes)
        if (mode != orx::kAutoParallelJobs) best_fixed = std::min(best_fixed, best[mode]);
    std::printf("\n%-10s %9s %14s\n", "at once", "seconds", "/ best fixed");
    for (int mode : modes) {
        std::printf("%-10s %9.2f %14.3f\n",
                    mode == orx::kAutoParallelJobs ? "auto" : qPrintable(QString::number(mode)),
                    best[mode], best[mode] / best_fixed);
    }
    return 0;
}
