#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "conversion_file.h"
#include "program_processes.h"

namespace orx {

inline constexpr int kHandOverSettleMs = 150;
inline constexpr int kHandOverSettleLongestMs = 3000;

// Holds the files of starts that come at once, so that they join the queue in the order the
// starts were made however the starts' connections happen to come. Driven by a clock and by the
// program's processes, so that any order of events can be played to it.
//
// The files wait kHandOverSettleMs after the last start heard, and for as long as a process of
// the program made before the newest start heard is still on its way: neither heard nor given up
// on, nor a window (of another display or session, which its own starts meet). Nothing is held for
// ever: once no start has been heard for kHandOverSettleLongestMs the files go in, and the starts
// still on their way then are not waited for again.
class HandOverHold {
  public:
    using Clock = std::function<qint64()>;  // milliseconds, never going back
    using Processes = std::function<std::vector<ProgramProcess>()>;
    struct Files {
        QStringList paths;
        JobTarget target;
    };
    HandOverHold(Clock now_ms, Processes processes);

    // The files of `start`, heard now; with none, it only brought the window forward.
    void hear(const StartId& start, const QStringList& paths, const JobTarget& target);
    bool holding() const { return !held_.empty(); }
    // Everything held, in the order the starts were made, once nothing is waited for any more;
    // nothing while the files wait.
    std::vector<Files> settle();
    // Everything held, in the order the starts were made, at once: Start was pressed, and
    // converts them rather than find the queue empty.
    std::vector<Files> take();

  private:
    struct Held {
        StartId start;
        Files files;
    };

    Clock now_ms_;
    Processes processes_;
    std::vector<Held> held_;       // in the order heard
    std::vector<StartId> heard_;   // the starts heard whose processes may still be there
    std::vector<StartId> passed_;  // the starts on their way that were given up on
    qint64 last_heard_ms_ = 0;
};

}  // namespace orx
