// The sleep lock on Linux: a logind inhibitor lock, asked for over the system bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include "diagnostic.h"
#include "sleep_inhibitor.h"

namespace orx {

struct SleepInhibitor::Lock {
    QDBusUnixFileDescriptor fd;
};

SleepInhibitor::SleepInhibitor(QObject* parent) : QObject(parent) {}

SleepInhibitor::~SleepInhibitor() {
    release();
}

void SleepInhibitor::tell_once(const QString& why) {
    // Once for the program, not at every Start: a desktop without logind stays without it.
    static bool told = false;
    if (told) return;
    told = true;
    print_diagnostic(QStringLiteral("The computer may sleep during conversions: ") + why);
}

void SleepInhibitor::hold() {
    if (lock_ || asking_ != 0) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        tell_once(QStringLiteral("no system bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QStringLiteral("ORX Media Converter")
         << QStringLiteral("Converting files") << QStringLiteral("block");
    const quint64 request = ++requests_;
    asking_ = request;
    // Not waited for: a slow logind must not hold up Start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                // An answer that comes after release() is let go at once, with the reply.
                if (request != asking_) return;
                asking_ = 0;
                if (reply.isError()) {
                    tell_once(reply.error().message());
                    return;
                }
                if (!reply.value().isValid()) return;
                lock_ = std::make_unique<Lock>(Lock{reply.value()});
            });
}

void SleepInhibitor::release() {
    asking_ = 0;
    // The copy of the descriptor is closed with it, and logind lets the lock go.
    lock_.reset();
}

bool SleepInhibitor::is_held() const {
    return lock_ != nullptr;
}

}  // namespace orx
