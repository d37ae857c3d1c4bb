// The sleep lock on Windows: the thread's execution state.
#include "sleep_inhibitor.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orx {

SleepInhibitor::SleepInhibitor(QObject* parent) : QObject(parent) {}

SleepInhibitor::~SleepInhibitor() {
    release();
}

// The execution state belongs to the thread that sets it: both calls come from the UI thread.
void SleepInhibitor::hold() {
    if (held_) return;
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    held_ = true;
}

void SleepInhibitor::release() {
    if (!held_) return;
    SetThreadExecutionState(ES_CONTINUOUS);
    held_ = false;
}

bool SleepInhibitor::is_held() const {
    return held_;
}

}  // namespace orx
