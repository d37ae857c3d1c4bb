#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stop_token>

#include "conversion_queue.h"

namespace orx {

// The most files one run converts at the same time.
inline constexpr int kMaxParallelJobs = 16;

// How a run ended.
struct RunEnd {
    // Stopped before it was done: a conversion was cut short, or jobs were left unvisited.
    bool stopped = false;
    int converted = 0;  // jobs this run completed
    // The run's files: the jobs it took on and, when stopped, those it had not reached.
    int total = 0;
};

// What the run needs from the window, given as calls so that the run itself never touches a
// widget. Both may be called from any of the run's threads; they must post to the UI thread
// and keep posting order.
struct RunHooks {
    // The run changed this job's fields: redraw its row.
    std::function<void(const JobPtr& job)> job_changed;
    // Called once, after the last job_changed: clear the run flag, restore Start, tell the user.
    std::function<void(const RunEnd& end)> end_of_run;
};

// How a run is carried out.
struct RunOptions {
    // How many files are converted at the same time (1 to kMaxParallelJobs).
    int parallel_jobs = 1;
    // The stack size of each job's thread; 0 for the system's default.
    unsigned thread_stack_size = 0;
    // Whether the next jobs are probed while earlier ones convert. Only a test that steps a
    // stand-in converter through its calls one by one turns it off.
    bool probe_ahead = true;
    // The run takes the jobs that joined after the job stamped this, and those that join while it
    // goes; 0 for the whole queue. A file manager's "Convert to" runs the files it gave, not the
    // rows that were there before them.
    quint64 first_after = 0;
};

// The input's last path component less its last extension; a name with nothing but points
// before its last point, or with no point, is kept whole.
QString output_base_name(const QString& path);
// `folder`, a separator unless it already ends in one, the base name, a point and `fmt`.
QString output_path(const QString& folder, const QString& path, const QString& fmt);

// The folder a job's output goes to: `folder`, then the job's subfolder. A subfolder is the
// name of a folder and folders found in it, but the journal brings it back from a file: empty,
// "." and ".." parts are left out, so that it never leads out of `folder`.
QString output_folder_of(const QString& folder, const QString& subfolder);

// The file `job` writes under its usual name, before any "(2)": the window's format and output
// folder (`settings`), or the job's own target.
QString usual_output(const Settings& settings, const ConversionFile& job);

// Whether `output` is what an earlier conversion of `input` left: both are files and the output
// is at least as new as the input. A second pass over a library converts only what is not.
bool converted_before(const QString& input, const QString& output);

// Writes one diagnostic line to standard output.
void print_diagnostic(const QString& line);

// The run's dispatcher: converts every job of `queue`, starting them in queue order, up to
// `options.parallel_jobs` at a time, each on a thread of its own, and returns when the run is
// over. The run follows the queue as it stands: jobs appended during the run join it, removed
// ones that were not started are left out, none is visited twice. FFmpeg writes each output under
// a partial file of its own (PartialFile), and the file takes the output's name, replacing a file
// there only if it was there before the run began and is unchanged, only once the job is judged
// completed; a failed or stopped job's partial file is removed and a
// file of the output's name is left as it was. No job writes over an input of the run, however the
// two paths are spelled: neither a queued one nor one still being converted after its row was
// removed. Within the run, an output name that an earlier job wrote for a different input, or that
// a running job is writing, gives way to "name (2).ext" and so on. When `stop` is requested, every
// running child is killed and reaped, its unfinished output is removed, its job goes back to
// "queued" at 0 %, and no further job is started. `end_of_run` comes once, after every job thread
// has ended, stopped or not.
void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, const RunOptions& options = {});

}  // namespace orx
