#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include "conversion_run.h"

class QSystemTrayIcon;

namespace orx {

// What the desktop is told when a run ends while the user is elsewhere.
struct RunNotice {
    QString summary;
    QString body;
};

// The end-of-run message of a stopped run: "Stopped after converting 1 of 3 files. …"
QString stopped_text(const RunEnd& end);
// "Conversion Complete" with "118 files converted, 2 failed", or "Conversion Stopped" with
// stopped_text().
RunNotice run_notice(const RunEnd& end);

// Sends desktop notifications in the program's name: org.freedesktop.Notifications on the session
// bus on Linux, a tray balloon on Windows (the tray icon shows only while the balloon does).
// Where there is no notification service nothing is shown, and nothing is said.
class DesktopNotifier : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifier(QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // `icon` is the program's; `icon_path` its file, for servers that take a file.
    void notify(const RunNotice& notice, const QIcon& icon, const QString& icon_path);

  private:
#ifdef Q_OS_WIN
    QSystemTrayIcon* tray_ = nullptr;
#endif
};

}  // namespace orx
