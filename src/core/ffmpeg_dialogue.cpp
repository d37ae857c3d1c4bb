#include "ffmpeg_dialogue.h"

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
                                             const std::stop_token& stop) {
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
            process_.waitForReadyRead(kPollMs);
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
}  // namespace

bool ProbeReading::take_line(const QString& line) {
    result.text += line + u'\n';
    if (have_duration && !line.isEmpty() && !line.front().isSpace()) return false;
    if (!have_duration && is_input_duration_line(line)) {
        if (auto text = find_time_text(duration_pattern(), line)) {
            result.duration = hms_to_seconds(*text);
            have_duration = true;
        }
    }
    if (line.startsWith(QLatin1String("Input #"))) result.opened = true;
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("Stream #"))) result.streams << trimmed;
    return true;
}

ProbeResult read_probe_text(const QByteArray& report) {
    LineSplitter splitter;
    std::vector<QByteArray> lines;
    splitter.feed(report, lines);
    if (auto tail = splitter.finish()) lines.push_back(std::move(*tail));
    ProbeReading reading;
    for (const QByteArray& line : lines) {
        if (!reading.take_line(QString::fromUtf8(line))) break;
    }
    return reading.result;
}

ProbeResult probe_input(const QString& ffmpeg_path, const QString& file_path,
                        const std::stop_token& stop) {
    FfmpegProcess child({ffmpeg_path, QStringLiteral("-i"), ffmpeg_file_argument(file_path)});
    ProbeReading reading;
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

double get_file_duration(const QString& ffmpeg_path, const QString& file_path,
                         const std::stop_token& stop) {
    return probe_input(ffmpeg_path, file_path, stop).duration;
}

}  // namespace orx
