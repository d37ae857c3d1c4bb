// Every test program speaks English, as the program does on an English system: with the English
// translation, which gives the count forms ("1 file converted"). A test of another language
// switches with orx::use_language.
#include <QCoreApplication>

#include "language.h"

namespace {
void speak_english() {
    orx::use_language(QStringLiteral("en"));
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(speak_english)
