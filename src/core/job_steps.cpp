#include "job_steps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <variant>

#include "diagnostic.h"
#include "ffmpeg_dialogue.h"
#include "job_result.h"
#include "safe_output.h"
#include "writable_folder.h"

namespace orx {

RunState::RunState(const QString& ffmpeg_path, std::stop_token stop, unsigned thread_stack_size)
    : probes(ffmpeg_path, std::move(stop), thread_stack_size, [this] { changed.notify_all(); }) {}

bool RunInputs::is_read(const FileIdentity& id) const {
    const auto at = readers_.find(id);
    if (at == readers_.end()) return false;
    return std::any_of(at->second.begin(), at->second.end(),
                       [](const std::weak_ptr<ConversionFile>& job) { return !job.expired(); });
}

namespace {

const QString kWouldOverwrite = QStringLiteral("Output file would overwrite an input file.");
const QString kNoThread = QStringLiteral("Could not start a thread to convert this file.");

qint64 output_size(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

// Gives the finished file at `partial` its output's name: over a file the run may replace
// (ReplaceRule), else under a name that is free. A file that cannot be replaced now (a player
// holds it open) gives way too: the job takes the next free "name (2).ext" instead. A finished
// conversion is never thrown away and another's file never replaced. `written` is the name the
// file took, or the last one tried. Returns the system's reason when the file could not be
// placed at all.
QString place_output(const PartialFile& partial, const QString& outfile, const FileState& before,
                     const QString& input, const NameLimit& limit, RunState& run,
                     QString& written) {
    written = outfile;
    const FileState now = before.exists ? file_state(outfile) : FileState{};
    bool wrote_it = false;
    if (before.exists && now == before) {
        const std::lock_guard lock(run.lock);
        wrote_it = run.outputs.wrote_for(outfile, input);
    }
    const bool replace = run.replace.may_replace(before, now, partial, wrote_it);
    PlaceResult placed =
        move_into_place(partial, outfile, replace ? Placement::Replace : Placement::OnlyIfFree);
    for (int n = 2; !placed.placed && placed.taken && n < 10000; ++n) {
        {
            const std::lock_guard lock(run.lock);
            written = fit_name(OutputNames::numbered(outfile, n), limit);
            if (run.outputs.taken(written, input)) continue;
        }
        placed = move_into_place(partial, written, Placement::OnlyIfFree);
    }
    return placed.placed ? QString() : placed.why;
}

// Why a job goes no further than the step it is in.
struct Halt {
    // The run was stopped: the job goes back to "queued" at 0 %, for the next run to convert it
    // from the start.
    bool stopped = false;
    // Else how it failed, and what standard output is told after the job's name (nothing when
    // empty).
    JobResult failure;
    QString heading;

    static Halt stop() { return {true, {}, {}}; }
    static Halt failed(const QString& message, const QString& heading) {
        return {false, {false, message, {}, {}}, heading};
    }
};
// What a step found, or why the job ends there.
template <class T>
using Step = std::variant<T, Halt>;

const QString kFailedFor = QStringLiteral("Conversion failed for ");
const QString kFailedUnexpectedly = QStringLiteral("Conversion failed with exception for ");

// One job's way through the run, on the job's own thread.
struct JobRun {
    ConversionQueue& queue;
    const JobPtr& job;
    const QString& ffmpeg_path;
    RunState& run;
    const RunHooks& hooks;
    const std::stop_token& stop;
    QString path, name;
};

JobRun job_run(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path, RunState& run,
               const RunHooks& hooks, const std::stop_token& stop) {
    JobRun j{queue, job, ffmpeg_path, run, hooks, stop, {}, {}};
    queue.with_job(job, [&](const ConversionFile& f) {
        j.path = f.path;
        j.name = f.name;
    });
    return j;
}

// The output name a job has taken: no other job of the run writes under it until the job ends.
class OutputClaim {
  public:
    OutputClaim(RunState& run, const QString& usual, const QString& input, const NameLimit& limit)
        : run_(&run) {
        const std::lock_guard lock(run.lock);
        name_ = run.outputs.choose(usual, input, limit);
        // The name is the job's for the rest of the run, written or not, unless it is an input
        // of the run: no job writes that, and each that wants it fails saying so.
        const auto target = file_identity(name_);
        is_input_ = target && run.inputs.is_read(*target);
        if (!is_input_) run.outputs.hold(name_, input);
        run.outputs.begin_writing(name_);
    }
    OutputClaim(OutputClaim&& other) noexcept
        : run_(std::exchange(other.run_, nullptr)),
          name_(other.name_),
          is_input_(other.is_input_) {}
    OutputClaim& operator=(OutputClaim&&) = delete;
    ~OutputClaim() {
        if (!run_) return;
        const std::lock_guard lock(run_->lock);
        run_->outputs.end_writing(name_);
    }
    const QString& name() const { return name_; }
    // Whether a file the run reads has the name: writing it would destroy an input.
    bool is_input() const { return is_input_; }

  private:
    RunState* run_;
    QString name_;
    bool is_input_ = false;
};

// What the job will write, and how.
struct Plan {
    QString usual;    // the output's name by the settings
    NameLimit limit;  // the longest file name the output's folder takes
    OutputClaim output;
    FileState before;     // what was at the output's name when the job began
    PartialFile partial;  // the file FFmpeg writes, given the output's name once judged whole
    QStringList argv;
    Copied copied = Copied::Nothing;  // the streams the argument list copies as they are
};

// What FFmpeg did.
struct Written {
    FfmpegProcess::Exit exit;
    QString diagnostic;  // its error stream, each line ended by one line feed
};

// The probe of the job: its entry of a batch, waited for while the batch reads it, unless the
// file changed since the batch began; else a probe of the file alone, now. Only a file FFmpeg
// cannot open fails here. One whose length it cannot tell in advance (a raw stream, a recording
// of a hundred hours, a sound of a few milliseconds) converts, and its row tells the time
// converted instead of a percentage.
Step<ProbeResult> probe(JobRun& j) {
    // The dispatcher counted this job among those probing when it started it.
    const auto probed = qScopeGuard([&] {
        {
            const std::lock_guard lock(j.run.lock);
            --j.run.probing;
        }
        j.run.changed.notify_all();
    });
    ProbeAhead::Taken taken = j.run.probes.take(j.job.get(), j.path, j.stop);
    if (taken.stopped) return Halt::stop();
    std::optional<ProbeResult> found = std::move(taken.result);
    if (!found) found = probe_input(j.ffmpeg_path, j.path, j.stop);
    if (found->stopped) return Halt::stop();
    if (found->duration == 0.0 && !found->opened) return Halt{false, no_duration(found->text), {}};
    return std::move(*found);
}

// The output's name, the partial file beside it, and the argument list: the base command, and
// what this input calls for on top of it (several sound tracks, subtitles, a cover, a picture
// format or size x264 would refuse or players would not play).
Step<Plan> plan(JobRun& j, const ProbeResult& probed) {
    const Settings settings = j.queue.settings();
    ConversionFile job;
    j.queue.with_job(j.job, [&](const ConversionFile& f) { job = f; });
    const JobTarget& target = job.target;
    const QString format = format_for(settings, target);
    bool in_own_folder = false;
    if (target.beside) {
        const QString own = QFileInfo(j.path).absolutePath();
        bool accepts = false;
        {
            const std::lock_guard lock(j.run.lock);
            const auto known = j.run.accepts_new_files.constFind(own);
            if (known != j.run.accepts_new_files.constEnd())
                accepts = *known;
            else
                accepts = j.run.accepts_new_files[own] = folder_accepts_new_files(own);
        }
        // Where the input's folder takes no new file (a read-only share, a locked card) the
        // output goes where any other would, and the row says where.
        in_own_folder = accepts;
        job.elsewhere =
            accepts ? QString() : output_folder_of(settings.output_folder, job.subfolder);
        if (!accepts) j.queue.write_elsewhere(j.job, job.elsewhere);
    }
    const QString folder = job_output_folder(settings, job);
    // The folders of a tree are made by the first job that needs them, under an output folder
    // that is there: a missing output folder is FFmpeg's to report, as for any job.
    if (!in_own_folder && folder != settings.output_folder &&
        QFileInfo(settings.output_folder).isDir()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
        if (error && !QFileInfo(folder).isDir()) {
            return Halt::failed(
                QStringLiteral("Could not make the folder %1: %2")
                    .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message())),
                kFailedFor);
        }
    }
    const QString usual = usual_output(settings, job);
    // A name the folder's file system cannot take is known now, not after the whole conversion:
    // the job takes one shortened in the middle, and its row says so as for "(2)".
    const NameLimit limit = name_limit(QFileInfo(usual).absolutePath());
    OutputClaim output(j.run, fit_name(usual, limit), j.path, limit);
    const QString& outfile = output.name();
    // FFmpeg writes beside the output, and the output's name is given to the file only once it
    // is judged whole, and only over a file that was there before the run began: a file another
    // program puts there meanwhile is never replaced.
    const FileState before = file_state(outfile);
    const ProbedInput input = parse_probe(probed.text);
    const bool hdr = std::any_of(input.streams.begin(), input.streams.end(), is_hdr);
    StreamPlan streams = plan_streams(
        input, format, hdr && ffmpeg_has_filter(j.ffmpeg_path, QStringLiteral("zscale")),
        quality_for(settings, target));
    QStringList& extras = streams.args;
    {
        // The job tells the dispatcher what it keeps busy, for Auto to decide on the next ones.
        const Load load = job_load(input, format, extras);
        {
            const std::lock_guard lock(j.run.lock);
            j.run.loads[j.job.get()].load = load;
        }
        j.run.changed.notify_all();
    }
    // The partial name does not tell FFmpeg the format.
    extras << QStringLiteral("-f") << output_muxer(format);
    // The finished file could never take the name of a folder.
    if (QFileInfo(outfile).isDir()) {
        return Halt::failed(
            QStringLiteral("A folder has the output's name: ") + QDir::toNativeSeparators(outfile),
            kFailedUnexpectedly);
    }
    if (output.is_input()) return Halt::failed(kWouldOverwrite, kFailedUnexpectedly);
    const QString written_in = QFileInfo(outfile).absolutePath();
    bool clear = false;
    {
        const std::lock_guard lock(j.run.lock);
        clear = !j.run.cleared_folders.contains(written_in);
        if (clear) j.run.cleared_folders.insert(written_in);
    }
    if (clear) remove_dead_partials(written_in);
    // The format is checked before the partial file is made, so that one it refuses leaves
    // nothing behind.
    ffmpeg_command(j.ffmpeg_path, j.path, outfile, format);
    PartialFile partial = PartialFile::claim(outfile);
    QStringList argv =
        with_extra_args(ffmpeg_command(j.ffmpeg_path, j.path, partial.path(), format), extras);
    return Plan{usual,           limit,         std::move(output), before, std::move(partial),
                std::move(argv), streams.copied};
}

// Runs FFmpeg, moving the row's bar as it reports.
Step<Written> write(JobRun& j, const Plan& plan, double duration) {
    Written written;
    FfmpegProcess child(plan.argv);
    QString line;
    bool ended = false;
    FfmpegProcess::Read read;
    while ((read = child.read_line(line, ended, j.stop)) == FfmpegProcess::Read::Line) {
        written.diagnostic += line;
        if (ended) written.diagnostic += u'\n';
        const auto time_text = find_time_text(time_pattern(), line);
        if (!time_text) continue;
        // A header's length can be far from what the file holds: the bar stops at 100 %.
        const double seconds = hms_to_seconds(*time_text);
        const double progress = progress_percent(seconds, duration);
        j.queue.set_progress(j.job, progress, duration > 0.0 ? -1.0 : seconds);
        j.hooks.job_changed(j.job);
    }
    if (read == FfmpegProcess::Read::Stopped) return Halt::stop();
    const auto exit = child.wait_for_exit(j.stop);
    // A Stop that came while FFmpeg wrote stops the job, also when FFmpeg ended before this
    // thread looked: whether it had is a matter of timing, and no row changes after Stop.
    if (!exit || j.stop.stop_requested()) return Halt::stop();
    written.exit = *exit;
    return written;
}

// Whether what FFmpeg wrote is a whole file; a failure's details tell what ran as well as what
// FFmpeg said.
std::optional<Halt> judge(const Plan& plan, const Written& written) {
    // FFmpeg speaks of the file it wrote; the user knows it by the output's name.
    const QString outfile = plan.output.name();
    const QString diagnostic = QString(written.diagnostic).replace(plan.partial.path(), outfile);
    const JobResult result = judge_job({written.exit.crashed, written.exit.code, outfile,
                                        output_size(plan.partial.path()), diagnostic});
    if (result.completed) return std::nullopt;
    const QString details = QStringLiteral("Command: ") + command_line_text(plan.argv) +
                            QStringLiteral("\n\n") +
                            (result.details.isEmpty() ? result.message : result.details);
    return Halt{false, {false, result.message, result.reason, details}, kFailedFor};
}

// Gives the whole file its name; returns the name it took.
Step<QString> place(JobRun& j, const Plan& plan) {
    QString written;
    const QString refused = place_output(plan.partial, plan.output.name(), plan.before, j.path,
                                         plan.limit, j.run, written);
    if (!refused.isEmpty()) {
        return Halt::failed(QStringLiteral("Could not give the finished file its name %1: %2")
                                .arg(QDir::toNativeSeparators(written), refused),
                            kFailedFor);
    }
    return written;
}

// Photo and video libraries sort by a file's date: the output takes its source's. A file system
// that refuses (a share that keeps its own times) leaves the output's time as written. One whose
// clock is coarser than the source's (FAT keeps even seconds) may round the time down to before
// the source's, and the output would no longer read as converted from it: it then takes a time
// up to two seconds later instead, and keeps the time it was written at if even that fails.
// The output still counts as written during the run: changing its time changes its status-change
// time (Linux) and leaves its creation time (Windows), both of which say when it came.
void date_like_source(const QString& output, const QString& input) {
    // Read and set as the "converted before" rule reads them, to the millisecond: MinGW's
    // std::filesystem sets and reads whole seconds on Windows, so an output dated "like" its
    // source came out up to a second older than it, and no longer read as converted from it.
    const QDateTime source = QFileInfo(input).fileTime(QFileDevice::FileModificationTime);
    if (!source.isValid()) return;
    QFile file(output);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    for (const QDateTime& time : {source, source.addSecs(2)}) {
        if (!file.setFileTime(time, QFileDevice::FileModificationTime)) return;
        if (QFileInfo(output).fileTime(QFileDevice::FileModificationTime) >= source) return;
    }
    file.setFileTime(written, QFileDevice::FileModificationTime);
}

// The job from its probe to its result: completed, or the reason it went no further.
std::optional<Halt> convert_job(JobRun& j) {
    auto probed = probe(j);
    if (auto* halt = std::get_if<Halt>(&probed)) return std::move(*halt);
    const double duration = std::get<ProbeResult>(probed).duration;  // 0: not known
    j.queue.start(j.job, duration);
    j.hooks.job_changed(j.job);

    auto planned = plan(j, std::get<ProbeResult>(probed));
    if (auto* halt = std::get_if<Halt>(&planned)) return std::move(*halt);
    Plan& p = std::get<Plan>(planned);
    // The partial file goes whatever becomes of the job, unless it takes the output's name; its
    // lock goes only after that, so that no sweep takes a live one for a dead one.
    auto remove_partial = qScopeGuard([&] {
        QFile::remove(p.partial.path());
        p.partial.release();
    });
    j.queue.writing(j.job, p.partial.path());

    auto written = write(j, p, duration);
    if (auto* halt = std::get_if<Halt>(&written)) return std::move(*halt);
    if (auto halt = judge(p, std::get<Written>(written))) return halt;
    auto placed = place(j, p);
    if (auto* halt = std::get_if<Halt>(&placed)) return std::move(*halt);
    remove_partial.dismiss();
    p.partial.release();

    const QString& outfile = std::get<QString>(placed);
    date_like_source(outfile, j.path);
    {
        const std::lock_guard lock(j.run.lock);
        j.run.outputs.wrote(outfile, j.path);
        ++j.run.converted;
    }
    const bool renamed = outfile != p.usual;
    j.queue.complete(j.job, outfile, renamed, p.copied);
    if (renamed)
        print_diagnostic(QStringLiteral("Output renamed for ") + j.name + QStringLiteral(": ") +
                         outfile);
    j.hooks.job_changed(j.job);
    return std::nullopt;
}

// The one way a job ends short of completing: back to "queued" when the run was stopped, else
// failed, with its row redrawn either way.
void end_short(JobRun& j, const Halt& halt) {
    if (halt.stopped) {
        j.queue.requeue(j.job);
        const std::lock_guard lock(j.run.lock);
        j.run.interrupted = true;
    } else {
        j.queue.fail(j.job, halt.failure);
        if (!halt.heading.isEmpty())
            print_diagnostic(halt.heading + j.name + QStringLiteral(": ") + halt.failure.message);
    }
    j.hooks.job_changed(j.job);
}

}  // namespace

