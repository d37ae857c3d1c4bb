#pragma once

#include <QString>

namespace orx {

// A conversion writes to a file of its own beside the output, and the output's name is given to
// it only once it is whole: until then the name holds whatever it held before, and a crash or a
// power cut never leaves a cut file that looks finished under it.

// The file a conversion writes while it works: the output's name followed by ".orx-part", so that
// a person sees it is unfinished. FFmpeg is told the format, which the name no longer gives.
QString partial_path(const QString& outfile);

// Flushes the finished file at `from` to the disk and gives it the name `to` in one step,
// replacing a file of that name. Both must be on one volume. Returns the system's reason when it
// could not, empty on success; `from` is then left where it was.
QString move_into_place(const QString& from, const QString& to);

}  // namespace orx
