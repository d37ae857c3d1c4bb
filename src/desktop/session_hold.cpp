/*
 * Sets and withdraws a window's shutdown block reason; Windows accepts these calls only from the
 * thread that created the window, and elsewhere both bodies are empty.
 */
#include "session_hold.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orx {

void hold_session_end([[maybe_unused]] quintptr window, [[maybe_unused]] const QString& reason) {
#ifdef Q_OS_WIN
    ShutdownBlockReasonCreate(reinterpret_cast<HWND>(window),
                              reinterpret_cast<const wchar_t*>(reason.utf16()));
#endif
}

void release_session_end([[maybe_unused]] quintptr window) {
#ifdef Q_OS_WIN
    ShutdownBlockReasonDestroy(reinterpret_cast<HWND>(window));
#endif
}

}  // namespace orx
