#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace orx {

// The languages ORX speaks, as the codes of its translations ("en", "de", "pt_BR", …); English
// first, the source language.
const QStringList& known_languages();
// A language's name as its speakers write it, for the language menu ("Deutsch", "日本語").
QString language_name(const QString& code);
// The language to speak: `asked` (the command line's, else the remembered choice) when it is one
// of ours; otherwise the first of the system's UI languages (QLocale::uiLanguages(), "de-DE",
// "pt-BR", "zh-Hans-CN") that ORX speaks; English when none is.
QString pick_language(const QString& asked, const QStringList& ui_languages);
// The code of `language` when ORX speaks it ("de-AT" and "de" give "de", "pt-BR" "pt_BR");
// empty otherwise.
QString known_language(const QString& language);

// Speaks `code` from now on: ORX's translation, built into the program, and Qt's own
// (qtbase_<code>.qm: its dialogs' and message boxes' buttons), taken from Qt's translations
// folder or from the translations folder beside the program. Replaces the ones used before. In
// English only the count forms ("1 file") are translated. An Arabic translation turns the
// application's layout right to left (Qt reads QT_LAYOUT_DIRECTION from the translators).
// Returns false when ORX has no translation of `code`, and leaves English.
bool use_language(const QString& code, bool with_qt_translations = true);
// `text` of `context` in the language `code`, whichever language is in use; `text` itself when
// there is no such translation.
QString translate_in(const QString& code, const char* context, const char* text);
// The code of the language use_language last set; "en" before.
QString current_language();

// The language the user chose in the window, remembered across starts (QSettings of the
// organization and application); empty for "the system's".
QString saved_language(QSettings& settings);
void save_language(QSettings& settings, const QString& code);
// The language a start speaks: `argument` (--language) when given, else the choice remembered in
// `settings`, else the system's, as pick_language says.
QString starting_language(const QString& argument, QSettings& settings,
                          const QStringList& ui_languages);
// `--language CODE` or `--language=CODE` among `arguments`; empty when not given. Read before the
// command line proper, so that what it says is said in that language.
QString language_argument(const QStringList& arguments);

}  // namespace orx
