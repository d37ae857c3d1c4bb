/*
 * Tests the converter's languages at three levels: the .ts files as data, the functions that
 * choose and load a language, and the texts that the window and the started program then show. The
 * helpers reduce texts to something comparable, such as their placeholders or their wording
 * without digits, and the table-driven slots feed them one row at a time. The loaded language
 * belongs to the whole process, so a test loads its language before it builds a window or asks for
 * a translation. The remembered choice lives in QSettings, which outlasts a single test, so the
 * tests that touch it depend on it being empty at the start.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include "language.h"
#include "media_converter_app.h"
#include "run_notice.h"
#include "test_support.h"
#include "theme.h"

using namespace orx;
using namespace orx::test;

namespace {

// Answers at once in place of real dialogs, so a test never waits for a user: the pickers return
// nothing, as if cancelled, and choose returns 0. Messages are kept as "title|text".
struct NoDialogs : Dialogs {
    QStringList messages;
    QStringList open_files(QWidget*, const QString&, const QString&) override { return {}; }
    QString choose_folder(QWidget*, const QString&) override { return {}; }
    void message(QWidget*, MessageKind, const QString& title, const QString& text) override {
        messages << title + u'|' + text;
    }
    void open_url(const QUrl&) override {}
    void show_text(QWidget*, const QString&, const QString&) override {}
    int choose(QWidget*, const QString&, const QString&, const QStringList&) override { return 0; }
};

// One message of a .ts file.
struct Message {
    // Copied from the last <name> read, as a .ts file names a context once, ahead of its messages.
    QString context;
    QString source;
    QString type;  // the translation's type: "unfinished", "obsolete", "vanished" or empty
    // Set by numerus="yes". The translation then holds one <numerusform> for each plural form
    // instead of plain text.
    bool numerus = false;
    QStringList forms;  // the translation, or each of its numerus forms
};

// Returns the messages in file order and puts the root element's language attribute in *language.
// A file that cannot be opened gives an empty list and leaves *language as it was, so the caller
// has to check for an empty result.
QList<Message> read_ts(const QString& path, QString* language) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    Message message;
    while (!xml.atEnd()) {
        // False also means that an end tag was met, not only the end of the file, so the loop goes
        // on rather than stops. Elements that no branch handles are simply entered, which is how
        // the walk gets from TS through context down to message.
        if (!xml.readNextStartElement()) continue;
        // A view of the reader's current token, so it is compared before a branch reads on and not
        // used afterwards.
        const auto name = xml.name();
        if (name == u"TS") {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starts from an empty message, so that no source, type or form of the one before is
            // carried over.
            message = Message{
                context, {}, {}, xml.attributes().value(QLatin1String("numerus")) == u"yes", {}};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            // The attributes belong to the start tag and have to be read before the element's
            // text, which moves the reader past it.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!message.numerus) {
                // An empty translation still adds one empty string. The list of forms is then not
                // empty, and the check of each single form is what finds the gap.
                message.forms << xml.readElementText();
                messages << message;
            } else {
                // Ends at the closing </translation>. That holds only while each child is consumed
                // whole, by reading its text or by skipping it; otherwise the child's own end tag
                // would end the loop early and lose the forms after it.
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"numerusform")
                        message.forms << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                messages << message;
            }
        }
    }
    // An XML error also ends the loop, since atEnd() is then true. The messages read up to that
    // point are still returned, with a warning as the only sign.
    if (xml.hasError()) qWarning() << path << xml.errorString();
    return messages;
}

// The placeholders of a text: %1 … %99 and %n, each once.
QStringList placeholders(const QString& text) {
    // The digits are matched greedily, so "%10" is one placeholder and not "%1" followed by a 0.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    // Without duplicates and in sorted order, two texts compare equal when they use the same
    // placeholders, however often and in whatever order: "%2 of %1" and "%1: %2, %1" both give %1,
    // %2. A translation is free to reorder them.
    found.removeDuplicates();
    found.sort();
    return found;
}

// A count's form as shown: the text with its digits taken out.
QString form_of(const QString& text) {
    // "3 files" and "5 files" both become " files", while "1 file" becomes " file", so comparing
    // two results tells whether two counts took the same wording.
    return QString(text).remove(QRegularExpression(QStringLiteral("\\d+")));
}

// Searches all descendants and gives null when none has both this type and this object name.
template <typename T>
T* named(QWidget* root, const char* name) {
    return root->findChild<T*>(QLatin1String(name));
}

// Whether a label's or button's text has the room it needs.
QString cut_off(QWidget* widget) {
    // An empty result means that the text fits. Otherwise it is one line for the failure report,
    // with the widget's name, its text, the width it has and the width it needs.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A wrapped label breaks its text over lines, so the width of the text on a single line
        // says nothing about it.
        if (label->text().isEmpty() || label->wordWrap()) return {};
        // Measured in the label's own font and compared with the room inside its frame: a text 120
        // px wide in a label with 100 px inside is reported as "100 of 120 px".
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width())
            return QStringLiteral("%1 \"%2\": %3 of %4 px")
                .arg(label->objectName(), label->text())
                .arg(label->contentsRect().width())
                .arg(needed);
    } else if (auto* menu = qobject_cast<QComboBox*>(widget)) {
        // A menu that adjusts to its entries needs room for the longest of them.
        if (menu->sizeAdjustPolicy() == QComboBox::AdjustToContents &&
            menu->width() < menu->sizeHint().width())
            return QStringLiteral("%1 \"%2\": %3 of %4 px")
                .arg(menu->objectName(), menu->currentText())
                .arg(menu->width())
                .arg(menu->sizeHint().width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The style's whole need: the text, the frame and the padding.
        if (button->width() < button->sizeHint().width())
            return QStringLiteral("%1 \"%2\": %3 of %4 px")
                .arg(button->objectName(), button->text())
                .arg(button->width())
                .arg(button->sizeHint().width());
    }
    // Reached by texts that fit and by widgets of other kinds, such as progress bars, so the
    // caller can pass any widget.
    return {};
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row, with cleanup() after
// each of these runs.
class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir base_;
    // Shared by the windows the tests build. As a member it outlives them, since they are locals
    // of the test functions.
    NoDialogs dialogs_;

  private slots:
    void initTestCase() {
        // The language the user chose is kept where a test's QSettings cannot reach a user's.
        QStandardPaths::setTestModeEnabled(true);
        // Both names must be set before the first QSettings(), which derives its place of storage
        // from them. The settings file written for the started program is named after the same
        // two.
        QCoreApplication::setOrganizationName(QStringLiteral("Orrendel"));
        QCoreApplication::setApplicationName(QStringLiteral("converter"));
        // A run that broke off early may have left a choice behind, and the test of the remembered
        // language expects none at its start.
        QSettings().clear();
        apply_app_theme(*qApp);
    }
    // Runs after a failed row too, so a language loaded by one row does not leak into the next.
    void cleanup() { use_language(QStringLiteral("en")); }
    void cleanupTestCase() { QSettings().clear(); }

    void translation_files_are_complete_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("forms");  // the language's plural forms
        // Forms that stand for one number only may spell it out ("ملفان", two files).
        QTest::addColumn<QList<int>>("spelled");
        QTest::newRow("en") << "en" << 2 << QList<int>{};
        QTest::newRow("de") << "de" << 2 << QList<int>{};
        QTest::newRow("fr") << "fr" << 2 << QList<int>{};
        QTest::newRow("es") << "es" << 2 << QList<int>{};
        QTest::newRow("pt_BR") << "pt_BR" << 2 << QList<int>{};
        QTest::newRow("it") << "it" << 2 << QList<int>{};
        QTest::newRow("ru") << "ru" << 3 << QList<int>{};
        QTest::newRow("zh_CN") << "zh_CN" << 1 << QList<int>{};
        QTest::newRow("ja") << "ja" << 1 << QList<int>{};
        // The last column holds positions in the list of forms, counted from 0. The first three
        // Arabic forms stand for exactly 0, 1 and 2 and may do without the number; the other three
        // each cover many counts and have to show it.
        QTest::newRow("ar") << "ar" << 6 << QList<int>{0, 1, 2};
    }
    void translation_files_are_complete() {
        QFETCH(QString, code);
        QFETCH(int, forms);
        QFETCH(QList<int>, spelled);
        QString language;
        // The path is joined at compile time from the source folder, so the .ts files themselves
        // are read, not the translations the program loads.
        const QList<Message> messages =
            read_ts(QStringLiteral(ORX_SOURCE_DIR "/translations/orx_%1.ts").arg(code), &language);
        // A file that is missing or cannot be read gives no messages, and the loop below would
        // then pass without checking anything.
        QVERIFY(!messages.isEmpty());
        // Only the two letters of the language are compared, so pt_BR passes with any spelling
        // that starts with "pt".
        QVERIFY2(language.startsWith(code.left(2)), qPrintable(language));
        int numerus = 0;
        for (const Message& m : messages) {
            const QString where = m.context + u'|' + m.source;
            QVERIFY2(m.type.isEmpty(), qPrintable(m.type + u' ' + where));
            QVERIFY2(!m.forms.isEmpty(), qPrintable(where));
            QStringList wanted = placeholders(m.source);
            // An & directly before a letter marks a keyboard shortcut; one followed by a space, as
            // in "A & B", does not. The translation only needs an & somewhere, as its shortcut
            // letter may be another one.
            const bool mnemonic = m.source.contains(QRegularExpression(QStringLiteral("&\\w")));
            if (m.numerus) {
                ++numerus;
                QCOMPARE(m.forms.size(), forms);
                // Whether %n is needed depends on the form, so it is taken out here and checked
                // form by form below. For a source "%n of %1", the placeholders wanted of each
                // form are then just %1.
                wanted.removeAll(QStringLiteral("%n"));
            }
            for (qsizetype i = 0; i < m.forms.size(); ++i) {
                const QString& form = m.forms[i];
                QVERIFY2(!form.isEmpty(), qPrintable(where));
                QStringList got = placeholders(form);
                if (m.numerus) {
                    // removeAll both tests for %n and takes it out of got, which the comparison
                    // with wanted relies on. It has to stay on the left of the ||: after a true
                    // spelled.contains it would not run, and a spelled-out form that shows %n all
                    // the same would then fail.
                    QVERIFY2(got.removeAll(QStringLiteral("%n")) > 0 || spelled.contains(int(i)),
                             qPrintable(QStringLiteral("no %n in form %1 of ").arg(i) + where));
                }
                QVERIFY2(got == wanted, qPrintable(form + QStringLiteral(" for ") + where));
                if (mnemonic) QVERIFY2(form.contains(u'&'), qPrintable(where));
            }
        }
        // The English file holds the count forms alone; every other holds them too.
        QVERIFY(numerus > 0);
        if (code == QLatin1String("en")) QCOMPARE(numerus, messages.size());
    }

    // An empty "asked" means that no language was asked for. "system" lists the user's languages
    // with the preferred one first.
    void the_language_is_chosen_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the system's") << "" << QStringList{"de-DE", "en-US"} << "de";
        QTest::newRow("the first one spoken") << "" << QStringList{"nl-NL", "fr-BE"} << "fr";
        // English counts as a language that is spoken, not just as the fallback, so the search
        // stops at it and does not go on to German.
        QTest::newRow("English before") << "" << QStringList{"en-GB", "de-DE"} << "en";
        QTest::newRow("none spoken") << "" << QStringList{"nl-NL", "sv"} << "en";
        QTest::newRow("nothing known") << "" << QStringList{} << "en";
        QTest::newRow("Brazil") << "" << QStringList{"pt-BR"} << "pt_BR";
        QTest::newRow("Portugal") << "" << QStringList{"pt-PT"} << "pt_BR";
        QTest::newRow("simplified") << "" << QStringList{"zh-Hans-CN"} << "zh_CN";
        QTest::newRow("China") << "" << QStringList{"zh-CN"} << "zh_CN";
        // Sharing "zh" is not enough: a reader of traditional script is not given the simplified
        // texts, and the next language on the list is taken.
        QTest::newRow("traditional") << "" << QStringList{"zh-Hant-TW", "ja-JP"} << "ja";
        QTest::newRow("Egypt") << "" << QStringList{"ar-EG"} << "ar";
        QTest::newRow("asked") << "ru" << QStringList{"de-DE"} << "ru";
        QTest::newRow("asked English") << "en" << QStringList{"de-DE"} << "en";
        // An unknown code is passed over as if nothing had been asked, so the system's list
        // decides.
        QTest::newRow("asked, unknown") << "xx" << QStringList{"it-IT"} << "it";
    }
    void the_language_is_chosen() {
        QFETCH(QString, asked);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        QCOMPARE(pick_language(asked, system), expected);
    }

    // The command line's choice beats the one remembered, which beats the system's.
    void the_choice_is_remembered() {
        // Expects no saved choice, or the first comparison would give that one instead of German.
        QSettings settings;
        QCOMPARE(starting_language(QString(), settings, {"de-DE"}), QString("de"));
        MediaConverterApp app(dialogs_, base_.path());
        QMenu* menu = named<QMenu>(app.root.get(), "language_menu");
        QVERIFY(menu);
        // The lambda holds menu by reference, so after menu is pointed at the second window's menu
        // the same lambda searches there.
        auto action_for = [&](const QString& code) -> QAction* {
            // Separators are skipped because they carry no data: their code would read as empty
            // and be taken for the entry that follows the system's language.
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->data().toString() == code) return action;
            return nullptr;
        };
        QVERIFY(action_for(QString()) && action_for("en") && action_for("ar"));
        QVERIFY(action_for(QString())->isChecked());
        action_for("ru")->trigger();
        QVERIFY(action_for("ru")->isChecked());
        // The window is never shown in this test, so isVisible() would be false in any case.
        // isHidden() tells whether the label itself has been hidden.
        QVERIFY(!app.notice_label->isHidden());
        QVERIFY2(app.notice_label->text().contains(language_name("ru")),
                 qPrintable(app.notice_label->text()));
        // The menu stored the choice without going through this object, so it is brought up to
        // date before it is read.
        settings.sync();
        QCOMPARE(saved_language(settings), QString("ru"));
        QCOMPARE(starting_language(QString(), settings, {"de-DE"}), QString("ru"));
        // Asking for Japanese here does not replace the saved choice: the next window still has
        // Russian checked.
        QCOMPARE(starting_language("ja", settings, {"de-DE"}), QString("ja"));
        // A later window shows the choice; the system's language again forgets it.
        MediaConverterApp next(dialogs_, base_.path());
        menu = named<QMenu>(next.root.get(), "language_menu");
        QVERIFY(action_for("ru")->isChecked());
        action_for(QString())->trigger();
        settings.sync();
        QCOMPARE(saved_language(settings), QString());
        QCOMPARE(starting_language(QString(), settings, {"de-DE"}), QString("de"));
    }

    // The real program: what it says on standard error follows --language, else the choice
    // remembered, else the system's.
    void the_program_speaks_the_chosen_language_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");  // the language of the answer
        QTest::newRow("system") << "" << QStringList{} << "de_DE"
                                << "de";
        QTest::newRow("remembered") << "ru" << QStringList{} << "de_DE"
                                    << "ru";
        // All three sources name a different language, so only the command line can lead to
        // Japanese.
        QTest::newRow("command line") << "ru" << QStringList{"--language", "ja"} << "de_DE"
                                      << "ja";
        // The value may also be joined to the option by an equals sign, and English can be asked
        // for on a system in another language.
        QTest::newRow("command line, =") << "" << QStringList{"--language=en"} << "fr_FR"
                                         << "en";
    }
    void the_program_speaks_the_chosen_language() {
        QFETCH(QString, remembered);
        QFETCH(QStringList, arguments);
        QFETCH(QString, system);
        QFETCH(QString, expected);
#ifdef Q_OS_WIN
        // Windows keeps the choice in the user's registry and takes the system's language from
        // the user's account, neither of which a test may change: there, --language alone.
        if (arguments.isEmpty()) QSKIP("the system's and the remembered language are the user's");
#endif
        QTemporaryDir config;
        if (!remembered.isEmpty()) {
            // The file lies where QSettings looks for it under XDG_CONFIG_HOME, in a folder named
            // after the organisation. The inner scope matters: the object writes its file at the
            // latest when it is destroyed, which is before the program starts.
            QSettings file(config.filePath("Orrendel/converter.conf"), QSettings::IniFormat);
            save_language(file, remembered);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        // LANGUAGE carries the system's language under test. LC_ALL overrides the other locale
        // variables of whoever runs the test and sets UTF-8, the encoding in which the output is
        // decoded below.
        env.insert("LANGUAGE", system);
        env.insert("LC_ALL", "C.UTF-8");
        QProcess program;
        program.setProcessEnvironment(env);
        // 0 lies outside the range of 1 to 16, so the program refuses it on standard error and
        // ends with exit code 2 rather than going on to run.
        program.start(QStringLiteral(ORX_CONVERTER), arguments + QStringList{"--jobs", "0"});
        // Also false when the program could not be started at all.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 2);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        // The refusal, as the translation of that language words it.
        QVERIFY(use_language(expected));
        // The context and the source text have to match the program's own letter for letter, since
        // a translation is looked up by both.
        const QString refusal =
            QCoreApplication::translate("orx::CommandLine",
                                        "--jobs takes a whole number from 1 to %1 or auto, not "
                                        "'%2'.")
                .arg(16)
                .arg(0);
        QVERIFY2(said.contains(refusal), qPrintable(said));
        // translate() gives back the English source when it finds no translation. Without this
        // check, a text missing from the language's file would be English on both sides and still
        // match.
        if (expected != QLatin1String("en"))
            QVERIFY(refusal !=
                    QStringLiteral("--jobs takes a whole number from 1 to 16 or auto, not '0'."));
    }

    void counts_take_the_language_s_forms_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("en 1 2") << "en" << 1 << 2 << false;
        QTest::newRow("ru 1 2") << "ru" << 1 << 2 << false;
        QTest::newRow("ru 2 5") << "ru" << 2 << 5 << false;
        QTest::newRow("ru 1 5") << "ru" << 1 << 5 << false;
        // Russian goes by the last digit, except for 11 to 14: 21 is worded as 1 and 22 as 3, but
        // 11 and 12 as 5 and 25.
        QTest::newRow("ru 1 21") << "ru" << 1 << 21 << true;
        QTest::newRow("ru 3 22") << "ru" << 3 << 22 << true;
        QTest::newRow("ru 5 11") << "ru" << 5 << 11 << true;
        QTest::newRow("ru 12 25") << "ru" << 12 << 25 << true;
        QTest::newRow("ar 0 1") << "ar" << 0 << 1 << false;
        QTest::newRow("ar 1 2") << "ar" << 1 << 2 << false;
        QTest::newRow("ar 2 3") << "ar" << 2 << 3 << false;
        QTest::newRow("ar 3 11") << "ar" << 3 << 11 << false;
        QTest::newRow("ar 11 100") << "ar" << 11 << 100 << false;
        QTest::newRow("ar 0 100") << "ar" << 0 << 100 << false;
        // From 3 on, Arabic goes by the last two digits: 3 to 10 share a form and so do 11 to 99,
        // while 100, 101 and 102 take the last one. 103 leaves 3 and is worded as 3.
        QTest::newRow("ar 3 10") << "ar" << 3 << 10 << true;
        QTest::newRow("ar 3 103") << "ar" << 3 << 103 << true;
        QTest::newRow("ar 11 99") << "ar" << 11 << 99 << true;
        QTest::newRow("ar 100 102") << "ar" << 100 << 102 << true;
        QTest::newRow("de 1 2") << "de" << 1 << 2 << false;
        // French uses the singular for 0 as well.
        QTest::newRow("fr 0 1") << "fr" << 0 << 1 << true;
        QTest::newRow("ja 1 2") << "ja" << 1 << 2 << true;
    }
    void counts_take_the_language_s_forms() {
        QFETCH(QString, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, same);
        QVERIFY(use_language(code));
        // The end-of-run notice and the queue's heading, as the window shows them.
        MediaConverterApp app(dialogs_, base_.path());
        // Gives the two texts for a count of n, without their digits. The queue is emptied first
        // so that it holds exactly n files and not those of the count before as well, and the list
        // is updated for n = 0 too, so the heading is never left over from an earlier call.
        auto texts = [&](int n) {
            QStringList paths;
            for (int i = 0; i < n; ++i) paths << QStringLiteral("/m/clip %1.mp4").arg(i);
            app.queue.clear();
            if (n > 0) app.add_files(paths);
            app.update_file_list();
            return QStringList{form_of(run_notice(RunEnd{false, n, n}).body),
                               form_of(app.queue_label->text())};
        };
        const QStringList for_a = texts(a);
        const QStringList for_b = texts(b);
        // The heading keeps "files" whatever the count in English, as it always has.
        const int checked = code == QLatin1String("en") ? 1 : 2;
        for (int i = 0; i < checked; ++i) {
            // Works in both directions: a row with same = false fails when a translation words two
            // counts alike that should differ, and one with same = true fails when it tells them
            // apart.
            QVERIFY2((for_a[i] == for_b[i]) == same,
                     qPrintable(for_a[i] + QStringLiteral(" / ") + for_b[i]));
        }
    }

    // The window in each language at 900 × 550, a failed job and a run's Stop in view: every
    // label and button shows its whole text, neighbours do not overlap, and right-to-left
    // languages mirror the rows and the bars.
    void the_window_speaks_and_fits_data() {
        // English has no row, because the test asks for texts that differ from the English ones.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("right_to_left");
        QTest::newRow("de") << "de" << false;
        QTest::newRow("ru") << "ru" << false;
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("ja") << "ja" << false;
        QTest::newRow("fr") << "fr" << false;
        QTest::newRow("es") << "es" << false;
        QTest::newRow("pt_BR") << "pt_BR" << false;
        QTest::newRow("it") << "it" << false;
        QTest::newRow("zh_CN") << "zh_CN" << false;
    }
    void the_window_speaks_and_fits() {
        QFETCH(QString, code);
        QFETCH(bool, right_to_left);
        QVERIFY(use_language(code));
        QCOMPARE(QGuiApplication::layoutDirection(),
                 right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        MediaConverterApp app(dialogs_, base_.path());
        QWidget* root = app.root.get();
        QCOMPARE(root->layoutDirection(), right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        app.add_files({"/m/holiday.mp4", "/m/broken.mkv"});
        // No conversion is started; the states are written into the jobs by hand. The view hands
        // out pointers to const jobs, hence the casts, and lists the files in the order they were
        // added.
        const std::vector<JobView> view = app.queue.take_view();
        app.queue.with_job(std::const_pointer_cast<ConversionFile>(view[0].job),
                           [](ConversionFile& f) {
                               f.status = kStatusConverting;
                               f.total_duration = 60;
                               // Half done. The bar is found further down by its value being half
                               // of its maximum.
                               f.progress = 50;
                           });
        app.queue.with_job(std::const_pointer_cast<ConversionFile>(view[1].job),
                           [](ConversionFile& f) {
                               f.status = kStatusError;
                               f.error_message = QStringLiteral("whole report");
                               f.error_reason = QStringLiteral(
                                   "The file is damaged or incomplete.\n"
                                   "[matroska,webm] EBML header parsing failed");
                           });
        app.update_file_list();
        // Shown by hand because no run is under way. The lower row is then measured with all four
        // of its buttons, when it is at its most crowded.
        app.stop_button->setVisible(true);
        root->resize(900, 550);
        root->show();
        // Sizes and positions are settled only once the window is on screen and its pending layout
        // events are handled, so nothing is measured before.
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QCoreApplication::processEvents();

        // The window grows only where a text needs it, and never in height.
        QCOMPARE(root->height(), 550);
        QVERIFY(root->width() >= 900);
        // With ORX_SCREENSHOTS set to a folder, a picture for each language is kept there, such as
        // window-de.png.
        if (const QString shots = qEnvironmentVariable("ORX_SCREENSHOTS"); !shots.isEmpty())
            root->grab().save(QDir(shots).filePath(QStringLiteral("window-%1.png").arg(code)));

        // Its texts are this language's.
        QVERIFY(root->windowTitle() != QStringLiteral("ORX - Orrendel Media Converter"));
        QVERIFY(app.browse_button->text() != QStringLiteral("Browse Files"));
        QVERIFY(app.clear_button->text() != QStringLiteral("Clear All"));
        QVERIFY(!app.queue_label->text().startsWith(QStringLiteral("Conversion Queue")));
        QVERIFY(!app.language_button->text().isEmpty());

        // The core's plain words for a failure are said in this language; FFmpeg's are not.
        QLabel* reason = nullptr;
        for (QLabel* label :
             app.file_scroll_frame->viewport()->findChildren<QLabel*>("error_label"))
            if (label->isVisible()) reason = label;
        QVERIFY(reason);
        QVERIFY2(!reason->text().contains(QStringLiteral("damaged")), qPrintable(reason->text()));
        // The line break is part of the comparison, so FFmpeg's words have to stay unchanged and
        // on a line of their own.
        QVERIFY2(
            reason->text().endsWith(QStringLiteral("\n[matroska,webm] EBML header parsing failed")),
            qPrintable(reason->text()));

        // Every text whole: the window's own, the rows' status lines and their Details button.
        QStringList cut;
        // The texts that are cut are collected first, so one failure names all of them and not
        // just the first.
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if (!widget->isVisible()) continue;
            // File names and reasons are shortened in the middle or wrapped on purpose.
            const QString name = widget->objectName();
            if (name == u"name_label" || name == u"error_label") continue;
            if (const QString why = cut_off(widget); !why.isEmpty()) cut << why;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // Neighbours in a row do not overlap, and their order follows the language's direction.
        auto rect = [&](QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); };
        const QList<QWidget*> top_row{named<QWidget>(root, "format_label"), app.format_menu,
                                      named<QWidget>(root, "quality_label"),
                                      named<QWidget>(root, "quality_menu"), app.browse_button};
        // Comes before any use of rect(), which would dereference a null pointer if a name had not
        // been found.
        QVERIFY(!top_row.contains(nullptr));
        const QList<QList<QWidget*>> rows{
            top_row, {app.folder_button, app.start_button, app.stop_button, app.clear_button}};
        for (const QList<QWidget*>& row : rows) {
            for (qsizetype i = 0; i + 1 < row.size(); ++i) {
                QVERIFY2(!rect(row[i]).intersects(rect(row[i + 1])),
                         qPrintable(row[i]->objectName()));
                // The lists are in reading order, so x grows along a row from left to right and
                // falls from right to left. Neighbours at 20 and 120 give false, which is right
                // for German and wrong for Arabic.
                QCOMPARE(rect(row[i]).x() > rect(row[i + 1]).x(), right_to_left);
            }
        }
        // The top row stays in the window, centred in it, and would fit in 900 px with the
        // window's margins.
        QRect top;
        for (QWidget* w : top_row) {
            QVERIFY2(root->rect().contains(rect(w)), qPrintable(w->objectName()));
            top |= rect(w);
        }
        // 900 px less a margin of 20 on each side leaves 860 for the row, even where the window
        // itself has grown wider.
        QVERIFY2(top.width() <= 900 - 2 * 20, qPrintable(QString::number(top.width())));
        // Compares the gaps on both sides and lets them differ by 20 px. QRect::right() is the
        // last pixel inside, hence the - 1: a row 800 wide at x = 50 in a window of 900 ends at
        // 849 and leaves 900 - 1 - 849 = 50 on the right.
        QVERIFY2(qAbs(top.left() - (root->width() - 1 - top.right())) <= 20,
                 qPrintable(QStringLiteral("%1 to %2 of %3")
                                .arg(top.left())
                                .arg(top.right())
                                .arg(root->width())));
        QVERIFY(!rect(app.language_button).intersects(rect(app.main_title)));
        QVERIFY(root->rect().contains(rect(app.language_button)));

        // The row of a job: its name at the start, the bar and the percentage at the end.
        QWidget* list = app.file_scroll_frame->viewport();
        QList<QProgressBar*> bars = list->findChildren<QProgressBar*>("progress_bar");
        QProgressBar* bar = nullptr;
        // The failed job's row can have a bar too, so the one at half its maximum is picked, which
        // belongs to holiday.mp4.
        for (QProgressBar* b : bars)
            if (b->isVisible() && b->value() == b->maximum() / 2) bar = b;
        QVERIFY(bar);
        // The labels are looked up in the bar's own parent, so that all three belong to the same
        // job.
        QWidget* row = bar->parentWidget();
        auto* name = row->findChild<QLabel*>("name_label");
        auto* percent = row->findChild<QLabel*>("progress_label");
        QCOMPARE(rect(name).x() > rect(bar).x(), right_to_left);
        QCOMPARE(rect(bar).x() > rect(percent).x(), right_to_left);
        // The bar fills from the start of the line: the left half in English, the right in
        // Arabic. The filled half looks as a full bar does.
        const QImage half = bar->grab().toImage();
        // Only the widget is changed, not the job, and only after the half-filled bar has been
        // captured.
        bar->setValue(bar->maximum());
        const QImage full = bar->grab().toImage();
        const int y = half.height() / 2;
        // The fill ends in the middle, so points at a quarter and three quarters lie well away
        // from that edge and from the bar's ends: 50 and 150 in an image 200 wide. They are taken
        // from the image's size, which on a scaled display is not the widget's.
        const QPoint left(half.width() / 4, y);
        const QPoint right(half.width() * 3 / 4, y);
        const QPoint filled = right_to_left ? right : left;
        const QPoint empty = right_to_left ? left : right;
        QCOMPARE(half.pixel(filled), full.pixel(filled));
        QVERIFY(half.pixel(empty) != full.pixel(empty));
    }

    // Qt's own words come in the same language: its message boxes' buttons.
    void qt_s_own_translation_is_loaded_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("de") << "de";
        QTest::newRow("ar") << "ar";
        QTest::newRow("ja") << "ja";
    }
    void qt_s_own_translation_is_loaded() {
        QFETCH(QString, code);
        QVERIFY(use_language(code));
        // This text comes from Qt's own translation files. With none loaded, translate() would
        // return "Cancel" unchanged.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QVERIFY2(cancel != QStringLiteral("Cancel") && !cancel.isEmpty(), qPrintable(cancel));
        // Going back to English has to drop Qt's translation as well, or the earlier language's
        // word would still be found.
        QVERIFY(use_language("en"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

// Creates the QApplication that the windows and qApp need. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
