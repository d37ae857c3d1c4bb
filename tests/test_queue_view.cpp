/*
 * Drives the application's real window through its conversion queue and checks that the rows on
 * screen agree with the jobs. A typical test changes jobs inside queue.with_job, has the list
 * redrawn whole by update_file_list or row by row by update_job_row, then reads the row widgets
 * back as text. Two references judge the result: the queue's own view counted from the first row
 * shown, and a second view built afresh on the same queue. Row widgets get bound to other jobs, so
 * frames are looked up again after a change instead of being kept. Each test builds its own app,
 * while the object that stands in for the dialogs is shared.
 */
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "media_converter_app.h"
#include "queue_view.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// A view hands out its jobs as pointers to const, but with_job needs one it may write through. The
// cast result shares the same job, so a change shows up in the queue itself; the tests make such
// changes only inside with_job.
JobPtr writable(const JobView& view) {
    return std::const_pointer_cast<ConversionFile>(view.job);
}

// Keeps the order of the rows, so a comparison also catches jobs shown in the wrong place.
QStringList names_of(const QList<RowText>& rows) {
    QStringList out;
    for (const RowText& row : rows) out << row.name;
    return out;
}

// Returns the row widgets that exist now, not one per job: index i stands for the job at
// first_row() + i. Ask again after a change or a scroll, since a frame held from before may show
// another job.
QList<QFrame*> rows_of(const MediaConverterApp& app) {
    return row_frames(app.file_scroll_frame->widget());
}

// Remembers the long texts it was asked to show, as "title|text".
struct TextDialogs : SilentDialogs {
    // Never emptied, and shared by the tests that use dialogs_. The keyboard test reads entry 0,
    // so a test that runs before it must not open a text dialog through the same object.
    QStringList texts;
    void show_text(QWidget*, const QString& title, const QString& text) override {
        texts << title + "|" + text;
    }
};

// Null when no widget of the application has the focus, for instance while its window is not
// active.
QWidget* focused() {
    return QApplication::focusWidget();
}

// The row that holds the focused control, or null.
QFrame* focused_row(const MediaConverterApp& app) {
    // The focus sits on a button inside a row, hence the search by ancestor. With no focus at all
    // no row matches, and the loop ends in null.
    for (QFrame* row : rows_of(app)) {
        if (row->isAncestorOf(focused())) return row;
    }
    return nullptr;
}

}  // namespace

// Only the rows in view exist, and they are bound again to other jobs as the list scrolls and the
// queue changes; whatever happened, they must show exactly the jobs at their places.
class TestQueueView : public QObject {
    Q_OBJECT

    QTemporaryDir base_;
    // Handed to each app below except in the test of long additions, which needs dialogs that
    // record messages.
    TextDialogs dialogs_;

    // What a view built afresh on the same queue, at the same size and place, shows; `layout`
    // gets how both lay their rows out.
    QList<RowText> fresh_rows(const MediaConverterApp& app, QStringList* tips = nullptr,
                              QString* layout = nullptr) {
        // The remove callback does nothing because this view is only read; nobody clicks in it.
        QueueView fresh(app.queue, [](const std::weak_ptr<const ConversionFile>&) {});
        // Style sheet rules can select by object name, so the fresh view needs the same name to be
        // styled and measured like the app's list.
        fresh.setObjectName(QStringLiteral("file_scroll_frame"));
        fresh.resize(app.file_scroll_frame->size());
        // Shown before the refresh, at its final size, so the rows are laid out for the real
        // viewport.
        fresh.show();
        fresh.refresh();
        // Comes after the refresh because setValue clamps to the range the bar has at that moment.
        // The bar counts rows, not pixels, so the app's first row is the value to set.
        fresh.verticalScrollBar()->setValue(int(app.file_scroll_frame->first_row()));
        if (tips) *tips = shown_tips(fresh.widget());
        if (layout) *layout = layout_of(*app.file_scroll_frame) + "\nfresh: " + layout_of(fresh);
        return shown_rows(fresh.widget());
    }

