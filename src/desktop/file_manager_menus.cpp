#include "file_manager_menus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

#include "conversion_file.h"
#include "language.h"
#include "output_format.h"

namespace orx {

namespace {

constexpr char kContext[] = "orx::FileManagerMenus";
// The menu's words, in every language the program speaks.
constexpr char kConvertTo[] = QT_TRANSLATE_NOOP("orx::FileManagerMenus", "Convert to");
constexpr char kConvertToFormat[] = QT_TRANSLATE_NOOP("orx::FileManagerMenus", "Convert to %1");
constexpr char kConvertBeside[] =
    QT_TRANSLATE_NOOP("orx::FileManagerMenus",
                      "Convert the selected files to %1, each beside its "
                      "original");

// Every action of ours is known by this start of its id, so that it is found again to be
// replaced or removed, whatever the user's own actions are called.
const QString kIdPrefix = QStringLiteral("orx-converter-to-");

QString label_of(const OutputFormat& format) {
    return QString::fromLatin1(format.extension).toUpper();
}

// `key` in every language, as a desktop entry or a Nemo action writes it: "Name=…",
// "Name[de]=…". `text` gets the format's label for its "%1".
QByteArray localized_keys(const QString& key, const char* text, const QString& arg = {}) {
    QByteArray out;
    for (const QString& code : known_languages()) {
        QString said = translate_in(code, kContext, text);
        if (!arg.isEmpty()) said = said.arg(arg);
        if (code == QLatin1String("en"))
            out += (key + u'=' + said + u'\n').toUtf8();
        else if (said !=
                 (arg.isEmpty() ? QString::fromUtf8(text) : QString::fromUtf8(text).arg(arg)))
            out += (key + u'[' + code + QStringLiteral("]=") + said + u'\n').toUtf8();
    }
    return out;
}

QStringList extensions_without_dots() {
    QStringList out;
    for (const QString& ext : accepted_extensions()) out << ext.mid(1);
    return out;
}

QByteArray dolphin_service_menu(const QString& program) {
    QByteArray out =
        "[Desktop Entry]\n"
        // KIO reads the actions of any desktop entry in its service menu folder; as an
        // application that is never listed, the file is also one the desktop's validator takes.
        "Type=Application\n"
        "NoDisplay=true\n"
        "Exec=" +
        program.toUtf8() +
        " %F\n"
        "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n";
    out += localized_keys(QStringLiteral("Name"), kConvertTo);
    out += "MimeType=" + accepted_media_types().join(u';').toUtf8() + ";\n";
    out += "Icon=orx-converter\n";
    QStringList actions;
    for (const OutputFormat& format : output_formats())
        actions << QStringLiteral("to-") + QString::fromLatin1(format.extension);
    out += "Actions=" + actions.join(u';').toUtf8() + ";\n";
    out += localized_keys(QStringLiteral("X-KDE-Submenu"), kConvertTo);
    for (const OutputFormat& format : output_formats()) {
        const QString ext = QString::fromLatin1(format.extension);
        out += "\n[Desktop Action to-" + ext.toUtf8() + "]\n";
        out += "Name=" + label_of(format).toUtf8() + "\n";
        out += "Icon=orx-converter\n";
        out += "Exec=" + menu_command(program, ext).toUtf8() + "\n";
    }
    return out;
}

QByteArray nemo_action(const QString& program, const OutputFormat& format) {
    const QString ext = QString::fromLatin1(format.extension);
    QByteArray out = "[Nemo Action]\n";
    out += localized_keys(QStringLiteral("Name"), kConvertToFormat, label_of(format));
    out += localized_keys(QStringLiteral("Comment"), kConvertBeside, label_of(format));
    out += "Exec=" + menu_command(program, ext).toUtf8() + "\n";
    out += "Icon-Name=orx-converter\n";
    out += "Selection=notnone\n";
    out += "Extensions=" + extensions_without_dots().join(u';').toUtf8() + ";\n";
    out += "Dependencies=" + program.toUtf8() + ";\n";
    return out;
}

// A Python string literal of `text`.
QByteArray python_text(const QString& text) {
    QByteArray out = "'";
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\' || c == U'\'')
            out += '\\' + QByteArray(1, char(c));
        else if (c < 0x20 || c > 0x7e)
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0')).toLatin1();
        else
            out += char(c);
    }
    return out + "'";
}

QByteArray python_translations(const char* text) {
    QByteArray out = "{";
    for (const QString& code : known_languages())
        out += python_text(code) + ": " + python_text(translate_in(code, kContext, text)) + ", ";
    return out + "}";
}

