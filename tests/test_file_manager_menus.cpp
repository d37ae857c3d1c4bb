#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include "conversion_file.h"
#include "file_manager_menus.h"
#include "language.h"
#include "output_format.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// The arguments a desktop entry's Exec line gives, its field code %F expanded to `files`.
QStringList expand_desktop_exec(const QString& exec, const QStringList& files) {
    QStringList argv;
    for (const QString& word : QProcess::splitCommand(exec)) {
        if (word == "%F")
            argv << files;
        else
            argv << word;
    }
    return argv;
}

// What Thunar and Nemo give: each path quoted for the shell in place of %F, the line then split
// as the shell splits it (g_shell_quote, g_shell_parse_argv).
QStringList expand_shell_command(const QString& command, const QStringList& files) {
    QStringList quoted;
    for (QString file : files) quoted << "'" + file.replace("'", "'\\''") + "'";
    QString line = command;
    line.replace("%F", quoted.join(' '));
    QProcess split;
    split.start(
        "/bin/sh",
        {"-c", "eval \"set -- $0\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done", line});
    split.waitForFinished();
    QStringList argv;
    for (const QByteArray& arg : split.readAllStandardOutput().split('\0'))
        if (!arg.isEmpty()) argv << QString::fromUtf8(arg);
    return argv;
}

const QByteArray kUserActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n"
    "<action>\n\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
    "\t<name xml:lang=\"de\">Terminal hier öffnen</name>\n"
    "\t<unique-id>1234567890-1</unique-id>\n\t<command>exo-open --launch TerminalEmulator "
    "&quot;%f&quot;</command>\n\t<description>Example &amp; more</description>\n"
    "\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n</action>\n"
    "<action>\n\t<icon></icon>\n\t<name>Checksum</name>\n\t<unique-id>1234567890-2</unique-id>\n"
    "\t<command>sha256sum %F &gt; sums.txt</command>\n\t<description></description>\n"
    "\t<patterns>*.iso</patterns>\n\t<other-files/>\n</action>\n</actions>\n";

// The actions a system gives every user who has no uca.xml of their own, as Debian's Thunar
// installs them in /etc/xdg, shortened: a document type of its own, a comment, no ids.
const QByteArray kSystemActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE actions [\n"
    "  <!ELEMENT actions (action)+>\n"
    "  <!ELEMENT action (icon|patterns|name|unique-id|command|description|directories)*>\n"
    "  <!ELEMENT name (#PCDATA)>\n  <!ATTLIST name xml:lang CDATA #IMPLIED>\n"
    "  <!ELEMENT startup-notify EMPTY>\n]>\n\n"
    "<!--\n  Default thunar-uca configuration file, which gets installed system-wide.\n-->\n\n"
    "<actions>\n\n  <action>\n    <icon>utilities-terminal</icon>\n    <patterns>*</patterns>\n"
    "    <name>Open Terminal Here</name>\n    <name xml:lang=\"de\">Terminal hier öffnen</name>\n"
    "    <command>for f in %F; do if [ -d \"$f\" ]; then exo-open --working-directory \"$f\" "
    "--launch TerminalEmulator; fi done</command>\n"
    "    <description>Example for a custom action</description>\n    <startup-notify/>\n"
    "    <directories/>\n  </action>\n\n"
    "  <action>\n    <icon>edit-find</icon>\n    <patterns>*</patterns>\n"
    "    <name>Search for files</name>\n    <command>catfish --path=%f</command>\n"
    "    <description></description>\n    <directories/>\n  </action>\n\n</actions>\n";

// One action, for a file that must not be read or for one the user adds in Thunar.
QByteArray one_action(const QByteArray& id) {
    return "<action>\n\t<icon></icon>\n\t<name>" + id + "</name>\n\t<unique-id>" + id +
           "</unique-id>\n\t<command>echo %F</command>\n\t<description></description>\n"
           "\t<patterns>*</patterns>\n\t<other-files/>\n</action>\n";
}

// The actions of a uca.xml as Thunar lists them, by their names.
QStringList action_names(const QByteArray& xml) {
    QStringList names;
    const QRegularExpression name(R"(<action>.*?<name>([^<]*)</name>.*?</action>)",
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const auto& match : name.globalMatch(QString::fromUtf8(xml))) names << match.captured(1);
    return names;
}

QStringList our_action_names() {
    QStringList names;
    for (const OutputFormat& format : output_formats())
        names << QString::fromLatin1(format.extension).toUpper();
    return names;
}

}  // namespace

