/*
 * Drives the converter window with synthetic Qt drag and drop events and checks what ends up in
 * the queue, the rows, the recorded dialogs and the line about files left out. Each test gets a
 * fresh app and an empty dialog record, while the base folder is shared by all of them. The drop
 * helper sends the enter and drop events and then waits for the folder walk, so a test can compare
 * the queue as soon as it returns.
 */
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "media_converter_app.h"
#include "test_support.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// The caller owns the result; the tests hold it in a unique_ptr that outlives the events pointing
// to it.
QMimeData* files_mime(const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

// Parent folders are made first, so nested paths can be given in any order. The content is one
// byte, so a file can pass for media here only by its name.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    write_file(path, "x");
}

}  // namespace

// Drags go to the window as the platform delivers them, so that Qt itself finds the widget under
// the pointer that takes drops.
class TestDrop : public QObject {
    Q_OBJECT

    QTemporaryDir base_;
    // Declared before app_, so it is destroyed after the app that is built on it.
    RecordingDialogs dialogs_;
    std::unique_ptr<MediaConverterApp> app_;

    // Null until the native window exists, which show() in init() sees to.
    QWindow* window() { return app_->root->windowHandle(); }
    // A point over the list area, in the window's coordinates.
    QPoint over_list() {
        QWidget* list = app_->file_scroll_frame;
        return list->mapTo(app_->root.get(), list->rect().center());
    }
    bool drag_enter(const QMimeData* mime, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &enter);
        return enter.isAccepted();
    }
    // Returns the answer to the enter event, not to the drop. The enter must go first, as Qt picks
    // the target widget then and hands it the drop.
    bool drop(const QMimeData* mime, QPoint at) {
        const bool accepted = drag_enter(mime, at);
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &drop);
        QCoreApplication::processEvents();
        // Running out of time is not reported here; the caller's comparisons then see an
        // incomplete queue.
        QDeadlineTimer deadline(20000);
        while (app_->is_walking() && !deadline.hasExpired()) QTest::qWait(10);
        QCoreApplication::processEvents();
        return accepted;
    }
    bool highlighted() { return app_->file_scroll_frame->property("drop_target").toBool(); }
    // The line about files not taken; empty while it is hidden.
    QString left_out_line() {
        // isVisible() is also false while a parent is hidden, so this relies on the window being
        // shown.
        return app_->left_out_label->isVisible() ? app_->left_out_label->text() : QString();
    }
    QStringList queued_paths() {
        QStringList out;
        for (const JobView& job : app_->queue.take_view()) out << job.job->path;
        return out;
    }

  private slots:
    void initTestCase() { apply_app_theme(*qApp); }
    void init() {
        // Messages from the previous test must not count in this one; cleanup() has already
        // destroyed the app that used the old record.
        dialogs_ = RecordingDialogs();
        app_ = std::make_unique<MediaConverterApp>(dialogs_, base_.path());
        app_->root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_->root.get()));
    }
    void cleanup() { app_.reset(); }

    void files_join_anywhere_on_the_window() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.mkv"), txt = dir.filePath("notes.txt"),
                      b = dir.filePath("b.WAV");
        for (const QString& f : {a, txt, b}) touch(f);
        std::unique_ptr<QMimeData> mime(files_mime({a, txt, b}));
        // Over a label that takes no drops itself: the window does.
        QWidget* label = app_->queue_label;
        QVERIFY(drop(mime.get(), label->mapTo(app_->root.get(), label->rect().center())));
        // The text file between the two is skipped without disturbing their order, and the
        // upper-case extension counts as media.
        QCOMPARE(queued_paths(), QStringList({a, b}));
        QCOMPARE(shown_rows(app_->file_scroll_frame->widget()).size(), 2);
        QVERIFY(dialogs_.messages.isEmpty());

        std::unique_ptr<QMimeData> none(files_mime({txt}));
        // The drag is accepted although the file is no media: local files are judged only once
        // dropped, and then the dialog appears.
        QVERIFY(drop(none.get(), over_list()));
        QCOMPARE(dialogs_.messages, QStringList{"Invalid Files|Select valid media files."});
        QCOMPARE(queued_paths().size(), 2);
    }

    void folders_give_their_media_files_in_order() {
        QTemporaryDir dir;
        const QString top = dir.filePath("top");
        // Made out of order on purpose: sub1 before sub0 and z before a. The expected queue is
        // sorted by name, with a folder's own files ahead of its subfolders.
        for (const QString rel :
             {"z.mp4", "a.mkv", "readme.txt", ".hidden.mp4", ".secret/e.mp4", "sub1/c.avi",
              "sub1/deeper/d.flv", "sub0/b.mp3", "sub0/cover.jpg"})
            touch(top + "/" + rel);
        // If the walk followed this link, the files under top would turn up again below sub1/loop.
        QVERIFY(QFile::link(top, top + "/sub1/loop"));  // back up the tree
        const QString before = dir.filePath("first.mov"), after = dir.filePath("last.mp3");
        touch(before);
        touch(after);
        QDir().mkpath(dir.filePath("nothing/inner"));
        touch(dir.filePath("nothing/inner/notes.pdf"));

        std::unique_ptr<QMimeData> mime(files_mime({before, top, after}));
        QVERIFY(drop(mime.get(), over_list()));
        QCOMPARE(queued_paths(),
                 QStringList({before, top + "/a.mkv", top + "/z.mp4", top + "/sub0/b.mp3",
                              top + "/sub1/c.avi", top + "/sub1/deeper/d.flv", after}));
        // Each keeps its place in the dropped folder's tree, the folder's own name first, and
        // its row shows its path within the folder; a file dropped by itself has no place.
        QStringList subfolders, names;
        for (const JobInput& input : app_->queue.inputs_after(0)) {
            app_->queue.with_job(input.job, [&](const ConversionFile& f) {
                subfolders << f.subfolder;
                names << f.name;
            });
        }
        QCOMPARE(subfolders,
                 QStringList({"", "top", "top", "top/sub0", "top/sub1", "top/sub1/deeper", ""}));
        QCOMPARE(names, QStringList({"first.mov", "a.mkv", "z.mp4", "sub0/b.mp3", "sub1/c.avi",
                                     "sub1/deeper/d.flv", "last.mp3"}));
        QVERIFY(dialogs_.messages.isEmpty());
        // What was passed over is said, so that a skipped file is not taken for a lost one;
        // hidden files are nobody's media to convert.
#ifdef Q_OS_WIN
        // There the link is a shortcut file, which the walk never follows: a file like any other,
        // and not media.
        QCOMPARE(left_out_line(), QString("3 files not added: readme.txt, cover.jpg, loop (not "
                                          "audio or video)"));
#else
        // Of the nine files made under top, five are media and two are hidden, which leaves two to
        // name, without their folders.
        QCOMPARE(left_out_line(), QString("2 files not added: readme.txt, cover.jpg (not audio or "
                                          "video)"));
#endif

        std::unique_ptr<QMimeData> nothing(files_mime({dir.filePath("nothing")}));
        QVERIFY(drop(nothing.get(), over_list()));
        QCOMPARE(dialogs_.messages, QStringList{"Invalid Files|Select valid media files."});
        QCOMPARE(queued_paths().size(), 7);
        // The line tells of the latest drop only: 1 file, not 3 with the two from before.
        QCOMPARE(left_out_line(), QString("1 file not added: notes.pdf (not audio or video)"));
    }

    void other_data_is_refused_and_the_highlight_follows_the_drag() {
        QTemporaryDir dir;
        touch(dir.filePath("a.mp4"));
        // Text that looks like a media path is still not a file URL, and the web address below
        // ends in .mp4 but is not local.
        QMimeData text;
        text.setText("/some/file.mp4");
        QMimeData web;
        web.setUrls({QUrl("https://example.org/video.mp4")});
        for (const QMimeData* refused : {&text, &web}) {
            QVERIFY(!drag_enter(refused, over_list()));
            QVERIFY(!highlighted());
            // Sent even though the enter was refused, to show that nothing is queued that way
            // either.
            QDropEvent drop(over_list(), Qt::CopyAction, refused, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window(), &drop);
            QCoreApplication::processEvents();
            QCOMPARE(app_->queue.size(), 0);
        }
        std::unique_ptr<QMimeData> files(files_mime({dir.filePath("a.mp4")}));
        QVERIFY(drag_enter(files.get(), over_list()));
        QVERIFY(highlighted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window(), &leave);
        QVERIFY(!highlighted());
        // The helper enters again, which turns the highlight back on, so the next check shows that
        // the drop itself clears it.
        QVERIFY(drop(files.get(), over_list()));
        QVERIFY(!highlighted());
        QCOMPARE(app_->queue.size(), 1);
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void a_drop_during_a_run_joins_it() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        // The hanging conversion keeps the run going until the second drop has landed.
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        // Placed in the folder that init() gave the app as its base.
        const QString ffmpeg = QDir(base_.path()).filePath(kFfmpegName);
        QVERIFY(QFile::copy(kFakeFfmpeg, ffmpeg));
        QTemporaryDir media;
        touch(media.filePath("a.mkv"));
        touch(media.filePath("more/b.mkv"));
        QTemporaryDir out;
        app_->queue.set_output_folder(out.path());
        std::unique_ptr<QMimeData> first(files_mime({media.filePath("a.mkv")}));
        QVERIFY(drop(first.get(), over_list()));
        app_->start_conversion();
        // Two calls for one file: its probe and its conversion.
        QTRY_COMPARE_WITH_TIMEOUT(fake.calls(), 2, 10000);  // a is converting
        std::unique_ptr<QMimeData> folder(files_mime({media.filePath("more")}));
        QVERIFY(drop(folder.get(), over_list()));
        QCOMPARE(app_->queue.size(), 2);
        fake.set_convert("time=00:00:05.00\r", 0, true);  // a may finish now
        // One message for both files: the run ends only after the added one is converted too.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 10000);
        QCOMPARE(dialogs_.messages[0], QString("Conversion Complete|All files processed."));
        for (const RowText& row : shown_rows(app_->file_scroll_frame->widget()))
            QCOMPARE(row.status, QString("Status: completed"));
        // Two calls for each of two files, so the second drop did not start the first file over.
        QCOMPARE(fake.calls(), 4);
        // base_ outlives this test, so the program would otherwise still be there for the next
        // one.
        QFile::remove(ffmpeg);
    }
};

// Widgets need the QApplication that this main creates.
QTEST_MAIN(TestDrop)
#include "test_drop.moc"
