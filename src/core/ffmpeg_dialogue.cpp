#include "ffmpeg_dialogue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "job_result.h"
#include "output_format.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#endif

namespace orx {

namespace {
// How long a blocking wait sleeps before it looks at the stop request again.
constexpr int kPollMs = 50;

#ifdef Q_OS_WIN
// The program's job object: every FFmpeg goes into it, and the system ends them all when the
// last handle to it closes, which is when this program ends, however it ends.
HANDLE program_job() {
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (!made) return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

// Puts the child `pid` into the program's job. FFmpeg starts no children of its own, so the
// moment between its start and this leaves nothing outside the job.
void join_program_job(qint64 pid) {
    HANDLE job = program_job();
    if (!job) return;
    if (HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        AssignProcessToJobObject(job, process);
        CloseHandle(process);
    }
}
#endif
}  // namespace

const QRegularExpression& duration_pattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(Duration: (\d{2}:\d{2}:\d{2}\.\d{2}))"));
    return pattern;
}

const QRegularExpression& time_pattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(time=(\d{2}:\d{2}:\d{2}\.\d{2}))"));
    return pattern;
}

std::optional<QString> find_time_text(const QRegularExpression& pattern, const QString& line) {
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

double progress_percent(double seconds, double duration) {
    return duration > 0.0 ? std::clamp(seconds / duration * 100.0, 0.0, 100.0) : 0.0;
}

double hms_to_seconds(const QString& hms) {
    const QStringList pieces = hms.split(u':');
    if (pieces.size() < 3) return 0.0;
    bool ok_h = false, ok_m = false, ok_s = false;
    const int hours = pieces[0].toInt(&ok_h);
    const int minutes = pieces[1].toInt(&ok_m);
    const double seconds = pieces[2].toDouble(&ok_s);
    if (!ok_h || !ok_m || !ok_s) return 0.0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

QString ffmpeg_file_argument(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
#ifdef Q_OS_WIN
    // "C:name" is relative to that drive's own folder, which Qt knows.
    return QFileInfo(path).absoluteFilePath();
#else
    // Not cleaned: "link/../x" means what the file system says it means.
    return QDir::currentPath() + u'/' + path;
#endif
}

QStringList ffmpeg_command(const QString& ffmpeg_path, const QString& in_path,
                           const QString& out_path, const QString& fmt) {
    const OutputFormat* format = find_output_format(fmt);
    if (!format) throw ConversionError(QStringLiteral("Unsupported format"));
    const QString infile = ffmpeg_file_argument(in_path);
    const QString outfile = ffmpeg_file_argument(out_path);
    const QString audio = QString::fromLatin1(format->audio_encoder);
    if (format->has_video()) {
        return {ffmpeg_path, "-y",   "-i",
                infile,      "-c:v", QString::fromLatin1(format->video_encoder),
                "-c:a",      audio,  outfile};
    }
    return {ffmpeg_path, "-y", "-i", infile, "-vn", "-c:a", audio, outfile};
}

QString output_muxer(const QString& fmt) {
    const OutputFormat* format = find_output_format(fmt);
    return format ? QString::fromLatin1(format->muxer) : QString();
}

QString command_line_text(const QStringList& argv) {
    QStringList shown;
    for (const QString& arg : argv) {
        const bool plain = !arg.isEmpty() && !arg.contains(u' ') && !arg.contains(u'"') &&
                           !arg.contains(u'\'') && !arg.contains(u'\t');
        shown << (plain ? arg : u'"' + QString(arg).replace(u'"', QLatin1String("\\\"")) + u'"');
    }
    return shown.join(u' ');
}

void LineSplitter::feed(const QByteArray& chunk, std::vector<QByteArray>& lines) {
    if (chunk.isEmpty()) return;
    qsizetype start = 0;
    if (after_cr_ && chunk.front() == '\n') start = 1;
    after_cr_ = false;
    for (qsizetype i = start; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c != '\n' && c != '\r') continue;
        pending_.append(chunk.constData() + start, i - start);
        lines.push_back(std::move(pending_));
        pending_.clear();
        if (c == '\r') {
            if (i + 1 < chunk.size()) {
                if (chunk[i + 1] == '\n') ++i;
            } else {
                after_cr_ = true;
            }
        }
        start = i + 1;
    }
    pending_.append(chunk.constData() + start, chunk.size() - start);
}

std::optional<QByteArray> LineSplitter::finish() {
    after_cr_ = false;
    if (pending_.isEmpty()) return std::nullopt;
    QByteArray rest = std::move(pending_);
    pending_.clear();
    return rest;
}

FfmpegProcess::FfmpegProcess(const QStringList& argv) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // A child that inherits a terminal on standard input may switch it to raw mode and leave it
    // so; it never needs input, so it gets none.
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setReadChannel(QProcess::StandardError);
#ifdef Q_OS_WIN
    process_.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
#ifdef Q_OS_LINUX
    // In the child, between fork and exec: the kernel kills it when the thread that started it
    // ends, which for a job's child is at the latest when this program does. A parent that died
    // before the request was made would never send the signal, so the child looks for itself.
    process_.setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
    });
