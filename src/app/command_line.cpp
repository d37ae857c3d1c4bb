/*
 * Turns the program's arguments into a CommandLine value that says which action to take and with
 * what settings. The options are declared first, then parsed, then read one after another into the
 * result, and the first problem found ends the reading with an Error text. Help and version are
 * settled before the other options' values are looked at. Texts are translated as they are built,
 * so a translator has to be installed before the call to have an effect here.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "conversion_run.h"
#include "language.h"
#include "output_format.h"

namespace orx {

CommandLine parse_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "orx::CommandLine",
        "Converts audio and video files with FFmpeg. Files named here join the "
        "conversion queue."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The declared default "1" is what the parser hands back when --jobs is absent, so the reading
    // below needs no separate case for it.
    const QCommandLineOption jobs(
        {QStringLiteral("j"), QStringLiteral("jobs")},
        QCoreApplication::translate(
            "orx::CommandLine",
            "Convert up to <N> files at the same time (1 to %1, or auto: as many as the cores "
            "keep busy; default 1).")
            .arg(kMaxParallelJobs),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(jobs);
    const QCommandLineOption language(
        QStringLiteral("language"),
        QCoreApplication::translate(
            "orx::CommandLine",
            "Speak the language <CODE> (%1) rather than the system's or the one chosen in the "
            "window.")
            .arg(known_languages().join(QStringLiteral(", "))),
        QStringLiteral("CODE"));
    parser.addOption(language);
    const QCommandLineOption to(
        QStringLiteral("to"),
        QCoreApplication::translate(
            "orx::CommandLine",
            "Convert the files named here to <FORMAT> (%1) and start at once; the window's own "
            "format stays as it is.")
            .arg(output_format_names().join(QStringLiteral(", "))),
        QStringLiteral("FORMAT"));
    parser.addOption(to);
    const QCommandLineOption beside(
        QStringLiteral("beside"),
        QCoreApplication::translate(
            "orx::CommandLine",
            "Write each of the files named here beside it, in its own folder, and start at once; "
            "where that folder takes no new file, in the output folder."));
    parser.addOption(beside);
    const QCommandLineOption menus(
        QStringLiteral("file-manager-menus"),
        QCoreApplication::translate(
            "orx::CommandLine",
            "add or remove the \"Convert to\" menu of the file managers whose menus are the "
            "user's own (Thunar), keeping the user's own actions, and end."),
        QStringLiteral("add|remove"));
    parser.addOption(menus);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("orx::CommandLine", "Files to convert."),
        QStringLiteral("[files...]"));

    // Only the last suffix is dropped, so "C:/apps/orx.exe" gives "orx" while a dot earlier in the
    // name stays. An empty list gives an empty name rather than an out-of-range access.
    const QString program = QFileInfo(arguments.value(0)).completeBaseName();
    CommandLine result;
    // Writes into the shared result and returns a copy of it. Fields read before the problem keep
    // their values, so a caller must look at the action before using anything else.
    auto error = [&](const QString& text) {
        result.action = CommandLine::Action::Error;
        result.text =
            program + QStringLiteral(": ") + text + u'\n' +
            QCoreApplication::translate("orx::CommandLine", "Try '%1 --help' for more information.")
                .arg(program) +
            u'\n';
        return result;
    };
    // parse() reports a problem where process() would print it and end the program. An unknown
    // option or a missing value is therefore an error even when --help is also given.
    if (!parser.parse(arguments)) return error(parser.errorText());
    // Asked before any value is checked: "--help --jobs 99" shows the help, not the complaint
    // about 99.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = program + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return result;
    }
    const QStringList values = parser.values(jobs);
    bool ok = false;
    // When the option is repeated the last one counts: "-j 2 -j 4" gives 4.
    const QString value = values.isEmpty() ? QStringLiteral("1") : values.last();
    const bool automatic = value == QLatin1String("auto");
    result.jobs = automatic ? kAutoParallelJobs : value.toInt(&ok);
    // For "auto" toInt() is not called and ok stays false, so automatic has to be tested first.
    // "Auto" is not taken for "auto": it fails as a number, as "4x" does.
    if (!automatic && (!ok || result.jobs < 1 || result.jobs > kMaxParallelJobs)) {
        // The user's text is filled in last, because a value such as "%1" would otherwise be
        // replaced by a later arg().
        return error(
            QCoreApplication::translate(
                "orx::CommandLine", "--jobs takes a whole number from 1 to %1 or auto, not '%2'.")
                .arg(kMaxParallelJobs)
                .arg(value));
    }
    // Keeps an explicit "--jobs 1" apart from the default, since both leave jobs at 1.
    result.jobs_given = parser.isSet(jobs);
    if (parser.isSet(language)) {
        result.language = parser.value(language);
        if (!known_languages().contains(result.language)) {
            // Both texts go in with one arg() call, so a percent sign in either is not taken for a
            // place marker.
            return error(QCoreApplication::translate("orx::CommandLine",
                                                     "--language takes one of %1, not '%2'.")
                             .arg(known_languages().join(QStringLiteral(", ")), result.language));
        }
    }
    if (parser.isSet(to)) {
        const QString format = parser.value(to);
        if (!find_output_format(format)) {
            return error(
                QCoreApplication::translate("orx::CommandLine", "--to takes one of %1, not '%2'.")
                    .arg(output_format_names().join(QStringLiteral(", ")), format));
        }
        // Stored only once the name is known to be a format; without --to the target's format is
        // left as it was constructed.
        result.target.format = format;
    }
    result.target.beside = parser.isSet(beside);
    // What follows a bare "--" counts as a file too, so a name that begins with a dash can be
    // given.
    result.files = parser.positionalArguments();
    if (parser.isSet(menus)) {
        result.menus = parser.value(menus);
        if (result.menus != QLatin1String("add") && result.menus != QLatin1String("remove")) {
            return error(QCoreApplication::translate("orx::CommandLine",
                                                     "--file-manager-menus takes add or remove, "
                                                     "not '%1'.")
                             .arg(result.menus));
        }
        // Set only after the value has passed, and last, so the files and target of the same
        // command line are filled in but the action is no longer Run.
        result.action = CommandLine::Action::Menus;
    }
    return result;
}

}  // namespace orx
