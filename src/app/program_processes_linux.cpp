#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstddef>

#include "program_processes.h"

namespace orx {

quint64 hand_over_clock() {
    // Since boot, as Linux gives a process's start time.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint64(now.tv_sec) * 1000000000ULL + quint64(now.tv_nsec);
}

namespace {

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

// A start that keeps a window says so in a name that lasts exactly as long as its process, so
// that a window open elsewhere (another display or session) is never taken for a start still
// on its way: an abstract socket name, which the system removes with the process, however it
// ends.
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

bool is_window(qint64 pid) {
    // A datagram socket connects only to a name that is bound, and sends nothing doing so.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const WindowMark mark = window_mark(pid);
    const bool bound =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&mark.address), mark.size) == 0;
    ::close(fd);
    return bound;
}

}  // namespace

quint64 process_started() {
    // When the process was made, not when it reached main(): a loaded machine takes longer to
    // load one start's libraries than the next one's, and file managers start them in order.
    if (const quint64 created = creation_time(QStringLiteral("/proc/self"))) return created;
    return hand_over_clock();
}

bool made_before(const StartId& a, const StartId& b) {
    // Linux tells when a process was made in 10 ms ticks, in which a shell makes several
    // starts; within one it hands out process numbers in increasing order.
    if (a.started != b.started) return a.started < b.started;
    return a.pid < b.pid;
}

void mark_as_window() {
    static bool marked = false;
    if (marked) return;
    marked = true;
    // Never closed: it goes with the process, and no child inherits it.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const WindowMark mark = window_mark(::getpid());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&mark.address), mark.size) != 0) ::close(fd);
}

std::vector<ProgramProcess> other_starts(const QString& program) {
    std::vector<ProgramProcess> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty()) return found;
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
    return found;
}

}  // namespace orx
