#include <QDir>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unordered_set>

#include "conversion_queue.h"
#include "output_format.h"
#include "test_support.h"
#include "writable_folder.h"

using namespace orx;
using orx::test::ReadOnlyFolders;

namespace {
// Writes down what it is told, one line a call.
struct RecordingObserver : QueueObserver {
    QStringList heard;
    void jobs_appended(const std::vector<JobPtr>& jobs) override {
        QStringList names;
        for (const JobPtr& job : jobs) names << job->name + "@" + QString::number(job->order);
        heard << "appended " + names.join(' ');
    }
    void jobs_removed(const std::vector<quint64>& orders) override {
        QStringList stamps;
        for (const quint64 order : orders) stamps << QString::number(order);
        heard << "removed " + stamps.join(' ');
    }
    void queue_cleared() override { heard << "cleared"; }
    void job_changed(const ConversionFile& job) override {
        heard << "changed " + job.name + " " + job.status + " " + job.error_reason + " " +
                     job.saved_as;
    }
};
}  // namespace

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
        // What phones, cameras, the web and music libraries hold.
        for (const char* ext : {"m4a", "MTS", "webm", "flac", "opus", "3gp", "aiff", "wma", "ts"})
            QTest::newRow(ext) << QStringLiteral("/m/a.") + ext << true;
        // Pictures, subtitles, playlists and cue sheets are not converted.
        for (const char* ext : {"jpg", "png", "srt", "ass", "m3u", "m3u8", "cue", "txt", "nfo"})
            QTest::newRow(ext) << QStringLiteral("/m/a.") + ext << false;
        QTest::newRow("an extension's letters without its point") << "/m/clipts" << false;
        QTest::newRow("a point in a folder's name") << "/m/v.ts/clip" << false;
        QTest::newRow("no extension") << "/m/mkv" << false;
        QTest::newRow("bare extension") << ".wav" << true;
        QTest::newRow("empty") << "" << false;
    }
    void accepts_by_extension() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(is_accepted_path(path), accepted);
    }

    // "Open with" offers the program for what it takes, on Debian and on Windows alike: the
    // Windows setup registers every accepted extension and no other, and the desktop entry names
    // a media type of each extension for which the system knows one.
    void open_with_offers_what_is_accepted() {
        const QString source = QStringLiteral(ORX_SOURCE_DIR);
        const QString nsi =
            QString::fromUtf8(test::read_file(source + "/packaging/windows/orx-converter.nsi"));
        QStringList registered;
        static const QRegularExpression type(R"re(!insertmacro \$\{MACRO\} "(\.\w+)")re");
        for (auto it = type.globalMatch(nsi); it.hasNext();) registered << it.next().captured(1);
        QCOMPARE(registered, accepted_extensions());

        const QString entry = QString::fromUtf8(
            test::read_file(source + "/packaging/linux/com.orrendel.OrxConverter.desktop"));
        static const QRegularExpression line(R"(^MimeType=(.*)$)",
                                             QRegularExpression::MultilineOption);
        const QStringList offered = line.match(entry).captured(1).split(';', Qt::SkipEmptyParts);
        const QMimeDatabase mime;
        int known = 0;
        for (const QString& ext : accepted_extensions()) {
            QStringList types;
            for (const QMimeType& t : mime.mimeTypesForFileName("x" + ext))
                if (t.name().startsWith("audio/") || t.name().startsWith("video/") ||
                    t.name().startsWith("application/"))
                    types << t.name();
            if (types.isEmpty()) continue;  // no type registered for it on this system
            ++known;
            QVERIFY2(std::any_of(types.begin(), types.end(),
                                 [&](const QString& t) { return offered.contains(t); }),
                     qPrintable(ext + ": " + types.join(' ')));
        }
        QVERIFY(known > accepted_extensions().size() / 2);  // the system's types were read
    }

    // The manual and the manual pages list what the program takes as the code has it: a type
    // added to the code and not to them, or listed and not taken, fails here.
    void the_manual_lists_what_is_accepted() {
        const QString source = QStringLiteral(ORX_SOURCE_DIR);
        // The extensions written in `text` from `from` up to `to`.
        const auto listed = [](const QString& text, const QString& from, const QString& to) {
            const qsizetype begin = text.indexOf(from);
            const qsizetype end = text.indexOf(to, begin);
            if (begin < 0 || end < 0) return QStringList{"(" + from + " … " + to + " not found)"};
            static const QRegularExpression ext(R"((?<![\w])\.([a-z0-9]+)\b)");
            QStringList found;
            for (auto it = ext.globalMatch(text.mid(begin, end - begin)); it.hasNext();)
                found << "." + it.next().captured(1);
            found.sort();
            return found;
        };
        QStringList all = accepted_extensions();
        all.sort();
        QStringList beyond_outputs = all;
        for (const QString& format : output_format_names()) beyond_outputs.removeAll("." + format);

        const QString manual = QString::fromUtf8(test::read_file(source + "/docs/manual.md"));
        QCOMPARE(listed(manual, "**What is taken:**", "(audio)."), beyond_outputs);
        const QString command_page =
            QString::fromUtf8(test::read_file(source + "/packaging/linux/orx-convert.1"));
        QCOMPARE(listed(command_page, "Files are taken by", "A folder brings"), all);
        // The window's page names a few, each of them taken.
        const QString window_page =
            QString::fromUtf8(test::read_file(source + "/packaging/linux/orx-converter.1"));
        const QStringList some = listed(window_page, "join\n", "and more");
        QVERIFY(some.size() >= 5);
        for (const QString& ext : some) QVERIFY2(all.contains(ext), qPrintable(ext));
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

    // What outlives the program is told, in order: jobs joining and leaving, status, reason and
    // "saved as"; progress is not, nor a change to a job that has left.
    void the_observer_hears_every_lasting_change() {
        ConversionQueue queue("/out");
        RecordingObserver observer;
        const JobPtr a = make_job("/m/a.mkv"), b = make_job("/m/b.mkv"), c = make_job("/m/a.mkv");
        c->id = a->id;
        queue.append({a});  // before anyone listens
        queue.set_observer(&observer);
        queue.append({b, c});
        queue.append({});
        queue.start(b, 10.0);
        queue.set_progress(b, 50.0);
        queue.complete(b, "/out/b (2).mp4", true);
        queue.fail(a, {false, "whole text", "the reason", "details"});
        queue.requeue(a);
        queue.remove_job(b.get());
        queue.start(b, 10.0);  // no longer queued
        queue.remove_by_id(a->id);
        queue.append({make_job("/m/d.wav")});
        queue.clear();
        queue.set_observer(nullptr);
        queue.append({make_job("/m/e.wav")});
        QCOMPARE(observer.heard,
                 QStringList({"appended b.mkv@2 a.mkv@3", "changed b.mkv converting  ",
                              "changed b.mkv completed  /out/b (2).mp4",
                              "changed a.mkv error the reason ", "changed a.mkv queued the reason ",
                              "removed 2", "removed 1 3", "appended d.wav@4", "cleared"}));
    }

    // Jobs whose outputs are there from before and that the user chose to leave are passed over
    // by the next run and not counted as left to do; at the Start after, only those skipped again
    // stay so, and the others are queued once more.
    void a_run_passes_over_skipped_jobs() {
        ConversionQueue queue("/out");
        std::vector<JobPtr> jobs;
        for (const char* name : {"a", "b", "c", "d"})
            jobs.push_back(make_job(QStringLiteral("/m/%1.flac").arg(name)));
        queue.append(jobs);
        const auto taken = [&] {
            QStringList names;
            for (JobPtr job = queue.next_after(0); job; job = queue.next_after(job->order))
                names << job->name;
            return names;
        };
        queue.skip({{jobs[0], "/out/a.mp4"}, {jobs[2], "/out/c.mp4"}});
        QCOMPARE(taken(), QStringList({"b.flac", "d.flac"}));
        QCOMPARE(queue.count_after(0), 2);
        QCOMPARE(queue.count_after(jobs[1]->order), 1);
        const JobView a = queue.view_of(jobs[0]);
        QCOMPARE(a.status, kStatusSkipped);
        QCOMPARE(a.output, QString("/out/a.mp4"));
        queue.skip({{jobs[2], "/out/c.mp4"}});
        QCOMPARE(taken(), QStringList({"a.flac", "b.flac", "d.flac"}));
        QCOMPARE(queue.view_of(jobs[0]).status, kStatusQueued);
        QCOMPARE(queue.view_of(jobs[0]).output, QString());
        queue.remove_job(jobs[2].get());
        QCOMPARE(queue.count_after(0), 3);
        queue.skip({});
        QCOMPARE(queue.count_after(0), 3);
        QCOMPARE(taken(), QStringList({"a.flac", "b.flac", "d.flac"}));
    }

    // Restored finished work is passed over by a run that follows the queue, and is not counted
    // as left to do; every other job, restored or new, is taken in order.
    void a_run_passes_over_restored_finished_work() {
        ConversionQueue queue("/out");
        std::vector<JobPtr> restored;
        for (const auto& [stamp, status] : {std::pair{3, kStatusCompleted},
                                            {5, kStatusQueued},
                                            {6, kStatusError},
                                            {7, kStatusCompleted},
                                            {9, kStatusQueued}}) {
            const JobPtr job = make_job(QStringLiteral("/m/%1.mkv").arg(stamp));
            job->order = quint64(stamp);
            job->status = status;
            job->restored_finished = status != kStatusQueued;
            restored.push_back(job);
        }
        queue.restore(restored);
        const JobPtr added = make_job("/m/new.mkv");
        queue.append({added});
        QCOMPARE(queue.order_of(added), quint64(10));  // after every restored stamp
        QStringList taken;
        for (JobPtr job = queue.next_after(0); job; job = queue.next_after(job->order))
            taken << job->name;
        QCOMPARE(taken, QStringList({"5.mkv", "9.mkv", "new.mkv"}));
        QCOMPARE(queue.count_after(0), 3);
        QCOMPARE(queue.count_after(5), 2);
        QCOMPARE(queue.count_after(9), 1);
        QCOMPARE(queue.size(), 6);
        // A stamp that would not grow along the queue is replaced by one that does.
        const JobPtr late = make_job("/m/late.mkv");
        late->order = 2;
        queue.restore({late});
        QCOMPARE(queue.order_of(late), quint64(11));
        QCOMPARE(queue.position_of(late.get()), 6);
    }
};

QTEST_GUILESS_MAIN(TestQueue)
#include "test_queue.moc"
