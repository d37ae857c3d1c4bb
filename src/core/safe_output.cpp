#include "safe_output.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "file_identity.h"

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace orx {

namespace {

const QRegularExpression& partial_name() {
    static const QRegularExpression ours(QStringLiteral(R"(^\.orx-[0-9a-f]{16}\.part$)"));
    return ours;
}

QString random_tag() {
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

QString absolute_folder(const QString& outfile) {
    return QFileInfo(QFileInfo(outfile).absolutePath()).absoluteFilePath();
}

enum class Making { Made, Taken, Failed };
// A new partial file, made and locked, or why not: Taken when its name was drawn before (a try
// with another name follows), Failed when the folder refuses it.
struct MadePartial {
    Making result = Making::Failed;
#ifdef Q_OS_WIN
    void* file = nullptr;
#else
    int file = -1;
#endif
    qint64 stamp_ms = 0;  // the new file's time, by the file system's clock; 0 when unknown
    int mode = -1;        // the mode the folder gave it; -1 when unknown
};

}  // namespace

bool is_partial_name(const QString& file_name) {
    return partial_name().match(file_name).hasMatch();
}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)),
#ifdef Q_OS_WIN
      handle_(std::exchange(other.handle_, nullptr)),
#else
      fd_(std::exchange(other.fd_, -1)),
#endif
      clock_offset_ms_(other.clock_offset_ms_),
      made_mode_(other.made_mode_) {
}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
#ifdef Q_OS_WIN
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        clock_offset_ms_ = other.clock_offset_ms_;
        made_mode_ = other.made_mode_;
    }
    return *this;
}

PartialFile::~PartialFile() {
    release();
}

