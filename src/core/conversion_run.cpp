#include "conversion_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "ffmpeg_dialogue.h"
#include "file_identity.h"
#include "job_result.h"
#include "output_names.h"

namespace orx {

namespace {

const QString kWouldOverwrite = QStringLiteral("Output file would overwrite an input file.");

bool ends_in_separator(const QString& folder) {
#ifdef Q_OS_WIN
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
#else
    return folder.endsWith(u'/');
#endif
}

void fail_job(ConversionQueue& queue, const JobPtr& job, const QString& message,
              const QString& reason = {}, const QString& details = {}) {
    queue.with_job(job, [&](ConversionFile& f) {
        f.status = kStatusError;
        f.error_message = message;
        f.error_reason = reason;
        f.error_details = details;
    });
}

// Whether anything, a dangling symbolic link included, stands at `path`.
bool something_at(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

qint64 output_size(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

// Removes what a failed or stopped conversion left at `outfile`, unless a file was there before
// the job started: that one is the user's, and FFmpeg may never have touched it.
void discard_output(const QString& outfile, bool existed_before) {
    if (!existed_before) QFile::remove(outfile);
}

// What the job threads of one run share, behind the run's own lock; the jobs' fields stay
// behind the queue's lock. The run's lock is taken before the queue's, never the other way.
struct RunState {
    std::mutex lock;
    std::condition_variable job_ended;
    OutputNames outputs;
    int running = 0;
    int converted = 0;
    bool interrupted = false;  // a job was cut short by the stop
};

// Runs FFmpeg on one job after its probe; returns normally for both success and FFmpeg's own
// failure, throws for everything else.
void convert_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path,
                 RunState& run, const RunHooks& hooks, const std::stop_token& stop) {
    QString path, name;
    queue.with_job(job, [&](const ConversionFile& f) {
        path = f.path;
        name = f.name;
    });

    QString probe_text;
    const double duration = get_file_duration(ffmpeg_path, path, stop, &probe_text);
    if (duration == 0.0) {
        const JobResult result = no_duration(probe_text);
        fail_job(queue, job, result.message, result.reason, result.details);
        hooks.job_changed(job);
        return;
    }
    queue.with_job(job, [&](ConversionFile& f) {
        f.total_duration = duration;
        f.status = kStatusConverting;
        f.saved_as.clear();
    });
    hooks.job_changed(job);

    const Settings settings = queue.settings();
    const QString usual = output_path(settings.output_folder, path, settings.output_format);
    QString outfile;
    {
        const std::lock_guard lock(run.lock);
        outfile = run.outputs.choose(usual, path);
        run.outputs.begin_writing(outfile);
    }
    const auto end_writing = qScopeGuard([&] {
        const std::lock_guard lock(run.lock);
        run.outputs.end_writing(outfile);
    });
    const QStringList argv = ffmpeg_command(ffmpeg_path, path, outfile, settings.output_format);
    QStringList inputs = queue.with_files([](const std::vector<JobPtr>& files) {
        QStringList paths;
        paths.reserve(qsizetype(files.size()));
        for (const JobPtr& f : files) paths.push_back(f->path);
        return paths;
    });
    inputs.push_back(path);
    if (would_overwrite_input(outfile, inputs)) throw ConversionError(kWouldOverwrite);

    const bool existed_before = something_at(outfile);
    QString diagnostic;
    ConverterProcess::Exit exit;
    try {
        ConverterProcess child(argv);
        QString line;
        bool ended = false;
        while (child.read_line(line, ended, stop)) {
            diagnostic += line;
            if (ended) diagnostic += u'\n';
            const auto time_text = find_time_text(time_pattern(), line);
            if (!time_text) continue;
            const double progress = std::min(hms_to_seconds(*time_text) / duration * 100.0, 100.0);
            queue.with_job(job, [&](ConversionFile& f) { f.progress = progress; });
            hooks.job_changed(job);
        }
        exit = child.wait_for_exit(stop);
    } catch (...) {
        // The child is gone by now; what it wrote is unfinished.
        discard_output(outfile, existed_before);
        throw;
    }

    const JobResult result =
        judge_job({exit.crashed, exit.code, outfile, output_size(outfile), diagnostic});
    if (result.completed) {
        {
            const std::lock_guard lock(run.lock);
            run.outputs.wrote(outfile, path);
            ++run.converted;
        }
        const bool renamed = outfile != usual;
        queue.with_job(job, [&](ConversionFile& f) {
            f.status = kStatusCompleted;
            f.progress = 100.0;
            if (renamed) f.saved_as = outfile;
        });
        if (renamed) {
            print_diagnostic(QStringLiteral("Output renamed for ") + name + QStringLiteral(": ") +
                             outfile);
        }
    } else {
        discard_output(outfile, existed_before);
        fail_job(queue, job, result.message, result.reason);
        print_diagnostic(QStringLiteral("Conversion failed for ") + name + QStringLiteral(": ") +
                         result.message);
    }
    hooks.job_changed(job);
}

// One job from its probe to its result, on a thread of its own. A job cut short by the stop goes
// back to "queued" at 0 %, so that the next run converts it from the start.
void run_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path, RunState& run,
             const RunHooks& hooks, const std::stop_token& stop) {
    QString failure;
    try {
        convert_job(queue, job, ffmpeg_path, run, hooks, stop);
        return;
    } catch (const RunStopped&) {
        queue.with_job(job, [](ConversionFile& f) {
            f.status = kStatusQueued;
            f.progress = 0.0;
        });
        hooks.job_changed(job);
        const std::lock_guard lock(run.lock);
        run.interrupted = true;
        return;
    } catch (const ConversionError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    fail_job(queue, job, failure);
    QString name;
    queue.with_job(job, [&](const ConversionFile& f) { name = f.name; });
    print_diagnostic(QStringLiteral("Conversion failed with exception for ") + name +
                     QStringLiteral(": ") + failure);
    hooks.job_changed(job);
}

}  // namespace

QString output_base_name(const QString& path) {
    const QString name = file_name_of(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return name;
    for (qsizetype i = 0; i < dot; ++i) {
        if (name[i] != u'.') return name.left(dot);
    }
    return name;
}

QString output_path(const QString& folder, const QString& path, const QString& fmt) {
    QString out = folder;
    if (!ends_in_separator(out)) out += u'/';
    return out + output_base_name(path) + u'.' + fmt;
}

bool would_overwrite_input(const QString& outfile, const QStringList& inputs) {
    // Writing a file that does not exist yet cannot destroy an input.
    const auto target = file_identity(outfile);
    if (!target) return false;
    for (const QString& input : inputs) {
        if (file_identity(input) == target) return true;
    }
    return false;
}

void print_diagnostic(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, int parallel_jobs) {
    const int slot_count = std::clamp(parallel_jobs, 1, kMaxParallelJobs);
    // Visited jobs stay alive for the whole run so that no new job can take a visited address.
    std::unordered_set<const ConversionFile*> visited;
    std::vector<JobPtr> keep_alive;
    RunState run;
    std::vector<std::unique_ptr<QThread>> threads;

    // This thread only hands out jobs: whenever a slot is free it starts the first job not yet
    // visited on a thread of its own, and it ends the run once no job is left and none runs.
    // A job appended while every slot is busy, or while the last jobs run, is seen at the next
    // look, at the latest after kLook.
    constexpr auto kLook = std::chrono::milliseconds(50);
    std::unique_lock lock(run.lock);
    while (!stop.stop_requested()) {
        if (run.running < slot_count) {
            const JobPtr job = queue.first_unvisited(visited);
            if (job) {
                visited.insert(job.get());
                keep_alive.push_back(job);
                ++run.running;
                std::erase_if(threads,
                              [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
                threads.emplace_back(QThread::create([&, job] {
                    run_job(queue, job, ffmpeg_path, run, hooks, stop);
                    {
                        const std::lock_guard ended(run.lock);
                        --run.running;
                    }
                    run.job_ended.notify_all();
                }));
                threads.back()->start();
                continue;
            }
            if (run.running == 0) break;
        }
        run.job_ended.wait_for(lock, kLook);
    }
    lock.unlock();
    // A stopped run's threads end as soon as their children are killed and reaped.
    for (const auto& thread : threads) thread->wait();

    const int unvisited = queue.with_files([&](const std::vector<JobPtr>& files) {
        return int(std::count_if(files.begin(), files.end(),
                                 [&](const JobPtr& f) { return !visited.contains(f.get()); }));
    });
    RunEnd end;
    end.stopped = stop.stop_requested() && (run.interrupted || unvisited > 0);
    end.converted = run.converted;
    end.total = int(keep_alive.size()) + (end.stopped ? unvisited : 0);
    hooks.end_of_run(end);
}

}  // namespace orx