class TestFileManagerMenus : public QObject {
    Q_OBJECT
  private slots:
    // The setup's include is what the table writes today.
    void the_windows_setup_has_the_table_s_verbs() {
        const QByteArray kept = read_file(ORX_SOURCE_DIR "/packaging/windows/explorer-verbs.nsh");
        QCOMPARE(kept, explorer_verbs_nsh());
        for (const QString& ext : accepted_extensions())
            QVERIFY2(kept.contains("SystemFileAssociations\\" + ext.toLatin1() + "\\shell"),
                     qPrintable(ext));
        QCOMPARE(kept.count("--beside -- \"%1\""), qsizetype(output_formats().size()));
        // Windows names its languages by number, in a table of its own: a language the program
        // learns must be given its number there too, or Explorer shows its users English.
        for (const QString& code : known_languages()) {
            const QString said = translate_in(code, "orx::FileManagerMenus", "Convert to");
            QVERIFY2(kept.contains("StrCpy $OrxConvertTo \"" + said.toUtf8() + '"'),
                     qPrintable(code));
        }
    }

    // The desktop entry offers "Open with" for the types the service menu is shown for.
    void the_desktop_entry_and_the_service_menu_name_the_same_types() {
        const QString entry = QString::fromUtf8(
            read_file(ORX_SOURCE_DIR "/packaging/linux/com.orrendel.OrxConverter.desktop"));
        const QRegularExpression line(R"(^MimeType=(.*)$)", QRegularExpression::MultilineOption);
        QCOMPARE(line.match(entry).captured(1).split(';', Qt::SkipEmptyParts),
                 accepted_media_types());
    }

    void the_service_menu_and_the_actions_pass_their_validator() {
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
        QTemporaryDir dir;
        for (const MenuFile& file : system_menu_files()) {
            if (!file.path.endsWith(".desktop")) continue;
            const QString path = dir.filePath(QFileInfo(file.path).fileName());
            write_file(path, file.text);
            QProcess check;
            check.start(validator, {path});
            QVERIFY(check.waitForFinished(20000));
            QVERIFY2(check.exitCode() == 0, check.readAll().constData());
        }
        // Nemo reads its actions with GLib's key file reader: every key it needs, in one group.
        for (const MenuFile& file : system_menu_files()) {
            if (!file.path.endsWith(".nemo_action")) continue;
            const QString text = QString::fromUtf8(file.text);
            QVERIFY(text.startsWith("[Nemo Action]\n"));
            for (const char* key : {"\nName=", "\nExec=", "\nSelection=", "\nExtensions="})
                QVERIFY2(text.contains(key), key);
            QCOMPARE(text.count('['), 1 + text.count("Name[") + text.count("Comment["));
        }
    }

    // The package installs the menus with the modes write_menu_files gives them, owned by root:
    // each a file to read, which KIO runs from a file root owns, and not a program (lintian
    // warns of a run bit on a file that is none).
    void the_packaged_menus_are_files_to_read() {
        QTemporaryDir dir;
        QProcess write;
        write.start(ORX_WRITE_MENU_FILES, {dir.path()});
        QVERIFY(write.waitForFinished(20000));
        QVERIFY2(write.exitCode() == 0, write.readAllStandardError().constData());
        for (const MenuFile& file : system_menu_files()) {
            const QString path = dir.filePath(file.path);
            struct stat status {};
            QVERIFY2(::stat(QFile::encodeName(path).constData(), &status) == 0, qPrintable(path));
            QCOMPARE(QString::number(status.st_mode & 07777, 8) + ' ' + file.path,
                     "644 " + file.path);
            QCOMPARE(read_file(path), file.text);
        }
    }

