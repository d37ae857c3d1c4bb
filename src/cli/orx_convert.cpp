// orx-convert: the window's conversion run without the window, for scripts, servers and job
// arrays. QtCore only: it never loads a platform plugin, so it runs with no display.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>
#endif

#include "batch_estimate.h"
#include "conversion_file.h"
#include "conversion_run.h"
#include "convert_options.h"
#include "language.h"
#include "media_walk.h"
#include "run_controller.h"

namespace {

using orx::ConvertOptions;

#ifdef Q_OS_WIN
const QString kFfmpegName = QStringLiteral("ffmpeg.exe");
#else
const QString kFfmpegName = QStringLiteral("ffmpeg");
#endif

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void write_all(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
#ifdef Q_OS_WIN
        const int n = _write(fd, at, unsigned(left));
#else
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
#endif
        if (n <= 0) return;  // a closed pipe: the reader has gone, and nobody hears more
        at += n;
        left -= n;
    }
}

int stderr_fd() {
#ifdef Q_OS_WIN
    return _fileno(stderr);
#else
    return STDERR_FILENO;
#endif
}

bool is_terminal(int fd) {
#ifdef Q_OS_WIN
    return _isatty(fd) != 0;
#else
    return ::isatty(fd) == 1;
#endif
}

int terminal_columns() {
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    return 80;
}

// The run writes diagnostic lines of its own on standard output, meant for the window's log.
// Here standard output carries the results alone, so the run's lines go to the null device and
// the results to what standard output was, kept under another descriptor (not inherited by
// FFmpeg, so that a pipe reading our output ends when we do).
int take_standard_output() {
    std::fflush(stdout);
#ifdef Q_OS_WIN
    const int saved = _dup(_fileno(stdout));
    if (saved >= 0) _setmode(saved, _O_BINARY);
    const int null = _open("NUL", _O_WRONLY);
    if (null >= 0) {
        _dup2(null, _fileno(stdout));
        _close(null);
    }
#else
    const int saved = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
#endif
    return saved;
}

QByteArray read_standard_input() {
#ifdef Q_OS_WIN
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return {};
    return in.readAll();
}

// Ctrl+C and SIGTERM reach the event loop as a call of `on_interrupt` with the exit status they
// ask for.
std::function<void(int)> on_interrupt;

#ifdef Q_OS_WIN
HANDLE run_over = nullptr;  // set once the run has ended and its children are gone

BOOL WINAPI on_console_event(DWORD event) {
    const bool ctrl_c = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    const int code = ctrl_c ? 130 : 143;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { on_interrupt(code); }, Qt::QueuedConnection);
    // Closing the console, logging off or shutting down ends the process as soon as this
    // returns: wait (within the system's few seconds) until the children are gone and the
    // unfinished files removed.
    if (!ctrl_c && run_over) WaitForSingleObject(run_over, 4000);
    return TRUE;
}

void watch_interrupts(QObject*) {
    run_over = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void interrupts_over() {
    if (run_over) SetEvent(run_over);
}

// As the window does (see src/app/main.cpp): once everything is gone, end without the
// DLLs' detach code, which could wait for ever on a lock a library's thread left taken.
[[noreturn]] void end_process(int code) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(code));
    ExitProcess(UINT(code));
}
#else
int signal_pipe[2] = {-1, -1};

// All a signal handler may safely do: write the signal's number into a pipe that the event
// loop watches.
extern "C" void on_signal(int number) {
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

void watch_interrupts(QObject* parent) {
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        unsigned char number = 0;
        while (::read(signal_pipe[0], &number, 1) == 1) on_interrupt(128 + number);
    });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A reader of standard output that has gone (a pipe into head) ends the run the same way,
    // rather than the signal killing us with partial files left behind.
    ::sigaction(SIGPIPE, &action, nullptr);
}

void interrupts_over() {}
#endif

// A field of a tab-separated line: a tab or a line end inside it would break the line apart.
QString tab_field(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u'?';
    }
    return text;
}

// What one finished file was.
struct Finished {
    bool completed = false;
    bool skipped = false;  // left, its output there and at least as new
    QString input;
    QString output;
    QString reason;
    QString details;
    // What a completed file copied rather than encoded again.
    orx::Copied copied = orx::Copied::Nothing;
    double seconds = 0.0;
};

// "everything", "picture" or "sound"; null when the file copied nothing (or did not complete).
QJsonValue copied_value(orx::Copied copied) {
    switch (copied) {
        case orx::Copied::Everything:
            return QStringLiteral("everything");
        case orx::Copied::Picture:
            return QStringLiteral("picture");
        case orx::Copied::Sound:
            return QStringLiteral("sound");
        case orx::Copied::Nothing:
            break;
    }
    return QJsonValue();
}

