#include "hand_over_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "diagnostic.h"
#include "hand_over_message.h"
#include "program_processes.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include "windows_pipe_checks.h"
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace orx {

namespace {
// How long a later start waits for the first to take its files.
constexpr int kAnswerTimeoutMs = 3000;
}  // namespace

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

}  // namespace orx
