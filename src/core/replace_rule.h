#pragma once

#include <QtGlobal>

#include "safe_output.h"

namespace orx {

// Which earlier file under an output's name a run may replace. Converting the same files again
// gives the same names, so a file that was there before the run began is the run's to replace,
// as long as it is still as the job found it when it planned its output. So is one the run
// itself wrote for the same input. Any other file under the name came during the run, whoever
// wrote it (another window, a script, a shard on another machine), and is never replaced: the
// job takes the next free "name (2).ext" instead.
//
// "Before the run began" is read by the clock of the folder's file system, which a network
// folder's server keeps: the partial file, made in that folder, tells how far it is from this
// machine's. A file's time is the last time anything changed it, its name included (see
// FileState::changed_ms), so that a file dated back, by its writer or by a copy that keeps
// times, still counts from when it came.
class ReplaceRule {
  public:
    // The run begins now, by this machine's clock.
    ReplaceRule();
    explicit ReplaceRule(qint64 began_ms) : began_ms_(began_ms) {}

    // Whether the finished file `partial` may take the place of the file that is `now` under the
    // output's name, which was `before` when the job planned its output. `wrote_it` tells whether
    // this run wrote that name for the job's own input.
    bool may_replace(const FileState& before, const FileState& now, const PartialFile& partial,
                     bool wrote_it) const;

  private:
    qint64 began_ms_;
};

}  // namespace orx
