// What a run does on the desktop around the window: the progress line under the heading, the
// logind lock that keeps the computer awake, and the notification when the run ends unseen.
// logind and the notification server are python3-dbusmock's, each on a bus of its own.
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "media_converter_app.h"
#include "run_notice.h"
#include "test_support.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

const QString kIcon = QStringLiteral("orrendel_logo.ico");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// One Notify call as the server got it.
struct Notification {
    QString app_icon, summary, body;
    QStringList hints;  // the names of the hints
};

// A private bus from dbus-daemon; its address, empty when it could not start.
QString start_bus(QProcess& daemon) {
    daemon.start(QStringLiteral("dbus-daemon"),
                 {"--session", "--nofork", "--nopidfile", "--print-address"});
    if (!daemon.waitForStarted(10000)) return {};
    while (!daemon.canReadLine())
        if (!daemon.waitForReadyRead(10000)) return {};
    return QString::fromUtf8(daemon.readLine()).trimmed();
}

void stop_process(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// A Python that has dbusmock: Debian's package is the system Python's, which another Python
// first on the PATH would not see.
QString python_with_dbusmock() {
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess check;
        check.start(python, {"-c", "import dbusmock"});
        if (check.waitForFinished(30000) && check.exitStatus() == QProcess::NormalExit &&
            check.exitCode() == 0)
            return python;
    }
    return {};
}