#endif
    process_.start(argv.value(0), argv.mid(1), QIODevice::ReadOnly);
    if (!process_.waitForStarted(-1))
        throw ConversionError(cannot_start(argv.value(0), process_.errorString()));
#ifdef Q_OS_WIN
    join_program_job(process_.processId());
#endif
}

FfmpegProcess::~FfmpegProcess() {
    kill_and_reap();
}

void FfmpegProcess::kill_and_reap() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(-1);
}

FfmpegProcess::Read FfmpegProcess::read_line(QString& line, bool& ended_line,
                                             const std::stop_token& stop, int quiet_ms) {
    QDeadlineTimer quiet(quiet_ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                      : QDeadlineTimer(quiet_ms));
    while (lines_.empty()) {
        if (stream_ended_) {
            if (!tail_) return Read::End;
            line = QString::fromUtf8(*tail_);
            tail_.reset();
            ended_line = false;
            return Read::Line;
        }
        if (stop.stop_requested()) return Read::Stopped;
        const bool exited = process_.state() == QProcess::NotRunning;
        if (process_.bytesAvailable() > 0 || exited) {
            std::vector<QByteArray> lines;
            splitter_.feed(process_.readAllStandardError(), lines);
            for (QByteArray& l : lines) lines_.push_back(std::move(l));
            // Once the child has gone, what was just read is all there is.
            if (exited) {
                tail_ = splitter_.finish();
                stream_ended_ = true;
            }
        } else {
            if (quiet.hasExpired() && !splitter_.mid_line()) return Read::Quiet;
            const qint64 left =
                quiet.isForever() ? kPollMs : std::max<qint64>(1, quiet.remainingTime());
            process_.waitForReadyRead(int(std::min<qint64>(kPollMs, left)));
        }
    }
    line = QString::fromUtf8(lines_.front());
    lines_.pop_front();
    ended_line = true;
    return Read::Line;
}

std::optional<FfmpegProcess::Exit> FfmpegProcess::wait_for_exit(const std::stop_token& stop) {
    while (process_.state() != QProcess::NotRunning) {
        if (stop.stop_requested()) return std::nullopt;
        process_.waitForFinished(kPollMs);
    }
    return Exit{process_.exitStatus() != QProcess::NormalExit, process_.exitCode()};
}

namespace {
// The input's own "Duration:" line, two spaces in. A file's tags and its name are FFmpeg's words
// too, and anyone can write "Duration: 00:00:01.00" into a title, which FFmpeg lists, deeper in,
// before the real line; a name comes on the "Input #0" line.
bool is_input_duration_line(const QString& line) {
    return line.startsWith(QLatin1String("  Duration: "));
}

// A name as the line splitter leaves it: each of its line ends, LF, CR or CRLF, one line break.
QString as_split(QString name) {
    name.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    name.replace(u'\r', u'\n');
    return name;
}
}  // namespace

ProbeReading::ProbeReading(const QString& name)
    : name_(as_split(name)), name_breaks_(int(name_.count(u'\n'))) {}

bool ProbeReading::is_header_end() const {
    const qsizetype start = header_.size() - 1 - name_breaks_;
    if (start < 0 || !header_[start].startsWith(QLatin1String("Input #0, "))) return false;
    if (name_.isEmpty()) return true;
    return header_.mid(start).join(u'\n').endsWith(QStringLiteral(", from '%1':").arg(name_));
}

bool ProbeReading::take_line(const QString& line) {
    if (over_) return false;
    result.text += line + u'\n';
    if (have_duration && !line.isEmpty() && !line.front().isSpace()) {
        over_ = true;
        return false;
    }
    if (!result.opened) {
        // A probe alone lists its one input as input 0; a batch's reading numbers each input's
        // own header so, and leaves other inputs' as they were. The header names the input:
        // what FFmpeg said before it (a name or a tag may read like a header) is not its listing.
        header_ << line;
        if (header_.size() > name_breaks_ + 1) header_.removeFirst();
        if (is_header_end()) {
            result.opened = true;
            header_.clear();
        }
        return true;
    }
    if (!have_duration && is_input_duration_line(line)) {
        if (auto text = find_time_text(duration_pattern(), line)) {
            result.duration = hms_to_seconds(*text);
            have_duration = true;
        }
    }
    // The input is input 0: a "Stream #…" line of any other number is a tag's or a name's text.
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("Stream #0:"))) result.streams << trimmed;
    return true;
}

