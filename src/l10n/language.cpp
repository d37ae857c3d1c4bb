/*
 * Picks the language ORX speaks, installs its translators and remembers the user's choice. At a
 * start, the code from the command line or the settings passes through pick_language, which falls
 * back on the system's languages and then on English; use_language then loads and installs the
 * result. The translators in use and the current code are statics shared by the functions here,
 * with no lock around them. Only codes listed in known_languages are ever loaded from the built-in
 * translations.
 */
#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace orx {

namespace {

// Qt turns the application's layout right to left when the translation of this text, in
// Qt's own context, is "RTL": the Arabic translation says so.
[[maybe_unused]] const char* const kLayoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

const QString kSettingKey = QStringLiteral("language");

// Installing a translator gives Qt no ownership of it, so the installed one must stay alive here
// until it is removed.
std::unique_ptr<QTranslator>& orx_translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& qt_translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString& current() {
    static QString code = QStringLiteral("en");
    return code;
}

// Qt's own translation of `code`: Qt's translations folder (Debian's qt6-translations-l10n), else
// the translations folder beside the program (the Windows folder carries them there).
std::unique_ptr<QTranslator> load_qt_translation(const QString& code) {
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_") + code;
    // QTranslator::load also tries shorter names, cut at the underscore: for "pt_BR" a folder
    // holding only qtbase_pt.qm will do.
    for (const QString& dir :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (translator->load(name, dir)) return translator;
    }
    return nullptr;
}

}  // namespace

// A code added here also needs its name in language_name, its case in known_language and a
// built-in orx_ translation.
const QStringList& known_languages() {
    static const QStringList codes{"en", "de", "fr",    "es", "pt_BR",
                                   "it", "ru", "zh_CN", "ja", "ar"};
    return codes;
}

QString language_name(const QString& code) {
    static const QHash<QString, QString> names{
        {"en", QStringLiteral("English")},
        {"de", QStringLiteral("Deutsch")},
        {"fr", QStringLiteral("Français")},
        {"es", QStringLiteral("Español")},
        {"pt_BR", QStringLiteral("Português (Brasil)")},
        {"it", QStringLiteral("Italiano")},
        {"ru", QStringLiteral("Русский")},
        {"zh_CN", QStringLiteral("简体中文")},
        {"ja", QStringLiteral("日本語")},
        {"ar", QStringLiteral("العربية")},
    };
    // A code without an entry is shown as it is.
    return names.value(code, code);
}

QString known_language(const QString& language) {
    if (language.isEmpty()) return {};
    // "pt-BR" becomes "pt_BR" and matches at once; "de-AT" becomes "de_AT", which is not listed,
    // and is matched by its language below.
    const QString exact = QString(language).replace(u'-', u'_');
    if (known_languages().contains(exact)) return exact;
    const QLocale locale(language);
    switch (locale.language()) {
        case QLocale::English:
            return QStringLiteral("en");
        case QLocale::German:
            return QStringLiteral("de");
        case QLocale::French:
            return QStringLiteral("fr");
        case QLocale::Spanish:
            return QStringLiteral("es");
        // Brazil's Portuguese is the only one here; Portugal's readers take it rather than English.
        case QLocale::Portuguese:
            return QStringLiteral("pt_BR");
        case QLocale::Italian:
            return QStringLiteral("it");
        case QLocale::Russian:
            return QStringLiteral("ru");
        case QLocale::Japanese:
            return QStringLiteral("ja");
        case QLocale::Arabic:
            return QStringLiteral("ar");
        // "zh-Hans-CN" has the simplified script and gives "zh_CN"; "zh-TW" gives nothing, so
        // pick_language goes on to the next UI language.
        case QLocale::Chinese:
            // Readers of traditional characters (Taiwan, Hong Kong) are not given simplified ones.
            return locale.script() == QLocale::SimplifiedHanScript ? QStringLiteral("zh_CN")
                                                                   : QString();
        default:
            return {};
    }
}

QString pick_language(const QString& asked, const QStringList& ui_languages) {
    // With nothing asked and UI languages "sv-SE", "de-AT", the first gives no code and the second
    // gives "de".
    if (const QString code = known_language(asked); !code.isEmpty()) return code;
    for (const QString& language : ui_languages) {
        if (const QString code = known_language(language); !code.isEmpty()) return code;
    }
    return QStringLiteral("en");
}

bool use_language(const QString& code, bool with_qt_translations) {
    auto& ours = orx_translator();
    auto& qts = qt_translator();
    if (ours) QCoreApplication::removeTranslator(ours.get());
    if (qts) QCoreApplication::removeTranslator(qts.get());
    ours.reset();
    qts.reset();
    // Set before anything is loaded, so that a failed load leaves English as the current language.
    current() = QStringLiteral("en");

    auto translator = std::make_unique<QTranslator>();
    const bool found =
        known_languages().contains(code) && translator->load(QStringLiteral(":/i18n/orx_") + code);
    if (!found) {
        // English, with its count forms.
        if (translator->load(QStringLiteral(":/i18n/orx_en"))) {
            QCoreApplication::installTranslator(translator.get());
            ours = std::move(translator);
        }
        return code == QLatin1String("en");
    }
    // Qt's first, so that ORX's own words win where both have one.
    if (with_qt_translations && code != QLatin1String("en")) {
        // Finding no Qt translation is no failure: ORX's own is still installed and the result is
        // true.
        qts = load_qt_translation(code);
        if (qts) QCoreApplication::installTranslator(qts.get());
    }
    // Qt asks the translator installed last first, which is why this comes after Qt's.
    QCoreApplication::installTranslator(translator.get());
    ours = std::move(translator);
    current() = code;
    return true;
}

QString translate_in(const QString& code, const char* context, const char* text) {
    // Never installed, so the language in use stays as it is; the translation is loaded anew at
    // each call.
    QTranslator translator;
    if (known_languages().contains(code) && translator.load(QStringLiteral(":/i18n/orx_") + code)) {
        const QString translated = translator.translate(context, text);
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(text);
}

QString current_language() {
    return current();
}

QString saved_language(QSettings& settings) {
    const QString code = settings.value(kSettingKey).toString();
    // The stored code must match exactly; one that is not listed counts as no choice.
    return known_languages().contains(code) ? code : QString();
}

void save_language(QSettings& settings, const QString& code) {
    if (code.isEmpty())
        settings.remove(kSettingKey);
    else
        settings.setValue(kSettingKey, code);
    settings.sync();
}

QString starting_language(const QString& argument, QSettings& settings,
                          const QStringList& ui_languages) {
    // An argument ORX does not speak still sets the saved choice aside: "--language=xx" leads to
    // the system's languages.
    return pick_language(argument.isEmpty() ? saved_language(settings) : argument, ui_languages);
}

// The last option given wins, and a closing "--language" with no value after it is ignored.
QString language_argument(const QStringList& arguments) {
    QString code;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) break;
        if (argument == QLatin1String("--language") && i + 1 < arguments.size())
            code = arguments[++i];
        else if (argument.startsWith(QLatin1String("--language=")))
            code = argument.mid(int(sizeof("--language=")) - 1);
    }
    return code;
}

}  // namespace orx
