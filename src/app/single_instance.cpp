#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "conversion_run.h"
#include "media_converter_app.h"
#include "output_format.h"

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: sddl.h needs its types.
#include <sddl.h>
#include <tlhelp32.h>

#include <string>
#include <vector>
#else
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>

#include <climits>
#endif

namespace orx {

namespace {

// How long a later start waits for the first to take its files.
constexpr int kAnswerTimeoutMs = 3000;

void put_u32(QByteArray& bytes, quint32 value) {
    char big_endian[4];
    qToBigEndian(value, big_endian);
    bytes.append(big_endian, 4);
}

quint32 get_u32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

void put_text(QByteArray& bytes, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    put_u32(bytes, quint32(utf8.size()));
    bytes += utf8;
}

QByteArray with_header(quint32 version, const QByteArray& body) {
    QByteArray message(kHandOverMagic, 4);
    put_u32(message, version);
    put_u32(message, quint32(body.size()));
    return message + body;
}

QByteArray paths_body(const QStringList& paths) {
    QByteArray body;
    put_u32(body, quint32(paths.size()));
    for (const QString& path : paths) put_text(body, path);
    return body;
}

HandOverRead bad(const QString& why) {
    HandOverRead read;
    read.state = HandOverRead::State::Bad;
    read.error = why;
    return read;
}

#ifdef Q_OS_WIN
// The TOKEN_USER of `process`: who it runs as; empty when that cannot be read.
std::vector<char> token_user(HANDLE process) {
    std::vector<char> buffer;
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return buffer;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        buffer.clear();
    CloseHandle(token);
    return buffer;
}

PSID sid_of(std::vector<char>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

// The user's security identifier and the login session's number. Named pipes are one name
// space for the whole machine, every session and user included.
QString windows_user_and_session() {
    QString sid;
    if (std::vector<char> user = token_user(GetCurrentProcess()); !user.empty()) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(sid_of(user), &text)) {
            sid = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    if (sid.isEmpty()) sid = qEnvironmentVariable("USERNAME");
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return sid + u'-' + QString::number(session);
}

// Whether the program at the other end of the pipe runs as this user. Anyone may make a pipe of
// any name, this program's included: files are never handed to one that another user made.
bool served_by_this_user(const QLocalSocket& socket) {
    ULONG pid = 0;
    if (!GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &pid))
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    std::vector<char> theirs = token_user(process);
    CloseHandle(process);
    std::vector<char> mine = token_user(GetCurrentProcess());
    return !theirs.empty() && !mine.empty() && EqualSid(sid_of(theirs), sid_of(mine));
}

// Whether no pipe has the name yet. The first instance decides who may make the others: a pipe
// that someone else made first is never joined, since its maker would then be served the
// connections meant for this program.
bool pipe_name_is_free(const QString& name) {
    const QString full = QStringLiteral("\\\\.\\pipe\\") + name;
    HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(full.utf16()),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(pipe);
    return true;
}
#endif

}  // namespace

QByteArray encode_hand_over(const QStringList& paths) {
    return with_header(kHandOverVersion, paths_body(paths));
}

QByteArray encode_hand_over(const QStringList& paths, const JobTarget& target, quint64 started) {
    QByteArray body = paths_body(paths);
    put_text(body, target.format);
    put_u32(body, target.beside ? 1 : 0);
    char big_endian[8];
    qToBigEndian(started, big_endian);
    body.append(big_endian, 8);
    return with_header(kHandOverVersionTargeted, body);
}

quint64 hand_over_clock() {
#ifdef Q_OS_WIN
    // 100 ns since 1601, as Windows gives a process's creation time.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ((quint64(now.dwHighDateTime) << 32) | now.dwLowDateTime) * 100;
#else
    // Since boot, as Linux gives a process's start time.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint64(now.tv_sec) * 1000000000ULL + quint64(now.tv_nsec);
#endif
}

namespace {
#ifdef Q_OS_WIN
quint64 creation_time(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return ((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime) * 100;
}
#else
// When the process whose /proc folder is `proc` was made; 0 when that cannot be read.
quint64 creation_time(const QString& proc) {
    QFile stat(proc + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    // The name in parentheses may hold anything; the fields after it are numbers, the start
    // time, in clock ticks since boot, the twentieth of them.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const quint64 ticks = fields.value(19).toULongLong(&ok);
    const long per_second = sysconf(_SC_CLK_TCK);
    return ok && per_second > 0 ? ticks * (1000000000ULL / quint64(per_second)) : 0;
}
#endif
}  // namespace

quint64 process_started() {
    // When the process was made, not when it reached main(): a loaded machine takes longer to
    // load one start's libraries than the next one's, and file managers start them in order.
#ifdef Q_OS_WIN
    if (const quint64 created = creation_time(GetCurrentProcess())) return created;
#else
    if (const quint64 created = creation_time(QStringLiteral("/proc/self"))) return created;
#endif
    return hand_over_clock();
}

namespace {
// A start that keeps a window says so in a name that lasts exactly as long as its process, so
// that a window open elsewhere (another display or session) is never taken for a start still
// on its way: on Windows an event in the session's name space, on Linux an abstract socket name,
// which the system removes with the process, however it ends.
#ifdef Q_OS_WIN
std::wstring window_mark(qint64 pid) {
    return L"Local\\orx-converter-window-" + std::to_wstring(pid);
}
#elif defined(Q_OS_LINUX)
struct WindowMark {
    sockaddr_un address{};
    socklen_t size = 0;
};
WindowMark window_mark(qint64 pid) {
    const QByteArray name = QByteArrayLiteral("orx-converter-") + QByteArray::number(::getuid()) +
                            "-window-" + QByteArray::number(pid);
    WindowMark mark;
    mark.address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte and is as long as the size given.
    std::copy(name.begin(), name.end(), mark.address.sun_path + 1);
    mark.size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return mark;
}
#endif

void mark_as_window() {
    static bool marked = false;
    if (marked) return;
    marked = true;
#ifdef Q_OS_WIN
    // Never closed: it goes with the process.
    CreateEventW(nullptr, TRUE, FALSE, window_mark(GetCurrentProcessId()).c_str());
#elif defined(Q_OS_LINUX)
    // Never closed: it goes with the process, and no child inherits it.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const WindowMark mark = window_mark(::getpid());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&mark.address), mark.size) != 0) ::close(fd);
#endif
}

bool is_window(qint64 pid) {
#ifdef Q_OS_WIN
    HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, window_mark(pid).c_str());
    if (!event) return false;
    CloseHandle(event);
    return true;
#elif defined(Q_OS_LINUX)
    // A datagram socket connects only to a name that is bound, and sends nothing doing so.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const WindowMark mark = window_mark(pid);
    const bool bound =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&mark.address), mark.size) == 0;
    ::close(fd);
    return bound;
#else
    Q_UNUSED(pid);
    return false;
#endif
}
}  // namespace

