#include "media_walk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "conversion_file.h"

namespace orx {

namespace {

void walk(const QString& folder, QSet<QString>& walked, QStringList& out,
          const std::stop_token& stop) {
    if (stop.stop_requested()) return;
    const QString key = QFileInfo(folder).canonicalFilePath();
    if (key.isEmpty() || walked.contains(key)) return;
    walked.insert(key);
    const QDir dir(folder);
    // Without QDir::Hidden, hidden entries are left out.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (is_accepted_path(file.fileName())) out << file.filePath();
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        walk(sub.filePath(), walked, out, stop);
}

}  // namespace

QStringList expand_dropped_paths(const QStringList& paths, const std::stop_token& stop) {
    QStringList out;
    QSet<QString> walked;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            walk(path, walked, out, stop);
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
