#pragma once

#include <QString>

namespace orx {

// Writes one diagnostic line to standard output, unadorned, at once: what the program tells of
// its work (a run's failures and renames, the journal, the hand-over of starts) to whoever reads
// its output.
void print_diagnostic(const QString& line);

}  // namespace orx
