#include "media_converter_app.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "conversion_run.h"
#include "ffmpeg_dialogue.h"
#include "journal_keeper.h"
#include "language.h"
#include "media_walk.h"
#include "output_format.h"
#include "queue_journal.h"
#include "queue_view.h"
#include "session_end.h"
#include "writable_folder.h"

namespace orx {

namespace {

// "*.mkv *.mp4 …" for a file dialog's filter.
QString patterns_of(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& ext : extensions) patterns << u'*' + ext;
    return patterns.join(u' ');
}

// The three filters of Browse Files, the output formats first in each list; named in the language
// in use.
QString file_filters() {
    return MediaConverterApp::tr("Video files") + QStringLiteral(" (") +
           patterns_of(video_extensions()) + QStringLiteral(");;") +
           MediaConverterApp::tr("Audio files") + QStringLiteral(" (") +
           patterns_of(audio_extensions()) + QStringLiteral(");;") +
           MediaConverterApp::tr("All files") + QStringLiteral(" (*.*)");
}

QString join(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

QFont title_font(const QString& font_path) {
    QFont font;
    const int id = QFontDatabase::addApplicationFont(font_path);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty()) font.setFamilies({families.first()});
    font.setPixelSize(48);
    font.setBold(true);
    return font;
}

// `base` with the colour emoji font tried first, so that emoji in a label show in colour.
QFont emoji_first_font(const QFont& base) {
    // Text fonts often carry a plain glyph for symbols such as U+25B6, which would win over the
    // colour emoji the text asks for; with the emoji font first, letters still come from `base`.
    // The desktop's colour emoji font; where it is missing, the base font is left as it is.
#ifdef Q_OS_WIN
    const QString emoji = QStringLiteral("Segoe UI Emoji");
#else
    const QString emoji = QStringLiteral("Noto Color Emoji");
#endif
    if (!QFontDatabase::families().contains(emoji)) return base;
    QFont font = base;
    QStringList families{emoji};
    families += base.families().isEmpty() ? QStringList{base.family()} : base.families();
    font.setFamilies(families);
    // The emoji font also owns the space, and its space is far wider than the text's; narrow
    // the spaces back to the text font's width.
    const qreal text_space = QFontMetricsF(base).horizontalAdvance(u' ');
    const qreal emoji_space = QFontMetricsF(font).horizontalAdvance(u' ');
    font.setWordSpacing(text_space - emoji_space);
    return font;
}

// "Conversion Queue (N files)": in English "files" whatever N, as the heading has always read;
// other languages take the form their count asks for.
QString queue_heading(qsizetype count) {
    return MediaConverterApp::tr("Conversion Queue (%n files)", nullptr, int(count));
}

QPushButton* make_button(const char* object_name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(object_name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

QString default_output_folder(const QString& base_dir) {
    // An installed program's folder belongs to the system, and conversions written there would
    // all fail: then the user's Videos folder, or the home folder where that cannot be written.
    // Only creating a file there tells (Windows' file attributes say "writable" for Program Files).
    if (folder_accepts_new_files(base_dir)) return base_dir;
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!videos.isEmpty() && folder_accepts_new_files(videos)) return videos;
    return QDir::homePath();
}

QString program_dir() {
    return QCoreApplication::applicationDirPath();
}

MediaConverterApp::MediaConverterApp(Dialogs& dialogs, const QString& dir)
    : queue(QString()), dialogs_(dialogs) {
    root = std::make_unique<QWidget>();
    root->setWindowTitle(tr("ORX - Orrendel Media Converter"));
    root->resize(900, 550);

    base_dir = QDir(dir.isEmpty() ? program_dir() : dir).absolutePath();

    icon_path = join(base_dir, QStringLiteral("orrendel_logo.ico"));
    if (QFileInfo::exists(icon_path)) {
        root->setWindowIcon(QIcon(icon_path));
    } else {
        print_diagnostic(QStringLiteral("Error: orrendel_logo.ico not found at: ") + icon_path);
    }

    ffmpeg_path = join(base_dir, kFfmpegName);
    audiowide_font_path = join(base_dir, QStringLiteral("Audiowide-Regular.ttf"));
    queue.set_output_folder(default_output_folder(base_dir));

    intake_ = std::make_unique<Intake>(
        queue, Intake::Hooks{
                   .add_jobs = [this](const std::vector<JobPtr>& jobs,
                                      const LeftOutFiles& left_out) { add_jobs(jobs, left_out); },
                   .say_left_out = [this](const LeftOutFiles& left_out) { say_left_out(left_out); },
                   .restored = [this] { update_file_list(); }});
    setup_ui();
    journal_ = std::make_unique<JournalKeeper>(
        queue, *intake_,
        JournalKeeper::Hooks{
            .show_notice = [this](const QString& text) { show_notice(text); },
            .show_format = [this](const QString& format) { format_menu->setCurrentText(format); }});
    row_redraws_ =
        std::make_unique<RowRedraws>(queue, [this](const JobPtr& job) { draw_job_row(job); });
    connect(&run_control, &RunController::started, this, &MediaConverterApp::run_started);
    connect(&run_control, &RunController::job_changed, this, &MediaConverterApp::update_job_row);
    connect(&run_control, &RunController::ended, this, &MediaConverterApp::end_of_run);
}

MediaConverterApp::~MediaConverterApp() {
    intake_->stop_walks();
    // Closing during a run: the running FFmpeg children are killed and reaped and their
    // unfinished outputs removed, so that no process outlives the window.
    run_control.shut_down();
}

void MediaConverterApp::setup_ui() {
    auto* outer = new QVBoxLayout(root.get());
    outer->setContentsMargins(20, 20, 20, 20);

    auto* main_frame = new QFrame;
    main_frame->setObjectName(QStringLiteral("main_frame"));
    outer->addWidget(main_frame);
    auto* column = new QVBoxLayout(main_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title: the Audiowide typeface when its file loads, else the theme's font in bold.
    auto* title_frame = new QVBoxLayout;
    title_frame->setObjectName(QStringLiteral("title_frame"));
    title_frame->setSpacing(0);
    main_title = new QLabel(QStringLiteral("ORX"));
    main_title->setObjectName(QStringLiteral("main_title"));
    main_title->setFont(title_font(audiowide_font_path));
    main_title->setAlignment(Qt::AlignHCenter);
    auto* slogan_label = new QLabel(tr("Orrendel Media Converter"));
    slogan_label->setObjectName(QStringLiteral("slogan_label"));
    slogan_label->setAlignment(Qt::AlignHCenter);
    title_frame->addWidget(main_title, 0, Qt::AlignHCenter);
    title_frame->addWidget(slogan_label, 0, Qt::AlignHCenter);
    // The language menu shares the title's cell, in its top corner, so that the title stays centred
    // and nothing else moves.
    auto* title_area = new QGridLayout;
    title_area->setContentsMargins(0, 0, 0, 0);
    title_area->addLayout(title_frame, 0, 0);
    column->addLayout(title_area);
    column->addSpacing(20);

    auto* top_buttons_frame = new QHBoxLayout;
    top_buttons_frame->setObjectName(QStringLiteral("top_buttons_frame"));
    top_buttons_frame->setSpacing(0);
    auto* format_label = new QLabel(tr("Output Format:"));
    format_label->setObjectName(QStringLiteral("format_label"));
    format_menu = new QComboBox;
    format_menu->setObjectName(QStringLiteral("format_menu"));
    format_menu->addItems(output_format_names());
    format_menu->setCurrentText(QStringLiteral("mp4"));
    format_menu->setFixedWidth(120);
    connect(format_menu, &QComboBox::currentTextChanged, this,
            [this](const QString& format) { queue.set_output_format(format); });
    browse_button = make_button("browse_button", tr("Browse Files"));
    connect(browse_button, &QPushButton::clicked, this, &MediaConverterApp::browse_files);
    top_buttons_frame->addStretch(1);
    top_buttons_frame->addWidget(format_label);
    top_buttons_frame->addSpacing(10);
    top_buttons_frame->addWidget(format_menu);
    top_buttons_frame->addSpacing(20);
    top_buttons_frame->addWidget(browse_button);
    top_buttons_frame->addSpacing(20);
    top_buttons_frame->addStretch(1);
    column->addLayout(top_buttons_frame);
    column->addSpacing(20);

    auto* middle_buttons_frame = new QHBoxLayout;
    middle_buttons_frame->setObjectName(QStringLiteral("middle_buttons_frame"));
    middle_buttons_frame->setSpacing(10);
    folder_button = make_button("folder_button", tr("Select Output Folder"));
    connect(folder_button, &QPushButton::clicked, this, &MediaConverterApp::select_output_folder);
    start_button = make_button("start_button", tr("▶️ Start Conversion"));
    start_button->setFont(emoji_first_font(start_button->font()));
    connect(start_button, &QPushButton::clicked, this, &MediaConverterApp::start_conversion);
    // Shown only while a run is going, so that the idle row is as it always was.
    stop_button = make_button("stop_button", tr("⏹ Stop"));
    stop_button->setFont(emoji_first_font(stop_button->font()));
    stop_button->setVisible(false);
    connect(stop_button, &QPushButton::clicked, this, &MediaConverterApp::stop_conversion);
    clear_button = make_button("clear_button", tr("Clear All"));
    connect(clear_button, &QPushButton::clicked, this, &MediaConverterApp::clear_all_files);
    middle_buttons_frame->addStretch(1);
    middle_buttons_frame->addWidget(folder_button);
    middle_buttons_frame->addWidget(start_button);
    middle_buttons_frame->addWidget(stop_button);
    middle_buttons_frame->addWidget(clear_button);
    middle_buttons_frame->addStretch(1);
    column->addLayout(middle_buttons_frame);
    column->addSpacing(20);

    queue_label = new QLabel(queue_heading(0));
    queue_label->setObjectName(QStringLiteral("queue_label"));
    column->addWidget(queue_label, 0, Qt::AlignHCenter);
    run_progress_label = new QLabel;
    run_progress_label->setObjectName(QStringLiteral("run_progress_label"));
    column->addWidget(run_progress_label, 0, Qt::AlignHCenter);
    run_progress_ = std::make_unique<RunProgressLine>(run_progress_label);
    notice_label = new QLabel;
    notice_label->setObjectName(QStringLiteral("notice_label"));
    notice_label->setVisible(false);
    column->addWidget(notice_label, 0, Qt::AlignHCenter);
    left_out_label = new QLabel;
    left_out_label->setObjectName(QStringLiteral("left_out_label"));
    left_out_label->setVisible(false);
    column->addWidget(left_out_label, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    file_scroll_frame = new QueueView(
        queue, [this](const std::weak_ptr<const ConversionFile>& job) { remove_job(job); },
        [this](const QString& name, const QString& text) {
            dialogs_.show_text(root.get(), tr("Error Details: %1").arg(name), text);
        });
    file_scroll_frame->setObjectName(QStringLiteral("file_scroll_frame"));
    file_scroll_frame->setMinimumHeight(200);
    // Wide enough for every row's controls; the window's minimum size follows from it.
    file_scroll_frame->setMinimumWidth(QueueView::minimum_row_width(*file_scroll_frame) +
                                       file_scroll_frame->verticalScrollBar()->sizeHint().width() +
                                       2 * file_scroll_frame->frameWidth());
    auto* list_row = new QHBoxLayout;
    list_row->setContentsMargins(5, 0, 5, 0);
    list_row->addWidget(file_scroll_frame);
    column->addLayout(list_row, 1);
    column->addSpacing(10 + 10);

    visit_button = make_button("visit_button", tr("Visit Orrendel"));
    connect(visit_button, &QPushButton::clicked, this, &MediaConverterApp::visit_orrendel);
    column->addWidget(visit_button, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    // Made last, so that Tab reaches it after every other control.
    language_button = make_language_button();
    auto* language_corner = new QWidget;
    auto* corner_layout = new QHBoxLayout(language_corner);
    corner_layout->setContentsMargins(8, 8, 8, 0);
    corner_layout->addWidget(language_button);
    title_area->addWidget(language_corner, 0, 0, Qt::AlignTop | Qt::AlignRight);

    // Files and folders dropped anywhere on the window join the queue.
    root->setAcceptDrops(true);
    root->installEventFilter(this);
}

namespace {
// The local files a drag carries; empty when it carries anything else (text, a web address).
QStringList dropped_files(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return {};
        paths << url.toLocalFile();
    }
    return paths;
}
}  // namespace

bool MediaConverterApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != root.get()) return false;
    switch (event->type()) {
        case QEvent::Close:
            // The user ended the session: whatever the queue holds, the next start begins empty.
            journal_->close();
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (dropped_files(drag->mimeData()).isEmpty()) {
                drag->ignore();  // the pointer shows that this cannot be dropped here
                show_drop_target(false);
            } else {
                drag->acceptProposedAction();
                show_drop_target(true);
            }
            return true;
        }
        case QEvent::DragLeave:
            show_drop_target(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            show_drop_target(false);
            const QStringList paths = dropped_files(drop->mimeData());
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Not from inside the drop: a message box must not hold the dragging program.
            post_to_ui([this, paths] { drop_paths(paths); });
            return true;
        }
        default:
            return false;
    }
}

void MediaConverterApp::show_drop_target(bool on) {
    if (file_scroll_frame->property("drop_target").toBool() == on) return;
    file_scroll_frame->setProperty("drop_target", on);
    // The app-wide style sheet draws the highlight from the property; it is read at polish.
    file_scroll_frame->style()->unpolish(file_scroll_frame);
    file_scroll_frame->style()->polish(file_scroll_frame);
    file_scroll_frame->update();
}

void MediaConverterApp::drop_paths(const QStringList& paths) {
    intake_->drop_paths(paths);
}

void MediaConverterApp::end_session() {
    intake_->stop_walks();
    // The children are killed and reaped, their partial files removed, and the jobs they were
    // converting go back to "queued", which the journal records.
    run_control.shut_down();
    sleep_inhibitor_.release();
    release_session_end(root.get());
    journal_->end_session();
}

bool MediaConverterApp::is_walking() const {
    return intake_->is_walking();
}

int MediaConverterApp::run() {
    root->show();
    return QApplication::exec();
}

void MediaConverterApp::keep_journal(const QString& folder, const QString& name) {
    journal_->keep(folder, name);
}

QueueJournal* MediaConverterApp::journal() const {
    return journal_->journal();
}

void MediaConverterApp::show_notice(const QString& text) {
    notice_label->setText(text);
    notice_label->setVisible(true);
}

void MediaConverterApp::hide_notice() {
    if (!notice_label->isHidden()) notice_label->setVisible(false);
}

void MediaConverterApp::bring_to_front() {
    root->setWindowState(root->windowState() & ~Qt::WindowMinimized);
    root->show();
    root->raise();
    root->activateWindow();
}

void MediaConverterApp::post_to_ui(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void MediaConverterApp::browse_files() {
    const QStringList paths =
        dialogs_.open_files(root.get(), tr("Select MKV or MP4 files"), file_filters());
    if (!paths.isEmpty()) add_files(paths);
}

void MediaConverterApp::add_files(const QStringList& file_paths) {
    intake_->add_files(file_paths);
}

void MediaConverterApp::add_jobs(const std::vector<JobPtr>& jobs, const LeftOutFiles& left_out) {
    if (jobs.empty()) {
        say_left_out(left_out);
        dialogs_.message(root.get(), MessageKind::Error, tr("Invalid Files"),
                         tr("Select valid media files."));
        return;
    }
    queue.append(jobs);
    update_file_list();
    // After the redraw, which takes the line of an earlier addition away.
    say_left_out(left_out);
}

void MediaConverterApp::say_left_out(const LeftOutFiles& left_out) {
    if (left_out.isEmpty()) return;
    left_out_label->setText(left_out.text());
    left_out_label->setVisible(true);
}

void MediaConverterApp::add_files_when_shown(const QStringList& file_paths) {
    if (file_paths.isEmpty()) return;
    QStringList absolute;
    for (const QString& path : file_paths) absolute << QFileInfo(path).absoluteFilePath();
    post_to_ui([this, absolute] { add_files(absolute); });
}

void MediaConverterApp::remove_job(const std::weak_ptr<const ConversionFile>& job) {
    if (const auto held = job.lock()) {
        queue.remove_job(held.get());
        run_progress_->forget(held.get());
    }
    update_file_list();
}

void MediaConverterApp::clear_all_files() {
    if (queue.is_converting()) {
        dialogs_.message(root.get(), MessageKind::Warning, tr("Cannot Clear"),
                         tr("Conversion in progress."));
        return;
    }
    intake_->clear();
    queue.clear();
    journal_->queue_taken();
    update_file_list();
}

void MediaConverterApp::update_file_list() {
    hide_notice();
    if (!left_out_label->isHidden()) left_out_label->setVisible(false);
    queue_label->setText(queue_heading(queue.size()));
    file_scroll_frame->refresh();
    // The run's files: restored finished work is passed over, and is none of them.
    run_progress_->set_total(queue.count_after(0));
}

void MediaConverterApp::update_job_row(const JobPtr& job) {
    hide_notice();
    row_redraws_->job_changed(job);
}

void MediaConverterApp::draw_pending_rows() {
    row_redraws_->draw_pending();
}

qint64 MediaConverterApp::row_redraws() const {
    return row_redraws_->count();
}

void MediaConverterApp::draw_job_row(const JobPtr& job) {
    file_scroll_frame->refresh_job(job);
    // A job removed while it converts is no longer one of the run's files.
    if (queue.position_of(job.get()) < 0) {
        run_progress_->forget(job.get());
        return;
    }
    JobProgress progress;
    queue.with_job(job, [&](const ConversionFile& f) {
        progress = {f.total_duration, f.progress / 100.0,
                    f.status == kStatusCompleted || f.status == kStatusError};
    });
    run_progress_->job_changed(job.get(), progress);
}

void MediaConverterApp::select_output_folder() {
    const QString folder = dialogs_.choose_folder(root.get(), tr("Select Output Folder"));
    if (!folder.isEmpty()) queue.set_output_folder(folder);
}

QToolButton* MediaConverterApp::make_language_button() {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("language_button"));
    button->setText(tr("Language"));
    button->setToolTip(tr("The language ORX speaks"));
    button->setCursor(Qt::PointingHandCursor);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("language_menu"));
    QSettings settings;
    const QString saved = saved_language(settings);
    const QString system = pick_language(QString(), QLocale::system().uiLanguages());
    auto* group = new QActionGroup(menu);
    const auto add = [&](const QString& text, const QString& code) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(code == saved);
        action->setData(code);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] { choose_language(code); });
    };
    add(tr("System language (%1)").arg(language_name(system)), QString());
    menu->addSeparator();
    // Each in its own words, so that a user lost in a language they cannot read finds theirs.
    for (const QString& code : known_languages()) add(language_name(code), code);
    button->setMenu(menu);
    return button;
}