std::vector<ProgramProcess> other_starts(const QString& program) {
    std::vector<ProgramProcess> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty()) return found;
#ifdef Q_OS_WIN
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD own = GetCurrentProcessId();
    DWORD own_session = 0;
    ProcessIdToSessionId(own, &own_session);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == own) continue;
        // Another session's starts meet a window of their own there.
        DWORD session = 0;
        if (!ProcessIdToSessionId(entry.th32ProcessID, &session) || session != own_session)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH * 4];
        DWORD size = DWORD(std::size(image));
        if (QueryFullProcessImageNameW(process, 0, image, &size) &&
            QDir::fromNativeSeparators(QString::fromWCharArray(image, int(size)))
                    .compare(wanted, Qt::CaseInsensitive) == 0) {
            if (const quint64 created = creation_time(process)) {
                const qint64 pid = qint64(entry.th32ProcessID);
                found.push_back({{pid, created}, is_window(pid)});
            }
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
#else
    const QByteArray target = QFile::encodeName(wanted);
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    const QByteArray own = QByteArray::number(qint64(getpid()));
    while (const dirent* entry = readdir(proc)) {
        const QByteArray name(entry->d_name);
        if (name.isEmpty() || name == own ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        char exe[PATH_MAX];
        // Another user's processes do not tell; they are no starts of this user's.
        const ssize_t size = readlink(("/proc/" + name + "/exe").constData(), exe, sizeof exe);
        if (size <= 0 || QByteArray(exe, size) != target) continue;
        if (const quint64 created = creation_time(QStringLiteral("/proc/") + QString(name))) {
            const qint64 pid = name.toLongLong();
            found.push_back({{pid, created}, is_window(pid)});
        }
    }
    closedir(proc);
#endif
    return found;
}

HandOverRead decode_hand_over(const QByteArray& bytes) {
    // Each field is judged as soon as it is there, so that garbage is refused at once rather
    // than waited on.
    const qsizetype magic = std::min<qsizetype>(bytes.size(), 4);
    if (bytes.left(magic) != QByteArray(kHandOverMagic, magic))
        return bad(QStringLiteral("not a hand-over"));
    if (bytes.size() < 8) return {};
    const quint32 version = get_u32(bytes, 4);
    if (version != kHandOverVersion && version != kHandOverVersionTargeted)
        return bad(QStringLiteral("version %1, not %2 or %3")
                       .arg(version)
                       .arg(kHandOverVersion)
                       .arg(kHandOverVersionTargeted));
    if (bytes.size() < kHandOverHeader) return {};
    const quint32 body = get_u32(bytes, 8);
    if (body > kMaxHandOverBody)
        return bad(
            QStringLiteral("%1 bytes, over the limit of %2").arg(body).arg(kMaxHandOverBody));
    const qsizetype end = kHandOverHeader + qsizetype(body);
    if (bytes.size() < end) return {};
    if (bytes.size() > end) return bad(QStringLiteral("bytes after the message"));

    if (body < 4) return bad(QStringLiteral("no path count"));
    const quint32 count = get_u32(bytes, kHandOverHeader);
    qsizetype at = kHandOverHeader + 4;
    // Each path takes at least its length field: a count beyond that is a lie, whatever follows.
    if (count > quint32(end - at) / 4) return bad(QStringLiteral("%1 paths cannot fit").arg(count));
    HandOverRead read;
    read.version = version;
    for (quint32 i = 0; i < count; ++i) {
        if (end - at < 4) return bad(QStringLiteral("path %1 has no length").arg(i + 1));
        const quint32 length = get_u32(bytes, at);
        at += 4;
        if (length > quint64(end - at))
            return bad(QStringLiteral("path %1 runs past the message").arg(i + 1));
        auto decoder =
            QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        const QString path = decoder.decode(QByteArrayView(bytes.constData() + at, length));
        at += length;
        if (decoder.hasError()) return bad(QStringLiteral("path %1 is not UTF-8").arg(i + 1));
        // Qt would take ":/name" for one of its resources, which no file manager hands over.
        if (path.isEmpty() || path.contains(QChar(0)) || path.startsWith(u':') ||
            !QDir::isAbsolutePath(path))
            return bad(QStringLiteral("path %1 is not an absolute path").arg(i + 1));
        read.paths << path;
    }
    if (version == kHandOverVersionTargeted) {
        if (end - at < 4) return bad(QStringLiteral("no target"));
        const quint32 length = get_u32(bytes, at);
        at += 4;
        if (length > quint64(end - at)) return bad(QStringLiteral("the target runs past the end"));
        const QByteArray format = bytes.mid(at, length);
        at += length;
        // Only a format this program writes, spelled as it spells it.
        if (!format.isEmpty() && !find_output_format(QString::fromLatin1(format)))
            return bad(QStringLiteral("not a format"));
        read.target.format = QString::fromLatin1(format);
        if (end - at < 12) return bad(QStringLiteral("no beside or start time"));
        const quint32 beside = get_u32(bytes, at);
        if (beside > 1) return bad(QStringLiteral("beside is %1").arg(beside));
        read.target.beside = beside == 1;
        read.started = qFromBigEndian<quint64>(bytes.constData() + at + 4);
        at += 12;
    }
    if (at != end) return bad(QStringLiteral("bytes after the last path"));
    read.state = HandOverRead::State::Complete;
    return read;
}

QString instance_suffix() {
    QString suffix = qEnvironmentVariable("ORX_INSTANCE_SUFFIX");
    suffix.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    suffix.truncate(40);
    return suffix.isEmpty() ? QString() : u'-' + suffix;
}

#ifndef Q_OS_WIN
namespace {
// The display the window shows on: a start on another one (another seat, a nested session, X
// forwarded over SSH) opens a window of its own where its user sees it, rather than hand its
// files to a window on a screen the user is not at. ":0" and ":0.0" are one X server.
QString display_part() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    QString kind = QStringLiteral("-wl");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        kind = QStringLiteral("-x");
        const qsizetype colon = display.lastIndexOf(u':');
        const qsizetype dot = colon < 0 ? -1 : display.indexOf(u'.', colon);
        if (dot > 0) display.truncate(dot);
    }
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    display.truncate(40);
    return display.isEmpty() ? QString() : kind + display;
}
}  // namespace
#endif