    // Only for the message of a failed comparison. A row at top 70, 60 high and 880 wide reads "
    // 70+60(880)", and "4/20" after the bar's state means value 4 of a maximum of 20.
    static QString layout_of(const QueueView& view) {
        const QScrollBar* bar = view.verticalScrollBar();
        QString out = QStringLiteral("viewport %1x%2, bar %3 %4/%5, rows")
                          .arg(view.viewport()->width())
                          .arg(view.viewport()->height())
                          .arg(bar->isVisible() ? "shown" : "hidden")
                          .arg(bar->value())
                          .arg(bar->maximum());
        for (const QFrame* row : row_frames(view.widget())) {
            const QRect r = row->geometry();
            out += QStringLiteral(" %1+%2(%3)").arg(r.top()).arg(r.height()).arg(r.width());
        }
        return out;
    }

    // The shown rows are the jobs from the top row on, and they fill the list down to its bottom
    // or to the last job.
    void check_rows_are_the_queue_in_view(const MediaConverterApp& app) {
        // The names come from the queue itself rather than from another view, so a mistake that
        // both views share is still caught.
        const std::vector<JobView> all = app.queue.take_view();
        const QList<QFrame*> rows = rows_of(app);
        const qsizetype top = app.file_scroll_frame->first_row();
        // Stops at the last job even if more rows are shown, so a surplus row makes the lists
        // differ in length. With 200 jobs, top 197 and 5 rows, 3 names are expected and the
        // comparison fails.
        QStringList expected;
        for (qsizetype i = top; i < qsizetype(all.size()) && i < top + rows.size(); ++i)
            expected << all[size_t(i)].name;
        QCOMPARE(names_of(shown_rows(app.file_scroll_frame->widget())), expected);
        // Worked through for a height of 300: a last row with bottom() 289 passes, as 289 + 1 + 10
        // = 300. With 288 the next row would begin at 299, still inside, so it should have been
        // shown and the check fails.
        const int bottom = app.file_scroll_frame->widget()->height();
        // Full: the next row would begin (a pixel below the last one's bottom, and 10 more for
        // the gap) at the view's bottom or below.
        if (top + rows.size() < qsizetype(all.size()))
            QVERIFY(!rows.isEmpty() && rows.last()->geometry().bottom() + 1 + 10 >= bottom);
        // bottom() is the last pixel inside a rectangle, so a row at 0 that is 60 high ends at 59
        // and the next may begin at 60 at the earliest. Anything less is an overlap.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i]->geometry().top() > rows[i - 1]->geometry().bottom());
    }

  private slots:
    // QTest calls this once before the first test. Row heights depend on the style, so it has to
    // be in place before any window is measured.
    void initTestCase() { apply_app_theme(*qApp); }

    // Rows drawn in a smaller font than the one they were first measured in (a font the
    // system changes once the window is up) still fill the list: more of them are shown.
    void rows_fill_the_list_after_the_font_shrinks() {
        const QString theme = qApp->styleSheet();
        // Appended behind the theme, so that it wins over an earlier rule of equal weight.
        qApp->setStyleSheet(theme + "#name_label { font-size: 40px; }");
        // The style sheet belongs to the whole application. A failed check returns early, and
        // without the guard the large font would leak into the tests that follow.
        const auto restore = qScopeGuard([&] { qApp->setStyleSheet(theme); });
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        app.root->resize(900, 1000);
        QStringList paths;
        for (int i = 0; i < 200; ++i) paths << QStringLiteral("/m/file%1.mkv").arg(i);
        app.add_files(paths);
        // Long additions may join over several turns of the event loop, so the count is waited for
        // before anything is measured.
        QTRY_COMPARE(app.queue.size(), qsizetype(200));
        app.update_file_list();
        const qsizetype shown_big = rows_of(app).size();
        qApp->setStyleSheet(theme);
        // Layout requests raised by the style change are posted events; they are delivered here,
        // before the list is refreshed.
        QCoreApplication::processEvents();
        app.update_file_list();
        // An equal count would mean that the number of rows still follows the height measured with
        // the large font.
        QVERIFY2(rows_of(app).size() > shown_big, qPrintable(QString::number(shown_big)));
        check_rows_are_the_queue_in_view(app);
    }

