#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include "conversion_run.h"
#include "safe_output.h"
#include "test_support.h"

using namespace orx;
using namespace orx::test;

namespace {

#ifdef Q_OS_LINUX
// Runs `program` to its end; whether it succeeded, what it wrote on standard output in `out`.
bool run_tool(const QString& program, const QStringList& args, QString* out = nullptr) {
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        qWarning() << program << args << "failed:" << tool.readAllStandardError();
        return false;
    }
    if (out) *out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    return true;
}

// A file's access ACL as getfacl lists it, its owner's, group's and others' entries, any named
// ones and their mask, without the file's name; empty when it cannot be read.
QString acl_of(const QString& path) {
    QString listing;
    return run_tool(QStringLiteral("getfacl"), {"--omit-header", "--", path}, &listing) ? listing
                                                                                        : QString();
}

int mode_of(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
QString octal(int mode) {
    return QString::number(mode, 8);
}
#endif

}  // namespace

class TestSafeOutput : public QObject {
    Q_OBJECT

  private slots:
#ifdef Q_OS_LINUX
    // An output is for whoever any new file in its folder is for: a group share's default ACL
    // (setfacl -d) gives every file made there, by cp, touch or FFmpeg, the group's access
    // whatever the user's umask, and a folder without one gives 0666 less the umask. The output
    // gets the very mode and ACL that touch gives a new file in the same folder, under the same
    // umask; the partial file is the owner's alone while it is written.
    void an_output_gets_what_any_new_file_in_its_folder_gets_data() {
        QTest::addColumn<QString>("default_acl");  // setfacl -d -m's entries; none when empty
        QTest::addColumn<int>("umask");
        QTest::newRow("no ACL, umask 077") << QString() << 077;
        QTest::newRow("no ACL, umask 022") << QString() << 022;
        QTest::newRow("group share, umask 077") << QString("g::rw,o::r") << 077;
        QTest::newRow("group share, umask 022") << QString("g::rw,o::r") << 022;
        // A named entry brings a mask, which every named entry's access passes through.
        QTest::newRow("named group, umask 077") << QString("g::rw,o::r,g:12345:rw") << 077;
    }
    void an_output_gets_what_any_new_file_in_its_folder_gets() {
        QFETCH(QString, default_acl);
        QFETCH(int, umask);
        QVERIFY2(!QStandardPaths::findExecutable("setfacl").isEmpty() &&
                     !QStandardPaths::findExecutable("getfacl").isEmpty(),
                 "setfacl and getfacl (Debian's acl) are needed");
        QTemporaryDir root;
        const QString share = root.filePath("share");
        QVERIFY(QDir().mkpath(share));
        if (!default_acl.isEmpty()) {
            QProcess setfacl;
            setfacl.start("setfacl", {"-d", "-m", default_acl, share});
            QVERIFY(setfacl.waitForFinished(30000));
            if (setfacl.exitCode() != 0)
                QSKIP(qPrintable("this file system takes no ACL: " +
                                 QString::fromLocal8Bit(setfacl.readAllStandardError())));
        }
        const QString clip = make_media(root.path(), "clip.wav", false, 0.5);
        QVERIFY(!clip.isEmpty());

        const mode_t saved = ::umask(mode_t(umask));
        const auto restore = qScopeGuard([&] { ::umask(saved); });
        const QString touched = QDir(share).filePath("touched");
        QVERIFY(run_tool("touch", {touched}));
        ConversionQueue queue(share);
        const JobPtr job = make_job(clip);
        queue.append({job});
        std::mutex seen_lock;
        int partial_mode = -1;
        const auto state = [&] {
            ConversionFile copy;
            queue.with_job(job, [&](const ConversionFile& f) { copy = f; });
            return copy;
        };
        const RunHooks hooks{[&](const JobPtr&) {
                                 const std::lock_guard lock(seen_lock);
                                 const QString partial = state().partial;
                                 if (partial_mode < 0 && !partial.isEmpty())
                                     partial_mode = mode_of(partial);
                             },
                             [](const RunEnd&) {}};
        conversion_worker(queue, kRealFfmpeg, hooks, {});
        const ConversionFile done = state();
        QVERIFY2(done.status == "completed", qPrintable(done.error_message));
        const QString output = QDir(share).filePath("clip.mp4");
        QVERIFY(QFileInfo(output).size() > 0);

        QCOMPARE(octal(mode_of(output)), octal(mode_of(touched)));
        const QString expected = acl_of(touched);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(acl_of(output), expected);
        // Neither the group nor anyone else reads it while it is written; a named entry of the
        // ACL passes through the mask, which is the mode's group part.
        QVERIFY2(partial_mode >= 0 && (partial_mode & 077) == 0, qPrintable(octal(partial_mode)));
    }
#endif
};

QTEST_GUILESS_MAIN(TestSafeOutput)
#include "test_safe_output.moc"