InstanceAddress instance_address() {
    const QString suffix = instance_suffix();
#ifdef Q_OS_WIN
    const QString base = QStringLiteral("orx-converter-") + windows_user_and_session() + suffix;
    // The pipe name is the user's alone; the lock lives in the user's own temporary folder.
    return {base, QDir(QDir::tempPath()).filePath(base + QStringLiteral(".lock"))};
#else
    // The runtime folder is the user's own (0700), made for such sockets and locks; Qt checks
    // its owner and permissions, and gives none when they are wrong. The user id in the name
    // keeps apart a user and root started with the user's environment.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) return {};
    const QString base =
        QStringLiteral("orx-converter-") + QString::number(::getuid()) + display_part() + suffix;
    return {QDir(dir).filePath(base + QStringLiteral(".socket")),
            QDir(dir).filePath(base + QStringLiteral(".lock"))};
#endif
}

HandOverServer::HandOverServer(QObject* parent)
    : QObject(parent), server_(std::make_unique<QLocalServer>()) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &HandOverServer::take_connection);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const QString& name) {
#ifdef Q_OS_WIN
    if (!pipe_name_is_free(name)) return false;
#endif
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void HandOverServer::close() {
    server_->close();
}

QString HandOverServer::full_server_name() const {
    return server_->fullServerName();
}

// A connection's bytes until they make a message, and whether it has been answered.
struct HandOverServer::Pending {
    QByteArray bytes;
    bool done = false;
    qint64 pid = 0;  // the sender's process
};

namespace {
// The process at the other end of a connection this server took; 0 when that cannot be told.
// Asked of the connection itself, which the sender cannot make say another.
qint64 client_process(QLocalSocket& socket) {
#ifdef Q_OS_WIN
    ULONG pid = 0;
    if (!GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &pid))
        return 0;
    return qint64(pid);
#elif defined(Q_OS_LINUX)
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return qint64(peer.pid);
#else
    Q_UNUSED(socket);
    return 0;
#endif
}
}  // namespace

