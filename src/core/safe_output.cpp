#include "safe_output.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include "file_identity.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace orx {

namespace {

quint32 fnv1a(const QByteArray& bytes) {
    quint32 hash = 2166136261u;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

// FNV-1a of the output's file name: the same output gets the same tag in every program.
QString name_tag(const QString& outfile) {
    return QStringLiteral("%1").arg(fnv1a(QFileInfo(outfile).fileName().toUtf8()), 8, 16,
                                    QLatin1Char('0'));
}

// This machine, in four hex digits: a process number means something only on the machine that
// gave it, and a folder may be shared by several.
QString host_tag() {
    static const QString tag = QStringLiteral("%1").arg(
        fnv1a(QSysInfo::machineHostName().toUtf8()) & 0xffffu, 4, 16, QLatin1Char('0'));
    return tag;
}

bool process_alive(qint64 pid) {
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    // Another user's program is alive too: it cannot be signalled, but it is there.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

}  // namespace

QString partial_path(const QString& outfile) {
    return QFileInfo(outfile).dir().filePath(QStringLiteral(".orx-%1-%2-%3.part")
                                                 .arg(name_tag(outfile), host_tag())
                                                 .arg(QCoreApplication::applicationPid()));
}

// A partial file's name: the machine's tag, then the process id.
const QRegularExpression& partial_name() {
    static const QRegularExpression ours(
        QStringLiteral(R"(^\.orx-[0-9a-f]{8}-([0-9a-f]{4})-(\d+)\.part$)"));
    return ours;
}

void remove_left_partial(const QString& path) {
    const QFileInfo file(path);
    if (partial_name().match(file.fileName()).hasMatch() && file.isFile()) QFile::remove(path);
}

void remove_dead_partials(const QString& folder) {
    const QRegularExpression& ours = partial_name();
    const QDir dir(folder);
    const QStringList left =
        dir.entryList({QStringLiteral(".orx-*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch()) continue;
        // Another machine's program may well be running: only this machine's are judged.
        if (match.captured(1) != host_tag()) continue;
        const qint64 pid = match.captured(2).toLongLong();
        if (pid != QCoreApplication::applicationPid() && !process_alive(pid))
            QFile::remove(dir.filePath(name));
    }
}

QString claim_partial(const QString& outfile) {
    const QString mine = partial_path(outfile);
    // A file of this very name is an earlier one of this program's: made anew, for the owner alone.
    QFile::remove(mine);
    QFile file(mine);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.close();
    }
    return mine;
}

FileState file_state(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    FileState state;
    state.exists = true;
    state.size = info.size();
    state.modified_ms = info.lastModified().toMSecsSinceEpoch();
    if (const auto id = file_identity(path)) {
        state.volume = id->volume;
        state.index = id->index;
    }
    return state;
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

PlaceResult move_into_place(const QString& from, const QString& to, Placement how) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {false, false, system_text(GetLastError())};
    const bool flushed = FlushFileBuffers(file);
    const DWORD flush_error = GetLastError();
    CloseHandle(file);
    if (!flushed) return {false, false, system_text(flush_error)};
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken, in one step.
    const DWORD flags =
        MOVEFILE_WRITE_THROUGH | (how == Placement::Replace ? MOVEFILE_REPLACE_EXISTING : DWORD(0));
    if (MoveFileExW(source.c_str(), target.c_str(), flags)) return {true, false, {}};
    const DWORD error = GetLastError();
    // A name that is taken, or a file there that cannot be replaced now (a player holds it
    // open): the finished file is kept under another name. A folder of that name is no file
    // held open; the job fails as it does elsewhere.
    const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
                       (how == Placement::Replace && !QFileInfo(to).isDir() &&
                        (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                         error == ERROR_LOCK_VIOLATION));
    return {false, taken, system_text(error)};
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

// rename() that fails with EEXIST when the name is taken, checked and done in one step.
int rename_if_free(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without it: a new link fails on a taken name just the same.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    return errno;
}
}  // namespace

PlaceResult move_into_place(const QString& from, const QString& to, Placement how) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (const int error = sync_file(source, O_RDONLY)) return {false, false, errno_text(error)};
    // rename() replaces a file of that name in one step: a reader sees the old file or the new.
    const int error = how == Placement::Replace
                          ? (std::rename(source.constData(), target.constData()) == 0 ? 0 : errno)
                          : rename_if_free(source, target);
    if (error != 0) return {false, error == EEXIST, errno_text(error)};
    // And the new name itself on the disk. A folder that cannot be synced costs durability only.
    sync_file(QFile::encodeName(QFileInfo(to).absolutePath()), O_RDONLY | O_DIRECTORY);
    return {true, false, {}};
}
#endif

}  // namespace orx
