#include "writable_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace orx {

bool folder_accepts_new_files(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // A fresh name each time, created exclusively, so that no file of the user's is touched.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".orx-write-probe-XXXXXX")));
    probe.setAutoRemove(true);
    return probe.open();
}

}  // namespace orx
