#include "media_converter_app.h"

#include <algorithm>
#include <utility>

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>

#include "conversion_run.h"
#include "journal_keeper.h"
#include "output_format.h"
#include "queue_journal.h"
#include "queue_view.h"
#include "session_hold.h"
#include "writable_folder.h"

namespace orx {

namespace {

// The window's native handle, where the system's session manager takes one (Windows): asked for
// elsewhere, it would give a window not yet shown a native surface for nothing.
quintptr session_window([[maybe_unused]] QWidget* window) {
#ifdef Q_OS_WIN
    return quintptr(window->winId());
#else
    return 0;
#endif
}

}  // namespace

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
    build(
        queue, audiowide_font_path,
        [this](const std::weak_ptr<const ConversionFile>& job) { remove_job(job); },
        [this](const QString& name, const QString& text, bool failed) {
            dialogs_.show_text(
                root.get(), (failed ? tr("Error Details: %1") : tr("Details: %1")).arg(name), text);
        });
    connect(format_menu, &QComboBox::currentTextChanged, this,
            [this](const QString& format) { queue.set_output_format(format); });
    connect(quality_menu, &QComboBox::currentIndexChanged, this,
            [this] { queue.set_quality(Quality(quality_menu->currentData().toInt())); });
    connect(browse_button, &QPushButton::clicked, this, &MediaConverterApp::browse_files);
    connect(folder_button, &QPushButton::clicked, this, &MediaConverterApp::select_output_folder);
    connect(start_button, &QPushButton::clicked, this, &MediaConverterApp::start_conversion);
    connect(stop_button, &QPushButton::clicked, this, &MediaConverterApp::stop_conversion);
    connect(clear_button, &QPushButton::clicked, this, &MediaConverterApp::clear_all_files);
    connect(visit_button, &QPushButton::clicked, this, &MediaConverterApp::visit_orrendel);
    run_progress_ = std::make_unique<RunProgressLine>(run_progress_label);
    // Files and folders dropped anywhere on the window join the queue.
    root->setAcceptDrops(true);
    root->installEventFilter(this);
    journal_ = std::make_unique<JournalKeeper>(
        queue, *intake_,
        JournalKeeper::Hooks{
            .show_notice = [this](const QString& text) { show_notice(text); },
            .show_format = [this](const QString& format) { format_menu->setCurrentText(format); },
            .show_quality =
                [this](Quality quality) {
                    quality_menu->setCurrentIndex(quality_menu->findData(int(quality)));
                }});
    earlier_ = std::make_unique<EarlierOutputs>(queue);
    row_redraws_ =
        std::make_unique<RowRedraws>(queue, [this](const JobPtr& job) { draw_job_row(job); });
    connect(at_once_menu, &QMenu::triggered, this,
            [this](QAction* action) { set_parallel_jobs(action->data().toInt()); });
    // The menu shows the number in use, however it was given (--jobs 3 has an item of its own).
    connect(at_once_menu, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> actions = at_once_menu->actions();
        QAction* before = nullptr;
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            if (action->data().toInt() == parallel_jobs) return action->setChecked(true);
            if (!before && (action->data().toInt() > parallel_jobs ||
                            action->data().toInt() == kAutoParallelJobs))
                before = action;
        }
        auto* action = new QAction(QLocale().toString(parallel_jobs), at_once_menu);
        action->setCheckable(true);
        action->setData(parallel_jobs);
        actions.constFirst()->actionGroup()->addAction(action);
        at_once_menu->insertAction(before, action);
        action->setChecked(true);
    });
    connect(&run_control, &RunController::started, this, &MediaConverterApp::run_started);
    connect(&run_control, &RunController::job_changed, this, &MediaConverterApp::update_job_row);
    connect(&run_control, &RunController::ended, this, &MediaConverterApp::end_of_run);
}