QByteArray result_line(const Finished& f, bool json) {
    const bool good = f.completed || f.skipped;
    const QString status = f.skipped ? QStringLiteral("skipped")
                                     : (f.completed ? orx::kStatusCompleted : orx::kStatusError);
    if (json) {
        QJsonObject object{
            {QStringLiteral("status"), status},
            {QStringLiteral("input"), f.input},
            {QStringLiteral("output"), good ? QJsonValue(f.output) : QJsonValue()},
            {QStringLiteral("reason"), good ? QJsonValue() : QJsonValue(f.reason)},
            {QStringLiteral("details"), good ? QJsonValue() : QJsonValue(f.details)},
            {QStringLiteral("copied"), copied_value(f.completed ? f.copied : orx::Copied::Nothing)},
            {QStringLiteral("seconds"), qRound64(f.seconds * 1000.0) / 1000.0}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    const QString third = good ? f.output : f.reason.section(u'\n', 0, 0);
    return (tab_field(status) + u'\t' + tab_field(f.input) + u'\t' + tab_field(third) + u'\n')
        .toUtf8();
}

// Text for the terminal that standard error is. A Windows console is given UTF-16, which it
// shows whatever its code page.
void write_terminal(const QString& text) {
#ifdef Q_OS_WIN
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), reinterpret_cast<const wchar_t*>(text.utf16()),
                  DWORD(text.size()), &written, nullptr);
#else
    write_all(STDERR_FILENO, text.toUtf8());
#endif
}

// A line of text for standard error: a console is given UTF-16 (see write_terminal); a pipe or
// a file UTF-8, which every language's letters fit, where Windows' ANSI code page would turn
// most of them into question marks.
void write_error_text(const QString& text) {
#ifdef Q_OS_WIN
    if (is_terminal(stderr_fd())) {
        write_terminal(text);
        return;
    }
#endif
    write_all(stderr_fd(), text.toUtf8());
}

// The live line on a terminal: redrawn in place with a carriage return, and padded with spaces
// rather than cleared with escape codes, which not every console reads.
class TerminalLine {
  public:
    void show(const QString& text) {
        const int width = std::max(terminal_columns() - 1, 10);
        QString line = text.left(width);
        const qsizetype drawn = line.size();
        line += QString(std::max<qsizetype>(shown_ - drawn, 0), u' ');
        shown_ = drawn;
        write_terminal(u'\r' + line + u'\r');
    }
    void clear() {
        if (shown_ == 0) return;
        write_terminal(u'\r' + QString(shown_, u' ') + u'\r');
        shown_ = 0;
    }

  private:
    qsizetype shown_ = 0;
};

// A name shortened in the middle to `width` characters.
QString elide_middle(const QString& text, qsizetype width) {
    if (text.size() <= width) return text;
    if (width < 5) return text.right(width);
    const qsizetype head = (width - 1) / 2;
    return text.left(head) + QChar(0x2026) + text.right(width - 1 - head);
}

// One run of the command, step by step, each step named: a step that ends the command gives its
// exit status.
struct Command {
    const ConvertOptions& options;
    QString program;  // as the user called it, for what standard error says
    QString folder;   // the output folder, absolute
    QString ffmpeg;
    // The inputs this command converts, each with its place (what its shard follows), its folder
    // within the tree of the folder given, and the name of its output.
    QStringList inputs, places, subfolders, outputs;
    // Every input given and every output name, the other shards' and skipped ones' too.
    QStringList all_inputs, all_outputs;
    // Names that are not text in the system's encoding arrive with replacement characters, under
    // which no program can open them: each is refused on a line of its own, as a failed file.
    QStringList unreadable;
    int results_fd = -1;

    Command(const ConvertOptions& given, QString called)
        : options(given), program(std::move(called)) {}

    // Refusals that end the command are said whatever --quiet asks; warnings obey it.
    int refuse(const QString& text, int code) const {
        write_error_text(program + QStringLiteral(": ") + text + u'\n');
        return code;
    }
    void warn(const QString& text) const {
        if (!options.quiet)
            refuse(QCoreApplication::translate("orx::ConvertCommand", "warning: %1").arg(text), 0);
    }