QByteArray nautilus_extension(const QString& program) {
    QByteArray formats = "(";
    for (const OutputFormat& format : output_formats())
        formats += python_text(QString::fromLatin1(format.extension)) + ", ";
    formats += ")";
    QByteArray extensions = "(";
    for (const QString& ext : accepted_extensions()) extensions += python_text(ext) + ", ";
    extensions += ")";
    QByteArray out =
        R"(# "Convert to" in GNOME Files (Nautilus), through nautilus-python. Written from the converter's
# table of formats and accepted types; each item runs
#   PROGRAM --to FORMAT --beside -- FILE...
# Where Nautilus or its Python bindings are missing, this file defines nothing and does nothing.
import os
import subprocess

PROGRAM = @PROGRAM@
FORMATS = @FORMATS@
EXTENSIONS = @EXTENSIONS@
CONVERT_TO = @CONVERT_TO@
CONVERT_BESIDE = @CONVERT_BESIDE@

try:
    import gi
    gi.require_version('Nautilus', '4.0')
    from gi.repository import GObject, Nautilus
except (ImportError, ValueError):
    Nautilus = None


def _language():
    """The first of the user's languages that the converter speaks; English when none is."""
    for variable in ('LANGUAGE', 'LC_ALL', 'LC_MESSAGES', 'LANG'):
        for wanted in os.environ.get(variable, '').split(':'):
            wanted = wanted.split('.')[0].split('@')[0]
            if wanted in CONVERT_TO:
                return wanted
            if wanted.split('_')[0] in CONVERT_TO:
                return wanted.split('_')[0]
        if os.environ.get(variable):
            break
    return 'en'


def _media_paths(files):
    """The local paths of the selection, or none unless every item is a media file."""
    paths = []
    for item in files:
        location = item.get_location()
        path = location.get_path() if location is not None else None
        if path is None or item.is_directory() or not path.lower().endswith(EXTENSIONS):
            return []
        paths.append(path)
    return paths


def convert(format, paths):
    """Starts the converter on the files, detached from the file manager."""
    subprocess.Popen([PROGRAM, '--to', format, '--beside', '--'] + list(paths),
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, start_new_session=True)


if Nautilus is not None:
    class OrxConvertToMenu(GObject.GObject, Nautilus.MenuProvider):
        def get_file_items(self, *arguments):
            # Nautilus 43 passes the selection alone; older ones the window before it.
            paths = _media_paths(arguments[-1])
            if not paths:
                return []
            language = _language()
            top = Nautilus.MenuItem(name='OrxConverter::ConvertTo', label=CONVERT_TO[language])
            submenu = Nautilus.Menu()
            top.set_submenu(submenu)
            for format in FORMATS:
                item = Nautilus.MenuItem(name='OrxConverter::To_' + format, label=format.upper(),
                                         tip=CONVERT_BESIDE[language].replace('%1', format.upper()))
                item.connect('activate', lambda _item, f=format: convert(f, paths))
                submenu.append_item(item)
            return [top]
)";
    out.replace("@PROGRAM@", python_text(program));
    out.replace("@FORMATS@", formats);
    out.replace("@EXTENSIONS@", extensions);
    out.replace("@CONVERT_TO@", python_translations(kConvertTo));
    out.replace("@CONVERT_BESIDE@", python_translations(kConvertBeside));
    return out;
}

// Our actions for the user's uca.xml, written in the user's language.
void write_thunar_actions(QXmlStreamWriter& xml, const QString& program) {
    QStringList patterns;
    for (const QString& ext : accepted_extensions()) patterns << u'*' + ext;
    for (const OutputFormat& format : output_formats()) {
        const QString ext = QString::fromLatin1(format.extension);
        xml.writeStartElement(QStringLiteral("action"));
        xml.writeTextElement(QStringLiteral("icon"), QStringLiteral("orx-converter"));
        xml.writeTextElement(QStringLiteral("name"), label_of(format));
        xml.writeTextElement(QStringLiteral("submenu"),
                             QCoreApplication::translate(kContext, kConvertTo));
        xml.writeTextElement(QStringLiteral("unique-id"), kIdPrefix + ext);
        xml.writeTextElement(QStringLiteral("command"), menu_command(program, ext));
        xml.writeTextElement(
            QStringLiteral("description"),
            QCoreApplication::translate(kContext, kConvertBeside).arg(label_of(format)));
        xml.writeTextElement(QStringLiteral("range"), QString());
        xml.writeTextElement(QStringLiteral("patterns"), patterns.join(u';'));
        xml.writeEmptyElement(QStringLiteral("audio-files"));
        xml.writeEmptyElement(QStringLiteral("video-files"));
        xml.writeEndElement();
    }
}

}  // namespace

