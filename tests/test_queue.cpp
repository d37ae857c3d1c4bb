#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unordered_set>

#include "conversion_queue.h"
#include "test_support.h"
#include "writable_folder.h"

using namespace orx;
using orx::test::ReadOnlyFolders;

class TestQueue : public QObject {
    Q_OBJECT
  private slots:
    void accepts_by_extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("mkv") << "/m/a.mkv" << true;
        QTest::newRow("capital MKV") << "/m/A.MKV" << true;
        QTest::newRow("mixed case Mp4") << "C:\\v\\clip.Mp4" << true;
        for (const char* ext : {"mov", "avi", "flv", "mp3", "wav"})
            QTest::newRow(ext) << QStringLiteral("x.") + ext << true;
        QTest::newRow("mkv.txt") << "/m/a.mkv.txt" << false;
        QTest::newRow("mpeg") << "/m/a.mpeg" << false;
        QTest::newRow("m4a") << "/m/a.m4a" << false;
        QTest::newRow("no extension") << "/m/mkv" << false;
        QTest::newRow("bare extension") << ".wav" << true;
        QTest::newRow("empty") << "" << false;
    }
    void accepts_by_extension() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(is_accepted_path(path), accepted);
    }

    void new_job_has_its_initial_values() {
        const JobPtr job = make_job("C:\\Videos\\sub/dir\\my clip.MKV");
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-$").match(job->id).hasMatch());
        QCOMPARE(job->path, QString("C:\\Videos\\sub/dir\\my clip.MKV"));
        QCOMPARE(job->name, QString("my clip.MKV"));
        QCOMPARE(job->status, QString("queued"));
        QCOMPARE(job->progress, 0.0);
        QCOMPARE(job->total_duration, 0.0);
        QVERIFY(job->error_message.isEmpty());
        QCOMPARE(make_job("plain.mp4")->name, QString("plain.mp4"));
    }

    void ids_are_random() {
        std::unordered_set<QString> ids;
        for (int i = 0; i < 200; ++i) ids.insert(make_job("same.mp4")->id);
        QVERIFY(ids.size() > 190);  // 32 random bits: a clash among 200 is most unlikely
    }

    void queue_rules() {
        ConversionQueue queue("/out");
        const JobPtr a = make_job("/m/a.mp4"), b = make_job("/m/b.mp4"), c = make_job("/m/a.mp4");
        const JobPtr d = make_job("/m/d.mp4");
        d->id = b->id;  // two jobs that happen to share an id
        queue.append({a, b});
        queue.append({c, d});
        auto names = [&] {
            QStringList out;
            for (const JobView& v : queue.take_view()) out << v.name + ":" + v.id;
            return out;
        };
        QCOMPARE(names(), QStringList({"a.mp4:" + a->id, "b.mp4:" + b->id, "a.mp4:" + c->id,
                                       "d.mp4:" + b->id}));
        QVERIFY(a->id != c->id);  // the same path twice is two jobs

        const QStringList before = names();
        queue.remove_by_id("zzzzzzzz-");
        QCOMPARE(names(), before);

        queue.remove_by_id(b->id);
        QCOMPARE(names(), QStringList({"a.mp4:" + a->id, "a.mp4:" + c->id}));
        QVERIFY(b.use_count() == 1);  // a removed job lives on only where it is still held

        // One job of two that share an id leaves by itself; one that is gone changes nothing.
        const JobPtr e = make_job("/m/e.mp4"), f = make_job("/m/f.mp4");
        f->id = e->id;
        queue.append({e, f});
        queue.remove_job(f.get());
        QCOMPARE(names(), QStringList({"a.mp4:" + a->id, "a.mp4:" + c->id, "e.mp4:" + e->id}));
        QCOMPARE(queue.position_of(e.get()), 2);
        QCOMPARE(queue.position_of(f.get()), -1);
        queue.remove_job(f.get());
        queue.remove_job(b.get());
        queue.remove_job(make_job("/m/never.mp4").get());
        QCOMPARE(queue.size(), 3);
        queue.remove_job(a.get());
        QCOMPARE(names(), QStringList({"a.mp4:" + c->id, "e.mp4:" + e->id}));

        queue.clear();
        QCOMPARE(queue.size(), 0);
        QVERIFY(queue.take_view().empty());
    }

    void view_is_a_copy() {
        ConversionQueue queue("/out");
        const JobPtr job = make_job("/m/a.wav");
        queue.append({job});
        const std::vector<JobView> view = queue.take_view();
        queue.with_job(job, [](ConversionFile& f) {
            f.status = "error";
            f.progress = 42.5;
            f.error_message = "boom";
        });
        QCOMPARE(view[0].status, QString("queued"));
        QCOMPARE(view[0].progress, 0.0);
        const JobView now = queue.take_view()[0];
        QCOMPARE(now.status, QString("error"));
        QCOMPARE(now.progress, 42.5);
        QCOMPARE(now.error_message, QString("boom"));
        QCOMPARE(now.job.get(), job.get());
    }

    void settings_and_flag() {
        ConversionQueue queue("/base");
        QCOMPARE(queue.settings().output_format, QString("mp4"));
        QCOMPARE(queue.settings().output_folder, QString("/base"));
        QVERIFY(!queue.is_converting());
        queue.set_is_converting(true);
        queue.set_output_format("wav");
        queue.set_output_folder("/elsewhere");
        QVERIFY(queue.is_converting());
        QCOMPARE(queue.settings().output_format, QString("wav"));
        QCOMPARE(queue.settings().output_folder, QString("/elsewhere"));
    }

    void folder_probe_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("accepts");
        QTest::newRow("writable folder") << "folder" << true;
        QTest::newRow("read-only folder") << "read-only" << false;
        QTest::newRow("missing folder") << "missing" << false;
        QTest::newRow("a file") << "file" << false;
    }

    void folder_probe() {
        QFETCH(QString, place);
        QFETCH(bool, accepts);
        QTemporaryDir dir;
        const QString folder = dir.filePath("app");
        QVERIFY(QDir().mkpath(folder));
        // A file of the user's, which the probe must leave as it is.
        const QString users_file = QDir(folder).filePath("notes.txt");
        {
            QFile file(users_file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        ReadOnlyFolders read_only;
        QString probed = folder;
        if (place == "read-only") {
            // Read-only for everyone, root included, where a read-only mount can be made.
            if (!read_only.make(folder))
                QSKIP("cannot make a folder read-only here (root without mount)");
        } else if (place == "missing") {
            probed = QDir(folder).filePath("not there");
        } else if (place == "file") {
            probed = users_file;
        }
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(folder_accepts_new_files(probed), accepts);
        // Nothing is left behind and nothing else is touched.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 before);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath("not there")));
        if (!read_only.mounted(folder)) {
            QFile file(users_file);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
    }
};

QTEST_GUILESS_MAIN(TestQueue)
#include "test_queue.moc"