void HandOverServer::take_connection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto pending = std::make_shared<Pending>();
        pending->pid = client_process(*socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A sender that stops half-way, or that never hangs up after its answer, must not hold
        // its connection, or its memory, for ever.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket, pending] {
            if (pending->done) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            refuse(socket, *pending,
                   QStringLiteral("no whole message within %1 ms").arg(read_timeout_ms));
        });
        timer->start(read_timeout_ms);
        auto read = [this, socket, pending] { read_from(socket, *pending); };
        connect(socket, &QLocalSocket::readyRead, this, read);
        connect(socket, &QLocalSocket::disconnected, this, read);
        read();  // what came with the connection
    }
}

void HandOverServer::read_from(QLocalSocket* socket, Pending& pending) {
    if (pending.done) return;
    pending.bytes += socket->readAll();
    const HandOverRead read = decode_hand_over(pending.bytes);
    switch (read.state) {
        case HandOverRead::State::Incomplete:
            if (socket->state() != QLocalSocket::ConnectedState)
                refuse(socket, pending,
                       QStringLiteral("cut short after %1 bytes").arg(pending.bytes.size()));
            return;
        case HandOverRead::State::Bad:
            refuse(socket, pending, read.error);
            return;
        case HandOverRead::State::Complete:
            break;
    }
    pending.done = true;
    pending.bytes.clear();
    // Taken before the answer goes: once it has its answer, the other start may end at once.
    print_diagnostic(
        QStringLiteral("Handed over by another start: %1 paths").arg(read.paths.size()));
    emit handed_over(read.paths, read.target, read.started, pending.pid);
    socket->write(&kHandOverAck, 1);
    socket->flush();
    // The other start hangs up once it has read the answer; this end waits for that (or for the
    // connection's timer). Hanging up first could lose the answer: the server end of a Windows
    // pipe throws away what its client has not read yet when it disconnects, and that start
    // would then open a window of its own for files this one has already queued.
}

void HandOverServer::refuse(QLocalSocket* socket, Pending& pending, const QString& why) {
    if (pending.done) return;
    pending.done = true;
    pending.bytes.clear();
    print_diagnostic(QStringLiteral("Hand-over refused: ") + why);
    socket->abort();
    socket->deleteLater();
}

HandOverResult hand_over(const QString& server_name, const QStringList& paths, int timeout_ms) {
    return hand_over(server_name, paths, {}, 0, timeout_ms);
}

