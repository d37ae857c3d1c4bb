/*
 * Turns arbitrary bytes into an argument list and holds what the two command-line parsers make of
 * it to their promises. The one list goes through the window's parser and then through
 * orx-convert's, and each result is judged by the action it reports. The raw bytes are then read
 * again as a list of paths, and each argument is put to the shard test. The first promise that
 * does not hold leaves as an InvariantBroken exception, so the checks after it do not run.
 */
#include <QFileInfo>
#include <QList>

#include "check.h"
#include "command_line.h"
#include "conversion_run.h"
#include "convert_options.h"
#include "language.h"
#include "output_format.h"

namespace orx::fuzz {

namespace {

// What a refusal says: the program's name, the fault, and where to read more, on lines of their
// own.
void check_refusal(const QString& text, const QString& program) {
    check(text.startsWith(program + QStringLiteral(": ")), "a refusal starts with the program",
          text);
    check(text.endsWith(u'\n'), "a refusal ends its line", text);
    check(text.contains(QStringLiteral("--help")), "a refusal points to --help", text);
}

// Paths are taken from the arguments, in their order, never made up.
void check_taken_from(const QStringList& paths, const QStringList& arguments) {
    // The search starts at 1 because arguments[0] is the program's name, not a file.
    qsizetype at = 1;
    for (const QString& path : paths) {
        while (at < arguments.size() && arguments[at] != path) ++at;
        // Since at moves past each match, a path listed twice needs two arguments. With the
        // arguments {prog, a, b}, the paths {a, b} pass, but {b, a} fail: the search for a starts
        // after b and runs off the end.
        check(at < arguments.size(), "a path is one of the arguments, in order", path);
        ++at;
    }
}

void check_window(const QStringList& arguments) {
    const CommandLine line = parse_command_line(arguments);
    switch (line.action) {
        case CommandLine::Action::Run:
            check(line.jobs >= 1 && line.jobs <= kMaxParallelJobs, "--jobs is within 1 to 16",
                  QString::number(line.jobs));
            check(line.jobs_given || line.jobs == 1, "the number of jobs is 1 unless given");
            // An empty language passes as none given, and so does an empty target format below;
            // check_convert, by contrast, demands a known format for a run.
            check(line.language.isEmpty() || known_languages().contains(line.language),
                  "a language is a known one", line.language);
            check(line.text.isEmpty(), "a run has nothing to print");
            check(
                line.target.format.isEmpty() || output_format_names().contains(line.target.format),
                "--to is a known format", line.target.format);
            check_taken_from(line.files, arguments);
            break;
        case CommandLine::Action::Menus:
            check(line.menus == QLatin1String("add") || line.menus == QLatin1String("remove"),
                  "--file-manager-menus is add or remove", line.menus);
            break;
        case CommandLine::Action::Error:
            // The expected name has its folder and last suffix cut off: /bin/orx.exe must give a
            // refusal that starts with "orx: ".
            check_refusal(line.text, QFileInfo(arguments.value(0)).completeBaseName());
            break;
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            check(!line.text.isEmpty(), "help and version print something");
            break;
    }
}

void check_convert(const QStringList& arguments) {
    const ConvertOptions options = parse_convert_options(arguments);
    switch (options.action) {
        case ConvertOptions::Action::Run:
            check(output_format_names().contains(options.format), "--to is a known format",
                  options.format);
            check(options.jobs >= 1 && options.jobs <= kMaxParallelJobs, "--jobs is within 1 to 16",
                  QString::number(options.jobs));
            // The shard's numbers are looked at only when sharding was asked for; otherwise they
            // may hold anything.
            check(!options.sharded || (options.shard.count >= 1 && options.shard.index >= 1 &&
                                       options.shard.index <= options.shard.count),
                  "a shard is K/N with 1 <= K <= N");
            check(!options.paths.isEmpty(), "a run has paths");
            check(options.text.isEmpty(), "a run has nothing to print");
            check_taken_from(options.paths, arguments);
            break;
        case ConvertOptions::Action::Error:
            check_refusal(options.text, command_name(arguments.value(0)));
            break;
        case ConvertOptions::Action::Help:
        case ConvertOptions::Action::Version:
            check(!options.text.isEmpty(), "help and version print something");
            break;
    }
}

// Exactly one shard of N takes any path, so that N machines convert each file once.
void check_shards(const QString& path, int count) {
    int takers = 0;
    // k counts from 1, as shard indices do, so a count of 1 leaves a single shard that must take
    // every path.
    for (int k = 1; k <= count; ++k) takers += in_shard(path, {k, count}) ? 1 : 0;
    check(takers == 1, "one shard takes each path", path);
}

}  // namespace

int fuzz_command_line(const uint8_t* data, size_t size) {
    const QByteArray bytes = bytes_of(data, size);
    QStringList arguments;
    // split keeps empty pieces, so empty input still gives one empty argument, and the first piece
    // stands as the program's name.
    for (const QByteArray& piece : bytes.split('\0')) arguments << QString::fromUtf8(piece);
    check_window(arguments);
    check_convert(arguments);

    // The same bytes as orx-convert's standard input under "-".
    for (const bool null_separated : {false, true}) {
        const QStringList paths = split_path_list(bytes, null_separated);
        for (const QString& path : paths) {
            check(!path.isEmpty(), "no listed path is empty");
            check(!path.contains(null_separated ? QChar(0) : QChar(u'\n')),
                  "a listed path holds no separator", path);
        }
    }
    // The remainder plus 1 gives 1 to 7 shards and never none: 9 bytes give 9 % 7 + 1 = 3.
    for (const QString& argument : arguments) check_shards(argument, 1 + int(size % 7));
    return 0;
}

}  // namespace orx::fuzz