    // A completed row says what its conversion copied rather than encoded again, with the name
    // its output had to take when there was one.
    void a_completed_row_says_what_was_copied_data() {
        // The enum travels as an int, and the test turns it back with Copied(copied).
        QTest::addColumn<int>("copied");
        QTest::addColumn<QString>("saved_as");
        QTest::addColumn<QString>("status");
        QTest::newRow("encoded") << int(Copied::Nothing) << ""
                                 << "Status: completed";
        QTest::newRow("everything") << int(Copied::Everything) << ""
                                    << "Status: completed · copied, not encoded again";
        QTest::newRow("picture") << int(Copied::Picture) << ""
                                 << "Status: completed · picture copied, sound encoded";
        QTest::newRow("sound") << int(Copied::Sound) << ""
                               << "Status: completed · sound copied, picture encoded";
        // Only the file name of the saved path belongs in the text: "/o/a (2).mp4" is shown as "a
        // (2).mp4".
        QTest::newRow("everything, saved as")
            << int(Copied::Everything) << "/o/a (2).mp4"
            << "Status: completed · copied, not encoded again (saved as a (2).mp4)";
        QTest::newRow("sound, saved as")
            << int(Copied::Sound) << "/o/a (2).mp4"
            << "Status: completed · sound copied, picture encoded (saved as a (2).mp4)";
    }
    void a_completed_row_says_what_was_copied() {
        QFETCH(int, copied);
        QFETCH(QString, saved_as);
        QFETCH(QString, status);
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        app.add_files({"/m/a.mkv", "/m/b.mkv"});
        // Taken before the job changes. Its pointers go on reaching the same jobs, so view[0]
        // serves for both changes below.
        const std::vector<JobView> view = app.queue.take_view();
        app.update_file_list();
        QCOMPARE(shown_rows(app.file_scroll_frame->widget())[0].status, QString("Status: queued"));
        app.queue.with_job(writable(view[0]), [&](ConversionFile& f) {
            f.status = kStatusCompleted;
            f.progress = 100;
            f.saved_as = saved_as;
            f.copied = Copied(copied);
        });
        app.update_file_list();
        const QList<RowText> rows = shown_rows(app.file_scroll_frame->widget());
        QCOMPARE(rows[0].status, status);
        // The neighbour has to stay as it was, which catches a text written to the wrong row.
        QCOMPARE(rows[1].status, QString("Status: queued"));
        // A row whose job copied something else is drawn again with its new words.
        if (Copied(copied) != Copied::Nothing) {
            // Only the copied field changes here, while status, progress and saved name stay. A
            // redraw that compared just those others would keep the old words. The Nothing case is
            // left out because it would change nothing.
            app.queue.with_job(writable(view[0]),
                               [](ConversionFile& f) { f.copied = Copied::Nothing; });
            app.update_file_list();
            QCOMPARE(shown_rows(app.file_scroll_frame->widget())[0].status,
                     saved_as.isEmpty() ? QString("Status: completed")
                                        : "Status: completed (saved as a (2).mp4)");
        }
    }

