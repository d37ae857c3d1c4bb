#pragma once

#include <QString>

namespace orx {

// A conversion writes to a file of its own beside the output, and the output's name is given to
// it only once it is whole: until then the name holds whatever it held before, and a crash or a
// power cut never leaves a cut file that looks finished under it.

// The file a conversion writes while it works: in the output's folder, hidden, short (so that any
// output name that fits the file system fits its partial file too), and this program's alone for
// this output: ".orx-<8 hex digits of the output's name>-<4 of the machine's>-<process id>.part".
// FFmpeg is told the format, which the name does not give.
QString partial_path(const QString& outfile);
// Makes the partial file of `outfile` anew, for its owner alone. Returns its path, also when it
// could not be made (FFmpeg then says why, naming it).
QString claim_partial(const QString& outfile);
// Removes the partial files in `folder` that programs no longer running left (a crash, a power
// cut); the partial files of programs that run, and every other file, are never touched. It reads
// the whole folder: a run does it once for each folder it writes into.
void remove_dead_partials(const QString& folder);
// Removes the partial file at `path`, which a program that has ended was writing; a file whose
// name is not a partial file's is never touched.
void remove_left_partial(const QString& path);

// How a finished file takes its name.
enum class Placement {
    Replace,     // over a file of that name, which the job found there before it began
    OnlyIfFree,  // only if nothing has the name, checked and done in one step
};
struct PlaceResult {
    bool placed = false;
    bool taken = false;  // the name was not free, or its file could not be replaced
    QString why;         // the system's reason when not placed
};
// Flushes the finished file at `from` to the disk and gives it the name `to` in one step. Both
// must be on one volume. When it is not placed, `from` is left where it was.
PlaceResult move_into_place(const QString& from, const QString& to, Placement how);

// What is at a path: enough to tell whether the file there changed since (another writer put a
// file under an output's name, an input was replaced after its probe).
struct FileState {
    bool exists = false;
    qint64 size = -1;
    qint64 modified_ms = 0;
    unsigned long long volume = 0, index = 0;
    bool operator==(const FileState&) const = default;
};
FileState file_state(const QString& path);

}  // namespace orx