MediaConverterApp::~MediaConverterApp() {
    intake_->stop_walks();
    earlier_.reset();
    // Closing during a run: the running FFmpeg children are killed and reaped and their
    // unfinished outputs removed, so that no process outlives the window.
    run_control.shut_down();
    // The widgets go before the queue they show and the run that reports to them.
    root.reset();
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

void MediaConverterApp::drop_paths(const QStringList& paths) {
    intake_->drop_paths(paths);
}

void MediaConverterApp::drop_paths(const QStringList& paths, const JobTarget& target) {
    intake_->drop_paths(paths, target);
}

void MediaConverterApp::end_session() {
    intake_->stop_walks();
    given_waiting_.reset();
    if (starting_) end_starting();
    // The children are killed and reaped, their partial files removed, and the jobs they were
    // converting go back to "queued", which the journal records.
    run_control.shut_down();
    sleep_inhibitor_.release();
    release_session_end(session_window(root.get()));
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
    // Files a file manager asked to have converted are converted: a run of them starts if none
    // goes.
    const auto given = std::find_if(jobs.begin(), jobs.end(),
                                    [](const JobPtr& job) { return !job->target.isEmpty(); });
    if (given != jobs.end()) start_given(*given);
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
    // A folder given is walked as a dropped one, its tree kept.
    post_to_ui([this, absolute] { drop_paths(absolute); });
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
    // A Start still looking at the files goes with them, and so does the run of files given
    // meanwhile.
    given_waiting_.reset();
    if (starting_) end_starting();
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
    run_progress_->set_total(queue.count_after(run_after_));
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

void MediaConverterApp::visit_orrendel() {
    dialogs_.open_url(QUrl(kMakerSite));
}

void MediaConverterApp::start_conversion() {
    // The button is disabled during a run, but the command can be reached from elsewhere too;
    // a second run would convert the same jobs beside the first.
    if (run_control.is_running() || starting_) return;
    if (take_held_files) take_held_files();
    intake_->start_when_restored([this] { start_now(); });
}

void MediaConverterApp::start_given(const JobPtr& first) {
    if (run_control.is_running()) return;
    // The rows before the given files are not theirs to convert: finished ones stay as they are
    // (only Start converts every job again), and queued ones wait for Start.
    const quint64 after = queue.order_of(first) - 1;
    intake_->start_when_restored([this, after] { run_given(after); });
}

void MediaConverterApp::run_given(quint64 after) {
    if (run_control.is_running()) return;
    if (starting_) {
        // Start is looking at the queue or asking about it: its run takes the files too, and
        // when it does not start, theirs does.
        if (!given_waiting_) given_waiting_ = after;
        return;
    }
    if (!ffmpeg_found()) return;
    // The files were picked to be converted: nothing is asked of them, and nothing is left to
    // start when they were all removed meanwhile.
    if (queue.count_after(after) > 0) run_from(after);
}

void MediaConverterApp::run_given_waiting() {
    if (const auto after = std::exchange(given_waiting_, std::nullopt)) run_given(*after);
}

bool MediaConverterApp::ffmpeg_found() {
    if (QFileInfo::exists(ffmpeg_path)) return true;
    dialogs_.message(root.get(), MessageKind::Error, tr("FFmpeg Missing"),
                     tr("%1 not found.").arg(kFfmpegName));
    return false;
}

void MediaConverterApp::start_now() {
    if (run_control.is_running() || starting_ || !ffmpeg_found()) return;
    if (queue.size() == 0) {
        dialogs_.message(root.get(), MessageKind::Information, tr("No Files"),
                         tr("No files to convert."));
        return;
    }
    starting_ = true;
    start_button->setEnabled(false);
    earlier_->look([this](EarlierOutputsFound found) { start_with(std::move(found)); }, kQuietLook);
    if (!starting_ || run_control.is_running()) return;
    // A long look: Start says what it does, and Stop ends it.
    start_button->setText(tr("⏳ Looking for files converted before..."));
    stop_button->setEnabled(true);
    stop_button->setVisible(true);
}

void MediaConverterApp::start_with(EarlierOutputsFound found) {
    if (found.settings.output_format != queue.settings().output_format ||
        found.settings.output_folder != queue.settings().output_folder) {
        // The format or folder changed while the outputs were looked for: they are looked for
        // where they go now.
        earlier_->look([this](EarlierOutputsFound again) { start_with(std::move(again)); },
                       kQuietLook);
        return;
    }
    std::vector<EarlierOutput> skipped;
    if (!found.earlier.empty()) {
        const int earlier = int(found.earlier.size());
        const QString text =
            tr("%n of %1 files were converted before. Convert them again?", nullptr, earlier)
                .arg(found.looked_at) +
            QStringLiteral("\n\n") +
            tr("Replace: convert again and replace the outputs. Skip: leave the outputs from "
               "before as they are.");
        const int choice =
            dialogs_.choose(root.get(), tr("Converted Before"), text, {tr("Replace"), tr("Skip")});
        if (choice < 0) {
            end_starting();
            run_given_waiting();
            return;
        }
        if (choice == 1) skipped = std::move(found.earlier);
    }
    // The files skipped now are said on their rows; those an earlier run skipped and this one
    // does not are queued again.
    queue.skip(skipped);
    update_file_list();
    starting_ = false;
    given_waiting_.reset();
    run_from(0);
}

void MediaConverterApp::run_from(quint64 after) {
    run_after_ = after;
    run_control.start(
        ffmpeg_path,
        {.parallel_jobs = parallel_jobs, .probe_ahead = probe_ahead, .first_after = after});
}

void MediaConverterApp::set_parallel_jobs(int jobs) {
    parallel_jobs = jobs;
    run_control.set_parallel_jobs(jobs);
}

void MediaConverterApp::end_starting() {
    starting_ = false;
    earlier_->cancel();
    start_button->setText(tr("▶️ Start Conversion"));
    start_button->setEnabled(true);
    stop_button->setVisible(false);
}

void MediaConverterApp::run_started() {
    start_button->setText(tr("⏳ Converting..."));
    start_button->setEnabled(false);
    stop_button->setEnabled(true);
    stop_button->setVisible(true);
    const qsizetype files = queue.count_after(run_after_);
    run_progress_->begin(files);
    journal_->queue_taken();
    sleep_inhibitor_.hold();
    hold_session_end(session_window(root.get()), tr("Converting %n files", nullptr, int(files)));
}

void MediaConverterApp::stop_conversion() {
    if (starting_ && !run_control.is_running()) {
        // Stop while Start looks for files converted before: Start's run does not start, and
        // files a file manager gave meanwhile start theirs.
        end_starting();
        run_given_waiting();
        return;
    }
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
    run_after_ = 0;
    sleep_inhibitor_.release();
    release_session_end(session_window(root.get()));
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