void MediaConverterApp::choose_language(const QString& code) {
    QSettings settings;
    save_language(settings, code);
    const QString next = pick_language(code, QLocale::system().uiLanguages());
    // The window's texts were made in the language of this start; the choice takes hold at the
    // next one, which is said in the language chosen as well, when that is another.
    static const char* const kSaid = QT_TR_NOOP("ORX will speak %1 from its next start.");
    QString text = tr(kSaid).arg(language_name(next));
    const QString in_chosen =
        translate_in(next, "orx::MediaConverterApp", kSaid).arg(language_name(next));
    if (in_chosen != text) text = in_chosen + QStringLiteral(" / ") + text;
    show_notice(text);
}

void MediaConverterApp::visit_orrendel() {
    dialogs_.open_url(QUrl(kMakerSite));
}

void MediaConverterApp::start_conversion() {
    // The button is disabled during a run, but the command can be reached from elsewhere too;
    // a second run would convert the same jobs beside the first.
    if (run_control.is_running()) return;
    intake_->start_when_restored([this] { start_now(); });
}

void MediaConverterApp::start_now() {
    if (run_control.is_running()) return;
    if (!QFileInfo::exists(ffmpeg_path)) {
        dialogs_.message(root.get(), MessageKind::Error, tr("FFmpeg Missing"),
                         tr("%1 not found.").arg(kFfmpegName));
        return;
    }
    if (queue.size() == 0) {
        dialogs_.message(root.get(), MessageKind::Information, tr("No Files"),
                         tr("No files to convert."));
        return;
    }
    run_control.start(ffmpeg_path, {.parallel_jobs = parallel_jobs, .probe_ahead = probe_ahead});
}

