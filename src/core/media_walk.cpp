#include "media_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "conversion_file.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace orx {

namespace {

#ifdef Q_OS_UNIX
// The entries of `folder` whose names do not decode: Qt's listing passes over them without a
// word, since the name it decodes to opens nothing. Media files and folders among them are said.
void find_unreadable(const QString& folder, QStringList& out, LeftOutFiles* left_out) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return;
    const QDir qdir(folder);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.')) continue;  // hidden, as the walk passes over them
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) == raw) continue;
        struct stat st {};
        const bool is_dir =
            ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        if (!is_dir && !is_accepted_path(name)) {
            if (left_out) left_out->add(name, LeftOutReason::NotMedia);
            continue;
        }
        out << qdir.filePath(name);
        if (left_out) left_out->add(name, LeftOutReason::UnreadableName);
    }
    ::closedir(dir);
}
#endif

struct Walk {
    WalkedPaths& found;
    QSet<QString> walked;
    const std::stop_token& stop;
    LeftOutFiles* left_out;

    // `place` is the folder's place: its given folder's name and the path within it.
    void folder(const QString& path, const QString& place) {
        if (stop.stop_requested()) return;
        const QString key = QFileInfo(path).canonicalFilePath();
        if (key.isEmpty() || walked.contains(key)) return;
        walked.insert(key);
        // One listing, sorted here: QDir's own sorting makes a folder of 100,000 files five
        // times slower. The filter is QDir's; without QDir::Hidden, hidden entries are left out.
        QStringList files, folders, others;
        QDirIterator entries(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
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
#ifdef Q_OS_UNIX
        find_unreadable(path, found.unreadable, left_out);
#endif
        const QDir dir(path);
        const QString prefix = place.isEmpty() ? QString() : place + u'/';
        for (const QString& name : files) {
            found.files << dir.filePath(name);
            found.places << prefix + name;
            found.subfolders << place;
        }
        for (const QString& name : folders) folder(dir.filePath(name), prefix + name);
    }
};

// A given folder's own name, links resolved: the same for "./v", "v/" and a link to it.
QString own_name(const QString& folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return QFileInfo(resolved.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
                                        : resolved)
        .fileName();
}

QString resolved_path(const QString& file) {
    const QFileInfo info(file);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

}  // namespace

WalkedPaths walk_given_paths(const QStringList& paths, const std::stop_token& stop,
                             LeftOutFiles* left_out) {
    WalkedPaths found;
    Walk walk{found, {}, stop, left_out};
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            walk.folder(path, own_name(path));
        } else {
            found.files << path;
            found.places << resolved_path(path);
            found.subfolders << QString();
        }
    }
    return found;
}

QStringList expand_dropped_paths(const QStringList& paths, const std::stop_token& stop,
                                 LeftOutFiles* left_out) {
    return walk_given_paths(paths, stop, left_out).files;
}

bool any_folder(const QStringList& paths) {
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) return true;
    }
    return false;
}

}  // namespace orx
