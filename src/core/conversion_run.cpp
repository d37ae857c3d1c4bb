#include "conversion_run.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <variant>

#include "ffmpeg_dialogue.h"
#include "file_identity.h"
#include "job_result.h"
#include "output_names.h"
#include "parallel_policy.h"
#include "safe_output.h"
#include "stream_plan.h"
#include "writable_folder.h"

namespace orx {

namespace {

const QString kWouldOverwrite = QStringLiteral("Output file would overwrite an input file.");
const QString kNoThread = QStringLiteral("Could not start a thread to convert this file.");
// How many files one probe reads at most. FFmpeg's start costs about as much CPU as reading
// sixteen headers; a larger batch saves little more and holds its last file back longer.
constexpr int kProbeBatch = 16;
// At most this many characters of paths in one probe's argument list: Windows takes 32,767.
constexpr qsizetype kBatchChars = 24000;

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

// One FFmpeg probe of the next queued files, each given with its own "-i", on a thread of its
// own: a process start costs more than reading a file's header, so a batch of short files spends
// its time converting, not starting probes. A job takes its entry's result when its turn comes.
struct ProbeBatch {
    using Outcome = BatchProbeReading::Outcome;
    struct Entry {
        const ConversionFile* job = nullptr;
        QString path;     // the file probed: a job that took a removed job's place in memory has
                          // another
        FileState stamp;  // the file as it was when the batch began: one changed since is probed
                          // again
        Outcome outcome = Outcome::Pending;
        ProbeResult result;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Entry> entries;
    int on = 0;         // the entry FFmpeg is reading: those before it are settled
    bool over = false;  // the batch ended; entries still Pending were stopped
    // A job gave up waiting on it: the entries after the one FFmpeg is on are probed elsewhere.
    bool stalled = false;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_settled = began;
    // How long FFmpeg took to start and list the first entry: what a probe of one file takes.
    std::optional<std::chrono::steady_clock::duration> first_took;
};

// A job's place in a batch.
struct ProbeAhead {
    std::shared_ptr<ProbeBatch> batch;
    int index = 0;
};

// What the job threads of one run share, behind the run's own lock; the jobs' fields stay
// behind the queue's lock. The run's lock is taken before the queue's, never the other way.
struct RunState {
    std::mutex lock;
    OutputNames outputs;
    RunInputs inputs;
    std::condition_variable changed;  // a job ended, or a job's own probe did
    int running = 0;
    // What each running job keeps busy: what its probe told, none until it has told, and when
    // it started.
    struct RunningLoad {
        std::optional<Load> load;
        std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    };
    std::unordered_map<const ConversionFile*, RunningLoad> loads;
    // What the next jobs will keep busy, learnt from their probes before they start (Auto).
    std::unordered_map<const ConversionFile*, Load> foreseen;
    int probing = 0;  // jobs waiting for their own probe, which nothing run ahead may slow
    int converted = 0;
    // The output folders whose dead programs' partial files this run has cleared.
    QSet<QString> cleared_folders;
    // Whether each input folder a job asked to write beside took a new file, tried once a run.
    QHash<QString, bool> accepts_new_files;
    // Jobs' places in probe batches: taken by the job when its turn comes.
    std::unordered_map<const ConversionFile*, ProbeAhead> ahead;
    bool interrupted = false;  // a job was cut short by the stop
    // When the run began, by this machine's clock: a file under an output's name that changed
    // since was put there during the run, by whoever, and is never replaced.
    qint64 began_ms = QDateTime::currentMSecsSinceEpoch();
};

// A network folder's server stamps files by its own clock. Within a second the estimate is
// only the file system's clock ticking coarser than this machine's, and is no skew at all.
qint64 skew_ms(const PartialFile& partial) {
    const qint64 offset = partial.clock_offset_ms();
    return std::abs(offset) > 1000 ? offset : 0;
}

// Gives the finished file at `partial` its output's name: over a file that was there before the
// run began and is as the job found it, or under a name that is free. A file that appeared under
// the name during the run, whoever wrote it (another window, a script, a shard on another
// machine), is never replaced; nor is one that cannot be replaced now (a player holds it open):
// the job takes the next free "name (2).ext" instead. A finished conversion is never thrown
// away and another's file never replaced. `written` is the name the file took, or the last one
// tried. Returns the system's reason when the file could not be placed at all.
QString place_output(const PartialFile& partial, const QString& outfile, const FileState& before,
                     const QString& input, const NameLimit& limit, RunState& run,
                     QString& written) {
    written = outfile;
    bool replace = false;
    if (before.exists && file_state(outfile) == before) {
        const std::lock_guard lock(run.lock);
        replace = before.changed_ms <= run.began_ms + skew_ms(partial) ||
                  run.outputs.wrote_for(outfile, input);
    }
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

// Whether a job whose turn has come stops waiting for its batch and probes its file alone: never
// while FFmpeg reads the job's own file, as a probe of its own would; once FFmpeg has been on an
// earlier file for as long as a probe takes (a network folder that hangs), at once.
bool probe_alone_now(const ProbeBatch& batch, int index,
                     std::chrono::steady_clock::time_point turn) {
    if (batch.on >= index) return false;
    if (batch.stalled) return true;
    using namespace std::chrono_literals;
    const auto patience =
        batch.first_took ? std::max<std::chrono::steady_clock::duration>(*batch.first_took, 300ms)
                         : std::chrono::steady_clock::duration(1s);
    return std::chrono::steady_clock::now() - std::max(turn, batch.last_settled) > patience;
}

// The probe of the job: its entry of a batch, waited for while the batch reads it, unless the
// file changed since the batch began; else a probe of the file alone, now. Only a file FFmpeg
// cannot open fails here. One whose length it cannot tell in advance (a raw stream, a recording
// of a hundred hours, a sound of a few milliseconds) converts, and its row tells the time
// converted instead of a percentage.
Step<ProbeResult> probe(JobRun& j) {
    ProbeAhead ahead;
    // The dispatcher counted this job among those probing when it started it.
    const auto probed = qScopeGuard([&] {
        {
            const std::lock_guard lock(j.run.lock);
            --j.run.probing;
        }
        j.run.changed.notify_all();
    });
    {
        const std::lock_guard lock(j.run.lock);
        const auto at = j.run.ahead.find(j.job.get());
        if (at != j.run.ahead.end()) {
            ahead = at->second;
            j.run.ahead.erase(at);
        }
    }
    std::optional<ProbeResult> found;
    if (ProbeBatch* batch = ahead.batch.get()) {
        const auto turn = std::chrono::steady_clock::now();
        bool gave_up = false;
        std::unique_lock lock(batch->lock);
        ProbeBatch::Entry& entry = batch->entries[size_t(ahead.index)];
        while (entry.outcome == ProbeBatch::Outcome::Pending && !batch->over) {
            if (j.stop.stop_requested()) return Halt::stop();
            if (probe_alone_now(*batch, ahead.index, turn)) {
                gave_up = !batch->stalled;
                batch->stalled = true;
                break;
            }
            batch->changed.wait_for(lock, std::chrono::milliseconds(50));
        }
        const bool usable = entry.outcome == ProbeBatch::Outcome::Listed ||
                            entry.outcome == ProbeBatch::Outcome::Failed;
        if (usable && entry.path == j.path && entry.stamp == file_state(j.path))
            found = std::move(entry.result);
        const int on = batch->on;
        lock.unlock();
        // The files after the one FFmpeg is stuck on go into the next batch.
        if (gave_up) {
            const std::lock_guard run_lock(j.run.lock);
            std::erase_if(j.run.ahead, [&](const auto& place) {
                return place.second.batch == ahead.batch && place.second.index > on;
            });
        }
    }
    if (!found) found = probe_input(j.ffmpeg_path, j.path, j.stop);
    if (found->stopped) return Halt::stop();
    if (found->duration == 0.0 && !found->opened) return Halt{false, no_duration(found->text), {}};
    return std::move(*found);
}

// What a conversion keeps busy, by the picture it encodes or copies: the last "-c:v" of its
// arguments for the first picture stream says which.
Load job_load(const ProbedInput& input, const QString& format, const QStringList& extras) {
    bool copied = false;
    for (qsizetype i = 0; i + 1 < extras.size(); ++i) {
        if (extras[i] == u"-c:v" || extras[i] == u"-c:v:0") copied = extras[i + 1] == u"copy";
    }
    return conversion_load(input, format, copied);
}

// The output's name, the partial file beside it, and the argument list: the base command, and
// what this input calls for on top of it (several sound tracks, subtitles, a cover, a picture
// format or size x264 would refuse or players would not play).
Step<Plan> plan(JobRun& j, const ProbeResult& probed) {
    const Settings settings = j.queue.settings();
    QString subfolder;
    JobTarget target;
    j.queue.with_job(j.job, [&](const ConversionFile& f) {
        subfolder = f.subfolder;
        target = f.target;
    });
    const QString format = target.format.isEmpty() ? settings.output_format : target.format;
    QString folder = output_folder_of(settings.output_folder, subfolder);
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
        if (accepts)
            folder = own;
        else
            j.queue.write_elsewhere(j.job, folder);
    }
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
    const QString usual = output_path(folder, j.path, format);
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
    // A file manager's "Convert to" names a format and nothing else: its files convert at the
    // quality that is the same every time.
    const Quality quality = target.isEmpty() ? settings.quality : Quality::Balanced;
    StreamPlan streams = plan_streams(
        input, format, hdr && ffmpeg_has_filter(j.ffmpeg_path, QStringLiteral("zscale")), quality);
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

// One job on a thread of its own. Every way a job can end short of completing (the run's stop,
// FFmpeg's failure, a step's refusal, or an error nobody foresaw) ends here.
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

}  // namespace

void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, const RunOptions& options) {
    // The cores Auto fills: read once, when the run first needs them.
    std::optional<int> cores;
    bool automatic = false;
    int slot_count = 1;
    // How many at once, as it stands when a job is to start.
    const auto read_slots = [&] {
        const int wanted =
            options.parallel_jobs_now ? options.parallel_jobs_now->load() : options.parallel_jobs;
        automatic = wanted == kAutoParallelJobs;
        if (automatic && !cores)
            cores = options.usable_cores > 0 ? options.usable_cores : machine_usable_cores();
        slot_count = automatic ? std::clamp(*cores, 1, kMaxParallelJobs)
                               : std::clamp(wanted, 1, kMaxParallelJobs);
    };
    read_slots();
    RunState run;
    std::vector<std::unique_ptr<QThread>> threads;
    // The queue stamp of the last job this run took on; the run begins after the one it was given.
    quint64 last_taken = options.first_after;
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

    // Every job the run takes has its output's name before the first starts.
    run.outputs = assign_run_outputs(queue).names;

    // Probe batches: the first begins with the job at the head of the queue when it starts;
    // later ones run ahead while every slot converts, one batch at a time.
    std::vector<std::unique_ptr<QThread>> probes;
    std::shared_ptr<ProbeBatch> live;  // the batch reading now, if any
    const auto batch_live = [&] {
        if (!live) return false;
        const std::lock_guard batch_lock(live->lock);
        return !live->over && !live->stalled;
    };
    // Starts a batch of the next queued jobs, from `first` on, that are in no batch yet.
    const auto start_batch = [&](JobPtr first) {
        auto batch = std::make_shared<ProbeBatch>();
        qsizetype argument_chars = 0;
        int scanned = 0;
        for (JobPtr next = std::move(first);
             next && batch->entries.size() < size_t(kProbeBatch) && argument_chars < kBatchChars &&
             scanned++ < 4 * kProbeBatch;
             next = queue.next_after(queue.order_of(next))) {
            if (run.ahead.count(next.get())) continue;
            ProbeBatch::Entry entry;
            entry.job = next.get();
            queue.with_job(next, [&](const ConversionFile& f) { entry.path = f.path; });
            argument_chars += entry.path.size() + 4;
            batch->entries.push_back(std::move(entry));
        }
        if (batch->entries.empty()) return;
        for (size_t i = 0; i < batch->entries.size(); ++i)
            run.ahead[batch->entries[i].job] = ProbeAhead{batch, int(i)};
        std::unique_ptr<QThread> thread(QThread::create([batch, &run, &ffmpeg_path, stop] {
            QStringList paths;
            for (ProbeBatch::Entry& entry : batch->entries) {
                entry.stamp = file_state(entry.path);
                paths << entry.path;
            }
            const auto settled = [&](BatchProbeReading& reading, int from, int to) {
                bool again = false;
                {
                    const std::lock_guard lock(batch->lock);
                    for (int i = from; i < to; ++i) {
                        ProbeBatch::Entry& entry = batch->entries[size_t(i)];
                        entry.outcome = reading.outcome(i);
                        entry.result = std::move(reading.result(i));
                        again |= entry.outcome == ProbeBatch::Outcome::Again;
                    }
                    batch->on = to;
                    batch->last_settled = std::chrono::steady_clock::now();
                    if (!batch->first_took) batch->first_took = batch->last_settled - batch->began;
                }
                batch->changed.notify_all();
                // Auto waits on the probe of the next job before it starts it.
                run.changed.notify_all();
                if (!again) return;
                // The files FFmpeg never came to go into the next batch.
                const std::lock_guard run_lock(run.lock);
                std::erase_if(run.ahead, [&](const auto& place) {
                    return place.second.batch == batch &&
                           batch->entries[size_t(place.second.index)].outcome ==
                               ProbeBatch::Outcome::Again;
                });
            };
            try {
                probe_batch(ffmpeg_path, paths, stop, settled);
            } catch (...) {
                // FFmpeg could not be started: each job's own probe, at its turn, says why.
                const std::lock_guard lock(batch->lock);
                for (ProbeBatch::Entry& entry : batch->entries) {
                    if (entry.outcome == ProbeBatch::Outcome::Pending)
                        entry.outcome = ProbeBatch::Outcome::Alone;
                }
            }
            {
                const std::lock_guard lock(batch->lock);
                batch->over = true;
            }
            batch->changed.notify_all();
            run.changed.notify_all();
        }));
        if (options.thread_stack_size > 0) thread->setStackSize(options.thread_stack_size);
        thread->start();
        // A batch whose thread could not be made would never be over: its jobs probe alone.
        if (!thread->isRunning() && !thread->isFinished()) {
            for (const ProbeBatch::Entry& entry : batch->entries) run.ahead.erase(entry.job);
            return;
        }
        live = batch;
        std::erase_if(probes, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
        probes.push_back(std::move(thread));
    };
    // While every slot converts, a batch starts once fewer than this many of the next jobs have
    // been probed: soon enough that it is over before they run out.
    const auto probe_ahead = [&] {
        const int low_water = std::max(2 * slot_count, kProbeBatch / 2);
        if (batch_live()) return;
        quint64 after = last_taken;
        for (int i = 0; i < low_water; ++i) {
            const JobPtr next = queue.next_after(after);
            if (!next) return;
            if (!run.ahead.count(next.get())) return start_batch(next);
            after = queue.order_of(next);
        }
    };

    // What `job` will keep busy, once its probe has told; none while it is still to come. A
    // probe that tells nothing of use (FFmpeg could not open the file, or stopped short of it)
    // counts as one core: the job probes again by itself, or fails at once. A job removed before
    // its turn may leave its figure to one made later in its place, which then starts by it.
    const auto foreseen_load = [&](const JobPtr& job) -> std::optional<Load> {
        if (const auto known = run.foreseen.find(job.get()); known != run.foreseen.end())
            return known->second;
        const auto place = run.ahead.find(job.get());
        if (place == run.ahead.end()) return std::nullopt;
        ProbedInput input;
        {
            ProbeBatch& batch = *place->second.batch;
            const std::lock_guard batch_lock(batch.lock);
            const ProbeBatch::Entry& entry = batch.entries[size_t(place->second.index)];
            if (entry.outcome == ProbeBatch::Outcome::Pending && !batch.over) return std::nullopt;
            if (entry.outcome != ProbeBatch::Outcome::Listed) return run.foreseen[job.get()] = {};
            input = parse_probe(entry.result.text);
        }
        JobTarget target;
        queue.with_job(job, [&](const ConversionFile& f) { target = f.target; });
        const Settings settings = queue.settings();
        const QString format = target.format.isEmpty() ? settings.output_format : target.format;
        // What the job's plan will copy, as plan() will make it.
        const Quality quality = target.isEmpty() ? settings.quality : Quality::Balanced;
        return run.foreseen[job.get()] =
                   job_load(input, format, plan_streams(input, format, false, quality).args);
    };

    // This thread only hands out jobs: whenever a slot is free it starts the next job in queue
    // order on a thread of its own, and it ends the run once no job is left and none runs.
    // A job appended while every slot is busy, or while the last jobs run, is seen at the next
    // look, at the latest after kLook.
    constexpr auto kLook = std::chrono::milliseconds(50);
    while (!stop.stop_requested()) {
        learn_inputs();
        std::unique_lock lock(run.lock);
        read_slots();
        // Auto holds the next job back: its probe is still to come, or it does not fit yet.
        bool held = false;
        if (run.running < slot_count) {
            const JobPtr job = queue.next_after(last_taken);
            std::optional<Load> load;
            if (job && automatic && options.probe_ahead) {
                load = foreseen_load(job);
                // A running job that has not told yet is waited for, as long as a probe takes
                // at most; one whose file hangs FFmpeg counts as a core from then on.
                constexpr auto kTellWait = std::chrono::seconds(2);
                const auto now = std::chrono::steady_clock::now();
                bool untold = false;
                std::vector<Load> busy;
                busy.reserve(run.loads.size());
                for (const auto& [running, told] : run.loads) {
                    untold |= !told.load && now - told.began < kTellWait;
                    busy.push_back(told.load.value_or(Load{}));
                }
                held = run.running > 0 && (!load || untold || !may_start(*cores, busy, *load));
            }
            if (job && !held) {
                const quint64 order = queue.order_of(job);
                // Appended since the inputs were looked up: look again before it starts.
                if (order > last_known) continue;
                last_taken = order;
                run.foreseen.erase(job.get());
                run.loads[job.get()] = {load, std::chrono::steady_clock::now()};
                ++taken;
                // A job in no batch starts one, unless one is reading: that one would slow the
                // probe of its own.
                if (options.probe_ahead && !run.ahead.count(job.get()) && !batch_live())
                    start_batch(job);
                ++run.running;
                ++run.probing;  // until the job's own probe is over
                std::erase_if(threads,
                              [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
                std::unique_ptr<QThread> thread(QThread::create([&, job] {
                    run_job(queue, job, ffmpeg_path, run, hooks, stop);
                    {
                        const std::lock_guard ended(run.lock);
                        --run.running;
                        run.loads.erase(job.get());
                    }
                    run.changed.notify_all();
                }));
                if (options.thread_stack_size > 0) thread->setStackSize(options.thread_stack_size);
                thread->start();
                // A thread that could not be made has neither run nor finished; its job would
                // otherwise hold its slot for ever.
                if (!thread->isRunning() && !thread->isFinished()) {
                    --run.running;
                    --run.probing;
                    run.loads.erase(job.get());
                    lock.unlock();
                    JobRun j = job_run(queue, job, ffmpeg_path, run, hooks, stop);
                    end_short(j, Halt::failed(kNoThread, kFailedFor));
                    continue;
                }
                threads.push_back(std::move(thread));
                continue;
            }
            if (!job && run.running == 0) break;
        }
        // Probes run ahead only once every slot converts, or Auto holds the next job: one beside
        // a job's own probe would slow the probe that job waits for.
        if (options.probe_ahead && (run.running >= slot_count || held) && run.probing == 0)
            probe_ahead();
        run.changed.wait_for(lock, kLook);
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
