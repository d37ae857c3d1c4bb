// Windows names the reason beside the window when the user logs out or shuts down.
#include <windows.h>

#include "session_hold.h"

namespace orx {

void hold_session_end(quintptr window, const QString& reason) {
    ShutdownBlockReasonCreate(reinterpret_cast<HWND>(window),
                              reinterpret_cast<const wchar_t*>(reason.utf16()));
}

void release_session_end(quintptr window) {
    ShutdownBlockReasonDestroy(reinterpret_cast<HWND>(window));
}

}  // namespace orx
