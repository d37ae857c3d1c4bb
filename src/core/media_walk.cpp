#include "media_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "conversion_file.h"

namespace orx {

namespace {

void walk(const QString& folder, QSet<QString>& walked, QStringList& out,
          const std::stop_token& stop, LeftOutFiles* left_out) {
    if (stop.stop_requested()) return;
    const QString key = QFileInfo(folder).canonicalFilePath();
    if (key.isEmpty() || walked.contains(key)) return;
    walked.insert(key);
    // One listing, sorted here: QDir's own sorting makes a folder of 100,000 files five times
    // slower. The filter is QDir's; without QDir::Hidden, hidden entries are left out.
    QStringList files, folders, others;
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isDir())
            folders << entry.fileName();
        else if (is_accepted_path(entry.fileName()))
            files << entry.fileName();
        else if (left_out)
            others << entry.fileName();
    }
    // Name order as QDir::Name gives it: case-sensitive, by UTF-16 code units.
    const auto by_name = [](const QString& a, const QString& b) { return a.compare(b) < 0; };
    std::sort(files.begin(), files.end(), by_name);
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(others.begin(), others.end(), by_name);
    for (const QString& name : others) left_out->add(name, LeftOutReason::NotMedia);
    const QDir dir(folder);
    for (const QString& name : files) out << dir.filePath(name);
    for (const QString& name : folders) walk(dir.filePath(name), walked, out, stop, left_out);
}

}  // namespace

QStringList expand_dropped_paths(const QStringList& paths, const std::stop_token& stop,
                                 LeftOutFiles* left_out) {
    QStringList out;
    QSet<QString> walked;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            walk(path, walked, out, stop, left_out);
        else
            out << path;
    }
    return out;
}

bool any_folder(const QStringList& paths) {
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) return true;
    }
    return false;
}

}  // namespace orx
