/*
 * Turns the result of a finished run into a short title and body, and shows them through the
 * desktop's own notification channel. The wording is the same on each platform; only the delivery
 * is chosen at compile time. On Windows one tray icon is kept between notices and hidden again
 * after each balloon. Elsewhere a D-Bus call carries the text, the icon's location and the icon's
 * pixels, which need a registered metatype with stream operators. Both deliveries return early
 * when the desktop offers no channel.
 */
#include "run_notice.h"

#include <QCoreApplication>
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <optional>

#ifdef Q_OS_WIN
#include <QSystemTrayIcon>
#include <QTimer>
#else
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#endif

namespace orx {

// translate() fills %n from `total` and picks the plural form by it, leaving %1 for arg(): 1
// converted of 3 gives "Stopped after converting 1 of 3 files."
QString stopped_text(const RunEnd& end) {
    return QCoreApplication::translate(
               "orx::RunNotice",
               "Stopped after converting %1 of %n files. The rest are still in the queue.", nullptr,
               end.total)
        .arg(end.converted);
}

RunNotice run_notice(const RunEnd& end) {
    if (end.stopped)
        return {QCoreApplication::translate("orx::RunNotice", "Conversion Stopped"),
                stopped_text(end)};
    // A run that was not stopped finished every job it took on: the rest failed.
    const int failed = std::max(0, end.total - end.converted);
    // The plural form follows the converted count, not the total: with total 120 and converted
    // 118, `failed` is 2 and %n is 118. With no failures the shorter sentence is used.
    QString body =
        failed > 0 ? QCoreApplication::translate("orx::RunNotice", "%n files converted, %1 failed",
                                                 nullptr, end.converted)
                         .arg(failed)
                   : QCoreApplication::translate("orx::RunNotice", "%n files converted", nullptr,
                                                 end.converted);
    return {QCoreApplication::translate("orx::RunNotice", "Conversion Complete"), body};
}

#ifdef Q_OS_WIN

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

DesktopNotifier::~DesktopNotifier() {
    // The tray icon is created without a parent, so it must be deleted here; it is still null if
    // no notice was shown.
    delete tray_;
}

void DesktopNotifier::notify(const RunNotice& notice, const QIcon& icon, const QString&) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    // Created at the first notice and reused, so the click connection is made only once.
    if (!tray_) {
        tray_ = new QSystemTrayIcon;
        // The icon is there only for the balloon: it goes when the balloon is clicked or gone.
        connect(tray_, &QSystemTrayIcon::messageClicked, tray_, &QSystemTrayIcon::hide);
    }
    tray_->setIcon(icon);
    tray_->show();
    constexpr int kShownMs = 10000;
    tray_->showMessage(notice.summary, notice.body, icon, kShownMs);
    // Hides the icon two seconds after the time asked for the balloon. With `tray_` as context,
    // the timer's call is dropped if the icon is destroyed first.
    QTimer::singleShot(kShownMs + 2000, tray_, [tray = tray_] { tray->hide(); });
}

#else

namespace {

// The "image-data" hint: the picture itself, for servers that cannot read the icon's file.
struct NotificationImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    bool alpha = true;
    int bits_per_sample = 8;
    int channels = 4;
    QByteArray data;
};

}  // namespace

}  // namespace orx

Q_DECLARE_METATYPE(orx::NotificationImage)

namespace orx {

namespace {

// The order and types written here are the wire format, (iiibiiay). Reordering them changes the
// signature that the receiver checks; operator>> must read in the same order.
QDBusArgument& operator<<(QDBusArgument& arg, const NotificationImage& image) {
    arg.beginStructure();
    arg << image.width << image.height << image.stride << image.alpha << image.bits_per_sample
        << image.channels << image.data;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, NotificationImage& image) {
    arg.beginStructure();
    arg >> image.width >> image.height >> image.stride >> image.alpha >> image.bits_per_sample >>
        image.channels >> image.data;
    arg.endStructure();
    return arg;
}

std::optional<NotificationImage> image_of(const QIcon& icon) {
    if (icon.isNull()) return std::nullopt;
    // RGBA8888 is what makes the struct's defaults true: four channels of 8 bits, with alpha. A 64
    // by 64 picture has a stride of 256 bytes and 16384 bytes of data.
    const QImage image = icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return std::nullopt;
    NotificationImage out;
    out.width = image.width();
    out.height = image.height();
    out.stride = int(image.bytesPerLine());
    // This constructor copies the pixels, so they outlive the local `image`.
    out.data = QByteArray(reinterpret_cast<const char*>(image.constBits()),
                          qsizetype(image.sizeInBytes()));
    return out;
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    // D-Bus can only marshal the custom struct inside a QVariant once its type is registered, so
    // this comes before any notify().
    qDBusRegisterMetaType<NotificationImage>();
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const RunNotice& notice, const QIcon& icon, const QString& icon_path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("com.orrendel.OrxConverter"));
    if (const auto image = image_of(icon))
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(*image));
    const QString app_icon =
        icon_path.isEmpty() ? QString() : QUrl::fromLocalFile(icon_path).toString();
    // Notify takes its arguments by position and type: 0u is the unsigned id meaning "replace
    // nothing", the empty list means no actions, and -1 leaves the display time to the server.
    call << QStringLiteral("ORX Media Converter") << 0u << app_icon << notice.summary << notice.body
         << QStringList() << hints << -1;
    // Sent without waiting: no answer, or an error for want of a server, changes nothing.
    bus.send(call);
}

#endif

}  // namespace orx