HandOverResult hand_over(const QString& server_name, const QStringList& paths,
                         const JobTarget& target, quint64 started, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return std::max(1, int(timeout_ms - clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (!socket.waitForConnected(left())) return HandOverResult::NoServer;
#ifdef Q_OS_WIN
    if (!served_by_this_user(socket)) return HandOverResult::Foreign;
    // Windows lets a program bring its window forward only with leave from the one in front,
    // which is this start, launched by the user a moment ago.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    // A start that says nothing but its files speaks the first version, which every window
    // understands.
    socket.write(target.isEmpty() && started == 0 ? encode_hand_over(paths)
                                                  : encode_hand_over(paths, target, started));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left())) return HandOverResult::NoAnswer;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(left())) return HandOverResult::NoAnswer;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == kHandOverAck ? HandOverResult::Delivered : HandOverResult::NoAnswer;
}

SingleInstance::SingleInstance(InstanceAddress address)
    : address_(std::move(address)), lock_(address_.lock_path) {
    // Held for as long as the window is open, however long: only a dead holder makes it stale,
    // which the lock file's process id tells.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    release();
}

SingleInstance::Role SingleInstance::start(const QStringList& paths, int patience_ms) {
    return start(paths, {}, 0, patience_ms);
}

SingleInstance::Role SingleInstance::start(const QStringList& paths, const JobTarget& target,
                                           quint64 started, int patience_ms) {
    const Role role = meet(paths, target, started, patience_ms);
    if (role != Role::Handed) mark_as_window();
    return role;
}

SingleInstance::Role SingleInstance::meet(const QStringList& paths, const JobTarget& target,
                                          quint64 started, int patience_ms) {
    auto alone = [](const QString& why) {
        print_diagnostic(why + QStringLiteral(": this start opens a window of its own."));
        return Role::Alone;
    };
    if (address_.server_name.isEmpty())
        return alone(QStringLiteral("No private runtime folder to meet other starts in"));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        switch (hand_over(address_.server_name, paths, target, started, kAnswerTimeoutMs)) {
            case HandOverResult::Delivered:
                return Role::Handed;
            case HandOverResult::NoAnswer:
                return alone(QStringLiteral("The window that is open did not take the files"));
            case HandOverResult::Foreign:
                return alone(QStringLiteral("Another user's program holds the meeting place"));
            case HandOverResult::NoServer:
                break;
        }
        // Nobody listens: the first start is gone (a server it left behind refuses
        // connections), or it has the lock but does not listen yet. The lock tells which.
        if (lock_.tryLock(0)) {
            if (server_.listen(address_.server_name)) return Role::First;
            lock_.unlock();
            return alone(QStringLiteral("Cannot listen for other starts"));
        }
        if (lock_.error() != QLockFile::LockFailedError)
            return alone(QStringLiteral("Cannot lock ") + address_.lock_path);
        // A start that was killed leaves its process number in the lock. When this start has
        // been given that same number (Windows hands numbers out again soon), the lock looks
        // held by a live converter for ever. Removing it fails while anyone really holds it.
        qint64 holder = 0;
        if (lock_.getLockInfo(&holder, nullptr, nullptr) &&
            holder == QCoreApplication::applicationPid() && lock_.removeStaleLockFile())
            continue;
        if (clock.elapsed() > patience_ms)
            return alone(QStringLiteral("The window that is open does not listen"));
        QThread::msleep(20);
    }
}

void SingleInstance::release() {
    // In this order: a start that took the lock first would have its new server's socket
    // removed by this server's close.
    server_.close();
    if (lock_.isLocked()) lock_.unlock();
}

namespace {
// Whether start `a` was made before start `b`. Linux tells when a process was made in 10 ms
// ticks, in which a shell makes several starts; within one it hands out process numbers in
// increasing order. Windows' process numbers say nothing of order.
bool made_before(const StartId& a, const StartId& b) {
    if (a.started != b.started) return a.started < b.started;
#ifdef Q_OS_WIN
    return false;
#else
    return a.pid < b.pid;
#endif
}

bool among(const std::vector<StartId>& starts, const StartId& start) {
    return std::find(starts.begin(), starts.end(), start) != starts.end();
}
}  // namespace

HandOverHold::HandOverHold(Clock now_ms, Processes processes)
    : now_ms_(std::move(now_ms)), processes_(std::move(processes)) {}

void HandOverHold::hear(const StartId& start, const QStringList& paths, const JobTarget& target) {
    // A start that only brings the window forward is no longer on its way either.
    if (!among(heard_, start)) heard_.push_back(start);
    if (paths.isEmpty()) return;
    last_heard_ms_ = now_ms_();
    held_.push_back({start, Files{paths, target}});
}

