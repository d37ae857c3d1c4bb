#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "conversion_queue.h"
#include "conversion_run.h"
#include "dialogs.h"
#include "earlier_outputs.h"
#include "intake.h"
#include "queue_view.h"
#include "row_redraws.h"
#include "run_controller.h"
#include "run_notice.h"
#include "run_progress.h"
#include "sleep_inhibitor.h"
#include "window_widgets.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QThread;
class QWidget;

namespace orx {

class JournalKeeper;
class QueueJournal;

inline const QString kMakerSite = QStringLiteral("https://www.orrendel.com");

// FFmpeg's file name beside the program.
#ifdef Q_OS_WIN
inline const QString kFfmpegName = QStringLiteral("ffmpeg.exe");
#else
inline const QString kFfmpegName = QStringLiteral("ffmpeg");
#endif

// The application: its one window, the settings, the queue and every command.
class MediaConverterApp : public QObject, public WindowWidgets {
    Q_OBJECT
  public:
    // `base_dir` defaults to the folder that holds the program.
    explicit MediaConverterApp(Dialogs& dialogs, const QString& base_dir = QString());
    ~MediaConverterApp() override;

    int run();
    // Keeps the queue in the journal `name` in `folder` from now on. A journal left by a session
    // that ended unexpectedly is restored first, and the window says so; one that cannot be read
    // is put aside, and the window says that; one that can be read but not written is restored,
    // the window says it cannot be kept, and it is removed once the user starts a run, clears the
    // queue or closes the window. Closing the window empties the journal. Called before any file
    // joins the queue.
    // The journal is read on a thread of its own, and its jobs join the queue a slice at a time,
    // so that the window shows at once and answers while the rows fill in. Files given
    // meanwhile, and a Start, wait for their turn after them.
    void keep_journal(const QString& folder, const QString& name);
    // Whether files or a restored queue are still joining the queue, a slice at a time.
    bool is_adding() const { return intake_->is_adding(); }
    // The journal kept; null when there is none.
    QueueJournal* journal() const;
    // Shows the window in front of the others, restored if it was minimised.
    void bring_to_front();

    void browse_files();
    // The accepted files join the end of the queue. A long list joins kAddSlice files at a
    // time, one slice per turn of the event loop, so that a hundred thousand never hold the
    // window; a short one joins at once when nothing else is joining.
    void add_files(const QStringList& file_paths);
    static constexpr qsizetype kAddSlice = Intake::kSlice;
    // The queue's end of add_files: appends the jobs and shows them, or tells the user that no
    // file was a media file when there are none. The files that were offered but not taken are
    // said in one line under the heading, until the queue next changes.
    void add_jobs(const std::vector<JobPtr>& jobs, const LeftOutFiles& left_out = {});
    // drop_paths of `file_paths`, made absolute, as soon as the event loop runs: a folder given
    // on the command line is walked as a dropped one. Nothing when there are none.
    void add_files_when_shown(const QStringList& file_paths);
    // This one job leaves the queue, if it is still there: what a row's remove button does, so
    // that a job that happens to share its id stays.
    void remove_job(const std::weak_ptr<const ConversionFile>& job);
    // Empties the queue, refused during a run: files still joining and the drop walks under way
    // go with it, and a queue still being restored does not come back.
    void clear_all_files();
    void update_file_list();
    // Redraws the row of `job`, which the run has just changed, if it is in view: a change of
    // status at once, progress at most kRowRedrawsPerSecond times a second, however fast FFmpeg
    // reports, so that a screen reader and the CPU hear of what a person can see.
    void update_job_row(const JobPtr& job);
    static constexpr int kRowRedrawsPerSecond = RowRedraws::kPerSecond;
    // Draws now the progress that waits for its moment, as the next moment would.
    void draw_pending_rows();
    // How many times rows were redrawn for the run's changes: for the tests and benchmarks.
    qint64 row_redraws() const;
    void select_output_folder();
    void visit_orrendel();
    // Starts a run of the queue; refused while a run is going. While the last session's queue is
    // read or still joins, the run starts once the whole of it is in the queue. When files of the
    // run were converted before (their outputs are there, at least as new as they are), the user
    // is asked once whether to convert them again (Replace) or leave them (Skip), or cancels.
    // Those files are looked for on a thread of their own; until that look is over, Start shows
    // that it is looking, and Stop ends the look.
    void start_conversion();
    // Gives the files that other starts handed over and that are still held so that they join
    // in the order the starts were made (take_hand_overs): Start takes them first, and converts
    // them rather than find the queue empty.
    std::function<void()> take_held_files;
    // Whether Start is looking for files converted before, or asking about them.
    bool is_starting() const { return starting_; }
    // How long Start waits for that look before it shows that it is looking: a queue of ordinary
    // size on a local disk is looked at well within it, and its run starts at once.
    static constexpr std::chrono::milliseconds kQuietLook{250};
    // Ends the run under way: its FFmpeg children are killed, the jobs they were converting go
    // back to the queue, and the run ends as soon as they are gone. Nothing when no run is going.
    void stop_conversion();

