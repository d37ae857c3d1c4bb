// Stands in for a screen reader on the accessibility bus: it asks the AT-SPI registry for every
// object, window and focus event, as Orca does, so that programs send them, and for each one it
// asks the object that sent it for its name and role.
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
#include <utility>

namespace {

class Listener : public QObject {
    Q_OBJECT
  public:
    explicit Listener(QDBusConnection bus) : bus_(std::move(bus)) {}
    long long events = 0;
  public slots:
    // As a screen reader does on each event: asks the object it came from for its name and its
    // role, which the program answers over the bus.
    void event(const QDBusMessage& message) {
        ++events;
        const QString from = message.service(), path = message.path();
        if (from.isEmpty() || path.isEmpty()) return;
        bus_.asyncCall(QDBusMessage::createMethodCall(
            from, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole")));
        QDBusMessage name = QDBusMessage::createMethodCall(
            from, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        name << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        bus_.asyncCall(name);
    }

  private:
    QDBusConnection bus_;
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
    Listener listener(bus);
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
