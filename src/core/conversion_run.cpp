#include "conversion_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ffmpeg_dialogue.h"
#include "file_identity.h"
#include "job_result.h"
#include "output_names.h"
#include "safe_output.h"
#include "stream_plan.h"

namespace orx {

namespace {

const QString kWouldOverwrite = QStringLiteral("Output file would overwrite an input file.");
const QString kNoThread = QStringLiteral("Could not start a thread to convert this file.");

bool ends_in_separator(const QString& folder) {
#ifdef Q_OS_WIN
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
#else
    return folder.endsWith(u'/');
#endif
}

// Fails the job with `message`, says so on standard output after `heading` and the job's name,
// and has its row redrawn.
void fail_job(ConversionQueue& queue, const JobPtr& job, const QString& message,
              const QString& heading, const RunHooks& hooks) {
    queue.fail(job, {false, message, {}, {}});
    QString name;
    queue.with_job(job, [&](const ConversionFile& f) { name = f.name; });
    print_diagnostic(heading + name + QStringLiteral(": ") + message);
    hooks.job_changed(job);
}

qint64 output_size(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

struct IdentityHash {
    size_t operator()(const FileIdentity& id) const noexcept {
        return std::hash<unsigned long long>()(id.volume * 0x9e3779b97f4a7c15ULL ^ id.index);
    }
};

// The files the run reads: the identity of each job's input, taken once when the job joins the
// run, with the jobs that read it. A job counts while it is queued or being converted; one that
// was removed before the run reached it has gone from everywhere, and its reference with it.
class RunInputs {
  public:
    void add(const FileIdentity& id, const JobPtr& job) { readers_[id].push_back(job); }
    bool is_read(const FileIdentity& id) const {
        const auto at = readers_.find(id);
        if (at == readers_.end()) return false;
        return std::any_of(at->second.begin(), at->second.end(),
                           [](const std::weak_ptr<ConversionFile>& job) { return !job.expired(); });
    }

  private:
    std::unordered_map<FileIdentity, std::vector<std::weak_ptr<ConversionFile>>, IdentityHash>
        readers_;
};

// A probe run ahead of its job's turn, on a thread of its own, while earlier jobs convert: the
// job takes its result when its turn comes, so that a batch of short files spends its time
// converting, not waiting for each file's probe.
struct ProbeAhead {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool stopped = false;  // the run was stopped before the probe was over
    bool failed = false;   // the probe could not be run: the job's own probe, at its turn, says why
    QString path;          // the file probed: a job that took a removed job's place in memory
                           // has another
    FileState stamp;       // the file as it was when the probe began: one changed since is
                           // probed again
    ProbeResult result;
};

// What the job threads of one run share, behind the run's own lock; the jobs' fields stay
// behind the queue's lock. The run's lock is taken before the queue's, never the other way.
struct RunState {
    std::mutex lock;
    std::condition_variable job_ended;
    OutputNames outputs;
    RunInputs inputs;
    int running = 0;
    int converted = 0;
    // The output folders whose dead programs' partial files this run has cleared.
    QSet<QString> cleared_folders;
    // Probes run ahead, by job: taken by the job when its turn comes.
    std::unordered_map<const ConversionFile*, std::shared_ptr<ProbeAhead>> ahead;
    bool interrupted = false;  // a job was cut short by the stop
};

// Gives the finished file at `partial` its output's name: over the file that was there when the
// job began, or under a name that is free. When another program put a file under the name since,
// or the file there cannot be replaced now (a player holds it open), the job takes the next free
// "name (2).ext" instead: a finished conversion is never thrown away and another's file never
// replaced. `written` is the name the file took, or the last one tried. Returns the system's
// reason when the file could not be placed at all.
QString place_output(const QString& partial, const QString& outfile, const FileState& before,
                     const QString& input, RunState& run, QString& written) {
    written = outfile;
    const bool replace = before.exists && file_state(outfile) == before;
    PlaceResult placed =
        move_into_place(partial, outfile, replace ? Placement::Replace : Placement::OnlyIfFree);
    for (int n = 2; !placed.placed && placed.taken && n < 10000; ++n) {
        {
            const std::lock_guard lock(run.lock);
            written = OutputNames::numbered(outfile, n);
            if (run.outputs.taken(written, input)) continue;
        }
        placed = move_into_place(partial, written, Placement::OnlyIfFree);
    }
    return placed.placed ? QString() : placed.why;
}

// The probe of `job`: the one run ahead for it, waited for if it is still going, unless the file
// changed since it began; else a probe run now. Throws RunStopped when the run is stopped.
ProbeResult probe_of(const JobPtr& job, const QString& path, const QString& ffmpeg_path,
                     RunState& run, const std::stop_token& stop) {
    std::shared_ptr<ProbeAhead> ahead;
    {
        const std::lock_guard lock(run.lock);
        const auto at = run.ahead.find(job.get());
        if (at != run.ahead.end()) {
            ahead = at->second;
            run.ahead.erase(at);
        }
    }
    if (ahead) {
        std::unique_lock lock(ahead->lock);
        while (!ahead->done) {
            if (stop.stop_requested()) throw RunStopped{};
            ahead->finished.wait_for(lock, std::chrono::milliseconds(50));
        }
        if (ahead->stopped) throw RunStopped{};
        if (!ahead->failed && ahead->path == path && ahead->stamp == file_state(path))
            return std::move(ahead->result);
    }
    return probe_input(ffmpeg_path, path, stop);
}

// Runs FFmpeg on one job after its probe; returns normally for both success and FFmpeg's own
// failure, throws for everything else.
void convert_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path,
                 RunState& run, const RunHooks& hooks, const std::stop_token& stop) {
    QString path, name;
    queue.with_job(job, [&](const ConversionFile& f) {
        path = f.path;
        name = f.name;
    });

    const ProbeResult probe = probe_of(job, path, ffmpeg_path, run, stop);
    // Only a file FFmpeg cannot open fails here. One whose length it cannot tell in advance (a
    // raw stream, a recording of a hundred hours, a sound of a few milliseconds) converts, and
    // its row tells the time converted instead of a percentage.
    if (probe.duration == 0.0 && !probe.opened) {
        queue.fail(job, no_duration(probe.text));
        hooks.job_changed(job);
        return;
    }
    const double duration = probe.duration;  // 0: not known
    queue.start(job, duration);
    hooks.job_changed(job);

    const Settings settings = queue.settings();
    const QString usual = output_path(settings.output_folder, path, settings.output_format);
    QString outfile;
    {
        const std::lock_guard lock(run.lock);
        outfile = run.outputs.choose(usual, path);
        run.outputs.begin_writing(outfile);
    }
    // FFmpeg writes beside the output, and the output's name is given to the file only once it
    // is judged whole, and only over the file that was there when the job began: a file another
    // program puts there meanwhile is never replaced.
    const FileState before = file_state(outfile);
    const auto end_writing = qScopeGuard([&] {
        const std::lock_guard lock(run.lock);
        run.outputs.end_writing(outfile);
    });
    // The base command, and what this input calls for on top of it (several sound tracks,
    // subtitles, a cover, a picture format or size x264 would refuse or players would not play).
    const QList<ProbedStream> streams = parse_probe_streams(probe.text);
    const bool hdr = std::any_of(streams.begin(), streams.end(), is_hdr);
    QStringList extras =
        conversion_extra_args(streams, settings.output_format,
                              hdr && ffmpeg_has_filter(ffmpeg_path, QStringLiteral("zscale")));
    // The partial name does not tell FFmpeg the format.
    extras << QStringLiteral("-f") << output_muxer(settings.output_format);
    // The finished file could never take the name of a folder.
    if (QFileInfo(outfile).isDir()) {
        throw ConversionError(QStringLiteral("A folder has the output's name: ") +
                              QDir::toNativeSeparators(outfile));
    }
    // Writing a file that does not exist yet cannot destroy an input.
    if (const auto target = file_identity(outfile)) {
        const std::lock_guard lock(run.lock);
        if (run.inputs.is_read(*target)) throw ConversionError(kWouldOverwrite);
    }
    const QString folder = QFileInfo(outfile).absolutePath();
    bool clear = false;
    {
        const std::lock_guard lock(run.lock);
        if (!run.cleared_folders.contains(folder)) {
            run.cleared_folders.insert(folder);
            clear = true;
        }
    }
    if (clear) remove_dead_partials(folder);
    const QString partial = claim_partial(outfile);
    queue.writing(job, partial);
    const QStringList argv =
        with_extra_args(ffmpeg_command(ffmpeg_path, path, partial, settings.output_format), extras);

    QString diagnostic;
    FfmpegProcess::Exit exit;
    try {
        FfmpegProcess child(argv);
        QString line;
        bool ended = false;
        while (child.read_line(line, ended, stop)) {
            diagnostic += line;
            if (ended) diagnostic += u'\n';
            const auto time_text = find_time_text(time_pattern(), line);
            if (!time_text) continue;
            // A header's length can be far from what the file holds: the bar stops at 100 %.
            const double seconds = hms_to_seconds(*time_text);
            const double progress =
                duration > 0.0 ? std::clamp(seconds / duration * 100.0, 0.0, 100.0) : 0.0;
            queue.set_progress(job, progress, duration > 0.0 ? -1.0 : seconds);
            hooks.job_changed(job);
        }
        exit = child.wait_for_exit(stop);
    } catch (...) {
        // The child is gone by now; what it wrote is unfinished.
        QFile::remove(partial);
        throw;
    }

    // FFmpeg speaks of the file it wrote; the user knows it by the output's name.
    diagnostic.replace(partial, outfile);
    JobResult result =
        judge_job({exit.crashed, exit.code, outfile, output_size(partial), diagnostic});
    QString written = outfile;
    if (result.completed) {
        const QString refused = place_output(partial, outfile, before, path, run, written);
        if (!refused.isEmpty()) {
            result = {false,
                      QStringLiteral("Could not give the finished file its name %1: %2")
                          .arg(QDir::toNativeSeparators(written), refused),
                      {},
                      {}};
        }
    }
    if (result.completed) {
        outfile = written;
        {
            const std::lock_guard lock(run.lock);
            run.outputs.wrote(outfile, path);
            ++run.converted;
        }
        const bool renamed = outfile != usual;
        queue.complete(job, renamed ? outfile : QString());
        if (renamed) {
            print_diagnostic(QStringLiteral("Output renamed for ") + name + QStringLiteral(": ") +
                             outfile);
        }
    } else {
        QFile::remove(partial);
        // Details tells what ran as well as what FFmpeg said.
        const QString details = QStringLiteral("Command: ") + command_line_text(argv) +
                                QStringLiteral("\n\n") +
                                (result.details.isEmpty() ? result.message : result.details);
        queue.fail(job, {false, result.message, result.reason, details});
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
        queue.requeue(job);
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
    fail_job(queue, job, failure, QStringLiteral("Conversion failed with exception for "), hooks);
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

void print_diagnostic(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, const RunOptions& options) {
    const int slot_count = std::clamp(options.parallel_jobs, 1, kMaxParallelJobs);
    RunState run;
    std::vector<std::unique_ptr<QThread>> threads;
    quint64 last_taken = 0;  // the queue stamp of the last job this run took on
    quint64 last_known = 0;  // the inputs of the jobs up to this stamp are in `run.inputs`
    int taken = 0;

    // The identities of the inputs of jobs that joined the queue since the last look: each is
    // looked up once, without either lock held, however long the queue.
    const auto learn_inputs = [&] {
        const std::vector<JobInput> fresh = queue.inputs_after(last_known);
        if (fresh.empty()) return;
        std::vector<std::pair<FileIdentity, JobPtr>> found;
        found.reserve(fresh.size());
        for (const JobInput& input : fresh) {
            if (const auto id = file_identity(input.path)) found.emplace_back(*id, input.job);
        }
        last_known = fresh.back().order;
        const std::lock_guard lock(run.lock);
        for (const auto& [id, job] : found) run.inputs.add(id, job);
    };

    // The outputs of finished work restored from a session that ended unexpectedly are that
    // session's: this run gives them away to no other input.
    {
        const Settings settings = queue.settings();
        for (const JobInput& input : queue.inputs_after(0)) {
            QString written;
            queue.with_job(input.job, [&](const ConversionFile& f) {
                if (!f.restored_finished || f.status != kStatusCompleted) return;
                written = f.saved_as.isEmpty()
                              ? output_path(settings.output_folder, f.path, settings.output_format)
                              : f.saved_as;
            });
            if (!written.isEmpty()) run.outputs.wrote(written, input.path);
        }
    }

    // While jobs convert, the next ones in queue order are probed, one for each slot.
    std::vector<std::unique_ptr<QThread>> probes;
    const auto probe_ahead = [&] {
        quint64 after = last_taken;
        for (int i = 0; i < slot_count; ++i) {
            const JobPtr next = queue.next_after(after);
            if (!next) return;
            after = queue.order_of(next);
            if (run.ahead.count(next.get())) continue;
            QString path;
            queue.with_job(next, [&](const ConversionFile& f) { path = f.path; });
            auto probe = std::make_shared<ProbeAhead>();
            probe->path = path;
            run.ahead.emplace(next.get(), probe);
            std::unique_ptr<QThread> thread(QThread::create([probe, path, &ffmpeg_path, stop] {
                probe->stamp = file_state(path);
                ProbeResult result;
                bool stopped = false, failed = false;
                try {
                    result = probe_input(ffmpeg_path, path, stop);
                } catch (const RunStopped&) {
                    stopped = true;
                } catch (...) {
                    failed = true;
                }
                {
                    const std::lock_guard lock(probe->lock);
                    probe->result = std::move(result);
                    probe->stopped = stopped;
                    probe->failed = failed;
                    probe->done = true;
                }
                probe->finished.notify_all();
            }));
            if (options.thread_stack_size > 0) thread->setStackSize(options.thread_stack_size);
            thread->start();
            std::erase_if(probes,
                          [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
            probes.push_back(std::move(thread));
        }
    };

    // This thread only hands out jobs: whenever a slot is free it starts the next job in queue
    // order on a thread of its own, and it ends the run once no job is left and none runs.
    // A job appended while every slot is busy, or while the last jobs run, is seen at the next
    // look, at the latest after kLook.
    constexpr auto kLook = std::chrono::milliseconds(50);
    while (!stop.stop_requested()) {
        learn_inputs();
        std::unique_lock lock(run.lock);
        if (run.running < slot_count) {
            const JobPtr job = queue.next_after(last_taken);
            if (job) {
                const quint64 order = queue.order_of(job);
                // Appended since the inputs were looked up: look again before it starts.
                if (order > last_known) continue;
                last_taken = order;
                ++taken;
                ++run.running;
                std::erase_if(threads,
                              [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
                std::unique_ptr<QThread> thread(QThread::create([&, job] {
                    run_job(queue, job, ffmpeg_path, run, hooks, stop);
                    {
                        const std::lock_guard ended(run.lock);
                        --run.running;
                    }
                    run.job_ended.notify_all();
                }));
                if (options.thread_stack_size > 0) thread->setStackSize(options.thread_stack_size);
                thread->start();
                // A thread that could not be made has neither run nor finished; its job would
                // otherwise hold its slot for ever.
                if (!thread->isRunning() && !thread->isFinished()) {
                    --run.running;
                    lock.unlock();
                    fail_job(queue, job, kNoThread, QStringLiteral("Conversion failed for "),
                             hooks);
                    continue;
                }
                threads.push_back(std::move(thread));
                continue;
            }
            if (run.running == 0) break;
        }
        if (options.probe_ahead && run.running >= slot_count) probe_ahead();
        run.job_ended.wait_for(lock, kLook);
    }
    // A stopped run's threads end as soon as their children are killed and reaped; so do the
    // probes run ahead, whose results nobody wants any more.
    for (const auto& thread : threads) thread->wait();
    for (const auto& thread : probes) thread->wait();

    const qsizetype unvisited = queue.count_after(last_taken);
    RunEnd end;
    end.stopped = stop.stop_requested() && (run.interrupted || unvisited > 0);
    end.converted = run.converted;
    end.total = taken + (end.stopped ? int(unvisited) : 0);
    hooks.end_of_run(end);
}

}  // namespace orx