    // Runs `call` on the UI thread as soon as the event loop is free; callable from any thread,
    // calls run in posting order.
    void post_to_ui(std::function<void()> call);

    // Files and folders dropped on the window: add_files of the files, and of the accepted files
    // inside the folders. A drop with folders is walked on a thread of its own, so that a large
    // tree does not freeze the window; its files join the queue when the walk is done.
    void drop_paths(const QStringList& paths);
    // The same for files with their own target (a file manager's "Convert to"): they start a run
    // of their own at once, which asks nothing and leaves the rows before them as they are, or
    // join the run under way.
    void drop_paths(const QStringList& paths, const JobTarget& target);
    // The user's session is ending (a logout, a shutdown): the run is stopped as by Stop, with
    // no message, and the journal is written and kept, so that the next start brings the queue
    // back; its writer is waited for no longer than the journal's end waits
    // (QueueJournal::kEndWait). The window is not closed; the program is to end right after.
    void end_session();

    // Whether a drop walk is still going on.
    bool is_walking() const;

    bool is_converting() const { return queue.is_converting(); }

    // How many files a run converts at the same time (--jobs, and "At once"), or
    // kAutoParallelJobs.
    int parallel_jobs = 1;
    // "At once": the number from the next file that starts on, in the run under way too.
    void set_parallel_jobs(int jobs);
    // Whether a run probes the next files while earlier ones convert (see RunOptions).
    bool probe_ahead = true;

    ConversionQueue queue;
    // The conversion run; the window's widgets, which it reports to, go before it.
    RunController run_control{queue};
    QString base_dir;
    QString icon_path;
    QString ffmpeg_path;
    QString audiowide_font_path;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void run_started();
    void end_of_run(const RunEnd& end);
    void say_left_out(const LeftOutFiles& left_out);
    // Tells the desktop that the run is over, when the window is not the one the user is in.
    void notify_end_of_run(const RunEnd& end);

    void draw_job_row(const JobPtr& job);
    void start_now();
    // The run a file manager's "Convert to" starts: its files, from `first` on, as soon as the
    // restored queue is in; nothing when a run goes, which they join. While Start looks at the
    // queue or asks about it, they wait for its run, and start their own if it does not start.
    void start_given(const JobPtr& first);
    void run_given(quint64 after);
    // The run of files given while Start was looking or asking, when Start's run did not start.
    void run_given_waiting();
    // Says so when FFmpeg is not there.
    bool ffmpeg_found();
    // Starts the run of the jobs that joined after the job stamped `after` (0: the whole queue).
    void run_from(quint64 after);
    // What the look for files converted before found: asks, then starts the run or not.
    void start_with(EarlierOutputsFound found);
    // Start stands ready again after a start that did not happen.
    void end_starting();

    Dialogs& dialogs_;
    std::unique_ptr<RowRedraws> row_redraws_;
    std::unique_ptr<RunProgressLine> run_progress_;
    SleepInhibitor sleep_inhibitor_;
    DesktopNotifier notifier_;
    // The queue's journal: what the last session left, and this one's record.
    std::unique_ptr<JournalKeeper> journal_;
    // Additions, drop walks and a restored queue on their way into the queue.
    std::unique_ptr<Intake> intake_;
    // Before a run, the files converted before.
    std::unique_ptr<EarlierOutputs> earlier_;
    bool starting_ = false;
    // The stamp the run under way begins after: 0 for Start's, which takes the whole queue.
    quint64 run_after_ = 0;
    // Files a file manager gave while Start was looking or asking: the stamp their run begins
    // after, should Start's not start.
    std::optional<quint64> given_waiting_;
};

// The program's folder, where the icon, the font and FFmpeg are looked for.
QString program_dir();
// Where outputs go until the user picks a folder: the program's folder when the user may write
// there, else the user's Videos folder, else the home folder.
QString default_output_folder(const QString& base_dir);

}  // namespace orx
