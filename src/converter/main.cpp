#include <QApplication>

#include "dialogs.h"
#include "media_converter_app.h"
#include "theme.h"

int main(int argc, char* argv[]) {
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