QString menu_command(const QString& program, const QString& format) {
    return program + QStringLiteral(" --to ") + format + QStringLiteral(" --beside -- %F");
}

const QStringList& accepted_media_types() {
    static const QStringList types{"video/x-matroska",
                                   "video/mp4",
                                   "video/quicktime",
                                   "video/x-msvideo",
                                   "video/x-flv",
                                   "audio/mpeg",
                                   "audio/x-wav",
                                   "audio/wav",
                                   "video/webm",
                                   "video/x-m4v",
                                   "video/x-ms-wmv",
                                   "video/x-ms-asf",
                                   "application/vnd.ms-asf",
                                   "video/mpeg",
                                   "video/mp2t",
                                   "video/3gpp",
                                   "video/3gpp2",
                                   "video/ogg",
                                   "video/dv",
                                   "application/mxf",
                                   "application/vnd.rn-realmedia",
                                   "application/vnd.rn-realmedia-vbr",
                                   "audio/mp4",
                                   "audio/x-m4a",
                                   "audio/x-m4b",
                                   "audio/aac",
                                   "audio/flac",
                                   "audio/x-flac",
                                   "audio/ogg",
                                   "audio/x-vorbis+ogg",
                                   "audio/x-opus+ogg",
                                   "audio/x-ms-wma",
                                   "audio/x-aiff",
                                   "audio/x-aifc",
                                   "audio/x-ape",
                                   "audio/x-wavpack",
                                   "audio/x-musepack",
                                   "audio/mp2",
                                   "audio/ac3",
                                   "audio/vnd.dts",
                                   "audio/AMR",
                                   "audio/x-matroska",
                                   "audio/basic",
                                   "audio/x-tta",
                                   "audio/x-speex"};
    return types;
}

std::vector<MenuFile> system_menu_files(const QString& program) {
    std::vector<MenuFile> files;
    files.push_back({QStringLiteral("kio/servicemenus/orx-converter-convert-to.desktop"),
                     dolphin_service_menu(program)});
    for (const OutputFormat& format : output_formats()) {
        files.push_back({QStringLiteral("nemo/actions/orx-converter-to-%1.nemo_action")
                             .arg(QString::fromLatin1(format.extension)),
                         nemo_action(program, format)});
    }
    files.push_back({QStringLiteral("nautilus-python/extensions/orx_converter_convert_to.py"),
                     nautilus_extension(program)});
    return files;
}

// Windows' language ids (LANGID) of the program's languages: the primary language in the low
// ten bits, where the country does not change the words; the whole id where it does (Chinese
// of Taiwan is written otherwise, Portuguese of Portugal too).
struct WindowsLanguage {
    const char* code;
    int id;
    bool whole;
};
constexpr WindowsLanguage kWindowsLanguages[] = {
    {"ar", 0x01, false},     {"de", 0x07, false},     {"es", 0x0a, false},     {"fr", 0x0c, false},
    {"it", 0x10, false},     {"ja", 0x11, false},     {"pt_BR", 0x0416, true}, {"ru", 0x19, false},
    {"zh_CN", 0x0804, true}, {"zh_CN", 0x1004, true},
};

// An NSIS string in double quotes: its own quote and $ written as NSIS reads them.
QByteArray nsis_text(const QString& text) {
    QByteArray out = text.toUtf8();
    out.replace("$", "$$");
    out.replace("\"", "$\\\"");
    return '"' + out + '"';
}