QDBusMessage mock_call(const QDBusConnection& bus, const QString& service, const QString& path,
                       const QString& interface, const QString& method,
                       const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    return QDBusConnection(bus).call(call, QDBus::Block, 10000);
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

    QProcess system_bus_, session_bus_, logind_, notifier_;
    QTemporaryDir base_;
    RecordingDialogs dialogs_;
    std::unique_ptr<MediaConverterApp> app_;

    static QDBusConnection system() { return QDBusConnection::systemBus(); }
    static QDBusConnection session() { return QDBusConnection::sessionBus(); }

    // The inhibitor locks logind holds now: "what|who|why|mode" each.
    QStringList inhibitors() {
        const QDBusMessage reply = mock_call(system(), kLogind, "/org/freedesktop/login1",
                                             "org.freedesktop.login1.Manager", "ListInhibitors");
        if (reply.type() != QDBusMessage::ReplyMessage) return {"no answer"};
        QStringList out;
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            out << QStringList{what, who, why, mode}.join('|');
        }
        arg.endArray();
        return out;
    }

    QList<Notification> notifications() {
        const QDBusMessage reply =
            mock_call(session(), kNotifications, "/org/freedesktop/Notifications", kMockInterface,
                      "GetMethodCalls", {QStringLiteral("Notify")});
        QList<Notification> out;
        if (reply.type() != QDBusMessage::ReplyMessage) return out;
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong when = 0;
            QVariantList args;
            arg.beginStructure();
            arg >> when;
            arg.beginArray();
            while (!arg.atEnd()) {
                QDBusVariant value;
                arg >> value;
                args << value.variant();
            }
            arg.endArray();
            arg.endStructure();
            if (args.size() != 8) continue;
            QVariantMap hints;
            args[6].value<QDBusArgument>() >> hints;
            out << Notification{args[2].toString(), args[3].toString(), args[4].toString(),
                                hints.keys()};
        }
        arg.endArray();
        return out;
    }

    void start_run(const QStringList& files, int jobs = 1) {
        app_->add_files(files);
        app_->parallel_jobs = jobs;
        app_->start_conversion();
        QVERIFY(app_->is_converting());
    }

    // Shows the window and makes it the active one, or another window the active one.
    void make_window_active(bool active, QWidget& other) {
        app_->root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_->root.get()));
        QWidget* front = active ? app_->root.get() : &other;
        front->show();
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));
        QCOMPARE(app_->root->isActiveWindow(), active);
    }

  private slots:
    void initTestCase() {
        const QString python = python_with_dbusmock();
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() || python.isEmpty())
            QSKIP(
                "dbus-daemon or python3-dbusmock is not installed (scripts/setup.sh installs "
                "them)");
        // The program's icon beside it, as where it is installed.
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(ORX_CONVERTER)).dir().filePath(kIcon),
                            QDir(base_.path()).filePath(kIcon)));
        const QString system_address = start_bus(system_bus_);
        const QString session_address = start_bus(session_bus_);
        QVERIFY(!system_address.isEmpty() && !session_address.isEmpty());
        // Before anything in this process opens a bus: the two buses are these.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", system_address.toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", session_address.toUtf8());
        // The mocks log every call on their standard output; nobody reads it.
        for (QProcess* mock : {&logind_, &notifier_})
            mock->setStandardOutputFile(QProcess::nullDevice());
        logind_.start(python, {"-m", "dbusmock", "--template", "logind"});
        notifier_.start(python, {"-m", "dbusmock", "--template", "notification_daemon"});
        QVERIFY(system().isConnected() && session().isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(system().interface()->isServiceRegistered(kLogind), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(session().interface()->isServiceRegistered(kNotifications), 20000);
    }
    void cleanupTestCase() {
        app_.reset();
        for (QProcess* p : {&logind_, &notifier_, &system_bus_, &session_bus_}) stop_process(*p);
    }
    void init() {
        dialogs_ = RecordingDialogs();
        app_ = std::make_unique<MediaConverterApp>(dialogs_, base_.path());
        mock_call(session(), kNotifications, "/org/freedesktop/Notifications", kMockInterface,
                  "ClearCalls");
    }
    void cleanup() {
        app_.reset();
        QFile::remove(QDir(base_.path()).filePath(kFfmpegName));
    }

    void notice_text_data() {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("many, some failed") << false << 118 << 120 << "Conversion Complete"
                                           << "118 files converted, 2 failed";
        QTest::newRow("one, none failed") << false << 1 << 1 << "Conversion Complete"
                                          << "1 file converted";
        QTest::newRow("none converted") << false << 0 << 3 << "Conversion Complete"
                                        << "0 files converted, 3 failed";
        QTest::newRow("stopped")
            << true << 1 << 3 << "Conversion Stopped"
            << "Stopped after converting 1 of 3 files. The rest are still in the queue.";
        QTest::newRow("stopped, one file")
            << true << 0 << 1 << "Conversion Stopped"
            << "Stopped after converting 0 of 1 file. The rest are still in the queue.";
    }
    void notice_text() {
        QFETCH(bool, stopped);
        QFETCH(int, converted);
        QFETCH(int, total);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        const RunNotice notice = run_notice({stopped, converted, total});
        QCOMPARE(notice.summary, summary);
        QCOMPARE(notice.body, body);
    }

    // The progress line shows while the run goes, follows the queue, and goes with the run.
    void progress_line_follows_the_run() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        app_->queue.set_output_folder(out.path());
        QLabel* line = app_->run_progress_label;
        QVERIFY(line->isHidden());
        start_run({"/in/a.mkv", "/in/b.mkv", "/in/c.mkv"}, 2);
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QString("0 of 3 files done"));
        // Two files half converted: ten media seconds, in the time the run has gone.
        const QString dot = QString::fromUtf8(" \xc2\xb7 about ");
        QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith("0 of 3 files done" + dot), 10000);
        QVERIFY(line->text().endsWith(" left"));
        app_->add_files({"/in/d.mkv"});
        QVERIFY(line->text().startsWith("0 of 4 files done" + dot));
        app_->remove_job(app_->queue.take_view(3, 1).at(0).job);
        QVERIFY(line->text().startsWith("0 of 3 files done" + dot));
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (3 files)"));
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/false);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 20000);
        QVERIFY(line->isHidden());
    }

    void sleep_is_held_off_while_the_run_goes_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("run ends") << "end";
        QTest::newRow("stopped") << "stop";
        QTest::newRow("window closes") << "close";
    }
    void sleep_is_held_off_while_the_run_goes() {
        QFETCH(QString, ending);
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        app_->queue.set_output_folder(out.path());
        QCOMPARE(inhibitors(), QStringList());
        start_run({"/in/a.mkv"});
        const QStringList held{"sleep:idle|ORX Media Converter|Converting files|block"};
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors(), held, 10000);
        // The second call is the conversion; the probe before it is alive for a moment too.
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls() == 2 && fake.alive() == 1, 10000);
        if (ending == "end") {
            fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/false);
            QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 20000);
        } else if (ending == "stop") {
            app_->stop_conversion();
        } else {
            app_.reset();
        }
        // logind lets the lock go only once every copy of its descriptor is closed.
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors(), QStringList(), 10000);
        if (app_) QTRY_VERIFY_WITH_TIMEOUT(!app_->is_converting(), 10000);
    }

    void one_notification_when_the_window_is_not_active_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("elsewhere") << false << false << "Conversion Complete"
                                   << "1 file converted, 1 failed";
        QTest::newRow("elsewhere, stopped")
            << false << true << "Conversion Stopped"
            << "Stopped after converting 0 of 2 files. The rest are still in the queue.";
        QTest::newRow("watching") << true << false << QString() << QString();
    }
    void one_notification_when_the_window_is_not_active() {
        QFETCH(bool, active);
        QFETCH(bool, stop);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QTemporaryDir media, out;
        // A real clip and a file that is not there: one converts, one fails.
        const QString clip = make_media(media.path(), "clip.wav", false, 1.0);
        QVERIFY(!clip.isEmpty());
        FakeFfmpeg fake;  // used only when the run is stopped
        if (stop) {
            fake.set_probe("  Duration: 00:00:10.00,\n");
            fake.set_convert("time=00:00:01.00\r", 0, true, /*hang=*/true);
        }
        copy_program(stop ? kFakeFfmpeg : kRealFfmpeg, base_.path(), kFfmpegName);
        app_->queue.set_output_folder(out.path());
        QWidget other;
        other.resize(200, 100);
        make_window_active(active, other);
        start_run({clip, QDir(media.path()).filePath("missing.wav")});
        if (stop) {
            // The clip converts (and hangs there); the one probe of both files is over.
            QTRY_VERIFY_WITH_TIMEOUT(app_->queue.take_view()[0].status == "converting" &&
                                         fake.calls() == 2 && fake.alive() == 1,
                                     30000);
            app_->stop_conversion();
        }
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 60000);
        // The message box comes as well.
        QCOMPARE(dialogs_.messages[0].section('|', 0, 0),
                 stop ? QString("Conversion Stopped") : QString("Conversion Complete"));
        if (active) {
            QTest::qWait(500);
            QCOMPARE(notifications().size(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(notifications().size(), 1, 10000);
        QTest::qWait(300);
        const QList<Notification> sent = notifications();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].summary, summary);
        QCOMPARE(sent[0].body, body);
        // The program's icon, as its file and as a picture for servers that cannot read it.
        QCOMPARE(sent[0].app_icon,
                 QUrl::fromLocalFile(QDir(base_.path()).filePath(kIcon)).toString());
        QVERIFY(sent[0].hints.contains("image-data"));
    }

    // Without logind or a notification server a run goes as ever, saying so once at most.
    void no_services_no_errors() {
        stop_process(logind_);
        stop_process(notifier_);
        QTRY_VERIFY_WITH_TIMEOUT(!system().interface()->isServiceRegistered(kLogind), 10000);
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:10.00\r", 0, true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        app_->queue.set_output_folder(out.path());
        StdoutCapture capture;
        for (int run = 1; run <= 2; ++run) {
            start_run({"/in/a.mkv"});
            QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), run, 20000);
            QCOMPARE(dialogs_.messages.last(), QString("Conversion Complete|All files processed."));
        }
        QCOMPARE(QString::fromUtf8(capture.text()).count("may sleep"), 1);
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