    // Seeds that once found a fault stay; one new seed each time looks for the next.
    void random_changes_show_the_jobs_in_view_data() {
        QTest::addColumn<quint32>("fixed_seed");
        // Under Wine's fonts: 3 rows shown where 4 jobs were in view, at step 293: a job above
        // the view, on the last page, whose row shrank left the scroll bar and the top as they
        // were.
        QTest::newRow("4282668764") << quint32(4282668764u);
        // Rows that fill the view to the last pixel of the gap below the last one.
        QTest::newRow("3692019000") << quint32(3692019000u);
        // Zero is not used as a seed here; it asks the test to pick one.
        QTest::newRow("new") << quint32(0);
    }
    void random_changes_show_the_jobs_in_view() {
        QFETCH(quint32, fixed_seed);
        // ORX_SEED counts only for the row named "new": with ORX_SEED=7 that row replays seed 7,
        // while the fixed seeds run as they are. Text that is not a number gives seed 0.
        const quint32 seed = fixed_seed != 0 ? fixed_seed
                             : qEnvironmentVariableIsSet("ORX_SEED")
                                 ? qgetenv("ORX_SEED").toUInt()
                                 : QRandomGenerator::global()->generate();
        qInfo("seed %u (replay with ORX_SEED=%u)", seed, seed);
        // All random choices below come from this one generator, in order. Adding, dropping or
        // moving a draw changes what the fixed seeds replay, and they would no longer reach the
        // situations they are kept for.
        QRandomGenerator rng(seed);
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        const QStringList statuses{"queued", "converting", "completed", "error"};
        const QStringList errors{"", "boom", "line one\nline two", "  spaced  ",
                                 QString("a reason that wraps ").repeated(12)};

        for (int step = 0; step < 400; ++step) {
            const std::vector<JobView> view = app.queue.take_view();
            // Out of 100: 0-17 add files, 18-25 click a remove button, 26-29 remove through the
            // app, 30-31 clear, 32-41 scroll and 42-99 change a job. Within the last range, up to
            // 61 sets status and texts, up to 91 progress, and the rest an id.
            const int op = int(rng.bounded(100));
            QString what;
            // An empty queue forces an addition whatever was drawn, because the branches below
            // pick from the rows or the view and need at least one entry.
            if (op < 18 || view.empty()) {
                QStringList paths;
                // One addition in eight brings 60 files at once; the others bring 1 to 4.
                const int count = rng.bounded(8) == 0 ? 60 : 1 + int(rng.bounded(4));
                // Twenty numbers and two suffixes make only 40 different paths, so the same path
                // is soon added again.
                for (int i = 0; i < count; ++i)
                    paths << QStringLiteral("/m/file%1.%2")
                                 .arg(rng.bounded(20))
                                 .arg(rng.bounded(2) ? "mkv" : "wav");
                what = QStringLiteral("add %1").arg(count);
                app.add_files(paths);
            } else if (op < 26) {
                const QList<QFrame*> rows = rows_of(app);
                const int i = int(rng.bounded(qsizetype(rows.size())));
                what = QStringLiteral("click remove on row %1").arg(i);
                QTest::mouseClick(rows[i]->findChild<QPushButton*>("remove_btn"), Qt::LeftButton);
            } else if (op < 30) {
                what = "remove a job that may have left meanwhile";
                app.remove_job(view[rng.bounded(qsizetype(view.size()))].job);
            } else if (op < 32) {
                what = "clear";
                app.clear_all_files();
            } else if (op < 42) {
                QScrollBar* bar = app.file_scroll_frame->verticalScrollBar();
                // The upper limit of bounded is exclusive, so the + 1 lets the very last position
                // be drawn. With a maximum of 0 the result is 0.
                const int to = int(rng.bounded(bar->maximum() + 1));
                what = QStringLiteral("scroll to %1 of %2").arg(to).arg(bar->maximum());
                bar->setValue(to);
            } else {
                const JobPtr job = writable(view[rng.bounded(qsizetype(view.size()))]);
                if (op < 62) {
                    const QString status = statuses[rng.bounded(4)];
                    // Both texts are drawn without regard to the status, so odd pairs such as a
                    // completed job with an error text come up as well.
                    const QString error = errors[rng.bounded(qsizetype(errors.size()))];
                    const QString reason = errors[rng.bounded(qsizetype(errors.size()))];
                    const QString saved_as = rng.bounded(2) ? "" : "/o/x (2).mp4";
                    app.queue.with_job(job, [&](ConversionFile& f) {
                        f.status = status;
                        f.error_message = error;
                        f.error_reason = reason;
                        f.saved_as = saved_as;
                    });
                    what = "status " + status;
                } else if (op < 92) {
                    // Gives 0.0 to 100.0 in tenths: a draw of 425 becomes 42.5.
                    const double progress = rng.bounded(1001) / 10.0;
                    app.queue.with_job(job, [&](ConversionFile& f) { f.progress = progress; });
                    what = QStringLiteral("progress %1").arg(progress);
                } else {
                    // Two jobs can now carry the same id. A list that told its jobs apart by id
                    // alone would mix up their rows or remove the wrong one.
                    const QString id = view[rng.bounded(qsizetype(view.size()))].id;
                    app.queue.with_job(job, [&](ConversionFile& f) { f.id = id; });
                    what = "share an id";
                }
                // What the run does after changing a job: that job's row only (its progress
                // shown at the next tenth of a second, which is let come at once here).
                if (rng.bounded(2)) {
                    app.update_job_row(job);
                    app.draw_pending_rows();
                } else {
                    app.update_file_list();
                }
            }
            // Done in about a third of the steps, so the rows are compared both with events still
            // waiting and after they were delivered.
            if (rng.bounded(3) == 0) QCoreApplication::processEvents();
            QStringList expected_tips;
            QString layout;
            const QList<RowText> expected = fresh_rows(app, &expected_tips, &layout);
            const QList<RowText> shown = shown_rows(app.file_scroll_frame->widget());
            const QStringList tips = shown_tips(app.file_scroll_frame->widget());
            if (shown != expected || tips != expected_tips) {
                // Printed first because a failing QCOMPARE returns from the test at once. At least
                // one of the two comparisons does fail here, since the lists were just found to
                // differ.
                qWarning("seed %u, step %d (%s)\n%s", seed, step, qPrintable(what),
                         qPrintable(layout));
                QCOMPARE(shown, expected);
                QCOMPARE(tips, expected_tips);
            }
            check_rows_are_the_queue_in_view(app);
            // A check that fails inside the helper returns only from the helper. Without this test
            // the loop would run on after the failure, and the step that caused it would not be
            // named.
            if (QTest::currentTestFailed()) {
                qWarning("seed %u, step %d (%s)", seed, step, qPrintable(what));
                return;
            }
            // The label counts the whole queue, including the jobs out of view.
            QCOMPARE(app.queue_label->text(),
                     QStringLiteral("Conversion Queue (%1 files)").arg(app.queue.size()));
        }
    }

