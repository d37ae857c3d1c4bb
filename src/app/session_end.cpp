#include "session_end.h"

#include <QApplication>
#include <QSessionManager>

#include "media_converter_app.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>

#include <cerrno>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <QWidget>
#endif

namespace orx {

#ifdef Q_OS_UNIX
namespace {
int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}
}  // namespace
#endif

SessionEnd::SessionEnd(MediaConverterApp& app) : QObject(&app), app_(app) {
#ifdef Q_OS_UNIX
    if (signal_pipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        end_session();
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
    // Windows asks before it ends the session; the program is ended right after.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
        end_session();
    });
}

SessionEnd::~SessionEnd() {
#ifdef Q_OS_UNIX
    // The default again: a signal after the window is gone ends the program as usual.
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
#endif
}

void SessionEnd::end_session() {
    app_.end_session();
    // Not quit(), which closes the window first, and a closed window is a clean end that empties
    // the journal.
    QCoreApplication::exit(0);
}

}  // namespace orx
