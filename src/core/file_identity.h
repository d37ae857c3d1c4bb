#pragma once

#include <QString>
#include <optional>

namespace orx {

// Where a file lives on its volume: device and inode, or a Windows volume serial number and
// file index. Two paths with one identity name the same file, hard links included.
struct FileIdentity {
    unsigned long long volume = 0;
    unsigned long long index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, following symbolic links; none when nothing is there or
// the platform does not tell.
std::optional<FileIdentity> file_identity(const QString& path);

// The path as the file system resolves it: symbolic links followed, `.` and `..` gone, no
// trailing separator, and on Windows in one letter case. For a file that does not exist yet,
// its resolved folder and its name. Two spellings of one place give the same key.
QString path_key(const QString& path);

// A key for "the same input file": its identity where there is one, else its path key.
QString file_key(const QString& path);

}  // namespace orx