std::vector<HandOverHold::Files> HandOverHold::settle() {
    if (held_.empty()) return {};
    const qint64 quiet = now_ms_() - last_heard_ms_;
    if (quiet < kHandOverSettleMs) return {};
    const std::vector<ProgramProcess> processes = processes_();
    // A start heard or given up on whose process has gone is never seen again: a process made
    // later with its number was made at another time.
    const auto gone = [&processes](const StartId& start) {
        return std::none_of(processes.begin(), processes.end(),
                            [&start](const ProgramProcess& p) { return p.start == start; });
    };
    std::erase_if(heard_, gone);
    std::erase_if(passed_, gone);
    // A start made before the newest one heard and still on its way (loading its libraries,
    // which on a loaded machine one start may take seconds longer to do than the next) is waited
    // for, so that its files take their place. A window, however lately opened, is no start on
    // its way. A start is told by its process and when that
    // was made: several are made in one tick of the clock that tells it.
    StartId newest = held_.front().start;
    for (const Held& held : held_)
        if (!made_before(held.start, newest)) newest = held.start;
    std::vector<StartId> on_their_way;
    for (const ProgramProcess& process : processes) {
        const StartId& start = process.start;
        if (!process.window && !made_before(newest, start) && !among(heard_, start) &&
            !among(passed_, start))
            on_their_way.push_back(start);
    }
    if (!on_their_way.empty()) {
        if (quiet < kHandOverSettleLongestMs) return {};
        // A start that has not come in all that time is not waited for again.
        passed_.insert(passed_.end(), on_their_way.begin(), on_their_way.end());
    }
    return take();
}

std::vector<HandOverHold::Files> HandOverHold::take() {
    // Those made in the same tick on Windows keep the order they were heard in.
    std::stable_sort(held_.begin(), held_.end(),
                     [](const Held& a, const Held& b) { return made_before(a.start, b.start); });
    std::vector<Files> files;
    for (Held& held : std::exchange(held_, {})) files.push_back(std::move(held.files));
    return files;
}

void take_hand_overs(HandOverServer& server, MediaConverterApp& app, const QStringList& own,
                     const JobTarget& own_target, quint64 own_started, const QString& program) {
    const QString starts_of = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    struct Settling {
        QElapsedTimer clock;
        HandOverHold hold;
        QTimer timer;
        explicit Settling(const QString& starts_of)
            : hold([this] { return clock.elapsed(); },
                   [starts_of] { return other_starts(starts_of); }) {
            clock.start();
        }
    };
    auto settling = std::make_shared<Settling>(starts_of);
    settling->timer.setSingleShot(true);
    // The timer goes with `settling`, which the hand-overs' connection keeps.
    QObject::connect(&settling->timer, &QTimer::timeout, &app, [&app, held = settling.get()] {
        // Each start's files join as a drop of their own, with their own target; a run they ask
        // for starts with the first of them and the others join it.
        for (const HandOverHold::Files& files : held->hold.settle())
            app.drop_paths(files.paths, files.target);
        if (held->hold.holding()) held->timer.start(kHandOverSettleMs / 3);
    });
    auto hold = [settling](const QStringList& paths, const JobTarget& target, quint64 started,
                           qint64 pid) {
        // A start that did not say when it began counts as beginning now.
        if (started == 0) started = hand_over_clock();
        settling->hold.hear({pid, started}, paths, target);
        if (!paths.isEmpty()) settling->timer.start(kHandOverSettleMs);
    };
    hold(own, own_target, own_started, QCoreApplication::applicationPid());
    app.take_held_files = [&app, settling] {
        for (const HandOverHold::Files& files : settling->hold.take())
            app.drop_paths(files.paths, files.target);
    };
    // Held at once, before the start is told its files arrived and goes: a start that has gone
    // is no longer among those on their way, so until then it must be among those heard. (Queued,
    // the settling could come between, and release the files before it.) The drop, which may
    // raise a message box, comes later from the timer, outside the socket's handler.
    QObject::connect(&server, &HandOverServer::handed_over, &app,
                     [&app, hold](const QStringList& paths, const JobTarget& target,
                                  quint64 started, qint64 pid) {
                         hold(paths, target, started, pid);
                         QMetaObject::invokeMethod(
                             &app, [&app] { app.bring_to_front(); }, Qt::QueuedConnection);
                     });
}

}  // namespace orx