    // A job out of view on the last page whose row shrinks, so that every job fits: the scroll
    // bar goes and every row is shown, as a list built afresh shows them. Its row is bound to no
    // widget, so only the last page's measure can tell.
    void a_row_out_of_view_that_shrinks_lets_every_job_fit() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        app.add_files({"/m/a.mkv", "/m/b.mkv", "/m/c.mkv", "/m/d.mkv"});
        QTRY_COMPARE(app.queue.size(), qsizetype(4));
        const JobPtr first = writable(app.queue.take_view()[0]);
        // Forty lines make the first row so tall that the four jobs no longer fit, which the check
        // of the bar's maximum confirms.
        app.queue.with_job(first, [](ConversionFile& f) {
            f.status = "error";
            f.error_message = "boom";
            f.error_reason = QString("a reason that takes a line of its own\n").repeated(40);
        });
        app.update_file_list();
        QScrollBar* bar = app.file_scroll_frame->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Makes sure the tall row has really left the view; otherwise its own widget could reveal
        // the shrinking.
        QVERIFY(app.file_scroll_frame->first_row() > 0);
        app.queue.with_job(first, [](ConversionFile& f) { f.error_reason = "short"; });
        // The path for a single row is used on purpose: a full update_file_list would measure the
        // list anew and prove nothing about this case.
        app.update_job_row(first);
        app.draw_pending_rows();
        // With a maximum of 0 the bar can only stand at 0, so the list must have come back to its
        // first job by itself.
        QCOMPARE(bar->maximum(), 0);
        const QList<RowText> shown = shown_rows(app.file_scroll_frame->widget());
        QCOMPARE(names_of(shown), QStringList({"a.mkv", "b.mkv", "c.mkv", "d.mkv"}));
        QCOMPARE(shown, fresh_rows(app));
    }

    void the_last_page_is_full_and_ends_with_the_last_job() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        // Sizes and the bar's visibility are only meaningful once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(app.root.get()));
        QStringList paths;
        for (int i = 0; i < 500; ++i) paths << QStringLiteral("/m/clip %1.mp4").arg(i);
        app.add_files(paths);
        // Taken in the same turn as the addition, so back() is clip 499 only as long as the first
        // slice holds all 500 files. A kAddSlice below 500 would need a wait here.
        const std::vector<JobView> view = app.queue.take_view();
        // The long text makes the last row taller than its neighbours, so a last page worked out
        // from an ordinary row's height would cut it off.
        app.queue.with_job(writable(view.back()), [](ConversionFile& f) {
            f.status = "error";
            f.error_message = QString("why it failed, at length ").repeated(10);
        });
        app.update_file_list();
        QScrollBar* bar = app.file_scroll_frame->verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(bar->maximum());
        const QList<QFrame*> rows = rows_of(app);
        QVERIFY(rows.size() > 1);
        QCOMPARE(read_row(rows.last()).name, QString("clip 499.mp4"));
        QVERIFY(read_row(rows.last()).error.startsWith("Error: why it failed"));
        const int height = app.file_scroll_frame->widget()->height();
        QVERIFY2(rows.last()->geometry().bottom() < height, "the last row is whole");
        // Fewer than 70 pixels may stay free below the last row. For a height of 500 a bottom of
        // 431 passes, as 431 + 70 = 501, while 430 does not.
        QVERIFY2(rows.last()->geometry().bottom() + 10 + 60 > height, "the last page is full");
    }

    // A long list joins a slice per turn of the event loop, in its order, and a second addition
    // waits behind it; Clear All takes away what was still to join.
    void a_long_addition_joins_in_slices_in_order() {
        // Recorded so that the end can show that the refused file was reported in the label alone,
        // with no message box.
        RecordingDialogs dialogs;
        MediaConverterApp app(dialogs, base_.path());
        app.root->show();
        // Two full slices and 5 files more, so the addition cannot be over after the first or the
        // second slice.
        const qsizetype n = 2 * MediaConverterApp::kAddSlice + 5;
        QStringList paths;
        for (qsizetype i = 0; i < n; ++i) paths << QStringLiteral("/m/clip %1.mp4").arg(i);
        app.add_files(paths + QStringList{"/m/notes.txt"});
        QCOMPARE(app.queue.size(), MediaConverterApp::kAddSlice);  // the first slice at once
        app.add_files({"/m/later.mkv"});
        QVERIFY(app.is_adding());
        QTRY_VERIFY(!app.is_adding());
        QStringList joined;
        for (const JobInput& input : app.queue.inputs_after(0)) joined << input.path;
        QCOMPARE(joined, paths + QStringList{"/m/later.mkv"});
        // The note about the refused file must outlast the second addition, which had nothing to
        // refuse.
        QCOMPARE(app.left_out_label->text(), QString("1 file not added: notes.txt (not audio or "
                                                     "video)"));
        QVERIFY(dialogs.messages.isEmpty());

        app.add_files(paths);
        app.clear_all_files();
        // The count is read only when adding is over, as a slice that still joined after the
        // clearing would show up as jobs in the queue.
        QTRY_VERIFY(!app.is_adding());
        QCOMPARE(app.queue.size(), 0);
    }

    void kept_rows_remove_their_own_job() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        app.add_files({"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"});
        const std::vector<JobView> view = app.queue.take_view();
        // The 50% marks b, so that a later check can tell whether the value moved along with its
        // job.
        app.queue.with_job(writable(view[1]), [](ConversionFile& f) { f.progress = 50; });
        app.update_job_row(writable(view[1]));
        // c takes a's id after its row was built: its button still removes c alone.
        app.queue.with_job(writable(view[2]), [&](ConversionFile& f) { f.id = view[0].id; });
        app.update_file_list();
        app.add_files({"/m/d.mp4", "/m/e.mp4"});
        auto names = [&] { return names_of(shown_rows(app.file_scroll_frame->widget())); };
        // The row is a place in the list at the time of the click, so the same number means
        // another job after each removal.
        auto click = [&](int row) {
            QTest::mouseClick(rows_of(app)[row]->findChild<QPushButton*>("remove_btn"),
                              Qt::LeftButton);
        };
        QCOMPARE(names(), QStringList({"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"}));
        // Row 2 is c, which now carries a's id; a has to survive this click.
        click(2);
        QCOMPARE(names(), QStringList({"a.mp4", "b.mp4", "d.mp4", "e.mp4"}));
        click(0);
        QCOMPARE(names(), QStringList({"b.mp4", "d.mp4", "e.mp4"}));
        // b has moved up from row 1 to row 0 and must have brought its own progress.
        QCOMPARE(shown_rows(app.file_scroll_frame->widget())[0].percent, QString("50%"));
        // Delete on a focused row is the same as its button.
        QTest::keyClick(rows_of(app)[1]->findChild<QPushButton*>("remove_btn"), Qt::Key_Delete);
        QCOMPARE(names(), QStringList({"b.mp4", "e.mp4"}));
        click(1);
        click(0);
        QCOMPARE(names(), QStringList());
        QCOMPARE(app.queue.size(), 0);
    }

    void the_keyboard_reaches_every_row_in_order() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.root.get()));
        // Keyboard focus exists only in the active window; without this focusWidget() could be
        // null and the keys would have no target.
        QApplication::setActiveWindow(app.root.get());
        QStringList paths;
        for (int i = 0; i < 25; ++i) paths << QStringLiteral("/m/clip %1.mp4").arg(i);
        app.add_files(paths);
        const std::vector<JobView> view = app.queue.take_view();
        // One failed job near the start and one at the very end. Each gets a Details button, which
        // adds a second stop for Tab within its row.
        for (int i : {3, 24}) {
            app.queue.with_job(writable(view[size_t(i)]), [](ConversionFile& f) {
                f.status = "error";
                f.error_message = "it broke";
            });
        }
        app.update_file_list();
        QVERIFY(rows_of(app).size() < 25);  // most rows are out of view

        // Forwards from the queue's last control: every row's controls, in row order, then on.
        app.clear_button->setFocus(Qt::TabFocusReason);
        QStringList seen;
        // The way takes 28 stops: 25 remove buttons, 2 Details buttons and the visit button. The
        // limit of 40 leaves room and still ends the loop if the focus gets stuck.
        for (int i = 0; i < 40 && focused() != app.visit_button; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QFrame* row = focused_row(app);
            seen << (row ? read_row(row).name + ":" : QString()) + focused()->objectName();
            if (row) {
                // The row's rectangle is taken one pixel smaller at the right and bottom, so a row
                // that reaches a single pixel past the view there still counts as whole.
                QVERIFY2(app.file_scroll_frame->widget()->rect().contains(
                             row->geometry().adjusted(0, 0, -1, -1)),
                         "the focused row is whole in view");
            }
        }
        QStringList expected;
        for (int i = 0; i < 25; ++i) {
            expected << QStringLiteral("clip %1.mp4:remove_btn").arg(i);
            if (i == 3 || i == 24) expected << QStringLiteral("clip %1.mp4:details_btn").arg(i);
        }
        QCOMPARE(seen, expected + QStringList{"visit_button"});
        QCOMPARE(focused(), app.visit_button);

        // And backwards.
        seen.clear();
        for (int i = 0; i < 40 && focused() != app.clear_button; ++i) {
            // Qt reports Shift+Tab as the key Backtab with the Shift modifier.
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            QFrame* row = focused_row(app);
            seen << (row ? read_row(row).name + ":" : QString()) + focused()->objectName();
        }
        // Reversing the whole list also swaps the stops inside a failed row: going backwards,
        // Details comes before remove.
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(seen, expected + QStringList{"clear_button"});

        // The keys of a list move along it.
        const auto press = [&](Qt::Key key) {
            // The focused control is looked up before the key and the row after it, because moving
            // may scroll the list and bind the widgets to other jobs.
            QTest::keyClick(focused(), key);
            return focused_row(app) ? read_row(focused_row(app)).name : QString("<none>");
        };
        app.clear_button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(press(Qt::Key_End), QString("clip 24.mp4"));
        // At the last job Down stays where it is and does not wrap round to the first.
        QCOMPARE(press(Qt::Key_Down), QString("clip 24.mp4"));
        QCOMPARE(press(Qt::Key_Up), QString("clip 23.mp4"));
        QCOMPARE(press(Qt::Key_Home), QString("clip 0.mp4"));
        QCOMPARE(press(Qt::Key_Down), QString("clip 1.mp4"));
        const QString paged = press(Qt::Key_PageDown);
        const int rows_in_view = int(rows_of(app).size());
        // A page is the number of rows in view less one, and at least one. With 6 rows in view,
        // going on from clip 1 leads to clip 6. The rows are counted after the move.
        QCOMPARE(paged, QStringLiteral("clip %1.mp4").arg(1 + std::max(1, rows_in_view - 1)));
        QCOMPARE(press(Qt::Key_PageUp), QString("clip 1.mp4"));

        // Details opens from the keyboard; Delete removes the focused row's job and the focus
        // stays in the list, on the row that takes its place.
        app.file_scroll_frame->scroll_to_row(3);
        QFrame* failed = nullptr;
        for (QFrame* row : rows_of(app)) {
            if (read_row(row).name == "clip 3.mp4") failed = row;
        }
        QVERIFY(failed);
        failed->findChild<QPushButton*>("details_btn")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused(), Qt::Key_Space);
        // value(0) gives an empty string if no dialog was opened, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(dialogs_.texts.value(0), QString("Error Details: clip 3.mp4|it broke"));
        QTest::keyClick(focused(), Qt::Key_Delete);
        QCOMPARE(app.queue.size(), 24);
        QVERIFY(focused_row(app));
        // The focus was on the Details button of clip 3, but clip 4 did not fail and has none, so
        // the focus has to end on another control of the row.
        QCOMPARE(read_row(focused_row(app)).name, QString("clip 4.mp4"));
        QTest::keyClick(focused(), Qt::Key_Delete);
        QCOMPARE(app.queue.size(), 23);
        QCOMPARE(read_row(focused_row(app)).name, QString("clip 5.mp4"));
        QCOMPARE(app.queue_label->text(), QString("Conversion Queue (23 files)"));
    }

    void the_focused_job_keeps_the_focus_when_rows_above_it_grow_data() {
        QTest::addColumn<bool>("row_by_row");
        QTest::newRow("each row redrawn as the run changes it") << true;
        QTest::newRow("one refresh of the list") << false;
    }
    void the_focused_job_keeps_the_focus_when_rows_above_it_grow() {
        QFETCH(bool, row_by_row);
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.root.get()));
        QApplication::setActiveWindow(app.root.get());
        QStringList paths;
        for (int i = 0; i < 40; ++i) paths << QStringLiteral("/m/clip %1.mp4").arg(i);
        app.add_files(paths);
        // The focus on the last row that is whole in view.
        QList<QFrame*> rows = rows_of(app);
        const int height = app.file_scroll_frame->widget()->height();
        int last_whole = 0;
        // Finds the last row that ends inside the view. The next row is tested before stepping on,
        // so the index never leaves the list.
        while (last_whole + 1 < rows.size() && rows[last_whole + 1]->geometry().bottom() < height)
            ++last_whole;
        // Jobs 0 and 1 are the ones that will grow, so the focused row must be at least the third
        // to lie below both.
        QVERIFY(last_whole >= 2);
        const QString name = read_row(rows[last_whole]).name;
        rows[last_whole]->findChild<QPushButton*>("remove_btn")->setFocus(Qt::TabFocusReason);
        QCOMPARE(read_row(focused_row(app)).name, name);

        // Two rows above it fail with long reasons.
        const std::vector<JobView> view = app.queue.take_view();
        for (int i : {0, 1}) {
            const JobPtr job = writable(view[size_t(i)]);
            app.queue.with_job(job, [](ConversionFile& f) {
                f.status = "error";
                f.error_message = QString("a reason long enough to wrap ").repeated(8);
            });
            // The checks follow with no call to draw_pending_rows, so a changed status has to be
            // drawn by this call itself.
            if (row_by_row) app.update_job_row(job);
        }
        if (!row_by_row) app.update_file_list();
        check_rows_are_the_queue_in_view(app);
        // The list may have moved its top to keep the focused row in view, and the bar has to
        // follow, or the next scroll would start from the wrong place.
        QCOMPARE(app.file_scroll_frame->verticalScrollBar()->value(),
                 int(app.file_scroll_frame->first_row()));
        QCOMPARE(shown_rows(app.file_scroll_frame->widget()), fresh_rows(app));
        QVERIFY(focused_row(app));
        // Compared by name, because the widget that shows the job may be a different one by now.
        QCOMPARE(read_row(focused_row(app)).name, name);
        QVERIFY2(app.file_scroll_frame->widget()->rect().contains(
                     focused_row(app)->geometry().adjusted(0, 0, -1, -1)),
                 "the focused row is whole in view");

        // The keys go on from the job that has the focus.
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(read_row(focused_row(app)).name,
                 QStringLiteral("clip %1.mp4").arg(last_whole + 1));
        QTest::keyClick(focused(), Qt::Key_Up);
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(read_row(focused_row(app)).name,
                 QStringLiteral("clip %1.mp4").arg(last_whole - 1));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(read_row(focused_row(app)).name, name);
    }

    void a_screen_reader_reads_each_row() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.root.get()));
        app.add_files({"/m/a.mp4", "/m/b.mkv"});
        const JobPtr job = writable(app.queue.take_view()[1]);
        app.queue.with_job(job, [](ConversionFile& f) {
            f.status = "error";
            // Half a percent is dropped, not rounded up: 42.5 is to be read as "42%".
            f.progress = 42.5;
            f.error_message = "no codec";
        });
        app.update_job_row(job);
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows_of(app)[1]);
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), QString("b.mkv"));
        QStringList said;
        // A std::function because the lambda calls itself, which it can only do through a name
        // whose type is already known.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                // Texts of hidden parts are not collected, as a reader would not speak them, but
                // their children are still visited.
                if (!child->state().invisible) said << child->text(QAccessible::Name);
                walk(child);
            }
        };
        walk(row);
        // Each text must match one name exactly, in whatever order. The remove button names its
        // file, so that the same button in different rows can be told apart by ear.
        for (const char* text : {"b.mkv", "Status: error", "42%", "Error: no codec",
                                 "Remove b.mkv from the queue", "Details"})
            QVERIFY2(said.contains(text), qPrintable(text + (" not in: " + said.join(" | "))));
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestQueueView)
#include "test_queue_view.moc"
