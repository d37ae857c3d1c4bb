// Stands in for a screen reader on the accessibility bus: it asks the AT-SPI registry for every
// object, window and focus event, as Orca does, so that programs send them, and it receives them.
// Without a listener Qt's bridge sends almost nothing, and a benchmark would measure no cost.
// Runs until it is ended (SIGTERM); then prints how many events it received.
// Usage: a11y_listener (inside a session whose bus runs the AT-SPI bus launcher)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>
#include <csignal>
#include <cstdio>

namespace {

class Listener : public QObject {
    Q_OBJECT
  public:
    long long events = 0;
  public slots:
    void event(const QDBusMessage&) { ++events; }
};

void end(int) {
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"));
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) {
        std::fprintf(stderr, "a11y_listener: no accessibility bus: %s\n",
                     qPrintable(address.error().message()));
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "a11y_listener: cannot connect to %s\n", qPrintable(address.value()));
        return 1;
    }
    Listener listener;
    for (const char* kind : {"Object", "Window", "Focus"}) {
        bus.connect({}, {}, QStringLiteral("org.a11y.atspi.Event.") + QLatin1String(kind), {},
                    &listener, SLOT(event(QDBusMessage)));
    }
    QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/registry"),
                            QStringLiteral("org.a11y.atspi.Registry"), bus);
    for (const char* event : {"object:", "window:", "focus:"}) {
        const QDBusMessage reply = registry.call(
            QStringLiteral("RegisterEvent"), QString::fromLatin1(event), QStringList(), QString());
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "a11y_listener: %s\n", qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    std::signal(SIGTERM, end);
    std::signal(SIGINT, end);
    std::printf("listening\n");
    std::fflush(stdout);
    app.exec();
    std::printf("a11y_listener: %lld events received\n", listener.events);
    return 0;
}

#include "a11y_listener.moc"
