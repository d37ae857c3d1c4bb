#pragma once

class QApplication;

namespace orx {

// Fusion with a dark palette and a blue accent, and the one style sheet of the application.
// Must be applied before any widget exists, so that no widget is polished twice.
void apply_app_theme(QApplication& app);

}  // namespace orx
