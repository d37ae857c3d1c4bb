#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "media_converter_app.h"
#include "queue_view.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

JobPtr writable(const JobView& view) {
    return std::const_pointer_cast<ConversionFile>(view.job);
}

}  // namespace

// The view keeps its rows between refreshes and changes them in place; whatever happened to the
// queue, it must show exactly what a view built from scratch shows.
class TestQueueView : public QObject {
    Q_OBJECT

    QTemporaryDir base_;
    SilentDialogs dialogs_;

    QList<RowText> fresh_rows(const std::vector<JobView>& view, QScrollArea& area,
                              QStringList* tips = nullptr) {
        QueueView fresh(&area, [](const QString&) {});
        fresh.show(view);
        if (tips) *tips = shown_tips(area.widget());
        return shown_rows(area.widget());
    }

  private slots:
    void initTestCase() { apply_app_theme(*qApp); }

    void random_changes_show_as_a_fresh_view() {
        const quint32 seed = qEnvironmentVariableIsSet("ORX_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ORX_SEED"))
                                 : QRandomGenerator::global()->generate();
        qInfo("seed %u (replay with ORX_SEED=%u)", seed, seed);
        QRandomGenerator rng(seed);
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        QScrollArea fresh_area;
        const QStringList statuses{"queued", "converting", "completed", "error"};
        const QStringList errors{"", "boom", "line one\nline two", "  spaced  "};

        for (int step = 0; step < 400; ++step) {
            const std::vector<JobView> view = app.queue.take_view();
            const int op = int(rng.bounded(100));
            QString what;
            if (op < 20 || view.empty()) {
                QStringList paths;
                const int count = rng.bounded(8) == 0 ? 60 : 1 + int(rng.bounded(4));
                for (int i = 0; i < count; ++i)
                    paths << QStringLiteral("/m/file%1.%2")
                                 .arg(rng.bounded(20))
                                 .arg(rng.bounded(2) ? "mkv" : "wav");
                what = QStringLiteral("add %1").arg(count);
                app.add_files(paths);
            } else if (op < 30) {
                const QList<QFrame*> rows = row_frames(app.file_scroll_frame->widget());
                const int i = int(rng.bounded(qsizetype(rows.size())));
                what = QStringLiteral("click remove on row %1").arg(i);
                QTest::mouseClick(rows[i]->findChild<QPushButton*>("remove_btn"), Qt::LeftButton);
            } else if (op < 35) {
                what = "remove by id";
                app.remove_file(view[rng.bounded(qsizetype(view.size()))].id);
            } else if (op < 37) {
                what = "clear";
                app.clear_all_files();
            } else {
                const JobPtr job = writable(view[rng.bounded(qsizetype(view.size()))]);
                if (op < 60) {
                    const QString status = statuses[rng.bounded(4)];
                    const QString error = errors[rng.bounded(4)];
                    const QString reason = errors[rng.bounded(4)];
                    const QString saved_as = rng.bounded(2) ? "" : "/o/x (2).mp4";
                    app.queue.with_job(job, [&](ConversionFile& f) {
                        f.status = status;
                        f.error_message = error;
                        f.error_reason = reason;
                        f.saved_as = saved_as;
                    });
                    what = "status " + status;
                } else if (op < 92) {
                    const double progress = rng.bounded(1001) / 10.0;
                    app.queue.with_job(job, [&](ConversionFile& f) { f.progress = progress; });
                    what = QStringLiteral("progress %1").arg(progress);
                } else {
                    const QString id = view[rng.bounded(qsizetype(view.size()))].id;
                    app.queue.with_job(job, [&](ConversionFile& f) { f.id = id; });
                    what = "share an id";
                }
                app.update_file_list();
            }
            // Sometimes let the window catch up, so rows are met both shown and about to be.
            if (rng.bounded(3) == 0) QCoreApplication::processEvents();
            const std::vector<JobView> now = app.queue.take_view();
            const QList<RowText> shown = shown_rows(app.file_scroll_frame->widget());
            QStringList expected_tips;
            const QList<RowText> expected = fresh_rows(now, fresh_area, &expected_tips);
            const QStringList tips = shown_tips(app.file_scroll_frame->widget());
            if (shown != expected || tips != expected_tips) {
                qWarning("seed %u, step %d (%s)", seed, step, qPrintable(what));
                QCOMPARE(shown, expected);
                QCOMPARE(tips, expected_tips);
            }
            QCOMPARE(app.queue_label->text(),
                     QStringLiteral("Conversion Queue (%1 files)").arg(now.size()));
        }
    }

    void removing_right_after_adding_keeps_the_new_rows() {
        // Rows added to a shown list are shown a moment later; removing the only older row in
        // between must not take the new ones with it.
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.root.get()));
        app.add_files({"/m/old.mp4"});
        QCoreApplication::processEvents();
        app.add_files({"/m/new1.mp4", "/m/new2.mp4"});
        app.remove_file(app.queue.take_view()[0].id);
        QCOMPARE(shown_rows(app.file_scroll_frame->widget()),
                 fresh_rows(app.queue.take_view(), *std::make_unique<QScrollArea>()));
        QCOMPARE(shown_rows(app.file_scroll_frame->widget()).size(), 2);
        QCoreApplication::processEvents();
        app.update_file_list();
        QCOMPARE(shown_rows(app.file_scroll_frame->widget()).size(), 2);
    }

    void kept_rows_remove_their_own_job() {
        MediaConverterApp app(dialogs_, base_.path());
        app.root->show();
        app.add_files({"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"});
        const std::vector<JobView> view = app.queue.take_view();
        app.queue.with_job(writable(view[1]), [](ConversionFile& f) { f.progress = 50; });
        app.update_file_list();
        // c takes a's id after its row was built: its button now removes both.
        app.queue.with_job(writable(view[2]), [&](ConversionFile& f) { f.id = view[0].id; });
        app.update_file_list();
        app.add_files({"/m/d.mp4", "/m/e.mp4"});
        auto names = [&] {
            QStringList out;
            for (const RowText& row : shown_rows(app.file_scroll_frame->widget())) out << row.name;
            return out;
        };
        auto click = [&](int row) {
            QTest::mouseClick(
                row_frames(app.file_scroll_frame->widget())[row]->findChild<QPushButton*>(
                    "remove_btn"),
                Qt::LeftButton);
        };
        QCOMPARE(names(), QStringList({"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"}));
        click(2);
        QCOMPARE(names(), QStringList({"b.mp4", "d.mp4", "e.mp4"}));
        QCOMPARE(shown_rows(app.file_scroll_frame->widget())[0].percent, QString("50%"));
        click(1);
        QCOMPARE(names(), QStringList({"b.mp4", "e.mp4"}));
        click(1);
        click(0);
        QCOMPARE(names(), QStringList());
        QCOMPARE(app.queue.size(), 0);
    }
};

QTEST_MAIN(TestQueueView)
#include "test_queue_view.moc"