Load job_load(const ProbedInput& input, const QString& format, const QStringList& extras) {
    bool copied = false;
    for (qsizetype i = 0; i + 1 < extras.size(); ++i) {
        if (extras[i] == u"-c:v" || extras[i] == u"-c:v:0") copied = extras[i + 1] == u"copy";
    }
    return conversion_load(input, format, copied);
}

void run_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path, RunState& run,
             const RunHooks& hooks, const std::stop_token& stop) {
    JobRun j = job_run(queue, job, ffmpeg_path, run, hooks, stop);
    std::optional<Halt> halt;
    try {
        halt = convert_job(j);
    } catch (const ConversionError& e) {
        halt = Halt::failed(e.text(), kFailedUnexpectedly);
    } catch (const std::exception& e) {
        halt = Halt::failed(QString::fromLocal8Bit(e.what()), kFailedUnexpectedly);
    } catch (...) {
        halt = Halt::failed(QStringLiteral("Unknown error"), kFailedUnexpectedly);
    }
    if (halt) end_short(j, *halt);
}

void fail_unstarted(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path,
                    RunState& run, const RunHooks& hooks, const std::stop_token& stop) {
    JobRun j = job_run(queue, job, ffmpeg_path, run, hooks, stop);
    end_short(j, Halt::failed(kNoThread, kFailedFor));
}

}  // namespace orx
