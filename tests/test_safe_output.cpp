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

    // A file system tells the longest name it takes (statfs' f_namelen, pathconf's NAME_MAX).
    // FAT's long names and exFAT's names are 255 UTF-16 units, and Linux's drivers for them tell
    // 1530: read as bytes, a 256-character name on a stick would pass, to fail at the rename after
    // the whole conversion. The types are statfs' f_type: ext4, Btrfs, FAT (vfat), exFAT.
    void a_file_system_s_name_figure_is_read_in_its_own_units_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<int>("most");
        QTest::addColumn<bool>("utf16");
        QTest::newRow("ext4") << qint64(0xef53) << qint64(255) << 255 << false;
        QTest::newRow("Btrfs") << qint64(0x9123683e) << qint64(255) << 255 << false;
        QTest::newRow("FAT") << qint64(0x4d44) << qint64(1530) << 255 << true;
        QTest::newRow("exFAT") << qint64(0x2011bab0) << qint64(1530) << 255 << true;
        QTest::newRow("no figure") << qint64(0xef53) << qint64(0) << 255 << false;
    }
    void a_file_system_s_name_figure_is_read_in_its_own_units() {
        QFETCH(qint64, type);
        QFETCH(qint64, reported);
        QFETCH(int, most);
        QFETCH(bool, utf16);
        const NameLimit limit = read_name_limit(type, reported);
        QCOMPARE(limit.most, most);
        QCOMPARE(limit.unit == NameLimit::Unit::Utf16, utf16);
    }

    // A name is fitted to what its file system takes, counted as that file system counts:
    // UTF-16 units on a FAT or exFAT stick, where 200 kana (600 bytes) fit whole, and bytes on
    // ext4, where they do not. An emoji is two units, never cut in half.
    void a_name_is_fitted_to_what_its_file_system_takes_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        const QString kana(196, QChar(0x3042));
        QString emoji;
        for (int i = 0; i < 130; ++i) emoji += QString::fromUcs4(U"\U0001F600", 1);
        QTest::newRow("256 letters, FAT")
            << qint64(0x4d44) << qint64(1530) << QString(252, u'n') + ".mp4" << false;
        QTest::newRow("200 kana, FAT") << qint64(0x4d44) << qint64(1530) << kana + ".mp4" << true;
        QTest::newRow("200 kana, ext4") << qint64(0xef53) << qint64(255) << kana + ".mp4" << false;
        QTest::newRow("130 emoji, exFAT")
            << qint64(0x2011bab0) << qint64(1530) << emoji + ".mp4" << false;
    }
    void a_name_is_fitted_to_what_its_file_system_takes() {
        QFETCH(qint64, type);
        QFETCH(qint64, reported);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        const bool fat = type != 0xef53;
        const QString folder = QStringLiteral("/media/stick/");
        const QString fitted = fit_name(folder + name, read_name_limit(type, reported));
        QVERIFY(fitted.startsWith(folder));
        const QString fitted_name = fitted.mid(folder.size());
        if (kept) {
            QCOMPARE(fitted_name, name);
            return;
        }
        QVERIFY2(fitted_name.contains(u'\u2026') && fitted_name.endsWith(".mp4"),
                 qPrintable(fitted_name));
        // As long as the file system takes, less at most a character the cut could not split.
        const qsizetype size = fat ? fitted_name.size() : fitted_name.toUtf8().size();
        QVERIFY2(size <= 255 && size >= 252, qPrintable(QString::number(size)));
        for (qsizetype i = 0; i < fitted_name.size(); ++i) {
            QVERIFY(!fitted_name[i].isLowSurrogate());
            if (fitted_name[i].isHighSurrogate())
                QVERIFY(i + 1 < fitted_name.size() && fitted_name[++i].isLowSurrogate());
        }
    }
#endif
};

QTEST_GUILESS_MAIN(TestSafeOutput)
#include "test_safe_output.moc"