QByteArray explorer_verbs_nsh() {
    QByteArray out =
        "; Explorer's \"Convert to\" menu, written by the converter's table of formats and "
        "accepted\n"
        "; types (src/desktop/file_manager_menus.cpp); test_file_manager_menus checks that this "
        "file "
        "is\n"
        "; what the table writes. SHCTX is HKLM for an install for all users, HKCU for one "
        "user's.\n"
        "; UTF-8: include it with /CHARSET=UTF8.\n"
        "!define ORX_VERBS_KEY \"Software\\Classes\\OrxMediaConverter.ConvertTo\"\n\n"
        "; The menu's words in the language of the user who installs, as Windows shows its "
        "own.\n"
        "Var OrxConvertTo\n"
        "!macro OrxChooseVerbWords\n"
        "    System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'\n"
        "    IntOp $1 $0 & 0x3FF\n"
        "    StrCpy $OrxConvertTo " +
        nsis_text(QString::fromLatin1(kConvertTo)) + "\n";
    for (const WindowsLanguage& language : kWindowsLanguages) {
        const QString said = translate_in(QString::fromLatin1(language.code), kContext, kConvertTo);
        out += "    IntCmp $" + QByteArray(language.whole ? "0" : "1") + " " +
               QByteArray::number(language.id) + " 0 +2 +2\n";
        out += "    StrCpy $OrxConvertTo " + nsis_text(said) + "\n";
    }
    out += "!macroend\n\n!macro OrxWriteExplorerVerbs\n";
    out += "    !insertmacro OrxChooseVerbWords\n";
    int n = 0;
    for (const OutputFormat& format : output_formats()) {
        const QByteArray ext = format.extension;
        const QByteArray key =
            "${ORX_VERBS_KEY}\\shell\\" + QByteArray::number(++n).rightJustified(2, '0') + ext;
        out += "    WriteRegStr SHCTX \"" + key + "\" \"MUIVerb\" \"" +
               label_of(format).toLatin1() + "\"\n";
        out += "    WriteRegStr SHCTX \"" + key + "\" \"MultiSelectModel\" \"Player\"\n";
        out += "    WriteRegStr SHCTX \"" + key + "\\command\" \"\" '\"$INSTDIR\\${EXE}\" --to " +
               ext + " --beside -- \"%1\"'\n";
    }
    for (const QString& ext : accepted_extensions()) {
        const QByteArray key = "Software\\Classes\\SystemFileAssociations\\" + ext.toLatin1() +
                               "\\shell\\OrxMediaConverter.ConvertTo";
        out += "    WriteRegStr SHCTX \"" + key + "\" \"MUIVerb\" \"$OrxConvertTo\"\n";
        out += "    WriteRegStr SHCTX \"" + key +
               "\" \"ExtendedSubCommandsKey\" \"OrxMediaConverter.ConvertTo\"\n";
        out += "    WriteRegStr SHCTX \"" + key + "\" \"MultiSelectModel\" \"Player\"\n";
        out += "    WriteRegStr SHCTX \"" + key + "\" \"Icon\" \"$INSTDIR\\${EXE},0\"\n";
    }
    out += "!macroend\n\n!macro OrxRemoveExplorerVerbs\n";
    for (const QString& ext : accepted_extensions()) {
        const QByteArray type = "Software\\Classes\\SystemFileAssociations\\" + ext.toLatin1();
        out += "    DeleteRegKey SHCTX \"" + type + "\\shell\\OrxMediaConverter.ConvertTo\"\n";
        // The keys above ours go only when nothing else is in them: another program's verbs
        // stay.
        out += "    DeleteRegKey /ifempty /ifnovalues SHCTX \"" + type + "\\shell\"\n";
        out += "    DeleteRegKey /ifempty /ifnovalues SHCTX \"" + type + "\"\n";
    }
    out += "    DeleteRegKey SHCTX \"${ORX_VERBS_KEY}\"\n";
    out +=
        "    DeleteRegKey /ifempty /ifnovalues SHCTX "
        "\"Software\\Classes\\SystemFileAssociations\"\n";
    out += "!macroend\n";
    return out;
}

QByteArray merge_thunar_actions(const QByteArray& existing, bool add, QString* error,
                                const QString& program) {
    // A writer into a string appends to it, so that the user's actions can go in as they were.
    QString out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("actions"));
    if (!existing.trimmed().isEmpty()) {
        QXmlStreamReader reader(existing);
        // Each of the user's actions is copied token by token, as it was; ours are left out.
        QString action;
        std::unique_ptr<QXmlStreamWriter> copy;
        int depth = 0;
        bool in_actions = false;
        bool ours = false;
        QString element;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) ++depth;
            if (depth == 1 && reader.isStartElement()) {
                if (reader.name() != QLatin1String("actions")) {
                    reader.raiseError(QStringLiteral("the outer element is not <actions>"));
                    break;
                }
                in_actions = true;
                continue;
            }
            if (depth == 2 && reader.isStartElement()) {
                action.clear();
                copy = std::make_unique<QXmlStreamWriter>(&action);
                ours = false;
            }
            if (reader.isStartElement()) element = reader.name().toString();
            if (copy) {
                if (reader.isCharacters() && element == QLatin1String("unique-id") &&
                    reader.text().trimmed().startsWith(kIdPrefix))
                    ours = true;
                copy->writeCurrentToken(reader);
            }
            if (reader.isEndElement()) {
                element.clear();
                if (--depth == 1 && copy) {
                    copy.reset();
                    if (!ours) {
                        // Put in as it was written: the writer would escape the copied markup.
                        // Writing no text first closes the tag of <actions>.
                        xml.writeCharacters(QString());
                        out += QStringLiteral("\n  ") + action;
                    }
                }
            }
        }
        if (!reader.hasError() && !in_actions)
            reader.raiseError(QStringLiteral("no <actions> element"));
        if (reader.hasError()) {
            if (error)
                *error = QStringLiteral("%1 (line %2)")
                             .arg(reader.errorString())
                             .arg(reader.lineNumber());
            return {};
        }
    }
    if (add) write_thunar_actions(xml, program);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toUtf8();
}

