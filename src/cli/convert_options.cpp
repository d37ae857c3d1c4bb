/*
 * Supplies the argument reading and path rules that the command in orx_convert.cpp builds on.
 * Parsing fills one ConvertOptions step by step and stops at the first problem, which it hands
 * back as an action and a finished text rather than printing or exiting. The shard hash and the
 * path splitter stand apart from parsing: the caller applies them later, to the paths on standard
 * input and to each input's place. The only state kept between calls is a compiled pattern for the
 * shard argument.
 */
#include "convert_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "conversion_run.h"
#include "output_format.h"

namespace orx {

// Only the last suffix goes, so "orx-convert.exe" gives "orx-convert" and "tool-1.2" would give
// "tool-1". The result begins each error message and replaces the path in the help's usage line.
QString command_name(const QString& argv0) {
    return QFileInfo(argv0).completeBaseName();
}

namespace {

// What --help says after the options: what the command writes, and its exit statuses.
const char* const kHelpTail = R"(
PATH is an audio or video file (.mkv, .mp4, .webm, .mp3, .m4a, .flac, .ogg and
the other kinds the man page lists), a folder, whose
media files are taken as a dropped folder's are (its own files in name order,
then its subfolders; hidden ones passed over), or - for paths read from
standard input, one a line, or NUL-separated with --null. Other files are
skipped with a warning. Each output is the input's name with the format's
extension in the output folder; a file there from before is replaced, and two
inputs of one name in one run give "name.ext" and "name (2).ext".

A folder keeps its tree: a file found in a folder given is written under the
output folder at its place in that tree, the folder's own name first, as cp -r
places it (DIR/Music/Artist/Album/01 Intro.mp3 for Music); a file given by
itself goes into DIR.

With --skip-existing, a file whose output (at its place, under its usual name)
is there and at least as new as the file is left, and said so; without it, an
output from before the run is replaced.

Standard output, one line per finished file, tab-separated:
  completed<TAB>INPUT<TAB>OUTPUT
  skipped<TAB>INPUT<TAB>OUTPUT
  error<TAB>INPUT<TAB>the first line of the reason
A tab, carriage return or line feed inside a field is written as "?"; --json
gives every path as it is. With --json, one JSON object a line:
  {"status", "input", "output" (null after an error), "reason" (null when
  completed), "details" (FFmpeg's whole text after an error, else null),
  "copied" ("everything", "picture" or "sound": what a completed file copied
  rather than encoded again; else null), "seconds" (taken by the file, its
  probe included)}.
Standard error: while it is a terminal, a live line with the file being
converted, its percentage, the files done and the time left; otherwise only
warnings. --quiet silences it, bad usage aside.

Exit status: 0 when every file converted; 1 when any failed (the others still
run) or FFmpeg is missing; 2 for bad usage or no input files; 130 after Ctrl+C
(SIGINT), 143 after SIGTERM, 141 when the reader of standard output has gone
(SIGPIPE). On each, every FFmpeg is stopped, its unfinished output removed,
and files converted before are kept.

Sharding: --shard K/N keeps the inputs whose place has an FNV-1a 64-bit hash
of its UTF-8 bytes that is K-1 modulo N. A file found in a folder given is
placed by the folder's own name (links resolved) and its path within it,
joined with "/" (Music/Artist/01 Intro.flac), wherever the folder is mounted
and however it is spelled; a file given by itself by its resolved absolute
path. Run K = 1..N on N machines over the same list, and each file is
converted by exactly one of them.

FFmpeg is the program named ffmpeg beside this one.
)";

}  // namespace

// Empty input returns the offset basis itself; the single byte "a" gives 0xaf63dc4c8601ec8c.
// Changing any step moves files between shards, so machines running different builds over one list
// could convert a file twice or not at all.
quint64 fnv1a_64(const QByteArray& bytes) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Plain char may be signed: without the cast, a byte from 0x80 up would widen with its
        // high bits set, and a name with accented letters would hash differently from one platform
        // to another.
        hash ^= quint64(static_cast<unsigned char>(c));
        // The product wraps modulo 2^64, which is defined for unsigned types and is part of the
        // algorithm.
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A hash has exactly one remainder, so the indexes 1 to N divide a list without gap or overlap:
// with a count of 8, remainder 2 belongs to index 3. The count must be at least 1, or the modulo
// divides by zero; parse_convert_options refuses anything lower.
bool in_shard(const QString& path, const Shard& shard) {
    return fnv1a_64(path.toUtf8()) % quint64(shard.count) == quint64(shard.index - 1);
}

