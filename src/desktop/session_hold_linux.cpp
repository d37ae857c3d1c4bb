// Only Windows names a reason beside a window as the session ends: here there is nothing to hold.
#include "session_hold.h"

namespace orx {

void hold_session_end(quintptr, const QString&) {}

void release_session_end(quintptr) {}

}  // namespace orx