QString thunar_actions_path() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Thunar/uca.xml"));
}

namespace {

// Thunar shows the actions of the user's uca.xml, and only where the user has none those of the
// first of the system's config folders that holds one: "Open Terminal Here" and whatever else
// the system gives every user. Empty when no folder has one.
QString thunar_system_actions_path() {
#ifdef Q_OS_WIN
    return {};
#else
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir)) continue;  // such an entry is no folder at all
        const QString path = QDir(dir).filePath(QStringLiteral("Thunar/uca.xml"));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
#endif
}

// The file whose actions Thunar shows: the user's, else the system's; empty when there is none.
QString thunar_shown_actions_path() {
    const QString path = thunar_actions_path();
    return QFileInfo::exists(path) ? path : thunar_system_actions_path();
}

// Reads `path` into `text`; false, with `failure` said, when it cannot. Nothing when `path` is
// empty.
bool read_actions(const QString& path, QByteArray* text, MenusChange* failure) {
    if (path.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = {false,
                    QCoreApplication::translate("orx::FileManagerMenus", "Cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString())};
        return false;
    }
    *text = file.readAll();
    return true;
}

MenusChange change_user_menus(bool add) {
    const QString path = thunar_actions_path();
    const QString system = thunar_system_actions_path();
    // A user who has no file of their own starts from the system's: the user's file is read in
    // its place, and an add that wrote ours alone would take the system's actions away.
    const QString from = thunar_shown_actions_path();
    QByteArray existing;
    MenusChange failure;
    if (!read_actions(from, &existing, &failure)) return failure;
    if (!add && !existing.contains(kIdPrefix.toUtf8()))
        return {true, QCoreApplication::translate("orx::FileManagerMenus",
                                                  "The \"Convert to\" menu is not in Thunar.")};
    QString why;
    const QByteArray merged = merge_thunar_actions(existing, add, &why);
    if (merged.isEmpty())
        return {false, QCoreApplication::translate(
                           "orx::FileManagerMenus",
                           "%1 is not a file of Thunar's actions, and was left as it "
                           "is: %2")
                           .arg(QDir::toNativeSeparators(from), why)};
    // Thunar reads its actions only when it starts.
    const QString restart = QCoreApplication::translate(
        "orx::FileManagerMenus", "Thunar shows it once it is started again: thunar -q");
    const QString removed =
        QCoreApplication::translate("orx::FileManagerMenus",
                                    "The \"Convert to\" menu was removed from Thunar (%1).")
            .arg(QDir::toNativeSeparators(path)) +
        u' ' + restart;
    if (!add) {
        // Where what is left is just what Thunar shows without the user's file, the file goes:
        // the user is back to the system's actions, as before the add, and gets their later
        // changes. The system's own may be ours, which only the user's file then hides.
        QByteArray system_text;
        if (!read_actions(system, &system_text, &failure)) return failure;
        if (!system_text.contains(kIdPrefix.toUtf8()) &&
            merged == merge_thunar_actions(system_text, false, nullptr)) {
            if (QFile file(path); file.exists() && !file.remove())
                return {false,
                        QCoreApplication::translate("orx::FileManagerMenus", "Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString())};
            return {true, removed};
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole under another name and renamed over the old file: a full disk or a crash
    // never leaves the user's actions half written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(merged) != merged.size() || !file.commit())
        return {false, QCoreApplication::translate("orx::FileManagerMenus", "Cannot write %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    if (!add) return {true, removed};
    return {true, QCoreApplication::translate("orx::FileManagerMenus",
                                              "The \"Convert to\" menu was added to Thunar (%1).")
                          .arg(QDir::toNativeSeparators(path)) +
                      u' ' + restart};
}
}  // namespace

MenusChange add_user_menus() {
    return change_user_menus(true);
}

MenusChange remove_user_menus() {
    return change_user_menus(false);
}

bool user_menus_added() {
    QFile file(thunar_shown_actions_path());
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(kIdPrefix.toUtf8());
}

}  // namespace orx
