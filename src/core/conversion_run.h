#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>

#include "conversion_queue.h"
#include "diagnostic.h"
#include "output_names.h"

namespace orx {

// The most files one run converts at the same time.
inline constexpr int kMaxParallelJobs = 16;
// RunOptions::parallel_jobs for Auto: as many at once as the machine's cores keep busy, decided
// file by file as each starts (see parallel_policy.h).
inline constexpr int kAutoParallelJobs = 0;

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
    // How many files are converted at the same time (1 to kMaxParallelJobs), or
    // kAutoParallelJobs.
    int parallel_jobs = 1;
    // When set, read in place of `parallel_jobs` each time a file is to start, so that a change
    // during the run takes effect as files start: running files are never stopped for it.
    std::shared_ptr<const std::atomic<int>> parallel_jobs_now = nullptr;
    // The cores Auto fills; 0 for those this process may use (machine_usable_cores()).
    int usable_cores = 0;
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
// With Auto, the next job starts once its probe has told what it will keep busy, and that fits
// beside what the running jobs keep busy (may_start).
void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, const RunOptions& options = {});

}  // namespace orx
