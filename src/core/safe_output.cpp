#include "safe_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace orx {

QString partial_path(const QString& outfile) {
    return outfile + QStringLiteral(".orx-part");
}

#ifdef Q_OS_WIN
namespace {
QString system_text(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString out = text ? QString::fromWCharArray(text).trimmed() : QString::number(code);
    LocalFree(text);
    return out;
}
}  // namespace

QString move_into_place(const QString& from, const QString& to) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return system_text(GetLastError());
    const bool flushed = FlushFileBuffers(file);
    const DWORD flush_error = GetLastError();
    CloseHandle(file);
    if (!flushed) return system_text(flush_error);
    // Unlike QFile::rename, this replaces a file of that name, and returns only once the move
    // is on the disk.
    if (!MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return system_text(GetLastError());
    return {};
}
#else
namespace {
QString errno_text(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// The file's data on the disk before its new name is: else a power cut right after the rename
// could leave the name on an empty file.
int sync_file(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}
}  // namespace

QString move_into_place(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (const int error = sync_file(source, O_RDONLY)) return errno_text(error);
    // rename() replaces a file of that name in one step: a reader sees the old file or the new.
    if (std::rename(source.constData(), target.constData()) != 0) return errno_text(errno);
    // And the new name itself on the disk. A folder that cannot be synced costs durability only.
    sync_file(QFile::encodeName(QFileInfo(to).absolutePath()), O_RDONLY | O_DIRECTORY);
    return {};
}
#endif

}  // namespace orx