    // The inputs, as a drop of these paths would bring them to the window's queue.
    std::optional<int> gather_inputs() {
        QStringList given;
        bool read_input = false;
        for (const QString& path : options.paths) {
            if (path != QLatin1String("-")) {
                given << path;
            } else if (!read_input) {
                given << orx::split_path_list(read_standard_input(), options.null_separated);
                read_input = true;
            }
        }
        folder = QDir::cleanPath(
            QDir(options.output_folder.isEmpty() ? QDir::currentPath() : options.output_folder)
                .absolutePath());
        // The walk never enters the output folder: a library whose outputs go inside it would
        // otherwise convert its own outputs again at every pass.
        const orx::WalkedPaths walked = orx::walk_given_paths(given, {}, nullptr, folder);
        for (qsizetype i = 0; i < walked.files.size(); ++i) {
            const QString& path = walked.files[i];
            if (orx::left_out_reason(path) == orx::LeftOutReason::UnreadableName) {
                unreadable << path;
            } else if (orx::is_accepted_path(path)) {
                inputs << path;
                places << walked.places[i];
                subfolders << walked.subfolders[i];
            } else {
                warn(QCoreApplication::translate("orx::ConvertCommand",
                                                 "skipped, not a media file: %1")
                         .arg(path));
            }
        }
        unreadable << walked.unreadable;
        if (inputs.isEmpty() && unreadable.isEmpty())
            return refuse(QCoreApplication::translate("orx::ConvertCommand", "no input files."),
                          kExitUsage);
        return std::nullopt;
    }

    void assign_outputs() {
        // Each input's output name is given over the whole list, before it is sharded or anything
        // is skipped, in the order of the inputs' places (which every machine tells alike, whatever
        // order and spelling it was given): so each input gets the same name whichever shard, pass,
        // order or machine converts it, and a name another input holds (a.flac's a.mp3, when a.wav
        // wants it too) is never written for it.
        {
            const orx::Settings settings{options.format, folder};
            std::vector<qsizetype> by_place(size_t(inputs.size()));
            std::iota(by_place.begin(), by_place.end(), 0);
            std::stable_sort(by_place.begin(), by_place.end(), [&](qsizetype a, qsizetype b) {
                return places[a].compare(places[b]) < 0;
            });
            orx::OutputNames names;
            orx::NameLimits limits;
            std::vector<orx::WantedOutput> wanted;
            wanted.reserve(by_place.size());
            for (const qsizetype i : by_place) {
                orx::ConversionFile job;
                job.path = inputs[i];
                job.subfolder = subfolders[i];
                wanted.push_back(orx::wanted_output(settings, job, limits));
            }
            const std::vector<QString> given_names = orx::assign_outputs(names, wanted);
            outputs.resize(inputs.size());
            for (size_t k = 0; k < by_place.size(); ++k) outputs[by_place[k]] = given_names[k];
        }
        all_inputs = inputs;
        all_outputs = outputs;
    }