QStringList split_path_list(const QByteArray& bytes, bool null_separated) {
    QStringList paths;
    const char separator = null_separated ? '\0' : '\n';
    // Each entry is a copy, since the carriage return is cut from it in place.
    for (QByteArray entry : bytes.split(separator)) {
        // "a.mp3\r\nb.mp3\n" splits into "a.mp3\r", "b.mp3" and an empty piece, and gives two
        // paths. With NUL separators a carriage return stays, because there it belongs to the
        // file's name.
        if (!null_separated && entry.endsWith('\r')) entry.chop(1);
        if (!entry.isEmpty()) paths << QFile::decodeName(entry);
    }
    return paths;
}

// The order of the checks decides what the user hears: a parse error comes first, then help and
// version, then the options' values, and a missing PATH last. After an Error, fields read before
// the failure keep their values, so a caller must look at the action first.
ConvertOptions parse_convert_options(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts audio and video files with FFmpeg, without a window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption to({QStringLiteral("t"), QStringLiteral("to")},
                                QStringLiteral("The output format: %1. Required.")
                                    .arg(output_format_names().join(QStringLiteral(", "))),
                                QStringLiteral("FORMAT"));
    const QCommandLineOption quality(
        QStringLiteral("quality"),
        QStringLiteral("The quality: balanced (the default), small, high, or same (copy what "
                       "already fits the format, encode the rest at high)."),
        QStringLiteral("QUALITY"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The folder the outputs go to (default: the current folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption jobs(
        {QStringLiteral("j"), QStringLiteral("jobs")},
        QStringLiteral("Convert up to <N> files at the same time (1 to %1, or auto: as many as "
                       "the cores keep busy; default 1).")
            .arg(kMaxParallelJobs),
        QStringLiteral("N"));
    const QCommandLineOption json(
        QStringLiteral("json"), QStringLiteral("Write one JSON object a line on standard output."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Write nothing on standard error."));
    const QCommandLineOption null_separated(
        {QStringLiteral("0"), QStringLiteral("null")},
        QStringLiteral("Paths on standard input are separated by NUL bytes (find -print0)."));
    const QCommandLineOption shard(
        QStringLiteral("shard"),
        QStringLiteral("Convert only shard <K> of <N> (1 <= K <= N): the inputs whose path "
                       "hashes to it (FNV-1a; see below)."),
        QStringLiteral("K/N"));
    const QCommandLineOption skip_existing(
        QStringLiteral("skip-existing"),
        QStringLiteral("Leave a file whose output is there and at least as new as the file."));
    for (const auto* option :
         {&to, &quality, &output, &jobs, &json, &quiet, &null_separated, &shard, &skip_existing})
        parser.addOption(*option);
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QStringLiteral("Files and folders to convert; - reads paths from standard input."),
        QStringLiteral("PATH..."));

    const QString program = command_name(arguments.value(0));
    ConvertOptions result;
    // Fills in the shared result and returns a copy of it, so that each check below can report and
    // leave in one statement.
    auto error = [&](const QString& text) {
        result.action = ConvertOptions::Action::Error;
        result.text = program + QStringLiteral(": ") + text + u'\n' +
                      QCoreApplication::translate("orx::ConvertOptions",
                                                  "Try '%1 --help' for more information.")
                          .arg(program) +
                      u'\n';
        return result;
    };
    // parse() only records what it finds, where process() would print and end the program itself.
    // That is why the help and version options are tested by hand below.
    if (!parser.parse(arguments)) return error(parser.errorText());
    // Tested before --to is required, so that --help works alone.
    if (parser.isSet(help)) {
        result.action = ConvertOptions::Action::Help;
        // The usage line names the command as a person types it, not the path it was run by.
        QString text = parser.helpText();
        // The match needs Qt's English "Usage: "; main leaves Qt's own translation out, so the
        // words are there to find.
        text.replace(QStringLiteral("Usage: ") + arguments.value(0),
                     QStringLiteral("Usage: ") + program);
        result.text = text + QString::fromUtf8(kHelpTail);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = ConvertOptions::Action::Version;
        result.text = program + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return result;
    }

    if (!parser.isSet(to))
        return error(
            QCoreApplication::translate("orx::ConvertOptions", "--to FORMAT is required."));
    // The last value wins when an option is repeated, here and for the options below. The list
    // can't be empty, since parsing fails on an option without its value.
    result.format = parser.values(to).constLast();
    if (!output_format_names().contains(result.format)) {
        // Both values go in with one arg() call, so a "%1" typed by the user is not taken for a
        // placeholder.
        return error(
            QCoreApplication::translate("orx::ConvertOptions", "--to takes one of %1, not '%2'.")
                .arg(output_format_names().join(QStringLiteral(", ")), result.format));
    }
    if (parser.isSet(quality)) {
        const QString value = parser.values(quality).constLast();
        const std::optional<Quality> found = find_quality(value);
        if (!found) {
            return error(QCoreApplication::translate("orx::ConvertOptions",
                                                     "--quality takes one of %1, not '%2'.")
                             .arg(quality_names().join(QStringLiteral(", ")), value));
        }
        result.quality = *found;
    }
    if (parser.isSet(output)) {
        result.output_folder = parser.values(output).constLast();
        // An empty folder means the current one to the caller, so a script's --output "$DIR" with
        // DIR unset is refused instead of writing there.
        if (result.output_folder.isEmpty())
            return error(
                QCoreApplication::translate("orx::ConvertOptions", "--output needs a folder."));
    }
    if (parser.isSet(jobs)) {
        const QString value = parser.values(jobs).constLast();
        bool ok = false;
        const bool automatic = value == QLatin1String("auto");
        result.jobs = automatic ? kAutoParallelJobs : value.toInt(&ok);
        // With "auto" no number is read and ok stays false, so automatic has to be tested first.
        // Otherwise "0" and "2.5" are both refused, the second because toInt fails.
        if (!automatic && (!ok || result.jobs < 1 || result.jobs > kMaxParallelJobs)) {
            return error(QCoreApplication::translate(
                             "orx::ConvertOptions",
                             "--jobs takes a whole number from 1 to %1 or auto, not '%2'.")
                             .arg(kMaxParallelJobs)
                             .arg(value));
        }
    }
    if (parser.isSet(shard)) {
        const QString value = parser.values(shard).constLast();
        // Nine digits at most keep both numbers under 1000000000, which fits an int, so toInt
        // can't overflow.
        static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})/([0-9]{1,9})$"));
        const QRegularExpressionMatch match = form.match(value);
        const int k = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int n = match.hasMatch() ? match.captured(2).toInt() : 0;
        // Text that doesn't match left both numbers at 0 and fails here too, as "0/4" and "9/8"
        // do. What passes gives in_shard a count of at least 1.
        if (n < 1 || k < 1 || k > n) {
            return error(QCoreApplication::translate(
                             "orx::ConvertOptions",
                             "--shard takes K/N with 1 <= K <= N (such as 2/8), not '%1'.")
                             .arg(value));
        }
        result.sharded = true;
        result.shard = {k, n};
    }
    result.json = parser.isSet(json);
    result.quiet = parser.isSet(quiet);
    result.null_separated = parser.isSet(null_separated);
    result.skip_existing = parser.isSet(skip_existing);
    // A lone "-" counts as a positional argument, not an option, and stays in the list for the
    // caller to replace with standard input.
    result.paths = parser.positionalArguments();
    if (result.paths.isEmpty())
        return error(QCoreApplication::translate(
            "orx::ConvertOptions", "no PATH given (use - to read paths from standard input)."));
    return result;
}

}  // namespace orx
