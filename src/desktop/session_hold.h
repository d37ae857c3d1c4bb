#pragma once

#include <QString>

namespace orx {

// While a run goes, Windows names `reason` beside the window (its native handle) when the user
// logs out or shuts down, so that they may wait for the run rather than cut it short; nothing on
// other systems.
void hold_session_end(quintptr window, const QString& reason);
void release_session_end(quintptr window);

}  // namespace orx