void MediaConverterApp::run_started() {
    start_button->setText(tr("⏳ Converting..."));
    start_button->setEnabled(false);
    stop_button->setEnabled(true);
    stop_button->setVisible(true);
    const qsizetype files = queue.count_after(0);
    run_progress_->begin(files);
    journal_->queue_taken();
    sleep_inhibitor_.hold();
    hold_session_end(root.get(), tr("Converting %n files", nullptr, int(files)));
}

void MediaConverterApp::stop_conversion() {
    if (!run_control.is_running()) return;
    // The run ends on its own once its children are gone; pressing again changes nothing.
    stop_button->setEnabled(false);
    run_control.stop();
    // Nothing more is converted: the computer may sleep again.
    sleep_inhibitor_.release();
}

void MediaConverterApp::end_of_run(const RunEnd& end) {
    start_button->setText(tr("▶️ Start Conversion"));
    start_button->setEnabled(true);
    stop_button->setVisible(false);
    run_progress_->end();
    sleep_inhibitor_.release();
    release_session_end(root.get());
    notify_end_of_run(end);
    if (end.stopped) {
        dialogs_.message(root.get(), MessageKind::Information, run_notice(end).summary,
                         stopped_text(end));
        return;
    }
    dialogs_.message(root.get(), MessageKind::Information, run_notice(end).summary,
                     tr("All files processed."));
}

void MediaConverterApp::notify_end_of_run(const RunEnd& end) {
    // The user who watches the window sees the message box; one who is elsewhere is told.
    if (root->isActiveWindow()) return;
    notifier_.notify(run_notice(end), root->windowIcon(),
                     QFileInfo::exists(icon_path) ? icon_path : QString());
    QApplication::alert(root.get());
}

}  // namespace orx
