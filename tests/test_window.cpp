/*
 * Drives the converter's window inside the test process, through its widgets and public members,
 * and compares what its rows, labels, queue, dialogs and output folder show with what is expected.
 * Every test gets a new window over one base folder that they all share, so a test that copies an
 * FFmpeg program there removes it again at its end. Conversions run either a scripted fake, for
 * exact control over output and hanging, or the real FFmpeg, for true results. A run ends with a
 * message through the dialogs, so tests wait for the number of messages to grow before they read
 * rows and files. Such waits keep the event loop turning, which the window needs to take in what
 * other threads post to it.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "language.h"
#include "media_converter_app.h"
#include "parallel_policy.h"
#include "test_support.h"
#include "theme.h"
#include "view_support.h"

using namespace orx;
using namespace orx::test;

namespace {

// Answers every dialog from a script and remembers what was asked.
struct FakeDialogs : Dialogs {
    // Handed back by open_files() at each call until a test changes it. An empty list stands for a
    // dialog the user cancelled.
    QStringList files_to_choose;
    // Handed back by choose_folder(). An empty string stands for a cancelled dialog, and the
    // window then keeps the folder it had.
    QString folder_to_choose;
    QStringList asked;     // "title|filters" of each file or folder dialog
    QStringList messages;  // "kind|title|text"
    QList<QUrl> urls;
    // Runs inside message(), after the text is recorded, so a test can look at the window at the
    // very moment the user would see the box. It is empty unless a test sets it.
    std::function<void()> on_message;

    // Returns at once instead of opening a modal dialog, so browse_files() runs from the request
    // to the added rows in a single call.
    QStringList open_files(QWidget*, const QString& title, const QString& filters) override {
        asked << title + "|" + filters;
        return files_to_choose;
    }
    QString choose_folder(QWidget*, const QString& title) override {
        asked << title;
        return folder_to_choose;
    }
    void message(QWidget*, MessageKind kind, const QString& title, const QString& text) override {
        // Indexed by the number of the kind, so these words have to stand in the order of the
        // MessageKind enumerators, with one word for each.
        static const char* kinds[] = {"error", "warning", "information"};
        // All three texts go in with one arg() call, which fills the places in one pass: a %1 that
        // happens to stand in a title or text stays as it is.
        messages << QString("%1|%2|%3").arg(kinds[int(kind)], title, text);
        if (on_message) on_message();
    }
    // Only records the address, so a click on the site button starts no browser on the machine
    // that runs the tests.
    void open_url(const QUrl& url) override { urls << url; }
    QStringList texts;  // "title|text" of each long text shown
    void show_text(QWidget*, const QString& title, const QString& text) override {
        texts << title + "|" + text;
    }
    QStringList questions;              // "title|text|choice|choice…" of each question asked
    // The default 0 takes the first choice, so a test that doesn't set it answers the question
    // about earlier outputs with Replace.
    int answer = 0;                     // the index of the choice taken; -1 cancels
    std::function<void()> on_question;  // while the question is open
    // Records the question first, then runs the hook, and reads the answer last. A hook can thus
    // act on the window while the question counts as open, and could still change the answer.
    int choose(QWidget*, const QString& title, const QString& text,
               const QStringList& choices) override {
        // The choices are joined first and then put behind title and text, so title T, text X and
        // choices A and B are recorded as T|X|A|B. Tests take the parts out again with
        // section('|', n).
        questions << QStringList{title, text, choices.join('|')}.join('|');
        if (on_question) on_question();
        return answer;
    }
};

// Makes an input with the real FFmpeg from its own arguments; the output path comes last.
QString make_input(const QStringList& args) {
    QProcess ffmpeg;
    // The -y keeps FFmpeg from asking before it overwrites a file, which would wait for an answer
    // nobody gives.
    ffmpeg.start(kRealFfmpeg, QStringList{"-v", "error", "-y"} + args);
    // A program that cannot start, one that needs more than a minute and one that exits with an
    // error all give an empty string, so callers check for that before they use the path.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return args.last();
}

// Whether `w` lies wholly inside the visible part of the list area.
bool in_viewport(QWidget* w, QAbstractScrollArea* area) {
    // The widget's corner is mapped into the viewport's own coordinates, where a row scrolled out
    // above has a negative y. The whole rectangle must fit, so a control cut off by a single pixel
    // counts as out of view.
    const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(shown);
}

// Looks the frames up in the list at each call. Tests call it again after a change instead of
// keeping the pointers, and so don't depend on whether an update keeps or rebuilds the row
// widgets.
QList<QFrame*> rows_of(const MediaConverterApp& app) {
    return row_frames(app.file_scroll_frame->widget());
}

QList<RowText> shown(const MediaConverterApp& app) {
    return shown_rows(app.file_scroll_frame->widget());
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, and does so
// once for each data row where a slot of the same name ending in _data adds rows. A failed check
// returns from the slot at once, so whatever must be undone in any case sits in a scope guard or
// in cleanup().
class TestWindow : public QObject {
    Q_OBJECT

    QTemporaryDir base_;
    // The window works with this very object, which is why scripting it after the window was made
    // has an effect. It is declared before app_ because members are destroyed in reverse order, so
    // the window goes first.
    FakeDialogs dialogs_;
    std::unique_ptr<MediaConverterApp> app_;

  private slots:
    // The theme belongs to the whole application rather than to one window, so setting it once
    // before the first test is enough for every window made later.
    void initTestCase() { apply_app_theme(*qApp); }
    // Assigning a fresh FakeDialogs drops the recorded texts and also the hooks of the test
    // before, whose lambdas refer to local variables that no longer exist. This comes before the
    // new window, so nothing is recorded against old state.
    void init() {
        dialogs_ = FakeDialogs();
        app_ = std::make_unique<MediaConverterApp>(dialogs_, base_.path());
    }
    // Ends the window, and with it a run still going after a failed check, before the next test
    // begins. Where a test has already reset the pointer, this does nothing.
    void cleanup() { app_.reset(); }

    void window_is_laid_out() {
        QWidget& root = *app_->root;
        QCOMPARE(root.windowTitle(), QString("ORX - Orrendel Media Converter"));
        QCOMPARE(root.size(), QSize(900, 550));
        QStringList formats;
        for (int i = 0; i < app_->format_menu->count(); ++i)
            formats << app_->format_menu->itemText(i);
        QCOMPARE(formats, QStringList({"mp4", "mov", "avi", "flv", "mp3", "wav", "mkv"}));
        QCOMPARE(app_->format_menu->currentText(), QString("mp4"));
        QCOMPARE(app_->format_menu->width(), 120);
        const QList<std::pair<const char*, QString>> texts{
            {"browse_button", "Browse Files"},
            {"folder_button", "Select Output Folder"},
            {"start_button", "▶️ Start Conversion"},
            {"clear_button", "Clear All"},
            {"visit_button", "Visit Orrendel"}};
        // The widgets are looked up by object name, so these names are part of what the window
        // promises, and renaming one there means changing it here.
        for (const auto& [name, text] : texts)
            QCOMPARE(root.findChild<QPushButton*>(name)->text(), text);
        // Stop stands beside Start, hidden while no run is going.
        auto* stop = root.findChild<QPushButton*>("stop_button");
        QCOMPARE(stop->text(), QString("⏹ Stop"));
        // The window has not been shown yet, so isVisible() would be false for every widget in it.
        // isHidden() tells whether this button was itself hidden.
        QVERIFY(stop->isHidden());
        auto* row = root.findChild<QHBoxLayout*>("middle_buttons_frame");
        // Being next in the layout's own order is checked rather than a position in pixels,
        // because nothing has been laid out before the window is shown.
        QCOMPARE(row->indexOf(stop), row->indexOf(app_->start_button) + 1);
        QCOMPARE(root.findChild<QLabel*>("main_title")->text(), QString("ORX"));
        QCOMPARE(root.findChild<QLabel*>("slogan_label")->text(),
                 QString("Orrendel Media Converter"));
        QCOMPARE(root.findChild<QLabel*>("format_label")->text(), QString("Output Format:"));
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (0 files)"));
        QCOMPARE(app_->queue.settings().output_folder, QDir(base_.path()).absolutePath());
        QCOMPARE(app_->ffmpeg_path, QDir(base_.path()).filePath(kFfmpegName));
        // No font file here: the title falls back to a bold font of the theme.
        QVERIFY(app_->main_title->font().bold());
    }

    // The quality menu stands right of the format menu, in its style, Balanced at every start;
    // the choice is the queue's until the program ends, and is not kept for the next start.
    void quality_menu_beside_the_format_menu() {
        QWidget& root = *app_->root;
        auto* label = root.findChild<QLabel*>("quality_label");
        auto* menu = root.findChild<QComboBox*>("quality_menu");
        QVERIFY(label && menu);
        QCOMPARE(label->text(), QString("Quality:"));
        auto* row = root.findChild<QHBoxLayout*>("top_buttons_frame");
        QVERIFY(row->indexOf(app_->format_menu) < row->indexOf(label));
        QVERIFY(row->indexOf(label) < row->indexOf(menu));
        QVERIFY(row->indexOf(menu) < row->indexOf(app_->browse_button));
        QStringList items;
        for (int i = 0; i < menu->count(); ++i) items << menu->itemText(i);
        QCOMPARE(items, QStringList({"Balanced", "Small", "High", "Same as source"}));
        QCOMPARE(menu->currentText(), QString("Balanced"));
        QCOMPARE(app_->queue.settings().quality, Quality::Balanced);

        // The window has to be on screen before fonts and heights are compared, since style sheets
        // and layouts settle only when widgets are polished and shown.
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(menu->font().bold(), app_->format_menu->font().bold());
        QCOMPARE(menu->font().pixelSize(), app_->format_menu->font().pixelSize());
        QCOMPARE(menu->height(), app_->format_menu->height());
        QVERIFY(menu->width() >= app_->format_menu->width());
        const QImage shot = root.grab().toImage();
        // Reads the colour 3 pixels in from the widget's left edge at half its height, from one
        // picture of the whole window. That point lies past a thin border and before the text, so
        // it gives the background.
        const auto inside = [&](QWidget* w) {
            return QColor(shot.pixel(w->mapTo(&root, QPoint(3, w->height() / 2)))).name();
        };
        QCOMPARE(inside(menu), inside(app_->format_menu));

        // The order matters: the menu starts at Balanced and each entry differs from the one
        // before, so every step is a real change. A combo box sends no change signal when the text
        // it already shows is set again.
        const QList<std::pair<QString, Quality>> choices{
            {"High", Quality::High}, {"Same as source", Quality::Same}, {"Small", Quality::Small}};
        for (const auto& [text, quality] : choices) {
            menu->setCurrentText(text);
            QCOMPARE(app_->queue.settings().quality, quality);
        }
        // A second window over the same base folder, made while the first one stands at Small. Had
        // the choice been written anywhere the next start reads, this one would begin at Small.
        MediaConverterApp next(dialogs_, base_.path());
        auto* next_menu = next.root->findChild<QComboBox*>("quality_menu");
        QCOMPARE(next_menu->currentText(), QString("Balanced"));
        QCOMPARE(next.queue.settings().quality, Quality::Balanced);
    }

    // A notice longer than the window is wide (a restore line with a long folder) wraps, centred,
    // and the window keeps its size.
    void a_long_notice_wraps_in_the_window() {
        QWidget& root = *app_->root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The height of one line in the label's own font, taken as the measure for whether the
        // notice below took more than one.
        const int line = app_->notice_label->fontMetrics().height();
        // The text is 53 characters long, so four times makes 212, more than fits on one line of a
        // window 900 pixels wide.
        app_->show_notice(
            QString("Restored 3 files at Same as source in /a/long/folder ").repeated(4));
        QCoreApplication::processEvents();
        QCOMPARE(root.size(), QSize(900, 550));
        const QRect shown(app_->notice_label->mapTo(&root, QPoint(0, 0)),
                          app_->notice_label->size());
        // Both checks are needed: a label that does not wrap could run out of the window, and one
        // that cuts its text could stay inside it at the height of a single line.
        QVERIFY(root.rect().contains(shown));
        QVERIFY2(app_->notice_label->height() >= 2 * line,
                 qPrintable(QString::number(app_->notice_label->height())));
        // The queue heading serves as the middle line. One pixel of difference is allowed because
        // the centre of an even width is rounded.
        const int middle = app_->queue_label->mapTo(&root, app_->queue_label->rect().center()).x();
        QVERIFY(qAbs(shown.center().x() - middle) <= 1);
    }

    void window_colours() {
        QWidget& root = *app_->root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QImage shot = root.grab().toImage();
        // Finds a widget by object name and reads the colour of one point, given in that widget's
        // own coordinates, from the picture taken above. The points used for the buttons lie 4
        // pixels from the left edge, clear of their text.
        auto colour_at = [&](const char* name, QPoint inside) {
            QWidget* w = root.findChild<QWidget*>(name);
            return QColor(shot.pixel(w->mapTo(&root, inside))).name();
        };
        QWidget* main_frame = root.findChild<QWidget*>("main_frame");
        QCOMPARE(colour_at("main_frame", {2, main_frame->height() / 2}), QString("#f1f5f9"));
        QWidget* browse = app_->browse_button;
        QCOMPARE(colour_at("browse_button", {4, browse->height() / 2}), QString("#f97316"));
        // The centre of the list shows its plain background because this test adds no files; a row
        // there would be read instead.
        QCOMPARE(colour_at("file_scroll_frame", app_->file_scroll_frame->rect().center()),
                 QString("#ffffff"));
        QCOMPARE(colour_at("visit_button", {4, app_->visit_button->height() / 2}),
                 QString("#000000"));
        // The window's own background around the frame is the dark theme's.
        QVERIFY(QColor(shot.pixel(5, 5)).lightness() < 80);
    }

    void bigger_window_gives_the_list_the_height() {
        QWidget& root = *app_->root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Height and position are taken before the resize and compared as differences, so the test
        // does not depend on the exact sizes a font gives on one machine.
        const int list = app_->file_scroll_frame->height();
        const int button = app_->browse_button->mapTo(&root, QPoint()).x();
        root.resize(1100, 750);
        // The window grows by 200 in both directions. The list gets all 200 of the height, while
        // the button moves right by 100, half of the width, because its row stays centred. The
        // wait covers the layout that follows the resize, and the button is read only after it.
        QTRY_COMPARE(app_->file_scroll_frame->height(), list + 200);
        QCOMPARE(app_->browse_button->mapTo(&root, QPoint()).x(), button + 100);
    }

    void add_files_data() {
        // For each row: the paths the dialog returns, the names expected as new rows in the list,
        // and the line that names what was left out, empty when nothing was.
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("names");  // empty: refused
        QTest::addColumn<QString>("left_out");   // the line under the heading
        // Three ways not to be media: another extension, a media extension that is not the last
        // one, and no extension at all. With nothing to take, the window shows an error as well as
        // the line.
        QTest::newRow("only others")
            << QStringList{"/a/x.txt", "/a/y.mkv.txt", "/a/z"} << QStringList()
            << "3 files not added: x.txt, y.mkv.txt, z (not audio or "
               "video)";
        // Ten paths, four taken: upper-case endings count, and 1.MKV comes twice because the queue
        // keeps duplicates. Five are not media, of which three are named and the rest are "2
        // more". The last has the replacement character U+FFFD in its name and is counted under a
        // reason of its own, which makes 6 in all.
        QTest::newRow("mix") << QStringList{"/a/1.MKV",     "/a/x.txt",
                                            "/a/2.wav",     "/a/1.MKV",
                                            "/a/voice.m4a", "/a/p1.jpg",
                                            "/a/p2.jpg",    "/a/p3.jpg",
                                            "/a/p4.jpg",    "/a/song \xef\xbf\xbd.flac"}
                             << QStringList{"1.MKV", "2.wav", "1.MKV", "voice.m4a"}
                             << "6 files not added: x.txt, p1.jpg, p2.jpg and 2 more (not audio "
                                "or video); 1 more (name is not valid UTF-8)";
        QTest::newRow("one") << QStringList{"/a/only.mp3"} << QStringList{"only.mp3"} << "";
    }
    void add_files() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, names);
        QFETCH(QString, left_out);
        // One row is there beforehand, so the test also shows that new files go behind it and that
        // a refused choice leaves it alone.
        app_->add_files({"/a/first.mp4"});
        dialogs_.files_to_choose = paths;
        app_->browse_files();
        // The three filters, named and ordered as ever, the output formats first in each; every
        // kind the queue takes is in one of the first two.
        QCOMPARE(dialogs_.asked.size(), 1);
        const QStringList filters = dialogs_.asked[0].section('|', 1).split(";;");
        QCOMPARE(dialogs_.asked[0].section('|', 0, 0), QString("Select MKV or MP4 files"));
        QCOMPARE(filters.size(), 3);
        QVERIFY2(filters[0].startsWith("Video files (*.mkv *.mp4 *.mov *.avi *.flv *."),
                 qPrintable(filters[0]));
        QVERIFY2(filters[1].startsWith("Audio files (*.mp3 *.wav *."), qPrintable(filters[1]));
        QCOMPARE(filters[2], QString("All files (*.*)"));
        // Takes the patterns out of a filter: "Audio files (*.mp3 *.wav)" is cut after the bracket
        // to "*.mp3 *.wav)", loses its last character and is split into *.mp3 and *.wav.
        const auto patterns = [](QString filter) {
            filter = filter.section('(', 1).chopped(1);
            return filter.split(' ');
        };
        const QStringList video = patterns(filters[0]), audio = patterns(filters[1]);
        // The two answers must differ, so each accepted extension stands in exactly one of the
        // first two filters: one found in both fails just as one found in neither does.
        for (const QString& ext : accepted_extensions())
            QVERIFY2(video.contains("*" + ext) != audio.contains("*" + ext), qPrintable(ext));
        for (const char* ext : {"*.webm", "*.ts", "*.3gp"}) QVERIFY(video.contains(ext));
        for (const char* ext : {"*.m4a", "*.flac", "*.opus"}) QVERIFY(audio.contains(ext));
        // A hidden label counts as an empty line whatever text it still holds, since that text is
        // not what the user sees.
        const QString line =
            app_->left_out_label->isHidden() ? QString() : app_->left_out_label->text();
        QCOMPARE(line, left_out);
        QStringList expected{"first.mp4"};
        expected += names;
        QStringList got;
        for (const RowText& row : shown(*app_)) got << row.name;
        QCOMPARE(got, expected);
        QCOMPARE(app_->queue_label->text(),
                 QString("Conversion Queue (%1 files)").arg(expected.size()));
        // The error box is for a choice that yields nothing at all. As soon as one file is taken,
        // the line under the heading is the only notice of the others.
        QCOMPARE(dialogs_.messages,
                 names.isEmpty() ? QStringList{"error|Invalid Files|Select valid media files."}
                                 : QStringList());
    }

    // The lines under the heading can be read: their text against the panel meets WCAG AA
    // (4.5 : 1), as the window draws them.
    void the_lines_under_the_heading_can_be_read() {
        // Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB
        // channel is made linear first, and the three are then weighted by how bright the eye sees
        // them.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        // The same colour window_colours() reads from the main frame. If the panel's colour
        // changes, both tests have to follow.
        const QColor panel("#f1f5f9");
        for (QLabel* label : {app_->notice_label, app_->left_out_label, app_->run_progress_label,
                              app_->queue_label}) {
            // Nothing shows the window in this test, and a style sheet's colours reach the palette
            // only when a widget is polished, so without this call the label could still give the
            // default text colour.
            label->ensurePolished();
            const QColor text = label->palette().color(label->foregroundRole());
            // Sorting the two keeps the ratio at 1 or above whichever of them is brighter. Black
            // on white would give 1.05 / 0.05, which is 21.
            const double lighter = std::max(luminance(text), luminance(panel));
            const double darker = std::min(luminance(text), luminance(panel));
            const double contrast = (lighter + 0.05) / (darker + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(label->objectName() + ": " + text.name() + " " +
                                                 QString::number(contrast)));
        }
    }

    // FFmpeg reporting thousands of times over a moment: the row is redrawn a few times, not at
    // every report, and its end is shown at once and whole.
    void progress_reports_are_drawn_as_often_as_a_person_sees() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:30.00,\n");
        QByteArray reports;
        // Builds times in steps of a hundredth of a second: i = 1 gives 00:00:00.01, i = 1234
        // gives 00:00:12.34 and i = 3000 gives 00:00:30.00, the full duration from the probe. Each
        // ends in a carriage return, as FFmpeg's own progress lines do.
        for (int i = 1; i <= 3000; ++i)
            reports += QByteArray("time=00:00:") +
                       QByteArray::number(i / 100).rightJustified(2, '0') + '.' +
                       QByteArray::number(i % 100).rightJustified(2, '0') + '\r';
        fake.set_convert(reports, 0, true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        // Set on the queue directly, which spares this test the folder dialog.
        app_->queue.set_output_folder(out.path());
        app_->add_files({"/in/a.mkv"});
        QElapsedTimer run;
        run.start();
        app_->start_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 20000);
        // The limit grows with the time the run took, so a slow machine does not fail the test. A
        // run of 500 ms at 10 redraws a second would be allowed 2 + 5 = 7 of them, against 3000
        // reports.
        const qint64 allowed =
            2 + run.elapsed() * MediaConverterApp::kRowRedrawsPerSecond / 1000;  // and the end
        QVERIFY2(
            app_->row_redraws() <= allowed,
            qPrintable(QString("%1 redraws in %2 ms").arg(app_->row_redraws()).arg(run.elapsed())));
        QCOMPARE(shown(*app_)[0].status, QString("Status: completed"));
        QCOMPARE(shown(*app_)[0].percent, QString("100%"));
        // The base folder outlives this test, and start_needs_ffmpeg_and_files() counts on finding
        // no FFmpeg in it.
        QFile::remove(QDir(base_.path()).filePath(kFfmpegName));
    }

    void heading_counts_jobs() {
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (0 files)"));
        app_->add_files({"/a/one.mp4"});
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (1 files)"));
        app_->clear_all_files();
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (0 files)"));
        QVERIFY(rows_of(*app_).isEmpty());
        // An empty choice means the dialog was cancelled, which is no mistake: it gives no error,
        // unlike a choice of files none of which can be used.
        dialogs_.files_to_choose = {};
        app_->browse_files();  // cancelled
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(app_->queue.size(), 0);
    }

    void clear_is_refused_while_converting() {
        app_->add_files({"/a/1.mp4", "/a/2.mp4"});
        // Sets the queue's own flag without starting a run, so the refusal can be tested with no
        // process and no timing involved.
        app_->queue.set_is_converting(true);
        app_->clear_all_files();
        QCOMPARE(dialogs_.messages, QStringList{"warning|Cannot Clear|Conversion in progress."});
        QCOMPARE(rows_of(*app_).size(), 2);
        app_->queue.set_is_converting(false);
        app_->clear_all_files();
        QVERIFY(rows_of(*app_).isEmpty());
    }

    void folder_and_format_and_site() {
        const QString base = app_->queue.settings().output_folder;
        // A cancelled dialog is tried twice, before and after a real choice, to show that it keeps
        // whatever folder is set at the time rather than going back to the default.
        dialogs_.folder_to_choose = "";
        app_->select_output_folder();
        QCOMPARE(app_->queue.settings().output_folder, base);
        dialogs_.folder_to_choose = "/chosen";
        app_->select_output_folder();
        QCOMPARE(app_->queue.settings().output_folder, QString("/chosen"));
        dialogs_.folder_to_choose = "";
        app_->select_output_folder();
        QCOMPARE(app_->queue.settings().output_folder, QString("/chosen"));
        QCOMPARE(dialogs_.asked.first(), QString("Select Output Folder"));

        app_->format_menu->setCurrentText("wav");
        QCOMPARE(app_->queue.settings().output_format, QString("wav"));

        QTest::mouseClick(app_->visit_button, Qt::LeftButton);
        QCOMPARE(dialogs_.urls, QList<QUrl>{QUrl("https://www.orrendel.com")});
    }

    void rows_show_their_job() {
        app_->add_files({"/a/almost.mp4", "/a/done.mkv", "/a/bad.avi"});
        // Gives the jobs in row order, together with the handles the lambda below uses to reach
        // them.
        const std::vector<JobView> view = app_->queue.take_view();
        // Puts a job into a state no run has to reach first. The change goes through with_job(),
        // the queue's own way to alter a job, and the const of the view's handle is cast away only
        // for that. Nothing shows until update_file_list() is called.
        auto set = [&](int i, const QString& status, double progress, const QString& error) {
            app_->queue.with_job(std::const_pointer_cast<ConversionFile>(view[i].job),
                                 [&](ConversionFile& f) {
                                     f.status = status;
                                     f.progress = progress;
                                     f.error_message = error;
                                 });
        };
        set(0, "converting", 99.9, "");
        set(1, "completed", 100.0, "stale text");
        set(2, "error", 12.5, "line one\nline two\n   line three");
        app_->update_file_list();
        // Percentages are rounded down, so 99.9 reads "99%" while the bar stands at 999 of 1000,
        // and a job that still converts does not claim to be finished. The completed job carries
        // an error text that must not show, since the error belongs to the status "error" alone.
        QList<RowText> rows = shown(*app_);
        QCOMPARE(rows[0], (RowText{"almost.mp4", "Status: converting", "<none>", "99%", 999}));
        QCOMPARE(rows[1], (RowText{"done.mkv", "Status: completed", "<none>", "100%", 1000}));
        // A completed job whose output had to take another name says so.
        app_->queue.with_job(
            std::const_pointer_cast<ConversionFile>(view[1].job),
            [](ConversionFile& f) { f.saved_as = f.output = "/out/done (2).mp4"; });
        app_->update_file_list();
        QCOMPARE(shown(*app_)[1].status, QString("Status: completed (saved as done (2).mp4)"));
        // The row has room for the new name only, so the tooltip carries the full path, written
        // with the separators of the platform.
        QCOMPARE(rows_of(*app_)[1]->findChild<QLabel*>("status_label")->toolTip(),
                 QDir::toNativeSeparators("Saved as /out/done (2).mp4"));
        // Still compares the values read before the last update, which is fine because this job
        // has not changed since.
        QCOMPARE(rows[2], (RowText{"bad.avi", "Status: error",
                                   "Error: line one\nline two\n   line three", "12%", 125}));
        // The multi-line error is shown whole, not cut or wrapped.
        auto* error = rows_of(*app_)[2]->findChild<QLabel*>("error_label");
        QVERIFY(!error->wordWrap());
        // The message has three lines, so the label must ask for more height than two of them
        // take.
        QVERIFY(error->sizeHint().height() > 2 * error->fontMetrics().height());

        set(2, "converting", 12.5, "line one");
        // The job goes back to converting with its error text still set, and the row must drop the
        // error line again.
        app_->update_file_list();
        QCOMPARE(shown(*app_)[2].error, QString("<none>"));

        // A name that looks like markup is shown as it is.
        app_->add_files({"/a/<b>x&amp;<b>.mp4"});
        // The label has to treat its text as plain. Read as rich text, the tags would vanish and
        // the entity would turn into a single character.
        QCOMPARE(shown(*app_)[3].name, QString("<b>x&amp;<b>.mp4"));
    }

    void long_names_and_errors_keep_the_controls_in_view() {
        QWidget& root = *app_->root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The smallest size the window accepts is the hardest case for the rows, so the whole test
        // runs at that size. It must also be no larger than the 900 by 550 the window opens with.
        const QSize minimum = root.minimumSize();
        qInfo("minimum window size %dx%d", minimum.width(), minimum.height());
        QVERIFY(minimum.width() > 0 && minimum.width() <= 900 && minimum.height() <= 550);
        root.resize(minimum);
        QCOMPARE(root.size(), minimum);

        // 93 + 1 + 98 + 8 characters make 200. The two long runs hold no space, so a label cannot
        // get them to fit by wrapping at words.
        const QString long_name = QString("a").repeated(93) + " " + QString("b").repeated(98) +
                                  " end.mkv";  // 200 characters
        QCOMPARE(long_name.size(), 200);
        app_->add_files({"/in/" + long_name, "/in/short.mp4"});
        const std::vector<JobView> view = app_->queue.take_view();
        // The second line holds 1500 characters of options and the last one 700 of reason. Either
        // would push the row far past the window if the label asked for its full width.
        const QString report =
            "ffmpeg version 5.1\n  configuration: " + QString("-x ").repeated(500) + "\n" +
            QString("A very long reason without a break ").repeated(20);
        app_->queue.with_job(std::const_pointer_cast<ConversionFile>(view[0].job),
                             [&](ConversionFile& f) {
                                 f.status = "error";
                                 f.error_message = report;
                                 // The reason is the last line of the report. The row shows this
                                 // alone, while error_message keeps the whole text for Details.
                                 f.error_reason = report.section('\n', -1);
                             });
        app_->update_file_list();
        // Gives the layout time to settle, so the positions read next are those of the new rows.
        QTest::qWait(50);
        QVERIFY(!app_->file_scroll_frame->horizontalScrollBar()->isVisible());
        // Remove button, bar and percentage must be reachable in every row without scrolling
        // sideways, in the short one as well as in the long one.
        for (QFrame* row : rows_of(*app_)) {
            for (const char* name : {"remove_btn", "progress_bar", "progress_label"})
                QVERIFY2(in_viewport(row->findChild<QWidget*>(name), app_->file_scroll_frame),
                         name);
        }
        // The whole name is the label's text and tooltip; the button says what it removes.
        auto* name = rows_of(*app_)[0]->findChild<QLabel*>("name_label");
        // The label's text must remain the complete name even where the row has no room to draw
        // it, so a shortened form may only be a matter of painting.
        QCOMPARE(name->text(), long_name);
        QCOMPARE(name->toolTip(), long_name);
        auto* remove = rows_of(*app_)[0]->findChild<QPushButton*>("remove_btn");
        QCOMPARE(remove->text(), QString("🗑️"));
        QCOMPARE(remove->accessibleName(), "Remove " + long_name + " from the queue");
        QCOMPARE(remove->toolTip(), remove->accessibleName());
        // The row shows the reason; Details shows the whole report.
        QCOMPARE(shown(*app_)[0].error, "Error: " + report.section('\n', -1));
        QTest::mouseClick(rows_of(*app_)[0]->findChild<QPushButton*>("details_btn"),
                          Qt::LeftButton);
        QCOMPARE(dialogs_.texts, QStringList{"Error Details: " + long_name + "|" + report});
    }

    void real_ffmpeg_failures_show_their_reason_data() {
        QTest::addColumn<QStringList>("make");  // FFmpeg arguments that make the input; a lone
                                                // name: a text file
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no stream for the format")
            << QStringList{"-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=1",
                           "silent.mp4"}
            << "mp3"
            << "Output file #0 does not contain any stream";
        // Its header gives a duration, its pictures are zeroed out below.
        QTest::newRow("unreadable but with a duration")
            << QStringList{"-f",        "lavfi",
                           "-i",        "testsrc=size=96x64:rate=10:duration=2",
                           "-c:v",      "libx264",
                           "-pix_fmt",  "yuv420p",
                           "zeroed.mp4"}
            << "mkv"
            << "Invalid data found when processing input";
        // A text file under a media name: the probe finds no duration and says why.
        QTest::newRow("not media") << QStringList{"notes.mp4"} << "mp4"
                                   << "notes.mp4: Invalid data found when processing input";
    }
    void real_ffmpeg_failures_show_their_reason() {
        QFETCH(QStringList, make);
        QFETCH(QString, format);
        QFETCH(QString, reason);
        QTemporaryDir media;
        // The data rows give just a file name as the last argument. It becomes a full path here,
        // so FFmpeg writes into the temporary folder and make_input() returns where the file is.
        make.last() = QDir(media.path()).filePath(make.last());
        if (make.size() == 1) write_file(make.last(), "Shopping list: bread, milk, eggs.\n");
        const QString input = make.size() == 1 ? make.last() : make_input(make);
        QVERIFY(!input.isEmpty());
        if (input.endsWith("zeroed.mp4")) {
            QByteArray bytes = read_file(input);
            // Without the tag indexOf() gives -1 and data becomes 7, which the check below turns
            // down before a single byte is overwritten. Otherwise the zeros start 8 bytes after
            // the place where the tag begins.
            const qsizetype data = bytes.indexOf("mdat") + 8;
            QVERIFY(data > 8);
            // Zeroes at most half as many bytes as the file has and leaves the last four alone. In
            // a file of 10000 bytes with data at 48, that is bytes 48 to 5047. What lies outside
            // the range, such as the tag itself, stays as FFmpeg wrote it.
            for (qsizetype i = data; i < bytes.size() - 4 && i < data + bytes.size() / 2; ++i)
                bytes[i] = 0;
            write_file(input, bytes);
        }
        copy_program(kRealFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->format_menu->setCurrentText(format);
        app_->add_files({input});
        app_->start_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 60000);
        const RowText row = shown(*app_)[0];
        QCOMPARE(row.status, QString("Status: error"));
        QVERIFY2(row.error.contains(reason), qPrintable(row.error));
        // Fewer than four line breaks means at most four lines in the row.
        QVERIFY2(row.error.count('\n') < 4, qPrintable(row.error));  // a glance, not a report
        QVERIFY(!row.error.contains("ffmpeg version"));
        QTest::mouseClick(rows_of(*app_)[0]->findChild<QPushButton*>("details_btn"),
                          Qt::LeftButton);
        QCOMPARE(dialogs_.texts.size(), 1);
        QVERIFY(dialogs_.texts[0].contains("ffmpeg version"));
        QVERIFY(dialogs_.texts[0].contains(reason));
        // Only the inputs FFmpeg made get as far as a conversion, whose command line then opens
        // the report. The text file already fails at the probe, so no such command is expected for
        // it.
        if (make.size() > 1) {
            QVERIFY2(dialogs_.texts[0].contains("|Command: " + app_->ffmpeg_path + " -y -i "),
                     qPrintable(dialogs_.texts[0]));
        }
        // Hidden files are listed too, so a partial output left under a name starting with a dot
        // would be noticed.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());  // nothing left behind
        QFile::remove(app_->ffmpeg_path);
    }

    void files_from_the_command_line_join_once_the_loop_runs() {
        app_->add_files_when_shown({});
        // Three cases in one call: a relative path with an upper-case ending, a file that is no
        // media, and a plain absolute path.
        app_->add_files_when_shown({"relative/clip.MKV", "/in/notes.txt", "/in/b.wav"});
        // Nothing may be added during the call itself, only once the event loop turns, which the
        // next line makes it do.
        QCOMPARE(app_->queue.size(), 0);
        QCoreApplication::processEvents();
        QStringList names;
        for (const RowText& row : shown(*app_)) names << row.name;
        QCOMPARE(names, QStringList({"clip.MKV", "b.wav"}));
        // The relative path was completed with the current folder, so the job still finds its file
        // if the folder changes later.
        QCOMPARE(app_->queue.take_view()[0].job->path,
                 QDir::current().filePath("relative/clip.MKV"));
        QVERIFY(dialogs_.messages.isEmpty());
        // With nothing usable among the paths the user gets the same error as from the file
        // dialog. In the call before, notes.txt was passed over without one because two other
        // files were taken.
        app_->add_files_when_shown({"/in/notes.txt"});
        QCoreApplication::processEvents();
        QCOMPARE(dialogs_.messages, QStringList{"error|Invalid Files|Select valid media files."});
        QCOMPARE(app_->queue.size(), 2);
    }

    void remove_button_takes_its_job_away() {
        app_->add_files({"/a/1.mp4", "/a/2.mp4", "/a/3.mp4"});
        // A real click on the middle row, so the test covers the link between a button and its own
        // job: a wrong link would take away a neighbour.
        QTest::mouseClick(rows_of(*app_)[1]->findChild<QPushButton*>("remove_btn"), Qt::LeftButton);
        QStringList names;
        for (const RowText& row : shown(*app_)) names << row.name;
        QCOMPARE(names, QStringList({"1.mp4", "3.mp4"}));
        QCOMPARE(app_->queue_label->text(), QString("Conversion Queue (2 files)"));
        QCOMPARE(app_->queue.size(), 2);
    }

    void post_to_ui_keeps_order_on_the_ui_thread() {
        std::vector<int> seen;
        bool all_on_ui = true;
        QThread* ui = QThread::currentThread();
        // The worker only posts. The two shared variables are touched by the posted functions,
        // which should all run on this thread, so they need no lock. The number i is captured by
        // value because the loop has moved on by the time a function runs.
        QThread* worker = QThread::create([&] {
            for (int i = 0; i < 5000; ++i) {
                app_->post_to_ui([&, i] {
                    all_on_ui = all_on_ui && QThread::currentThread() == ui;
                    seen.push_back(i);
                });
            }
        });
        worker->start();
        // This blocks the UI thread without turning its event loop, so all 5000 functions pile up
        // first and run during the wait further down.
        QVERIFY(worker->wait(10000));
        delete worker;
        QTRY_COMPARE(seen.size(), size_t(5000));
        QVERIFY(all_on_ui);
        // The numbers were posted in rising order, so a sorted list means that none overtook
        // another.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    void start_needs_ffmpeg_and_files() {
        // Both FFmpeg and files are missing here, and the message names FFmpeg, which shows that
        // it is looked for first.
        app_->start_conversion();
        QCOMPARE(dialogs_.messages,
                 QStringList{"error|FFmpeg Missing|" + kFfmpegName + " not found."});
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        app_->start_conversion();
        QCOMPARE(dialogs_.messages.last(), QString("information|No Files|No files to convert."));
        // A refused start must leave the window as it was, ready for the next try.
        QVERIFY(!app_->is_converting());
        QVERIFY(app_->start_button->isEnabled());
        QFile::remove(app_->ffmpeg_path);
    }

    void a_run_from_start_to_end() {
        FakeFfmpeg fake;
        // The script covers every call: the probe reports ten seconds, each conversion reports the
        // fifth second and then succeeds. The test does not create the inputs under /in, since the
        // answers come from the script and not from the files.
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:05.00\r", 0, true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->add_files({"/in/a.mkv", "/in/b.mkv"});
        QList<RowText> at_message;
        // Copies the rows whenever a message comes up, so what remains at the end is the state
        // behind the last one.
        dialogs_.on_message = [&] { at_message = shown(*app_); };
        app_->start_conversion();
        QCOMPARE(app_->start_button->text(), QString("⏳ Converting..."));
        QVERIFY(!app_->start_button->isEnabled());
        QVERIFY(app_->is_converting());
        QVERIFY(!app_->stop_button->isHidden());
        QVERIFY(app_->stop_button->isEnabled());
        // Clear is refused here by a real run, and its warning is the first of the two messages
        // counted below.
        app_->clear_all_files();
        QCOMPARE(dialogs_.messages, QStringList{"warning|Cannot Clear|Conversion in progress."});
        // Start again while the run goes: refused, even though the button was not the way in.
        app_->start_conversion();
        dialogs_.on_message = [&] { at_message = shown(*app_); };
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 2, 20000);
        // Waits a little longer after the end, so a second message or a second round of
        // conversions would still be caught by the two counts that follow.
        QTest::qWait(300);
        QCOMPARE(dialogs_.messages.size(), 2);
        QCOMPARE(fake.calls(), 3);  // one probe of both files, and a conversion of each, once
        QCOMPARE(dialogs_.messages.last(),
                 QString("information|Conversion Complete|All files processed."));
        // The last refresh was drawn before the message.
        QCOMPARE(at_message.size(), 2);
        // These rows were read from inside the final message. Had the box come before the last
        // redraw, one of them could still say it was converting.
        for (const RowText& row : at_message) QCOMPARE(row.status, QString("Status: completed"));
        QCOMPARE(app_->start_button->text(), QString("▶️ Start Conversion"));
        QVERIFY(app_->start_button->isEnabled());
        QVERIFY(!app_->is_converting());
        QVERIFY(app_->stop_button->isHidden());
        QVERIFY(QFile::exists(QDir(out.path()).filePath("a.mp4")));
        QFile::remove(app_->ffmpeg_path);
    }

    // "At once", in the settings menu: 1 at every start, doubling up to the cores this process
    // may use, those cores, and Auto; a number --jobs gave has an item of its own.
    void at_once_offers_one_to_the_cores_and_auto() {
        QCOMPARE(app_->parallel_jobs, 1);
        QMenu* menu = app_->at_once_menu;
        QVERIFY(menu && app_->settings_button->menu()->actions().contains(menu->menuAction()));
        QCOMPARE(menu->title(), QString("At once"));
        // Gives the entries that can be chosen, without the separators. It reads the menu afresh
        // because the entries can change.
        const auto items = [&] {
            QList<QAction*> found;
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) found << action;
            return found;
        };
        QList<QAction*> offered = items();
        QCOMPARE(offered.last()->text(), QString("Auto"));
        QCOMPARE(offered.last()->data().toInt(), kAutoParallelJobs);
        QCOMPARE(offered.first()->data().toInt(), 1);
        QVERIFY(offered.first()->isChecked());
        // Counts the cores this process may use, held to the program's own upper limit, just as
        // the menu's last number has to be.
        const int cores = std::min(machine_usable_cores(), kMaxParallelJobs);
        QCOMPARE(offered[offered.size() - 2]->data().toInt(), cores);
        // On six cores, if the limit allows them, the entries are 1, 2, 4, 6 and Auto. The loop
        // then visits 1, 2 and 4 and compares each with its successor, so the order is checked up
        // to the core count. On one core it visits none.
        for (qsizetype i = 0; i + 2 < offered.size(); ++i) {
            const int n = offered[i]->data().toInt();
            QCOMPARE(offered[i]->text(), QString::number(n));
            QVERIFY(n < offered[i + 1]->data().toInt());
            // A power of two has a single bit set, so clearing the lowest one leaves nothing: 4 &
            // 3 is 0, while 6 & 5 is 4.
            if (i + 2 < offered.size() - 1) QCOMPARE(n & (n - 1), 0);  // a power of two
        }
        offered.last()->trigger();
        QCOMPARE(app_->parallel_jobs, kAutoParallelJobs);
        // The next start begins at 1 again.
        MediaConverterApp next(dialogs_, base_.path());
        QCOMPARE(next.parallel_jobs, 1);
        // With fewer than four cores, 3 is either in the menu already as the number of cores or
        // above it, so the count below would not hold.
        if (cores < 4) return;
        // --jobs 3 on a machine of four or more.
        next.parallel_jobs = 3;
        // Nothing opens the menu in this test, so the signal is sent by hand to bring the entries
        // up to date with parallel_jobs.
        emit next.at_once_menu->aboutToShow();
        QList<QAction*> three;
        for (QAction* action : next.at_once_menu->actions())
            if (!action->isSeparator()) three << action;
        QCOMPARE(three.size(), offered.size() + 1);
        // The new entry is sorted in behind 1 and 2, which makes it the third, and the tick moves
        // to it from 1.
        QCOMPARE(three[2]->data().toInt(), 3);
        QVERIFY(three[2]->isChecked());
        QVERIFY(!three[0]->isChecked());
    }

    // A number chosen during a run: the file converting goes on, and the next ones start by it.
    void at_once_changed_during_a_run_takes_effect_as_files_start() {
        // The menu stops at the number of cores, so on a single one there is no 2 to choose.
        if (std::min(machine_usable_cores(), kMaxParallelJobs) < 2) QSKIP("one core: one item");
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        // The conversions hang, so a file that has started stays in progress and the counts below
        // depend only on how many files were allowed to start.
        fake.set_convert("time=00:00:05.00\r", 0, true, /*hang=*/true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->add_files({"/in/a.mkv", "/in/b.mkv", "/in/c.mkv", "/in/d.mkv"});
        // Counts the conversions started so far, including any that ended. The calls are told
        // apart by -y, which the probe is not given.
        const auto converting = [&] {
            int count = 0;
            for (int i = 0; i < fake.calls(); ++i) count += fake.call(i).contains("-y");
            return count;
        };
        // Runs however the test ends, a failed check included. It scripts conversions that no
        // longer hang, waits until the run is over, and only then removes the program the run
        // still starts for the files left.
        const auto release = qScopeGuard([&] {
            fake.set_convert("", 0, true);
            QTRY_VERIFY_WITH_TIMEOUT(!app_->is_converting(), 20000);
            QFile::remove(app_->ffmpeg_path);
        });
        app_->start_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(converting(), 1, 20000);
        // A file that should not start cannot be waited for, so the test gives it 300 ms to appear
        // and then checks that there is still just one.
        QTest::qWait(300);
        QCOMPARE(converting(), 1);
        QAction* two = nullptr;
        for (QAction* action : app_->at_once_menu->actions())
            if (action->data().toInt() == 2 && !action->isSeparator()) two = action;
        QVERIFY(two);
        // Picks the entry as a user would. No restart follows: the second conversion has to begin
        // while the first one hangs.
        two->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(converting(), 2, 20000);
        QTest::qWait(300);
        QCOMPARE(converting(), 2);
        QCOMPARE(fake.alive(), 2);  // the first file still converts
    }

    // Files whose outputs are there from before, at their places under their usual names and at
    // least as new as the files: Start asks once whether to convert them again.
    void files_converted_before_data() {
        QTest::addColumn<bool>("earlier");  // whether outputs of two files are there from before
        QTest::addColumn<int>("answer");    // 0 Replace, 1 Skip, -1 Cancel
        QTest::newRow("replace") << true << 0;
        QTest::newRow("skip") << true << 1;
        QTest::newRow("cancel") << true << -1;
        QTest::newRow("nothing converted before") << false << 0;
    }
    void files_converted_before() {
        // An earlier conversion to mp4 begins as an mp4 does.
        const QByteArray mp4_head = QByteArray::fromHex("0000001866747970") + "isom";
        const QByteArray kYesterdays = mp4_head + "yesterday's", kTodays = mp4_head + "today's";
        QFETCH(bool, earlier);
        QFETCH(int, answer);
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:05.00\r", 0, true);
        // Has to come after set_convert(), which writes an output text of its own and would
        // replace this one. Different bytes for old and new outputs tell later which files were
        // really converted.
        fake.set_output_bytes(kTodays);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir media, out;
        const QDir in(media.path()), to(out.path());
        // a and the file in the tree were converted before; b's output is older than b; c has
        // none.
        const QString a = in.filePath("a.wav"), b = in.filePath("b.wav"), c = in.filePath("c.wav");
        // Lies two folders deep and is added by dropping lib, so its output belongs in the same
        // folders under the output folder, unlike those of the files added one by one.
        const QString intro = in.filePath("lib/Artist/01 Intro.wav");
        QVERIFY(in.mkpath("lib/Artist"));
        for (const QString& file : {a, b, c, intro}) write_file(file, "sound");
        const QString a_out = to.filePath("a.mp4"), b_out = to.filePath("b.mp4");
        const QString intro_out = to.filePath("lib/Artist/01 Intro.mp4");
        if (earlier) {
            QVERIFY(to.mkpath("lib/Artist"));
            for (const QString& file : {a_out, b_out, intro_out}) write_file(file, kYesterdays);
            // Sets b's output to two days ago and b itself to yesterday, so the output is older
            // than its source and does not count. Opening for reading and writing keeps the
            // contents, and setFileTime() needs an open file.
            QFile old(b_out);
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                    QFileDevice::FileModificationTime));
            old.close();
            QFile newer(b);
            QVERIFY(newer.open(QIODevice::ReadWrite));
            QVERIFY(newer.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                      QFileDevice::FileModificationTime));
        }
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        // Set before Start, because the fake answers the question at once, within
        // start_conversion().
        dialogs_.answer = answer;
        app_->add_files({a, b, c});
        app_->drop_paths({in.filePath("lib")});
        // A dropped folder is searched in the background, so its file arrives some time after the
        // three added directly.
        QTRY_COMPARE(app_->queue.size(), 4);

        app_->start_conversion();
        if (!earlier) {
            QCOMPARE(dialogs_.questions, QStringList());
            QVERIFY(app_->is_converting());  // at once
        } else {
            // Two of four: a and the file in the tree have outputs newer than they are, b's output
            // is too old and c has none. The question comes once for all of them, not once per
            // file.
            QCOMPARE(dialogs_.questions,
                     QStringList{"Converted Before|2 of 4 files were converted before. Convert "
                                 "them again?\n\nReplace: convert again and replace the "
                                 "outputs. Skip: leave the outputs from before as they "
                                 "are.|Replace|Skip"});
        }
        // Cancel must leave no trace: no process, not even the probe, no message, the rows still
        // queued and the old output untouched. The short wait gives a run started by mistake time
        // to show itself.
        if (answer < 0) {
            QVERIFY(!app_->is_converting());
            QVERIFY(app_->start_button->isEnabled());
            QCOMPARE(app_->start_button->text(), QString("▶️ Start Conversion"));
            QVERIFY(app_->stop_button->isHidden());
            QTest::qWait(200);
            QCOMPARE(fake.calls(), 0);
            QVERIFY(dialogs_.messages.isEmpty());
            for (const RowText& row : shown(*app_)) QCOMPARE(row.status, QString("Status: queued"));
            QCOMPARE(read_file(a_out), kYesterdays);
            QFile::remove(app_->ffmpeg_path);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 20000);
        QCOMPARE(dialogs_.messages[0],
                 QString("information|Conversion Complete|All files processed."));
        const bool skip = answer == 1;
        // b and c are converted whatever the answer; a and the file in the tree only on Replace.
        QCOMPARE(read_file(b_out), kTodays);
        QCOMPARE(read_file(to.filePath("c.mp4")), kTodays);
        const QByteArray left = skip ? kYesterdays : kTodays;
        QCOMPARE(read_file(a_out), left);
        QCOMPARE(read_file(intro_out), left);
        // Skip leaves b and c to convert, so 1 + 2 = 3 calls. Replace converts all four, so 5.
        QCOMPARE(fake.calls(), 1 + (skip ? 2 : 4));  // one probe of them all, and conversions

        const QList<RowText> rows = shown(*app_);
        QCOMPARE(rows.size(), 4);
        const QString skipped_a = "Status: skipped (converted before: a.mp4)";
        const QString skipped_intro = "Status: skipped (converted before: 01 Intro.mp4)";
        QCOMPARE(rows[0].status, skip ? skipped_a : QString("Status: completed"));
        QCOMPARE(rows[1].status, QString("Status: completed"));
        QCOMPARE(rows[2].status, QString("Status: completed"));
        // A file from a dropped folder is named with the path below that folder, so equal names in
        // different subfolders can be told apart.
        QCOMPARE(rows[3].name, QString("Artist/01 Intro.wav"));
        QCOMPARE(rows[3].status, skip ? skipped_intro : QString("Status: completed"));
        // A skipped row shows 100% as well, since nothing remains to be done for it.
        for (const RowText& row : rows) QCOMPARE(row.percent, QString("100%"));
        // Each row's tooltip and Details say where its output is, in full.
        const auto tip = [&](int i) {
            return rows_of(*app_)[i]->findChild<QLabel*>("status_label")->toolTip();
        };
        const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
        const QString was = "Converted before, and left as it was: ";
        QCOMPARE(tip(0), skip ? was + native(a_out) : "Saved as " + native(a_out));
        QCOMPARE(tip(2), "Saved as " + native(to.filePath("c.mp4")));
        QCOMPARE(tip(3), skip ? was + native(intro_out) : "Saved as " + native(intro_out));
        QTest::mouseClick(rows_of(*app_)[3]->findChild<QPushButton*>("details_btn"),
                          Qt::LeftButton);
        QCOMPARE(dialogs_.texts, QStringList{"Details: Artist/01 Intro.wav|" + tip(3)});
        if (!skip) {
            QFile::remove(app_->ffmpeg_path);
            return;
        }

        // The next Start asks again, of the same files: Replace converts them this time.
        dialogs_.answer = 0;
        // The first run gave b and c fresh outputs, so this time all four files count as converted
        // before, and the question says 4 of 4 instead of 2.
        app_->start_conversion();
        QCOMPARE(dialogs_.questions.size(), 2);
        // Takes the text between the first two bars and keeps its first line, leaving out the
        // explanation of the choices.
        QCOMPARE(dialogs_.questions[1].section('|', 1, 1).section('\n', 0, 0),
                 QString("4 of 4 files were converted before. Convert them again?"));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 2, 20000);
        QCOMPARE(read_file(a_out), kTodays);
        QCOMPARE(read_file(intro_out), kTodays);
        for (const RowText& row : shown(*app_)) QCOMPARE(row.status, QString("Status: completed"));
        QFile::remove(app_->ffmpeg_path);
    }

    // a.flac was converted to a.mp3 and its row cleared; a.wav, older than that a.mp3, is
    // added: a.mp3 is a.flac's, so a.wav was never converted before. Start asks nothing, and
    // a.wav writes a name of its own rather than over a.flac's output.
    void another_input_s_output_is_not_converted_before() {
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:10.00\r", 0, true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir media, out;
        const QString flac = QDir(media.path()).filePath("a.flac");
        const QString wav = QDir(media.path()).filePath("a.wav");
        // Both sources are written before either is converted, so a.mp3 will be newer than a.wav
        // too. Its age and name alone would make it look like a.wav's own output.
        write_file(flac, "sound");
        write_file(wav, "other sound");
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->format_menu->setCurrentText("mp3");
        // Converts one file and waits for its end. The messages add up over the test, so runs is
        // the total expected by then: 1 after the first file and 2 after the second.
        const auto convert = [&](const QString& file, const QByteArray& bytes, int runs) {
            fake.set_output_bytes(bytes);
            app_->add_files({file});
            QTRY_COMPARE(app_->queue.size(), 1);
            app_->start_conversion();
            QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), runs, 20000);
        };
        convert(flac, "ID3 from a.flac", 1);
        // Takes a.flac's row away, so the queue no longer shows whose output a.mp3 is, and the
        // second run holds a.wav alone.
        app_->clear_all_files();
        convert(wav, "ID3 from a.wav", 2);
        QCOMPARE(dialogs_.questions, QStringList());
        QCOMPARE(read_file(QDir(out.path()).filePath("a.mp3")), QByteArray("ID3 from a.flac"));
        QCOMPARE(read_file(QDir(out.path()).filePath("a (2).mp3")), QByteArray("ID3 from a.wav"));
        QCOMPARE(shown(*app_).value(0).status, QString("Status: completed (saved as a (2).mp3)"));
        QFile::remove(app_->ffmpeg_path);
    }

    // A dropped library whose output folder is inside it: the outputs there are not taken for
    // files to convert.
    void a_dropped_folder_s_output_folder_is_not_walked() {
        QTemporaryDir media;
        const QDir music(media.filePath("Music"));
        // The output folder lies inside the dropped one and holds a file of an accepted kind at a
        // place a search would reach, so walking into it would give a second row.
        QVERIFY(music.mkpath("Artist") && music.mkpath("Converted/Music/Artist"));
        write_file(music.filePath("Artist/song.wav"), "sound");
        write_file(music.filePath("Converted/Music/Artist/song.mp4"), "converted");
        dialogs_.folder_to_choose = music.filePath("Converted");
        app_->select_output_folder();
        app_->drop_paths({music.path()});
        // Waiting for a first file before waiting for quiet keeps a moment when nothing has been
        // found yet from passing as the end of the search. The extra 50 ms then leave time for a
        // wrong second file to turn up.
        QTRY_VERIFY(app_->queue.size() > 0);
        QTRY_VERIFY(!app_->is_walking() && !app_->is_adding());
        QTest::qWait(50);
        QCOMPARE(app_->queue.size(), 1);
        QCOMPARE(app_->queue.inputs_after(0).front().path, music.filePath("Artist/song.wav"));
    }

    // "Convert to" from a file manager while the window shows a finished row of an earlier one:
    // the run converts the files picked, beside them, and asks nothing, not even of a picked file
    // whose output is there from before. The finished row is not converted again, and a row
    // added the usual way waits for Start.
    void convert_to_runs_the_files_picked() {
        QTemporaryDir media, out;
        const QDir in(media.path());
        const QString earlier = make_media(media.path(), "earlier.wav", false, 1.0);
        const QString waiting = make_media(media.path(), "waiting.wav", false, 1.0);
        const QString one = make_media(media.path(), "one.wav", false, 0.4);
        const QString two = make_media(media.path(), "two.wav", false, 0.4);
        QVERIFY(!earlier.isEmpty() && !waiting.isEmpty() && !one.isEmpty() && !two.isEmpty());
        copy_program(kRealFfmpeg, base_.path(), kFfmpegName);
        // The output folder is set to show that it is not used here: the outputs go beside their
        // sources, and the test finds this folder empty at the end.
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        const JobTarget mp3{"mp3", true};
        const QString done = "information|Conversion Complete|All files processed.";

        // Dropping files with a target starts the run by itself, so this test never calls
        // start_conversion().
        app_->drop_paths({earlier}, mp3);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages, QStringList{done}, 60000);
        const QString earlier_out = in.filePath("earlier.mp3");
        // Noted so that a second conversion of the same file, which would write the output anew,
        // can be detected later.
        const QDateTime earlier_made = QFileInfo(earlier_out).lastModified();
        QVERIFY(earlier_made.isValid());
        // One of the files picked next was converted before too.
        const QString one_out = in.filePath("one.mp3");
        // The copy lasts one second while one.wav lasts 0.4, so the length measured below tells
        // whether the old output was really replaced.
        QVERIFY(QFile::copy(earlier_out, one_out));
        // Added without a target, so it belongs to the next Start and must sit out the run that
        // follows.
        app_->add_files({waiting});

        app_->drop_paths({one, two}, mp3);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 2, 60000);
        QCOMPARE(dialogs_.questions, QStringList());
        QCOMPARE(dialogs_.messages[1], done);
        QCOMPARE(QFileInfo(earlier_out).lastModified(), earlier_made);
        for (const QString& output : {one_out, in.filePath("two.mp3")}) {
            // A file of the right name proves little, so ffprobe has to find exactly one audio
            // stream in it, of about the length of its source.
            QCOMPARE(stream_kinds(output), QStringList{"audio"});
            QVERIFY2(std::abs(media_duration(output) - 0.4) < 0.1, qPrintable(output));
        }
        QVERIFY(QDir(out.path()).isEmpty());
        const QList<RowText> rows = shown(*app_);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1].name, QString("waiting.wav"));
        QCOMPARE(rows[1].status, QString("Status: queued"));
        // In the order they were added: 0 is the earlier file, 1 the waiting one, 2 and 3 the two
        // just picked. startsWith() allows for a note after the status.
        for (const int i : {0, 2, 3})
            QVERIFY2(rows[i].status.startsWith("Status: completed"), qPrintable(rows[i].status));
        QFile::remove(app_->ffmpeg_path);
    }

    // "Convert to" while Start asks about files converted before: Start's run takes the files
    // given too, and when the user cancels it, they are converted all the same, by a run of
    // their own that leaves Start's files queued.
    void convert_to_while_start_asks_data() {
        QTest::addColumn<int>("answer");  // 0 Replace, -1 Cancel
        QTest::newRow("replace") << 0;
        QTest::newRow("cancel") << -1;
    }
    void convert_to_while_start_asks() {
        QFETCH(int, answer);
        QTemporaryDir media, out;
        const QDir in(media.path());
        const QString started = make_media(media.path(), "started.wav", false, 0.4);
        const QString given = make_media(media.path(), "given.wav", false, 0.4);
        QVERIFY(!started.isEmpty() && !given.isEmpty());
        // Converted before, by the look of its output.
        const QString started_out = make_media(out.path(), "started.mp3", false, 1.0);
        QVERIFY(!started_out.isEmpty());
        copy_program(kRealFfmpeg, base_.path(), kFfmpegName);
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->format_menu->setCurrentText("mp3");
        app_->add_files({started});
        dialogs_.answer = answer;
        // Drops the second file from inside the question, when Start has looked at its files but
        // its run has not begun. That is the only moment this test is about.
        dialogs_.on_question = [&] { app_->drop_paths({given}, JobTarget{"mp3", true}); };

        app_->start_conversion();
        QCOMPARE(dialogs_.questions.size(), 1);
        // One message for either answer: with Replace a single run converts both files, and with
        // Cancel the only run is the one for the file that was dropped.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 60000);
        QCOMPARE(dialogs_.messages[0],
                 QString("information|Conversion Complete|All files processed."));
        QCOMPARE(dialogs_.questions.size(), 1);
        QCOMPARE(stream_kinds(in.filePath("given.mp3")), QStringList{"audio"});
        const QList<RowText> rows = shown(*app_);
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[1].status.startsWith("Status: completed"), qPrintable(rows[1].status));
        // The started file stays queued after Cancel although another run went by, so that run
        // must not have picked it up.
        QCOMPARE(rows[0].status, answer < 0 ? QString("Status: queued") : "Status: completed");
        // Replace converted Start's file again; Cancel left its output from before.
        QVERIFY(std::abs(media_duration(started_out) - (answer < 0 ? 1.0 : 0.4)) < 0.1);
        QFile::remove(app_->ffmpeg_path);
    }

    void every_accepted_kind_converts_with_the_real_ffmpeg() {
        QTemporaryDir media;
        QStringList inputs;
        for (const QString ext : {"mkv", "mp4", "mov", "avi", "flv", "mp3", "wav"}) {
            const bool video = ext != "mp3" && ext != "wav";
            // Each name carries its extension, as in in-mp4.mp4, because all seven become mkv
            // files in one folder and would otherwise compete for the same name.
            inputs << make_media(media.path(), "in-" + ext + "." + ext, video, 1.0);
            QVERIFY(!inputs.last().isEmpty());
        }
        copy_program(kRealFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->format_menu->setCurrentText("mkv");
        dialogs_.files_to_choose = inputs;
        app_->browse_files();
        app_->start_conversion();
        // Seven real conversions end in one message, so the limit is two minutes for all of them
        // together.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 120000);
        for (const RowText& row : shown(*app_)) {
            // A lean sound that fits is copied rather than grown ("· sound copied, …").
            QVERIFY2(row.status.startsWith("Status: completed"), qPrintable(row.status));
            QCOMPARE(row.percent, QString("100%"));
        }
        for (const QString& in : inputs) {
            const QString name = QFileInfo(in).completeBaseName() + ".mkv";
            QVERIFY2(!stream_kinds(QDir(out.path()).filePath(name)).isEmpty(), qPrintable(name));
        }
        QFile::remove(app_->ffmpeg_path);
    }

    void a_path_with_spaces_and_accents_converts() {
        QTemporaryDir media;
        const QString folder = QDir(media.path()).filePath("Fête d'été");
        QVERIFY(QDir().mkpath(folder));
        // The name holds spaces, umlauts and a dash outside ASCII, and the folder an apostrophe as
        // well. Both have to reach FFmpeg unchanged and come back in the output's name.
        const QString input = make_media(folder, "Grüße aus Köln – Teil 1.mkv", true, 1.0);
        QVERIFY(!input.isEmpty());
        copy_program(kRealFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        // Goes through the buttons from here on, so the test also proves that each of them is
        // connected to its action.
        QTest::mouseClick(app_->folder_button, Qt::LeftButton);
        app_->format_menu->setCurrentText("mp3");
        dialogs_.files_to_choose = {input};
        QTest::mouseClick(app_->browse_button, Qt::LeftButton);
        QTest::mouseClick(app_->start_button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 60000);
        QCOMPARE(shown(*app_)[0].name, QString("Grüße aus Köln – Teil 1.mkv"));
        QCOMPARE(shown(*app_)[0].status, QString("Status: completed"));
        // The source has picture and sound, and an mp3 keeps the sound alone.
        QCOMPARE(stream_kinds(QDir(out.path()).filePath("Grüße aus Köln – Teil 1.mp3")),
                 QStringList{"audio"});
        QFile::remove(app_->ffmpeg_path);
    }

    void closing_during_a_run_leaves_no_process_data() {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("three at once") << 3;
    }
    void closing_during_a_run_leaves_no_process() {
        QFETCH(int, jobs);
        FakeFfmpeg fake;
        fake.set_probe("  Duration: 00:00:10.00,\n");
        fake.set_convert("time=00:00:01.00\r", 0, true, /*hang=*/true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        // Set directly instead of through the menu, which offers no number above the machine's
        // cores.
        app_->parallel_jobs = jobs;
        app_->add_files({"/in/a.mkv", "/in/b.mkv", "/in/c.mkv", "/in/d.mkv"});
        // An older output stands where the first file's result would go, to show that a broken-off
        // conversion does not damage it.
        write_file(QDir(out.path()).filePath("a.mp4"), "yesterday's a.mp4");
        app_->start_conversion();
        // N conversions hang; the one probe of the four files is over at once.
        const auto converting = [&] {
            int n = 0;
            for (const JobView& job : app_->queue.take_view()) n += job.status == "converting";
            return n;
        };
        // With three at once this means three rows converting, three processes alive and four
        // calls in all, the fourth being the probe. All of it must hold at the same time, so the
        // window closes in the very middle of the run.
        QTRY_VERIFY_WITH_TIMEOUT(
            converting() == jobs && fake.alive() == jobs && fake.calls() == jobs + 1, 30000);
        // Each running conversion has begun a file of its own next to the old a.mp4, which makes 2
        // files for one job and 4 for three. Waiting for them ensures there is something to clean
        // up.
        QTRY_COMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), jobs + 1);
        app_.reset();  // the window goes
        // Checked right after the window is gone, with no waiting: its end has to stop the
        // processes and see them off. process_exists() counts zombies, so a process killed but
        // never collected fails here.
        for (const qint64 pid : fake.pids()) QVERIFY(!process_exists(pid));
        // The partial files are gone; the earlier output is as it was.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.mp4"});
        QCOMPARE(read_file(QDir(out.path()).filePath("a.mp4")), QByteArray("yesterday's a.mp4"));
        QVERIFY(dialogs_.messages.isEmpty());
        QFile::remove(QDir(base_.path()).filePath(kFfmpegName));
    }

#ifdef Q_OS_UNIX
    // Stop in the middle of a real conversion: no FFmpeg left, no partial output, the rows say
    // what was done, and the next Start converts what is left.
    void stop_during_a_real_conversion_and_start_again() {
        QTemporaryDir media;
        const QString a = make_media(media.path(), "a.wav", false, 1.0);
        // A minute of video makes the middle file long enough for Stop to land inside its
        // conversion, while its neighbours take a moment.
        const QString b = make_media(media.path(), "b.mkv", true, 60.0);
        const QString c = make_media(media.path(), "c.wav", false, 1.0);
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        // FFmpeg through a script that records each process id before it becomes FFmpeg.
        const QString pids = QDir(media.path()).filePath("pids");
        // The script appends its own process id and then turns into FFmpeg through exec, which
        // keeps the id. So the ids in the file are those of the FFmpeg processes themselves, and
        // no shell stays in between.
        write_file(app_->ffmpeg_path,
                   QStringLiteral("#!/bin/bash\necho $$ >> '%1'\nexec '%2' \"$@\"\n")
                       .arg(pids, kRealFfmpeg)
                       .toUtf8());
        QFile::setPermissions(app_->ffmpeg_path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->add_files({a, b, c});
        QTest::mouseClick(app_->start_button, Qt::LeftButton);
        // A bar above zero on the second row means that its conversion has really begun. Files go
        // one at a time, so the first is finished by then.
        QTRY_VERIFY_WITH_TIMEOUT(
            shown(*app_)[1].status == "Status: converting" && shown(*app_)[1].bar > 0, 60000);
        // Stop switches itself off within the click, so it can't be pressed a second time while
        // the run winds down.
        QTest::mouseClick(app_->stop_button, Qt::LeftButton);
        QVERIFY(!app_->stop_button->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 10000);
        QCOMPARE(dialogs_.messages[0],
                 QString("information|Conversion Stopped|Stopped after converting 1 of 3 files. "
                         "The rest are still in the queue."));
        for (const QByteArray& pid : read_file(pids).trimmed().split('\n'))
            QVERIFY(!process_exists(pid.toLongLong()));
        // Only the finished file remains. What was written of the second one is gone, hidden files
        // included.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.mp4"});
        const QList<RowText> rows = shown(*app_);
        QCOMPARE(rows[0].status, QString("Status: completed"));
        // A stopped file returns to the queue with its progress back at zero. It is not an error,
        // and so the next Start takes it again.
        QCOMPARE(rows[1].status, QString("Status: queued"));
        QCOMPARE(rows[1].percent, QString("0%"));
        QCOMPARE(rows[2].status, QString("Status: queued"));
        QVERIFY(app_->start_button->isEnabled());
        QCOMPARE(app_->start_button->text(), QString("▶️ Start Conversion"));
        QVERIFY(app_->stop_button->isHidden());
        QVERIFY(!app_->is_converting());

        // Continues with the same queue, and afterwards all three rows are complete and all three
        // outputs exist.
        QTest::mouseClick(app_->start_button, Qt::LeftButton);
        QVERIFY(!app_->stop_button->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 2, 120000);
        QCOMPARE(dialogs_.messages[1],
                 QString("information|Conversion Complete|All files processed."));
        for (const RowText& row : shown(*app_)) QCOMPARE(row.status, QString("Status: completed"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.mp4", "b.mp4", "c.mp4"}));
        QFile::remove(app_->ffmpeg_path);
    }
#endif

    void stop_right_after_start() {
        FakeFfmpeg fake;
        // The probe hangs, so the run cannot get past it before Stop arrives, however slow or fast
        // the machine is.
        fake.set_probe("  Duration: 00:00:10.00,\n", /*hang=*/true);
        fake.set_convert("", 0, true);
        copy_program(kFakeFfmpeg, base_.path(), kFfmpegName);
        QTemporaryDir out;
        dialogs_.folder_to_choose = out.path();
        app_->select_output_folder();
        app_->add_files({"/in/a.mkv", "/in/b.mkv"});
        app_->start_conversion();
        // Called before the event loop has turned since Start, the earliest moment at which a
        // user's Stop could come.
        app_->stop_conversion();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 10000);
        QCOMPARE(dialogs_.messages[0],
                 QString("information|Conversion Stopped|Stopped after converting 0 of 2 files. "
                         "The rest are still in the queue."));
        // The list may be empty if the run was stopped before it called FFmpeg. What counts is
        // that no process it did start is left.
        for (const qint64 pid : fake.pids()) QVERIFY(!process_exists(pid));
        for (const RowText& row : shown(*app_)) QCOMPARE(row.status, QString("Status: queued"));
        QVERIFY(app_->start_button->isEnabled());
        QVERIFY(app_->stop_button->isHidden());
        app_->stop_conversion();  // nothing to stop: nothing happens
        QCOMPARE(dialogs_.messages.size(), 1);
        QFile::remove(app_->ffmpeg_path);
    }

    void read_only_program_folder_sends_outputs_to_videos() {
        QTemporaryDir home, program;
        const QString folder = program.filePath("app");
        const QString videos = QDir(home.path()).filePath("Videos");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(videos));
        // Read-only for everyone, root included where a read-only mount can be made.
        ReadOnlyFolders read_only;
        // read_only is declared after the temporary folders and is therefore destroyed before
        // them, so the folders can be written to again by the time they are deleted. Where a
        // machine offers no way to do this, the test is skipped rather than failed.
        if (!read_only.make(folder)) QSKIP("cannot make a folder read-only here");
        const QByteArray old_home = qgetenv("HOME");
        // Puts the real home folder back even when a check fails, because the environment belongs
        // to the whole process and later tests use it too.
        auto restore = qScopeGuard([&] { qputenv("HOME", old_home); });
        qputenv("HOME", home.path().toUtf8());
        QCOMPARE(default_output_folder(folder), videos);
        // A second window with the read-only folder as its base, next to the one from init(),
        // shows that the constructor uses the same rule as the function tested above.
        MediaConverterApp app(dialogs_, folder);
        QCOMPARE(app.queue.settings().output_folder, videos);
        // A folder the user may write to stays the default.
        QCOMPARE(default_output_folder(home.path()), home.path());
        // Without a Videos folder, or with one the user may not write to, the home folder.
        QVERIFY(read_only.make(videos));
        QCOMPARE(default_output_folder(folder), QDir::homePath());
        // The folder has to be writable again before it can be removed for the last case, the one
        // without any Videos folder.
        read_only.undo(videos);
        QVERIFY(QDir(videos).removeRecursively());
        QCOMPARE(default_output_folder(folder), QDir::homePath());
    }

    // A window manager draws a box's title in its title bar beside its own buttons, and cuts
    // what does not fit ("Conv… plete"): every message box has room for its title and those
    // buttons, in every language.
    void message_boxes_have_room_for_their_titles_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<bool>("question");  // asked with choices rather than told
        // The first text is the translation context, under which the title is looked up. It has to
        // match the one the program uses, or the lookup gives back the English text.
        const QList<std::tuple<const char*, const char*, bool>> titles{
            {"orx::MediaConverterApp", "FFmpeg Missing", false},
            {"orx::MediaConverterApp", "No Files", false},
            {"orx::MediaConverterApp", "Invalid Files", false},
            {"orx::MediaConverterApp", "Cannot Clear", false},
            {"orx::MediaConverterApp", "Converted Before", true},
            {"orx::RunNotice", "Conversion Complete", false},
            {"orx::RunNotice", "Conversion Stopped", false}};
        // Every known language meets every title, and the row's name holds both, so a failure says
        // at once which translation is too long for its box.
        for (const QString& code : known_languages()) {
            for (const auto& [context, title, question] : titles) {
                QTest::addRow("%s %s", qPrintable(code), title)
                    << code << QByteArray(context) << QByteArray(title) << question;
            }
        }
    }
    void message_boxes_have_room_for_their_titles() {
        QFETCH(QString, code);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, title);
        QFETCH(bool, question);
        QVERIFY(use_language(code));
        // The language is set for the whole application, and other tests compare English texts, so
        // it is put back even after a failed check.
        const auto english = qScopeGuard([] { use_language(QStringLiteral("en")); });
        // A title without a translation comes back unchanged, and the next check fails on that for
        // every language but English. The width would otherwise be measured for the wrong text.
        const QString said = QCoreApplication::translate(context, title);
        QVERIFY(code == "en" || said != QString::fromLatin1(title));
        // The box is read once it shows, and closed.
        int width = -1;
        // The real dialogs block in an event loop of their own until the box is closed. A timer
        // still fires in there, which makes it the way to read the box and close it from the same
        // thread.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not be up at the first tick, in which case the next one, 10 ms later,
            // looks again.
            if (!box || !box->isVisible()) return;
            // Lets pending layout and resize events finish, so the width read next is the final
            // one. Closing the box then lets the blocked call below return.
            QCoreApplication::processEvents();
            width = box->width();
            box->done(0);
        });
        look.start(10);
        // The dialogs the program shows on a desktop rather than the scripted ones, since the
        // boxes themselves are under test here.
        DesktopDialogs desktop;
        if (question) {
            desktop.choose(app_->root.get(), said, "1 of 3 files were converted before.",
                           {"Replace", "Skip"});
        } else {
            desktop.message(app_->root.get(), MessageKind::Information, said,
                            "All files processed.");
        }
        // The title in the application's font, bold as window managers often draw it, and beside
        // it the window's icon and three buttons, each at least a line wide.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Four line heights stand for the icon and the three buttons. A title 150 pixels wide in a
        // font with lines of 18 would need 150 + 72 = 222.
        const int needed = metrics.horizontalAdvance(said) + 4 * metrics.height();
        QVERIFY2(width >= needed,
                 qPrintable(
                     QString("%1 wide for a title %2 wide: %3").arg(width).arg(needed).arg(said)));
    }

    void missing_icon_is_reported_and_the_window_shows() {
        QTemporaryDir dir;
        // Copies the program alone into an empty folder. It looks for its icon beside itself, so
        // there the icon is missing.
        const QString program =
            copy_program(ORX_CONVERTER, dir.path(), QFileInfo(ORX_CONVERTER).fileName());
        QProcess converter;
        // Starts from the environment of this process, so the program still finds its libraries,
        // and changes just the entries below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A window of its own, never handed to another start's window, and whose lock and socket
        // go with the folder.
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("ORX_DATA_DIR", dir.path());
        env.insert("ORX_INSTANCE_SUFFIX",
                   "test_window-" + QString::number(QCoreApplication::applicationPid()));
        converter.setProcessEnvironment(env);
        converter.start(program, {});
        QVERIFY(converter.waitForStarted());
        // Waits for a complete line rather than for any output, so the message is not read in
        // halves.
        QTRY_VERIFY_WITH_TIMEOUT(converter.canReadLine(), 20000);
        const QString icon = QDir(QFileInfo(program).absolutePath()).filePath("orrendel_logo.ico");
        // Standard output is a text stream: on Windows its lines end in CRLF.
        QCOMPARE(QString::fromUtf8(converter.readLine()).replace("\r\n", "\n"),
                 "Error: orrendel_logo.ico not found at: " + icon + "\n");
        // A missing icon is reported but is no reason to quit, so the program must still be
        // running a moment later.
        QTest::qWait(300);
        QCOMPARE(converter.state(), QProcess::Running);  // started normally
        // Nobody closes that window, so the process is ended by force. Waiting for its end makes
        // sure it is gone before its folder is deleted.
        converter.kill();
        converter.waitForFinished();
        // With its icon it says nothing and uses it.
        app_.reset();
        // Fetches the icon from beside the built program, so the second half of the test differs
        // from the first in nothing but this file.
        QFile::copy(QDir(QFileInfo(ORX_CONVERTER).absolutePath()).filePath("orrendel_logo.ico"),
                    QDir(dir.path()).filePath("orrendel_logo.ico"));
        app_ = std::make_unique<MediaConverterApp>(dialogs_, dir.path());
        QVERIFY(!app_->root->windowIcon().isNull());
    }
};

// Makes the QApplication the widgets need and runs the slots of the class. The class is declared
// in a source file, so the code moc generates for it has to be included below.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
