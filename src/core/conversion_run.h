#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stop_token>

#include "conversion_queue.h"

namespace orx {

// What the run needs from the window, given as calls so that the run itself never touches a
// widget. Both must post to the UI thread and keep posting order.
struct RunHooks {
    std::function<void(const JobPtr& job)> job_changed;  // redraw that job's row
    std::function<void()> end_of_run;  // clear the run flag, restore Start, tell the user
};

// The input's last path component less its last extension; a name with nothing but points
// before its last point, or with no point, is kept whole.
QString output_base_name(const QString& path);
// `folder`, a separator unless it already ends in one, the base name, a point and `fmt`.
QString output_path(const QString& folder, const QString& path, const QString& fmt);
// Whether writing `outfile` would write over one of `inputs`: the same file however either is
// spelled (relative parts, `.`, trailing separators, symbolic links, letter case where the file
// system ignores it) and also when one is a hard link to the other.
bool would_overwrite_input(const QString& outfile, const QStringList& inputs);

// Writes one diagnostic line to standard output.
void print_diagnostic(const QString& line);

// Converts every job of `queue` in queue order, following the queue as it stands: jobs appended
// during the run join it, removed ones that were not reached are left out, none is visited twice.
// A job is completed only for a whole output that stays; a failed or stopped job's unfinished
// output is removed unless a file was at that path before. Within the run, an output name that an
// earlier job wrote for a different input gives way to "name (2).ext" and so on.
// When `stop` is requested, the running child is killed and reaped, its unfinished output is
// removed as above, and the run returns without `end_of_run`.
void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop);

}  // namespace orx
