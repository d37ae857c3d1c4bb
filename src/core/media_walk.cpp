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

// What one folder holds, unsorted: the names of its media files, its subfolders and its other
// files; hidden entries are passed over. Media files and folders whose names do not decode are
// given by path in `unreadable`: no program can open them by the name they decode to.
struct Listing {
    QStringList files, folders, others, unreadable;
};

#ifdef Q_OS_UNIX
// One pass of readdir(): Qt's own listing would pass over a name that does not decode without a
// word, and a second listing to find those would read every folder twice.
Listing list_folder(const QString& path) {
    Listing listing;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return listing;
    const QDir qdir(path);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.')) continue;  // hidden, and "." and ".."
        bool is_dir = entry->d_type == DT_DIR, is_file = entry->d_type == DT_REG;
        if (!is_dir && !is_file) {
            // A link, or a file system that does not tell: what the name leads to counts, and a
            // link that leads nowhere, a pipe or a device is no file to convert.
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0) continue;
            is_dir = S_ISDIR(st.st_mode);
            is_file = S_ISREG(st.st_mode);
            if (!is_dir && !is_file) continue;
        }
        const QString name = QFile::decodeName(raw);
        const bool media = is_dir || is_accepted_path(name);
        if (QFile::encodeName(name) != raw && media)
            listing.unreadable << qdir.filePath(name);
        else if (is_dir)
            listing.folders << name;
        else
            (media ? listing.files : listing.others) << name;
    }
    ::closedir(dir);
    return listing;
}
#else
Listing list_folder(const QString& path) {
    Listing listing;
    // The filter is QDir's; without QDir::Hidden, hidden entries are left out.
    QDirIterator entries(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isDir())
            listing.folders << entry.fileName();
        else
            (is_accepted_path(entry.fileName()) ? listing.files : listing.others)
                << entry.fileName();
    }
    return listing;
}
#endif

struct Walk {
    WalkedPaths& found;
    QSet<QString> walked;  // canonical paths of the folders walked, and of those never to be
    const std::stop_token& stop;
    LeftOutFiles* left_out;

    // `place` is the folder's place: its given folder's name and the path within it.
    void folder(const QString& path, const QString& place) {
        if (stop.stop_requested()) return;
        const QString key = QFileInfo(path).canonicalFilePath();
        if (key.isEmpty() || walked.contains(key)) return;
        walked.insert(key);
        // One listing, sorted here: QDir's own sorting makes a folder of 100,000 files five
        // times slower.
        Listing listing = list_folder(path);
        // Name order as QDir::Name gives it: case-sensitive, by UTF-16 code units.
        const auto by_name = [](const QString& a, const QString& b) { return a.compare(b) < 0; };
        std::sort(listing.files.begin(), listing.files.end(), by_name);
        std::sort(listing.folders.begin(), listing.folders.end(), by_name);
        if (left_out) {
            std::sort(listing.others.begin(), listing.others.end(), by_name);
            for (const QString& name : listing.others) left_out->add(name, LeftOutReason::NotMedia);
            for (const QString& file : listing.unreadable)
                left_out->add(file, LeftOutReason::UnreadableName);
        }
        found.unreadable << listing.unreadable;
        const QDir dir(path);
        const QString prefix = place.isEmpty() ? QString() : place + u'/';
        for (const QString& name : listing.files) {
            found.files << dir.filePath(name);
            found.places << prefix + name;
            found.subfolders << place;
        }
        for (const QString& name : listing.folders) folder(dir.filePath(name), prefix + name);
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
                             LeftOutFiles* left_out, const QString& output_folder) {
    WalkedPaths found;
    Walk walk{found, {}, stop, left_out};
    const QString output_key =
        output_folder.isEmpty() ? QString() : QFileInfo(output_folder).canonicalFilePath();
    if (!output_key.isEmpty()) walk.walked.insert(output_key);
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            const QString name = own_name(path);
            const QString key = QFileInfo(path).canonicalFilePath();
            if (!output_key.isEmpty() && key == output_key) {
                // Its outputs go to its own name inside it.
                walk.walked.remove(key);
                const QString own_outputs =
                    QFileInfo(QDir(path).filePath(name)).canonicalFilePath();
                if (!own_outputs.isEmpty()) walk.walked.insert(own_outputs);
                walk.folder(path, name);
                walk.walked.insert(key);
                continue;
            }
            walk.folder(path, name);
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
