/*
 * Builds comparison keys for files by asking the system for an identity first and falling back to
 * the resolved path when that query fails.
 */
#include "file_identity.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace orx {

std::optional<FileIdentity> file_identity(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
#ifdef Q_OS_WIN
    // Access 0 suffices for querying metadata, and FILE_FLAG_BACKUP_SEMANTICS lets folders be
    // opened too.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok) return std::nullopt;
    // The cast widens before the shift, as shifting a 32-bit value by 32 is undefined; high 1 and
    // low 5 give 0x100000005.
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino)};
#endif
}

QString path_key(const QString& path) {
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    // Empty means nothing exists there: with /link pointing to /data, a missing /link/new.mp4
    // becomes /data/new.mp4. If the folder is missing too, links stay unresolved.
    if (key.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        key = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                               : folder + u'/' + info.fileName();
    }
#ifdef Q_OS_WIN
    key = key.toCaseFolded();
#endif
    return key;
}

QString file_key(const QString& path) {
    // The prefixes keep identity keys and path keys from ever matching each other.
    if (const auto id = file_identity(path))
        return QStringLiteral("id:%1:%2").arg(id->volume).arg(id->index);
    return QStringLiteral("path:") + path_key(path);
}

}  // namespace orx
