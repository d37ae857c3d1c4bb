/*
 * Checks how the converter's arguments are read, first by calling parse_command_line in this
 * process and then by running the built program as a child. Each test is a pair: the slot ending
 * in _data fills a table, and Qt Test calls the slot of the same name once for each row, where
 * QFETCH picks the columns by name. The first pair looks at the parsed action, job count, files
 * and text. The second looks at what reaches the outside: exit code, standard output and standard
 * error.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include "command_line.h"
#include "conversion_run.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the action column. The
// macro specialises a Qt template, so it stands outside any namespace and spells the type in full.
Q_DECLARE_METATYPE(orx::CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
  private slots:
    // Rows that end in Error, Help or Version carry 0 jobs and no files as fillers, because
    // parsing() returns before it compares those two columns.
    void parsing_data() {
        QTest::addColumn<QStringList>("args");  // after the program's name
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("text");  // a part of the text printed
        using A = CommandLine::Action;
        const QStringList none;
        // No arguments at all is still a run, with one job and an empty file list.
        QTest::newRow("nothing") << none << A::Run << 1 << none << "";
        QTest::newRow("files") << QStringList{"a.mkv", "/in/b c.wav"} << A::Run << 1
                               << QStringList{"a.mkv", "/in/b c.wav"} << "";
        QTest::newRow("long option")
            << QStringList{"--jobs", "2", "a.mkv"} << A::Run << 2 << QStringList{"a.mkv"} << "";
        QTest::newRow("long option with =")
            << QStringList{"a.mkv", "--jobs=16"} << A::Run << 16 << QStringList{"a.mkv"} << "";
        QTest::newRow("short option") << QStringList{"-j", "3"} << A::Run << 3 << none << "";
        QTest::newRow("short option joined") << QStringList{"-j4"} << A::Run << 4 << none << "";
        // Both spellings set the same value, so 2 from -j gives way to 5 from the later --jobs.
        QTest::newRow("the last one counts")
            << QStringList{"-j", "2", "--jobs", "5"} << A::Run << 5 << none << "";
        // After a bare -- the rest are files. Without it, -j.mkv would be read as -j with the
        // joined value .mkv, as -j4 is read above.
        QTest::newRow("a file that looks like an option")
            << QStringList{"--", "-j.mkv"} << A::Run << 1 << QStringList{"-j.mkv"} << "";
        QTest::newRow("auto") << QStringList{"--jobs", "auto", "a.mkv"} << A::Run
                              << kAutoParallelJobs << QStringList{"a.mkv"} << "";
        QTest::newRow("auto with =")
            << QStringList{"--jobs=auto"} << A::Run << kAutoParallelJobs << none << "";
        // The refusal quotes the value as it was typed. The rows 0 and 17 sit just outside the two
        // ends of the range; 16 is accepted above.
        const QString range = "--jobs takes a whole number from 1 to 16 or auto, not '%1'.";
        QTest::newRow("zero") << QStringList{"--jobs", "0"} << A::Error << 0 << none
                              << range.arg("0");
        QTest::newRow("too many") << QStringList{"-j", "17"} << A::Error << 0 << none
                                  << range.arg("17");
        QTest::newRow("not a number")
            << QStringList{"--jobs", "two"} << A::Error << 0 << none << range.arg("two");
        // The word auto is matched with its case, so Auto is refused like any other text that is
        // not a number.
        QTest::newRow("Auto in capitals")
            << QStringList{"-j", "Auto"} << A::Error << 0 << none << range.arg("Auto");
        QTest::newRow("a fraction")
            << QStringList{"--jobs", "1.5"} << A::Error << 0 << none << range.arg("1.5");
        QTest::newRow("no value") << QStringList{"--jobs"} << A::Error << 0 << none
                                  << "Missing value after '--jobs'.";
        QTest::newRow("unknown option")
            << QStringList{"--fast"} << A::Error << 0 << none << "Unknown option 'fast'.";
        QTest::newRow("help") << QStringList{"--help"} << A::Help << 0 << none << "-j, --jobs <N>";
        // A file beside --version does not turn the action into a run.
        QTest::newRow("version") << QStringList{"--version", "a.mkv"} << A::Version << 0 << none
                                 << "converter 1.0.0\n";
    }
    void parsing() {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(int, jobs);
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        // Set before parsing, since the version row expects this number in the text that the
        // parser returns.
        QCoreApplication::setApplicationVersion("1.0.0");
        const CommandLine got = parse_command_line(QStringList{"/usr/lib/x/converter"} + args);
        QCOMPARE(got.action, action);
        // An empty expected text is contained in any string, so this line proves nothing for the
        // Run rows; the isEmpty check further down does that.
        QVERIFY2(got.text.contains(text), qPrintable(got.text));
        if (action == CommandLine::Action::Error) {
            QVERIFY(got.text.startsWith("converter: "));
            QVERIFY(got.text.endsWith("Try 'converter --help' for more information.\n"));
        }
        if (action != CommandLine::Action::Run) return;
        QVERIFY(got.text.isEmpty());
        QCOMPARE(got.jobs, jobs);
        QCOMPARE(got.files, files);
    }

    // The program itself: answers and refusals come without a window, on the right stream.
    void the_program_answers_data() {
        // Exit code 0 goes with an answer on standard output, 2 with a refusal on standard error.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--jobs <N>"
                              << "";
        QTest::newRow("version") << QStringList{"-v"} << 0 << "converter 1.0.0"
                                 << "";
        QTest::newRow("bad value") << QStringList{"--jobs", "0", "a.mkv"} << 2 << ""
                                   << "converter: --jobs takes a whole number from 1 to 16 "
                                      "or auto, not '0'.";
    }
    void the_program_answers() {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess converter;
        // Its answers are compared in English, whatever the language of the machine's user.
        converter.start(QStringLiteral(ORX_CONVERTER), QStringList{"--language", "en"} + args);
        // False after 20 seconds, which is how a program that opened its window and stayed there
        // would show up as a failure.
        QVERIFY(converter.waitForFinished(20000));  // it does not wait for a window to close
        QCOMPARE(converter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(converter.exitCode(), exit_code);
        const QString got_out = QString::fromUtf8(converter.readAllStandardOutput());
        const QString got_err = QString::fromUtf8(converter.readAllStandardError());
        // An empty expectation is strict here: nothing at all may come on standard output. For
        // standard error it only rules out the program's own lines.
        QVERIFY2(out.isEmpty() ? got_out.isEmpty() : got_out.contains(out), qPrintable(got_out));
        // The toolkit may have its own words on standard error; the program's start with its name.
        QVERIFY2(err.isEmpty() ? !got_err.contains("converter:") : got_err.contains(err),
                 qPrintable(got_err));
    }
};

// Makes a QCoreApplication only, so the test process needs no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