ProbeResult read_probe_text(const QByteArray& report, const QString& name) {
    LineSplitter splitter;
    std::vector<QByteArray> lines;
    splitter.feed(report, lines);
    if (auto tail = splitter.finish()) lines.push_back(std::move(*tail));
    ProbeReading reading(name);
    for (const QByteArray& line : lines) {
        if (!reading.take_line(QString::fromUtf8(line))) break;
    }
    return reading.result;
}

ProbeResult probe_input(const QString& ffmpeg_path, const QString& file_path,
                        const std::stop_token& stop) {
    const QString argument = ffmpeg_file_argument(file_path);
    FfmpegProcess child({ffmpeg_path, QStringLiteral("-i"), argument});
    ProbeReading reading(argument);
    QString line;
    bool ended = false;
    // Once the input's listing is over, the child is not needed any more, whether or not it
    // would exit by itself.
    FfmpegProcess::Read read;
    while ((read = child.read_line(line, ended, stop)) == FfmpegProcess::Read::Line) {
        if (!reading.take_line(line)) return std::move(reading.result);
    }
    ProbeResult result = std::move(reading.result);
    result.stopped = read == FfmpegProcess::Read::Stopped || !child.wait_for_exit(stop);
    return result;
}

namespace {
// The input number a stream line gives ("Stream #3:1…" gives 3), or -1 when it is no stream line.
int stream_input_number(const QString& trimmed) {
    if (!trimmed.startsWith(QLatin1String("Stream #"))) return -1;
    const qsizetype colon = trimmed.indexOf(u':', 8);
    if (colon <= 8) return -1;
    const QStringView digits = QStringView(trimmed).mid(8, colon - 8);
    if (digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return -1;
    return digits.toInt();
}
}  // namespace

BatchProbeReading::BatchProbeReading(QStringList arguments) {
    inputs_.resize(size_t(arguments.size()));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        inputs_[size_t(i)].name = as_split(arguments[i]);
        inputs_[size_t(i)].reading = ProbeReading(arguments[i]);
    }
}

void BatchProbeReading::settle(Outcome outcome) {
    inputs_[size_t(settled_)].outcome = outcome;
    ++settled_;
    before_.clear();
}

void BatchProbeReading::give(const QString& line) {
    Input& input = inputs_[size_t(settled_)];
    // What a probe of it alone would have begun with.
    if (input.reading.result.text.isEmpty()) {
        for (const QString& banner_line : std::as_const(banner_))
            input.reading.take_line(banner_line);
    }
    input.reading.take_line(line);
}

// Where the current input's header begins, when the lines waiting end in it: it takes one line
// more than its name has line breaks.
std::optional<qsizetype> BatchProbeReading::header_start() const {
    const QString& name = inputs_[size_t(settled_)].name;
    const qsizetype start = before_.size() - 1 - name.count(u'\n');
    if (start < 0 || !before_[start].startsWith(header_prefix())) return std::nullopt;
    const QString header = before_.mid(start).join(u'\n');
    if (!header.endsWith(QStringLiteral(", from '%1':").arg(name))) return std::nullopt;
    return start;
}

QString BatchProbeReading::header_prefix() const {
    return QStringLiteral("Input #%1, ").arg(settled_);
}

QString BatchProbeReading::chapter_prefix() const {
    return QStringLiteral("Chapter #%1:").arg(settled_);
}

void BatchProbeReading::take_line(const QString& line) {
    if (settled_ == size()) return;  // FFmpeg's word that it wants an output, or nothing
    if (first_line_) {
        first_line_ = false;
        in_banner_ = line.startsWith(QLatin1String("ffmpeg version "));
    }
    const bool indented = !line.isEmpty() && line.front().isSpace();
    if (in_banner_) {
        if (banner_.isEmpty() || indented) {
            banner_ << line;
            return;
        }
        in_banner_ = false;
    }
    if (in_listing_) {
        if (line.isEmpty() || indented) {
            QString own = line;
            const QString trimmed = line.trimmed();
            if (const int number = stream_input_number(trimmed); number >= 0) {
                // Another input's stream inside this listing: the report cannot be split with
                // any trust from here on.
                if (number != settled_) {
                    in_listing_ = false;
                    settle(Outcome::Alone);
                    while (settled_ < size()) settle(Outcome::Again);
                    return;
                }
                qsizetype indent = 0;
                while (line[indent].isSpace()) ++indent;
                // "#k", however FFmpeg's words spell k ("#02" is input 2 too).
                own.replace(indent + 7, trimmed.indexOf(u':', 8) - 7, QStringLiteral("#0"));
            } else if (trimmed.startsWith(chapter_prefix())) {
                // Its chapters are input 0's too: read as another input's, chapter marks of no
                // length went unseen and an MP4 claimed to run to the last of them.
                const qsizetype at = line.indexOf(chapter_prefix());
                own.replace(at, chapter_prefix().size(), QStringLiteral("Chapter #0:"));
            }
            give(own);
            return;
        }
        in_listing_ = false;
        settle(Outcome::Listed);
        if (settled_ == size()) return;
    }
    before_ << line;
    const std::optional<qsizetype> header = header_start();
    if (!header) return;
    const qsizetype start = *header;
    for (qsizetype i = 0; i < start; ++i) give(before_[i]);
    give(QStringLiteral("Input #0, ") + before_[start].mid(header_prefix().size()));
    for (qsizetype i = start + 1; i < before_.size(); ++i) give(before_[i]);
    before_.clear();
    in_listing_ = true;
}

