#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "quality.h"

namespace orx {

// One of N equal parts of a list of inputs: the inputs whose path hashes to it. `index` counts
// from 1, so that "--shard 3/8" reads as the third of eight, as a job array numbers its tasks.
struct Shard {
    int index = 1;
    int count = 1;
};

// FNV-1a, 64 bits: offset basis 0xcbf29ce484222325, prime 0x100000001b3, one byte at a time
// (xor, then multiply). Written down in the manual so that any tool can tell which shard takes
// a path.
quint64 fnv1a_64(const QByteArray& bytes);
// Whether `path` belongs to `shard`: FNV-1a of its UTF-8 bytes, modulo the shard count, is the
// shard's index less one.
bool in_shard(const QString& path, const Shard& shard);

// What orx-convert was asked to do by its arguments.
struct ConvertOptions {
    enum class Action {
        Run,      // convert `paths`
        Help,     // print `text` to standard output and end
        Version,  // print `text` to standard output and end
        Error     // print `text` to standard error and end with status 2
    };
    Action action = Action::Run;
    QString format;
    Quality quality = Quality::Balanced;
    QString output_folder;  // empty: the current folder
    int jobs = 1;           // or kAutoParallelJobs
    bool json = false;
    bool quiet = false;
    bool null_separated = false;
    // Leave a file whose output is there and at least as new as the file.
    bool skip_existing = false;
    bool sharded = false;
    Shard shard;
    QStringList paths;  // as given; "-" stands for the paths on standard input
    QString text;
};

// Reads the arguments, the program's own name first. Has no effect of its own, so that the
// caller decides where the texts go.
ConvertOptions parse_convert_options(const QStringList& arguments);
// The command's name as a script writes it, from argv[0]: "orx-convert", without Windows' ".exe".
QString command_name(const QString& argv0);

// Splits what standard input held into paths: one a line (a line feed, or a carriage return and
// a line feed, ends it), or NUL-separated when `null_separated`. Empty entries are dropped.
QStringList split_path_list(const QByteArray& bytes, bool null_separated);

}  // namespace orx
