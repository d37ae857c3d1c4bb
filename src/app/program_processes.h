#pragma once

#include <QString>
#include <vector>

namespace orx {

// The program's processes, as the hand-over of starts that come at once needs to know them: when
// each was made, and whether it has become a window. One file a platform: /proc on Linux,
// Toolhelp and the process's times on Windows.

// Now, by the clock version 2's `started` counts in.
quint64 hand_over_clock();
// When this process was made, by that clock; now when that cannot be read.
quint64 process_started();
// A start of the program: its process and when that was made, by that clock.
struct StartId {
    qint64 pid = 0;
    quint64 started = 0;
    friend bool operator==(const StartId&, const StartId&) = default;
};
// A process of the program other than this one.
struct ProgramProcess {
    StartId start;
    bool window = false;  // past its start: it keeps a window of its own, no start on its way
};
// Each other process of `program` this user runs (on Windows, in this login session, where
// starts meet), with when it was made and whether it has become a window.
std::vector<ProgramProcess> other_starts(const QString& program);

// Whether start `a` was made before start `b`, as far as the system tells.
bool made_before(const StartId& a, const StartId& b);
// From now on this process is a window, no start on its way, to other_starts() of every other
// process; for as long as it lives, however it ends.
void mark_as_window();

}  // namespace orx
