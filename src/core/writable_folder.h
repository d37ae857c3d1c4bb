#pragma once

#include <QString>

namespace orx {

// Whether a new file can be created in `folder`, found by creating one there and removing it.
// Permission flags alone do not tell: on Windows the read-only attribute says nothing about a
// folder's access list (Program Files), and elsewhere a read-only mount or an access list can
// refuse what the mode bits allow.
bool folder_accepts_new_files(const QString& folder);

}  // namespace orx