#ifdef Q_OS_WIN
namespace {

// Far past any end a converted file reaches: a byte range lock on Windows stops other handles'
// writes to the range, and FFmpeg must write everywhere else.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;

HANDLE open_shared(const QString& path, DWORD disposition) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // FFmpeg opens the file again to write it, and the finished file is renamed while the lock
    // is held: every kind of sharing is allowed.
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool try_lock(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void unlock(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    UnlockFileEx(file, 0, 1, 0, &at);
}

}  // namespace

bool PartialFile::held() const {
    return handle_ != nullptr;
}

void PartialFile::release() {
    if (!handle_) return;
    unlock(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

namespace {
// Makes `fresh` anew, takes its lock and names it `part` (see PartialFile::claim).
MadePartial make_locked(const QString& fresh, const QString& part) {
    HANDLE file = open_shared(fresh, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE)
        return {GetLastError() == ERROR_FILE_EXISTS ? Making::Taken : Making::Failed};
    const std::wstring from = QDir::toNativeSeparators(fresh).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(part).toStdWString();
    // A file system without locks cannot prove this file alive; but neither can any sweep
    // there prove it dead, and a sweep leaves what it cannot lock.
    try_lock(file);
    if (!MoveFileExW(from.c_str(), to.c_str(), 0)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        DeleteFileW(from.c_str());
        return {error == ERROR_ALREADY_EXISTS ? Making::Taken : Making::Failed};
    }
    MadePartial made{Making::Made, file};
    FILETIME written{};
    if (GetFileTime(file, nullptr, nullptr, &written)) {
        const qint64 ticks = (qint64(written.dwHighDateTime) << 32) | qint64(written.dwLowDateTime);
        made.stamp_ms = ticks / 10000 - 11644473600000LL;
    }
    return made;
}
}  // namespace

namespace {
// Whether the writer of the partial file at `path` is gone; the file is removed when it is.
void remove_if_dead(const QString& path) {
    HANDLE file = open_shared(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return;
    const bool dead = try_lock(file);
    if (dead) unlock(file);
    CloseHandle(file);
    if (dead) DeleteFileW(QDir::toNativeSeparators(path).toStdWString().c_str());
}
}  // namespace

#else

namespace {

// An open file description lock: it belongs to this open file, not to the process, so that one
// program's jobs test each other's partial files as they test any other program's, and closing
// another descriptor of the file does not lose it. Where the kernel lacks it, flock(), which
// Linux carries over NFS as a lock of the whole file too.
bool try_lock(int fd) {
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINVAL) return false;
#endif
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

qint64 ms_of(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

bool PartialFile::held() const {
    return fd_ >= 0;
}

void PartialFile::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // and with it the lock
    fd_ = -1;
}

namespace {
// Makes `fresh` anew, takes its lock and names it `part` (see PartialFile::claim).
MadePartial make_locked(const QString& fresh_path, const QString& part) {
    const QByteArray fresh = QFile::encodeName(fresh_path);
    const QByteArray named = QFile::encodeName(part);
    // Made as cp or touch make a file, so that the kernel and the file system give it what any
    // new file in the folder gets: 0666 less the umask, or the folder's default ACL, which
    // ignores the umask (a group share's "g::rw" gives the group its access even under 077).
    const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {errno == EEXIST ? Making::Taken : Making::Failed};
    struct stat made {};
    const bool stated = ::fstat(fd, &made) == 0;
    // Private while it is written, and while a crash leaves it: a replaced output may have been
    // private. On an ACL the mode's group part is its mask, so that its named entries are shut
    // out too, and kept: the noted mode, given back, opens them again as they were made.
    ::fchmod(fd, 0600);
    // A file system without locks cannot prove this file alive; but neither can any sweep there
    // prove it dead, and a sweep leaves what it cannot lock.
    try_lock(fd);
    if (!stated || ::access(named.constData(), F_OK) == 0 ||
        ::rename(fresh.constData(), named.constData()) != 0) {
        ::close(fd);
        ::unlink(fresh.constData());
        return {Making::Taken};
    }
    return {Making::Made, fd, ms_of(made.st_mtim), int(made.st_mode & 07777)};
}
}  // namespace

namespace {
void remove_if_dead(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Not following a link, not waiting on a pipe someone named so.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;  // another user's, or gone: left as it is
    struct stat opened {
    }, named{};
    // Removed only if it is still the file whose lock this holds: the name is never made again.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && try_lock(fd) &&
        ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlink(name.constData());
    ::close(fd);
}
}  // namespace

#endif

PartialFile PartialFile::claim(const QString& outfile) {
    const QDir folder(absolute_folder(outfile));
    PartialFile partial;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString tag = random_tag();
        partial.path_ = folder.filePath(QStringLiteral(".orx-%1.part").arg(tag));
        // Made under a name the sweep passes over, locked, and only then named as a partial
        // file: a sweep never finds one of these without its lock.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const MadePartial made =
            make_locked(folder.filePath(QStringLiteral(".orx-%1.new").arg(tag)), partial.path_);
        if (made.result == Making::Taken) continue;
        if (made.result == Making::Failed) return partial;
#ifdef Q_OS_WIN
        partial.handle_ = made.file;
#else
        partial.fd_ = made.file;
#endif
        partial.made_mode_ = made.mode;
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        if (made.stamp_ms != 0) partial.clock_offset_ms_ = made.stamp_ms - (before + after) / 2;
        return partial;
    }
    return partial;
}

void remove_left_partial(const QString& path) {
    if (is_partial_name(QFileInfo(path).fileName())) remove_if_dead(path);
}

void remove_dead_partials(const QString& folder) {
    const QDir dir(folder);
    const QStringList left =
        dir.entryList({QStringLiteral(".orx-*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        if (is_partial_name(name)) remove_if_dead(dir.filePath(name));
    }
}

NameLimit name_limit(const QString& folder) {
#ifdef Q_OS_WIN
    // A component takes 255 units, and a whole path longer than MAX_PATH less its end is one
    // that most programs (Explorer, players, the rename itself without "\\?\") cannot open: the
    // name also leaves the folder's path and its separator within that. A folder so deep that
    // hardly a name is left still gets a few units, and its job fails with the system's words.
    constexpr int kComponent = 255, kWholePath = MAX_PATH - 1, kLeast = 16;
    const int folder_units =
        int(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).size());
    return {std::clamp(kWholePath - folder_units - 1, kLeast, kComponent), NameLimit::Unit::Utf16};
#elif defined(Q_OS_LINUX)
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return {};
    // f_type is a 32-bit magic number, whatever the width of its field.
    return read_name_limit(qint64(quint32(fs.f_type)), qint64(fs.f_namelen));
#else
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 && limit < 100000 ? NameLimit{int(limit)} : NameLimit{};
#endif
}

#ifdef Q_OS_LINUX
NameLimit read_name_limit(qint64 type, qint64 reported) {
    // FAT's long names and exFAT's names are 255 UTF-16 units, and Linux's drivers tell that
    // limit as 1530: the units times the most bytes one unit takes in any character set they
    // give names in. Counted in bytes, a 256-character name would pass and fail at the rename,
    // after the whole conversion. A smaller figure is kept as told.
    constexpr qint64 kFat = 0x4d44, kExfat = 0x2011bab0;
    constexpr int kUtf16Units = 255;
    if (type == kFat || type == kExfat)
        return {reported > 0 ? int(std::min<qint64>(reported, kUtf16Units)) : kUtf16Units,
                NameLimit::Unit::Utf16};
    return reported > 0 && reported < 100000 ? NameLimit{int(reported), NameLimit::Unit::Bytes}
                                             : NameLimit{};
}
#endif

qsizetype NameLimit::size_of(const QString& name) const {
    return unit == Unit::Utf16 ? name.size() : QFile::encodeName(name).size();
}

QString fit_name(const QString& path, const NameLimit& limit) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (limit.size_of(name) <= limit.most) return path;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString base = name.left(name.size() - ext.size());
    const QString mark = QStringLiteral("\u2026");
    // Cut from the middle, where a name says least: its start and its end (a number, a part)
    // tell one file from another.
    QString head = base.left(base.size() / 2), tail = base.mid(base.size() / 2);
    const auto fits = [&] { return limit.size_of(head + mark + tail + ext) <= limit.most; };
    while (!fits() && (!head.isEmpty() || !tail.isEmpty())) {
        if (head.size() >= tail.size() && !head.isEmpty()) {
            head.chop(head.size() >= 2 && head.back().isLowSurrogate() ? 2 : 1);
        } else {
            tail.remove(0, tail.size() >= 2 && tail.front().isHighSurrogate() ? 2 : 1);
        }
    }
    return folder + head + mark + tail + ext;
}

FileState file_state(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    FileState state;
    state.exists = true;
    state.size = info.size();
    state.modified_ms = info.lastModified().toMSecsSinceEpoch();
    state.changed_ms = state.modified_ms;
    for (const QDateTime& time : {info.metadataChangeTime(), info.birthTime()}) {
        if (time.isValid()) state.changed_ms = std::max(state.changed_ms, time.toMSecsSinceEpoch());
    }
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

PlaceResult move_into_place(const PartialFile& from, const QString& to, Placement how) {
    const std::wstring source = QDir::toNativeSeparators(from.path()).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // Its writer holds it open, locked, until it has its name.
    HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

// The mode the finished file takes with its name: that of the file it replaces, or what the
// folder gave the partial file as it was made, which a new file there gets (the umask's, or the
// default ACL's, whose entries chmod() opens again through the mask). The partial file was
// private while it was written; the output is for whoever may read the folder. One whose mode is
// unknown was made by FFmpeg, as any new file, and keeps what it got.
void give_final_mode(const PartialFile& partial, const QByteArray& source, const QByteArray& target,
                     Placement how) {
    struct stat there {};
    if (how == Placement::Replace && ::stat(target.constData(), &there) == 0 &&
        S_ISREG(there.st_mode))
        ::chmod(source.constData(), mode_t(there.st_mode & 07777));
    else if (partial.made_mode() >= 0)
        ::chmod(source.constData(), mode_t(partial.made_mode()));
}
}  // namespace

PlaceResult move_into_place(const PartialFile& from, const QString& to, Placement how) {
    const QByteArray source = QFile::encodeName(from.path()), target = QFile::encodeName(to);
    if (const int error = sync_file(source, O_RDONLY)) return {false, false, errno_text(error)};
    give_final_mode(from, source, target, how);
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
