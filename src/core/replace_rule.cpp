#include "replace_rule.h"

#include <QDateTime>
#include <cstdlib>

namespace orx {

namespace {

// Within a second the estimate of a folder's clock is only its file system ticking coarser
// than this machine's clock, and is no skew at all.
qint64 skew_ms(const PartialFile& partial) {
    const qint64 offset = partial.clock_offset_ms();
    return std::abs(offset) > 1000 ? offset : 0;
}

}  // namespace

ReplaceRule::ReplaceRule() : began_ms_(QDateTime::currentMSecsSinceEpoch()) {}

bool ReplaceRule::may_replace(const FileState& before, const FileState& now,
                              const PartialFile& partial, bool wrote_it) const {
    if (!before.exists || now != before) return false;
    return before.changed_ms <= began_ms_ + skew_ms(partial) || wrote_it;
}

}  // namespace orx