void BatchProbeReading::finish() {
    if (settled_ == size()) return;
    if (in_listing_) {
        in_listing_ = false;
        settle(Outcome::Listed);
        if (settled_ == size()) return;
    }
    // FFmpeg ends at the first input it cannot open, with "NAME: reason"; without that line it
    // ended for a reason of its own, which a probe of the input alone will tell.
    const QString& name = inputs_[size_t(settled_)].name;
    const QString waiting = before_.join(u'\n');
    const QString said = name + QStringLiteral(": ");
    if (waiting.startsWith(said) || waiting.contains(u'\n' + said)) {
        const QStringList lines = before_;
        for (const QString& line : lines) give(line);
        // Whatever its lines look like (a name may hold "Input #0, …"), FFmpeg said it could not
        // open it: it has no listing.
        ProbeResult& result = inputs_[size_t(settled_)].reading.result;
        result.opened = false;
        result.duration = 0.0;
        result.streams.clear();
        settle(Outcome::Failed);
    } else {
        settle(Outcome::Alone);
    }
    while (settled_ < size()) settle(Outcome::Again);
}

void BatchProbeReading::take_alone(ProbeResult result) {
    inputs_[size_t(settled_)].reading.result = std::move(result);
    settle(Outcome::Listed);
}

bool BatchProbeReading::quiet() {
    if (!in_listing_) return false;
    in_listing_ = false;
    settle(Outcome::Listed);
    return true;
}

BatchProbeReading read_batch_probe_text(const QByteArray& report, const QStringList& arguments) {
    LineSplitter splitter;
    std::vector<QByteArray> lines;
    splitter.feed(report, lines);
    if (auto tail = splitter.finish()) lines.push_back(std::move(*tail));
    BatchProbeReading reading(arguments);
    for (const QByteArray& line : lines) reading.take_line(QString::fromUtf8(line));
    reading.finish();
    return reading;
}

void probe_batch(const QString& ffmpeg_path, const QStringList& file_paths,
                 const std::stop_token& stop,
                 const std::function<void(BatchProbeReading&, int, int)>& settled) {
    if (file_paths.size() == 1) {
        BatchProbeReading reading({ffmpeg_file_argument(file_paths.front())});
        ProbeResult result = probe_input(ffmpeg_path, file_paths.front(), stop);
        if (result.stopped) return;
        reading.take_alone(std::move(result));
        settled(reading, 0, 1);
        return;
    }
    QStringList argv{ffmpeg_path};
    QStringList arguments;
    for (const QString& path : file_paths) {
        arguments << ffmpeg_file_argument(path);
        argv << QStringLiteral("-i") << arguments.back();
    }
    FfmpegProcess child(argv);
    BatchProbeReading reading(arguments);
    int told = 0;
    const auto tell = [&] {
        if (reading.settled() == told) return;
        settled(reading, told, reading.settled());
        told = reading.settled();
    };
    QString line;
    bool ended = false;
    FfmpegProcess::Read read;
    // Long enough that a listing is never cut in two however loaded the machine; short enough
    // that a file which hangs FFmpeg as it opens holds the one before it back only briefly.
    constexpr int kQuietMs = 500;
    while ((read = child.read_line(line, ended, stop, kQuietMs)) != FfmpegProcess::Read::End &&
           read != FfmpegProcess::Read::Stopped) {
        if (read == FfmpegProcess::Read::Quiet) {
            if (reading.quiet()) tell();
            continue;
        }
        reading.take_line(line);
        tell();
        // FFmpeg's last word, that it wants an output, is not waited for.
        if (reading.settled() == reading.size()) return;
    }
    if (read == FfmpegProcess::Read::Stopped || !child.wait_for_exit(stop)) return;
    reading.finish();
    tell();
}

double get_file_duration(const QString& ffmpeg_path, const QString& file_path,
                         const std::stop_token& stop) {
    return probe_input(ffmpeg_path, file_path, stop).duration;
}

}  // namespace orx
