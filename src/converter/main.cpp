#include <QApplication>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "dialogs.h"
#include "media_converter_app.h"
#include "theme.h"

namespace {
#ifdef Q_OS_WIN
// Under Wine, which has no colour emoji font, the native font engine's fallback for the emoji on
// the buttons crashes; FreeType's does not. Real Windows keeps its native engine.
void prefer_freetype_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    if (wine && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}
#else
void prefer_freetype_under_wine() {}
#endif
}  // namespace

int main(int argc, char* argv[]) {
    prefer_freetype_under_wine();
    QApplication application(argc, argv);
    // The look is set before any widget exists, so every widget is polished once.
    orx::apply_app_theme(application);
    orx::DesktopDialogs dialogs;
    orx::MediaConverterApp converter(dialogs);
    // Files named on the command line ("Open With", the desktop entry's %F) join the queue once
    // the window is up, so that a refusal has a window to stand on.
    converter.add_files_when_shown(QApplication::arguments().mid(1));
    return converter.run();
}
