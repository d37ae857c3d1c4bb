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
    return converter.run();
}