    std::optional<int> keep_own_shard() {
        if (!options.sharded) return std::nullopt;
        const qsizetype all = inputs.size() + unreadable.size();
        // A file's shard follows its place, which every spelling of its folder gives alike.
        QStringList kept, kept_subfolders, kept_outputs;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            if (!orx::in_shard(places[i], options.shard)) continue;
            kept << inputs[i];
            kept_subfolders << subfolders[i];
            kept_outputs << outputs[i];
        }
        inputs = kept;
        subfolders = kept_subfolders;
        outputs = kept_outputs;
        unreadable.removeIf(
            [&](const QString& path) { return !orx::in_shard(path, options.shard); });
        if (inputs.isEmpty() && unreadable.isEmpty()) {
            // A shard with nothing to do has done its part: a job array must not count it failed.
            warn(QCoreApplication::translate("orx::ConvertCommand",
                                             "shard %1/%2 takes none of the %3 inputs.")
                     .arg(options.shard.index)
                     .arg(options.shard.count)
                     .arg(all));
            return 0;
        }
        return std::nullopt;
    }

    std::optional<int> make_output_folder() {
        // A missing output folder is made, with its parents, as a tree's own folders are.
        if (!QFileInfo(folder).isDir()) {
            std::error_code error;
            if (!QFileInfo::exists(folder))
                std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()),
                                                    error);
            if (error) {
                return refuse(QCoreApplication::translate("orx::ConvertCommand",
                                                          "could not make the output folder %1: %2")
                                  .arg(QDir::toNativeSeparators(folder),
                                       QString::fromLocal8Bit(error.message())),
                              kExitUsage);
            }
            if (!QFileInfo(folder).isDir()) {
                return refuse(QCoreApplication::translate("orx::ConvertCommand",
                                                          "the output folder is not a folder: %1")
                                  .arg(QDir::toNativeSeparators(folder)),
                              kExitUsage);
            }
        }
        return std::nullopt;
    }

    std::optional<int> find_ffmpeg() {
        ffmpeg = QDir(QCoreApplication::applicationDirPath()).filePath(kFfmpegName);
        if (!QFileInfo::exists(ffmpeg)) {
            return refuse(QCoreApplication::translate("orx::ConvertCommand", "FFmpeg not found: %1")
                              .arg(QDir::toNativeSeparators(ffmpeg)),
                          kExitFailed);
        }

        return std::nullopt;
    }

    void skip_converted_before() {
        if (!options.skip_existing) return;
        // What a run converted before: its output is there under the name it gets, a file of
        // the format, and the input has not changed since.
        QStringList kept, kept_subfolders, kept_outputs;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            if (!orx::converted_before(inputs[i], outputs[i], options.format)) {
                kept << inputs[i];
                kept_subfolders << subfolders[i];
                kept_outputs << outputs[i];
                continue;
            }
            Finished f;
            f.skipped = true;
            f.input = inputs[i];
            f.output = QDir::toNativeSeparators(QFileInfo(outputs[i]).absoluteFilePath());
            write_all(results_fd, result_line(f, options.json));
        }
        inputs = kept;
        subfolders = kept_subfolders;
        outputs = kept_outputs;
    }

    void refuse_unreadable() {
        for (const QString& path : unreadable) {
            Finished f;
            f.input = path;
            f.reason = QStringLiteral(
                "The file's name is not valid UTF-8: no program can open it by the name it reads "
                "as.");
            f.details = f.reason;
            write_all(results_fd, result_line(f, options.json));
        }
    }

    // The run: its lines on standard output as files finish, the live line on standard error,
    // and the exit status once every file is done or a signal stopped it.
    int convert() {
        orx::ConversionQueue queue(folder);
        queue.set_output_format(options.format);
        queue.set_quality(options.quality);
        for (qsizetype i = 0; i < all_inputs.size(); ++i)
            queue.hold_output(all_outputs[i], all_inputs[i]);
        std::vector<orx::JobPtr> jobs;
        QHash<const orx::ConversionFile*, qsizetype> place;  // a job's place in the run
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            jobs.push_back(orx::make_job(inputs[i], subfolders[i]));
            place.insert(jobs.back().get(), place.size());
        }
        queue.append(jobs);

        orx::RunController run(queue);
        QElapsedTimer clock;
        orx::BatchEstimate estimate;
        TerminalLine terminal;
        const bool live = !options.quiet && is_terminal(stderr_fd());
        QTimer tick;
        QElapsedTimer last_drawn;
        // The file last heard of while converting, until it is done.
        const orx::ConversionFile* current_job = nullptr;
        QString current;
        double current_percent = 0.0;
        QSet<const orx::ConversionFile*> reported;
        // When each reported file ended, in the order they ended.
        std::vector<double> ended_at;
        bool any_failed = false;
        int interrupted = 0;  // the exit status a signal asked for

        const auto draw = [&] {
            if (!live) return;
            const QString figures =
                orx::batch_text(estimate.figures(double(clock.elapsed()) / 1000.0));
            QString text = figures;
            if (!current.isEmpty()) {
                const QString percent = QStringLiteral(" %1 % · ").arg(int(current_percent));
                const qsizetype room = terminal_columns() - 1 - percent.size() - figures.size();
                text = elide_middle(current, std::max<qsizetype>(room, 8)) + percent + figures;
            }
            terminal.show(text);
            last_drawn.start();
        };

        // A job starts as soon as a slot of --jobs is free, in queue order: the first N at once,
        // then each as an earlier one ends. So the k-th job began when the (k-N)-th job to end did.
        // With auto, a job starts as an earlier one ends too, and that end is the last before the
        // job is first heard of.
        std::unordered_map<const orx::ConversionFile*, double> auto_began;
        const auto started_at = [&](qsizetype k, const orx::ConversionFile* job) {
            if (options.jobs == orx::kAutoParallelJobs) {
                const auto began = auto_began.find(job);
                return began == auto_began.end() ? 0.0 : began->second;
            }
            const qsizetype earlier = k - options.jobs;
            if (earlier < 0 || earlier >= qsizetype(ended_at.size())) return 0.0;
            return ended_at[size_t(earlier)];
        };

        QObject::connect(
            &run, &orx::RunController::job_changed, QCoreApplication::instance(),
            [&](const orx::JobPtr& job) {
                const orx::JobView view = queue.view_of(job);
                auto_began.try_emplace(job.get(), ended_at.empty() ? 0.0 : ended_at.back());
                const bool done =
                    view.status == orx::kStatusCompleted || view.status == orx::kStatusError;
                double duration = 0.0;
                queue.with_job(job,
                               [&](const orx::ConversionFile& f) { duration = f.total_duration; });
                const qsizetype done_before = estimate.done();
                estimate.update(job.get(), {duration, view.progress / 100.0, done});
                if (view.status == orx::kStatusConverting) {
                    current_job = job.get();
                    current = view.name;
                    current_percent = view.progress;
                } else if (current_job == job.get()) {
                    current_job = nullptr;
                    current.clear();
                }
                if (done && !reported.contains(job.get())) {
                    reported.insert(job.get());
                    const double now = double(clock.nsecsElapsed()) / 1e9;
                    const double seconds = now - started_at(place.value(job.get()), job.get());
                    ended_at.push_back(now);
                    const bool completed = view.status == orx::kStatusCompleted;
                    // After Ctrl+C an FFmpeg in the terminal's process group has had
                    // the signal too, and may end in an error of its own before the
                    // stop reaches it: that file was stopped, not failed.
                    if (completed || !interrupted) {
                        any_failed = any_failed || !completed;
                        Finished f;
                        f.completed = completed;
                        f.input = inputs.at(place.value(job.get()));
                        const qsizetype at = place.value(job.get());
                        f.output = QDir::toNativeSeparators(view.output.isEmpty() ? outputs.at(at)
                                                                                  : view.output);
                        f.reason =
                            view.error_reason.isEmpty() ? view.error_message : view.error_reason;
                        f.details =
                            view.error_details.isEmpty() ? view.error_message : view.error_details;
                        f.copied = view.copied;
                        f.seconds = seconds;
                        terminal.clear();
                        write_all(results_fd, result_line(f, options.json));
                    }
                }
                if (estimate.done() != done_before || !last_drawn.isValid() ||
                    last_drawn.elapsed() >= 200)
                    draw();
            });
        QObject::connect(&run, &orx::RunController::ended, QCoreApplication::instance(),
                         [&](const orx::RunEnd&) {
                             tick.stop();
                             terminal.clear();
                             interrupts_over();
                             int code = any_failed || !unreadable.isEmpty() ? kExitFailed : 0;
                             if (interrupted) code = interrupted;
                             // Every file is reported once; one that was not would be a failure
                             // nobody heard of.
                             else if (reported.size() != qsizetype(jobs.size()))
                                 code = kExitFailed;
                             QCoreApplication::exit(code);
                         });
        on_interrupt = [&](int code) {
            if (interrupted) return;
            interrupted = code;
            run.stop();
        };
        watch_interrupts(QCoreApplication::instance());

        // The time left moves even while no file reports progress.
        QObject::connect(&tick, &QTimer::timeout, QCoreApplication::instance(), draw);
        clock.start();
        estimate.begin(qsizetype(jobs.size()));
        if (live) tick.start(1000);
        run.start(ffmpeg, {.parallel_jobs = options.jobs});
        draw();
        return QCoreApplication::exec();
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORX_VERSION));
    // Standard error speaks the system's language; standard output and the JSON fields are read
    // by programs and stay as they are. Qt's own translation is left out, so that --help, which
    // goes to standard output, keeps its English frame.
    orx::use_language(orx::pick_language(QString(), QLocale::system().uiLanguages()), false);
    const ConvertOptions options = orx::parse_convert_options(QCoreApplication::arguments());
    switch (options.action) {
        case ConvertOptions::Action::Help:
        case ConvertOptions::Action::Version:
            write_all(1, options.text.toUtf8());
            return 0;
        case ConvertOptions::Action::Error:
            write_error_text(options.text);
            return kExitUsage;
        case ConvertOptions::Action::Run:
            break;
    }
    Command command(options, orx::command_name(QCoreApplication::arguments().value(0)));
    if (const auto end = command.gather_inputs()) return *end;
    command.assign_outputs();
    if (const auto end = command.keep_own_shard()) return *end;
    if (const auto end = command.make_output_folder()) return *end;
    if (const auto end = command.find_ffmpeg()) return *end;
    command.results_fd = take_standard_output();
    command.skip_converted_before();
    command.refuse_unreadable();
    if (command.inputs.isEmpty()) return command.unreadable.isEmpty() ? 0 : kExitFailed;
    const int code = command.convert();
#ifdef Q_OS_WIN
    end_process(code);
#else
    return code;
#endif
}
