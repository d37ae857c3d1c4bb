#include "hand_over_hold.h"

#include <algorithm>
#include <utility>

namespace orx {

namespace {

bool among(const std::vector<StartId>& starts, const StartId& start) {
    return std::find(starts.begin(), starts.end(), start) != starts.end();
}

}  // namespace

HandOverHold::HandOverHold(Clock now_ms, Processes processes)
    : now_ms_(std::move(now_ms)), processes_(std::move(processes)) {}

void HandOverHold::hear(const StartId& start, const QStringList& paths, const JobTarget& target) {
    // A start that only brings the window forward is no longer on its way either.
    if (!among(heard_, start)) heard_.push_back(start);
    if (paths.isEmpty()) return;
    last_heard_ms_ = now_ms_();
    held_.push_back({start, Files{paths, target}});
}

std::vector<HandOverHold::Files> HandOverHold::settle() {
    if (held_.empty()) return {};
    const qint64 quiet = now_ms_() - last_heard_ms_;
    if (quiet < kHandOverSettleMs) return {};
    const std::vector<ProgramProcess> processes = processes_();
    // A start heard or given up on whose process has gone is never seen again: a process made
    // later with its number was made at another time.
    const auto gone = [&processes](const StartId& start) {
        return std::none_of(processes.begin(), processes.end(),
                            [&start](const ProgramProcess& p) { return p.start == start; });
    };
    std::erase_if(heard_, gone);
    std::erase_if(passed_, gone);
    // A start made before the newest one heard and still on its way (loading its libraries,
    // which on a loaded machine one start may take seconds longer to do than the next) is waited
    // for, so that its files take their place. A window, however lately opened, is no start on
    // its way. A start is told by its process and when that
    // was made: several are made in one tick of the clock that tells it.
    StartId newest = held_.front().start;
    for (const Held& held : held_)
        if (!made_before(held.start, newest)) newest = held.start;
    std::vector<StartId> on_their_way;
    for (const ProgramProcess& process : processes) {
        const StartId& start = process.start;
        if (!process.window && !made_before(newest, start) && !among(heard_, start) &&
            !among(passed_, start))
            on_their_way.push_back(start);
    }
    if (!on_their_way.empty()) {
        if (quiet < kHandOverSettleLongestMs) return {};
        // A start that has not come in all that time is not waited for again.
        passed_.insert(passed_.end(), on_their_way.begin(), on_their_way.end());
    }
    return take();
}

std::vector<HandOverHold::Files> HandOverHold::take() {
    // Those made in the same tick on Windows keep the order they were heard in.
    std::stable_sort(held_.begin(), held_.end(),
                     [](const Held& a, const Held& b) { return made_before(a.start, b.start); });
    std::vector<Files> files;
    for (Held& held : std::exchange(held_, {})) files.push_back(std::move(held.files));
    return files;
}

}  // namespace orx