    // Thunar's uca.xml is the user's own: our actions come and go, the user's stay as they were.
    void thunar_keeps_the_users_own_actions() {
        QTemporaryDir dir;
        QString error;
        const QByteArray added = merge_thunar_actions(kUserActions, true, &error);
        QVERIFY2(!added.isEmpty(), qPrintable(error));
        const QByteArray again = merge_thunar_actions(added, true, &error);
        const QByteArray removed = merge_thunar_actions(again, false, &error);
        for (const QByteArray& text : {added, again, removed}) {
            const QString path = dir.filePath("uca.xml");
            write_file(path, text);
            QProcess lint;
            lint.start("xmllint", {"--noout", path});
            QVERIFY(lint.waitForFinished(20000));
            QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
            for (const char* kept :
                 {"<unique-id>1234567890-1</unique-id>",
                  "<name xml:lang=\"de\">Terminal hier öffnen</name>",
                  "exo-open --launch TerminalEmulator &quot;%f&quot;", "Example &amp; more",
                  "<unique-id>1234567890-2</unique-id>", "sha256sum %F &gt; sums.txt"})
                QVERIFY2(text.contains(kept), kept);
        }
        QCOMPARE(again.count("<unique-id>orx-converter-to-"), qsizetype(output_formats().size()));
        QVERIFY(!removed.contains("orx-converter"));
        // A file that is not Thunar's is left alone.
        QVERIFY(merge_thunar_actions("<actions><action>", true, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(merge_thunar_actions("<html/>", true, &error).isEmpty());
    }

    // Thunar reads the user's uca.xml, and only when there is none the first of the system's
    // config folders that holds one. Adding ours keeps in the menu whatever Thunar showed, the
    // system's actions too; removing them brings back the menu of before, and a user who had no
    // file of their own is again given the system's, as it is then.
    void thunar_shows_what_it_showed_before_data() {
        QTest::addColumn<QByteArray>("system");   // empty: the system has none
        QTest::addColumn<QByteArray>("user");     // empty: the user has none
        QTest::addColumn<bool>("user_adds_one");  // the user adds an action in between
        QTest::newRow("the system's actions") << kSystemActions << QByteArray() << false;
        QTest::newRow("the system's, and one the user adds")
            << kSystemActions << QByteArray() << true;
        QTest::newRow("the user's own file") << kSystemActions << kUserActions << false;
        QTest::newRow("no actions at all") << QByteArray() << QByteArray() << false;
    }
    void thunar_shows_what_it_showed_before() {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, user);
        QFETCH(bool, user_adds_one);
        QTemporaryDir dir;
        const QString home = dir.filePath("home");
        // The first folder holds no actions; the last one's are never read, the second's are first.
        const QStringList dirs{dir.filePath("empty"), dir.filePath("system"),
                               dir.filePath("later")};
        const QString mine = home + "/Thunar/uca.xml";
        const QString systems = dirs[1] + "/Thunar/uca.xml";
        for (const QString& folder : QStringList{home} + dirs)
            QVERIFY(QDir().mkpath(folder + "/Thunar"));
        if (!system.isEmpty()) {
            write_file(systems, system);
            write_file(dirs[2] + "/Thunar/uca.xml",
                       "<actions>\n" + one_action("not-the-first-folder") + "</actions>\n");
        }
        if (!user.isEmpty()) write_file(mine, user);
        auto shown = [&] {
            for (const QString& folder : QStringList{home} + dirs)
                if (QFileInfo::exists(folder + "/Thunar/uca.xml"))
                    return action_names(read_file(folder + "/Thunar/uca.xml"));
            return QStringList();
        };
        auto change = [&](const QString& how) {
            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", home);
            env.insert("XDG_CONFIG_DIRS", dirs.join(':'));
            env.insert("LANGUAGE", "en");
            program.setProcessEnvironment(env);
            program.start(ORX_CONVERTER, {"--file-manager-menus", how});
            if (!program.waitForFinished(20000)) return QByteArray("did not finish");
            return program.exitCode() == 0 ? program.readAllStandardOutput()
                                           : program.readAllStandardError();
        };
        const QStringList before = shown();
        QCOMPARE(before.isEmpty(), system.isEmpty() && user.isEmpty());

        const QByteArray added = change("add");
        // Thunar reads its actions once, when it starts.
        QVERIFY2(added.contains("Thunar shows it once it is started again: thunar -q"),
                 added.constData());
        QProcess lint;
        lint.start("xmllint", {"--noout", mine});
        QVERIFY(lint.waitForFinished(20000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
        QCOMPARE(shown(), before + our_action_names());

        QStringList expected = before;
        if (user_adds_one) {
            // One the user adds in Thunar's own dialog, which puts it last.
            QByteArray text = read_file(mine);
            text.replace("</actions>", one_action("added-in-thunar") + "</actions>");
            write_file(mine, text);
            expected << "added-in-thunar";
        }
        const QByteArray removed = change("remove");
        QVERIFY2(removed.contains("Thunar shows it once it is started again: thunar -q"),
                 removed.constData());
        QCOMPARE(shown(), expected);
        if (!system.isEmpty()) QCOMPARE(read_file(systems), system);

        // A later change of the system's actions reaches a user who never had a file of their
        // own, as before the add.
        if (user.isEmpty() && !user_adds_one && !system.isEmpty()) {
            QByteArray text = system;
            text.replace("</actions>", one_action("a-later-system-action") + "</actions>");
            write_file(systems, text);
            QCOMPARE(shown(), before + QStringList{"a-later-system-action"});
        }
    }

    // Each menu's command, with its field code expanded to awkward names, converts each file
    // beside itself.
    void each_menu_converts_beside_the_files_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("Dolphin") << "dolphin";
        QTest::newRow("Nemo") << "nemo";
        QTest::newRow("Thunar") << "thunar";
        QTest::newRow("Nautilus") << "nautilus";
    }
    void each_menu_converts_beside_the_files() {
        QFETCH(QString, menu);
        QTemporaryDir bin, media, runtime;
        // The menus name the command as the package installs it.
        QVERIFY(QFile::link(ORX_CONVERTER, bin.filePath("orx-converter")));
        const QString clip = make_media(media.path(), "clip.mp3", false, 0.2);
        const QStringList names{"with space.mp3", "it's \"quoted\".mp3", "Grüße 🎵.mp3",
                                "-leading dash.mp3", "new\nline.mp3"};
        QStringList inputs;
        for (const QString& name : names) {
            inputs << media.filePath(name);
            QVERIFY(QFile::copy(clip, inputs.last()));
        }
        QVERIFY(QFile::remove(clip));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin.path() + ":" + env.value("PATH"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("ORX_DATA_DIR", runtime.path());
        env.insert("ORX_INSTANCE_SUFFIX", "menus-" + menu);
        if (env.contains("DISPLAY")) env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess program;
        program.setProcessEnvironment(env);
        if (menu == "nautilus") {
            // The extension itself, with a stand-in for Nautilus' bindings that activates the
            // "WAV" item of its submenu on the files.
            QTemporaryDir stub;
            QDir(stub.path()).mkpath("gi/repository");
            write_file(stub.filePath("gi/__init__.py"), "def require_version(*a):\n    pass\n");
            write_file(stub.filePath("gi/repository/__init__.py"), R"(
class GObject:
    class GObject:
        pass
class _Item:
    def __init__(self, name='', label='', tip=''):
        self.label, self.submenu, self.handlers = label, None, []
    def set_submenu(self, menu): self.submenu = menu
    def connect(self, signal, handler): self.handlers.append(handler)
class _Menu:
    def __init__(self): self.items = []
    def append_item(self, item): self.items.append(item)
class Nautilus:
    MenuProvider = object
    MenuItem = _Item
    Menu = _Menu
)");
            write_file(stub.filePath("run.py"), R"(
import importlib.util, os, sys
spec = importlib.util.spec_from_file_location('ext', sys.argv[1])
ext = importlib.util.module_from_spec(spec); spec.loader.exec_module(ext)
class F:
    def __init__(self, p): self.p = p
    def get_location(self):
        class L:
            def get_path(s): return self.p
        return L()
    def is_directory(self): return False
items = ext.OrxConvertToMenu().get_file_items([F(p) for p in sys.argv[2:]])
wav = [i for i in items[0].submenu.items if i.label == 'WAV'][0]
wav.handlers[0](wav)
)");
            QString extension;
            for (const MenuFile& file : system_menu_files())
                if (file.path.endsWith(".py"))
                    write_file(extension = stub.filePath("ext.py"), file.text);
            env.insert("PYTHONPATH", stub.path());
            program.setProcessEnvironment(env);
            program.start("/usr/bin/python3",
                          QStringList{stub.filePath("run.py"), extension} + inputs);
            QVERIFY(program.waitForFinished(20000));
            QCOMPARE(program.exitCode(), 0);
        } else {
            QString command;
            for (const MenuFile& file : system_menu_files()) {
                const bool mine = menu == "dolphin" ? file.path.startsWith("kio/")
                                                    : file.path.endsWith("-to-wav.nemo_action");
                if (!mine) continue;
                for (const QString& line : QString::fromUtf8(file.text).split('\n'))
                    if (line.startsWith("Exec=") && line.contains("--to wav"))
                        command = line.mid(5);
            }
            if (menu == "thunar") {
                const QByteArray xml = merge_thunar_actions({}, true, nullptr);
                const QRegularExpression wav("<command>([^<]*--to wav[^<]*)</command>");
                command = wav.match(QString::fromUtf8(xml)).captured(1);
            }
            QVERIFY(!command.isEmpty());
            const QStringList argv = menu == "dolphin" ? expand_desktop_exec(command, inputs)
                                                       : expand_shell_command(command, inputs);
            QCOMPARE(argv.mid(argv.size() - inputs.size()), inputs);
            program.setProgram(QStandardPaths::findExecutable(argv[0], {bin.path()}));
            program.setArguments(argv.mid(1));
            program.start();
            QVERIFY(program.waitForStarted());
        }
        // The window converts them at once, each beside its input.
        QStringList outputs;
        for (const QString& input : inputs) outputs << input.chopped(4) + ".wav";
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(outputs.begin(), outputs.end(),
                        [](const QString& out) { return QFileInfo::exists(out); }),
            60000);
        for (const QString& output : outputs) QVERIFY(media_duration(output) > 0.1);
        // The window, which the menu's start or the extension's opened, ends: it is the one
        // that holds the meeting place's lock.
        const QStringList locks = QDir(runtime.path()).entryList({"orx-converter-*.lock"});
        QCOMPARE(locks.size(), 1);
        qint64 window = 0;
        QVERIFY(QLockFile(runtime.filePath(locks[0])).getLockInfo(&window, nullptr, nullptr));
        QVERIFY(window > 0);
        ::kill(pid_t(window), SIGKILL);
        program.kill();
        program.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestFileManagerMenus)
#include "test_file_manager_menus.moc"
