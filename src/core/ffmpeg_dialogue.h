#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace orx {

// A failure of one job; its text becomes the job's error message.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

const QRegularExpression& duration_pattern();
const QRegularExpression& time_pattern();

// The captured time text of the first match of `pattern` in `line`, if any.
std::optional<QString> find_time_text(const QRegularExpression& pattern, const QString& line);

// How far a conversion is, in percent, at `seconds` of a file `duration` seconds long: 0 when the
// length is not known, and never past 100 whatever a header claims.
double progress_percent(double seconds, double duration);

// "HH:MM:SS.ss" to seconds; 0.0 when there are fewer than three pieces or one is not a number.
double hms_to_seconds(const QString& hms);

// How a path is given to FFmpeg so that it reads it as a plain file whatever its name: FFmpeg
// takes letters or digits before a colon as a protocol ("concat:a|b", or a time of day in a name
// like "10:30:00.mp4"), so a relative path is made absolute. An absolute one begins with "/", or
// on Windows with a drive ("C:", which FFmpeg knows for one) or "\\" (a share).
QString ffmpeg_file_argument(const QString& path);

// The full argument list, program first, for converting `infile` to `outfile` in format `fmt`;
// both paths as ffmpeg_file_argument gives them.
// Throws ConversionError("Unsupported format") for any other format text, case included.
QStringList ffmpeg_command(const QString& ffmpeg_path, const QString& infile,
                           const QString& outfile, const QString& fmt);

// The name FFmpeg knows the container of format `fmt` by (for "-f"), or empty for another text.
QString output_muxer(const QString& fmt);

// The argument list as one line to show a person: arguments with spaces or quotes are put in
// double quotes.
QString command_line_text(const QStringList& argv);

// Splits a byte stream into lines ended by LF, CR or CRLF, also when a CRLF is cut between
// two chunks. A partial line waits for the rest of it.
class LineSplitter {
  public:
    void feed(const QByteArray& chunk, std::vector<QByteArray>& lines);
    // What is left after the stream ended: a last line without a line end, if any.
    std::optional<QByteArray> finish();
    // Whether a line has begun and not ended.
    bool mid_line() const { return !pending_.isEmpty(); }

  private:
    QByteArray pending_;
    bool after_cr_ = false;
};

// One FFmpeg child, for a probe or a conversion: started from an argument list without a shell,
// standard input and output on the null device, standard error read as UTF-8 lines. The child is
// killed and reaped when this object goes, so neither a process nor a handle outlives it.
class FfmpegProcess {
  public:
    // Throws ConversionError naming the program and giving the system's text when it cannot be
    // started.
    explicit FfmpegProcess(const QStringList& argv);
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    enum class Read {
        Line,     // `line` holds the next line of the error stream
        End,      // the stream has ended
        Stopped,  // `stop` was requested first: the caller gives up on the child
        Quiet,    // no line came within the time given
    };
    // The next line of the error stream. `ended_line` tells whether the line had a line end.
    // With `quiet_ms` >= 0, gives up waiting after that many milliseconds without a line, unless
    // a line has begun.
    Read read_line(QString& line, bool& ended_line, const std::stop_token& stop, int quiet_ms = -1);
    struct Exit {
        bool crashed = false;  // ended by a signal or a crash
        int code = 0;          // the exit code, or the signal number when `crashed`
    };
    // How the child ended; empty when `stop` was requested first.
    std::optional<Exit> wait_for_exit(const std::stop_token& stop);
    void kill_and_reap();

  private:
    QProcess process_;
    LineSplitter splitter_;
    std::deque<QByteArray> lines_;
    std::optional<QByteArray> tail_;
    bool stream_ended_ = false;
};

// What the probe (`ffmpeg -i file`) learnt of an input.
struct ProbeResult {
    // In seconds, from FFmpeg's first "Duration:" line; 0.0 without one.
    double duration = 0.0;
    // FFmpeg read the input's header ("Input #0, …"): a file it can convert, whether or not it
    // could tell its length in advance.
    bool opened = false;
    // The input's streams as FFmpeg lists them: its "Stream #…" lines, without the indent.
    QStringList streams;
    // All FFmpeg said, each line ended by one line feed: without a duration, its words on why.
    QString text;
    // The run was stopped before the probe was over: nothing above counts.
    bool stopped = false;
};

// Reads the probe's report one line at a time, as FFmpeg writes it, so that the probe can end as
// soon as the input's listing is over.
// Only the input's listing counts: its header "Input #0, …, from 'NAME':", then its own
// indented lines. What FFmpeg says before the header is not of the input's reading (and cannot
// give it a length), and the name's own line breaks continue the header.
struct ProbeReading {
    ProbeReading() = default;
    // `name`: the input as given to FFmpeg, which repeats it in the header. Without one, any
    // header of input 0 is taken.
    explicit ProbeReading(const QString& name);
    ProbeResult result;
    bool have_duration = false;
    // Takes the next line, without its line end. False when the report is over: FFmpeg lists the
    // input's streams under its duration, indented, and the first line out of that listing ends
    // it.
    bool take_line(const QString& line);

  private:
    bool is_header_end() const;  // the last lines taken are the input's header

    QString name_;         // as FFmpeg prints it, line ends as the splitter leaves them; empty: any
    int name_breaks_ = 0;  // the header's lines after its first
    QStringList header_;   // before the header: the last lines, as many as a header has
    bool over_ = false;    // the listing has ended: nothing more is the input's
};

// Reads the report of one probe of several inputs (`ffmpeg -i a -i b …`) and splits it into what
// a probe of each alone would have said: FFmpeg's banner, then the input's own lines, numbered as
// input 0. FFmpeg lists each input as it opens it, in order, and ends at the first it cannot
// open with "NAME: reason". A file's tags and its name are FFmpeg's words too, so a listing is
// only taken for the input it names: "Input #k, …, from 'NAME':" with the next number and that
// input's name exactly, and its streams numbered k.
class BatchProbeReading {
  public:
    enum class Outcome {
        Pending,  // not yet over
        Listed,   // FFmpeg opened and listed it: `result` is its probe's
        Failed,   // FFmpeg could not open it, and said why: `result` holds its words
        Alone,    // FFmpeg stopped on it without a word of it: it is probed alone
        Again,    // FFmpeg never came to it: it goes into another batch
    };
    // `arguments`: the inputs as given to FFmpeg, in order.
    explicit BatchProbeReading(QStringList arguments);
    // Takes the next line of the report, without its line end.
    void take_line(const QString& line);
    // The report is over: FFmpeg has ended, and no line is left.
    void finish();
    // The next input was probed alone: `result` is its probe's.
    void take_alone(ProbeResult result);
    // FFmpeg lists an input in one go, and says nothing more of it after: once it has been
    // quiet for a while in the middle of a listing, it is opening the next input, and the
    // listing is over. True when that settled an input.
    bool quiet();
    // How many inputs, from the first, have an outcome other than Pending.
    int settled() const { return settled_; }
    int size() const { return int(inputs_.size()); }
    Outcome outcome(int index) const { return inputs_[size_t(index)].outcome; }
    ProbeResult& result(int index) { return inputs_[size_t(index)].reading.result; }

  private:
    struct Input {
        QString name;  // as FFmpeg prints it: line ends as the line splitter leaves them
        Outcome outcome = Outcome::Pending;
        ProbeReading reading;
    };
    void settle(Outcome outcome);
    void give(const QString& line);  // a line of the current input's own
    std::optional<qsizetype> header_start() const;
    QString header_prefix() const;   // "Input #k, " for the current input
    QString chapter_prefix() const;  // "Chapter #k:" for the current input

    std::vector<Input> inputs_;
    QStringList banner_;
    QStringList before_;  // the current input's lines before its listing, or a header's start
    bool first_line_ = true;
    bool in_banner_ = false;
    bool in_listing_ = false;
    int settled_ = 0;
};

// The batch's split of a whole report, read as probe_batch reads FFmpeg's error stream.
BatchProbeReading read_batch_probe_text(const QByteArray& report, const QStringList& arguments);

// Runs one probe of all `file_paths` (a probe alone for one file) and reads FFmpeg's report as it
// comes: `settled(reading,
// from, to)` is called whenever inputs [from, to) have their outcome, without waiting for the
// later ones. When `stop` is requested first, the child is killed and the inputs not settled
// are left Pending.
void probe_batch(const QString& ffmpeg_path, const QStringList& file_paths,
                 const std::stop_token& stop,
                 const std::function<void(BatchProbeReading&, int, int)>& settled);

// The probe's findings in a whole report (`stopped` aside), read as probe_input reads FFmpeg's
// error stream: lines ended by LF, CR or CRLF, each decoded as UTF-8. `name`: the input as given
// to FFmpeg.
ProbeResult read_probe_text(const QByteArray& report, const QString& name = {});

// Runs the probe on `file_path` and reads FFmpeg's report to its end.
ProbeResult probe_input(const QString& ffmpeg_path, const QString& file_path,
                        const std::stop_token& stop = {});

// The probe's duration alone.
double get_file_duration(const QString& ffmpeg_path, const QString& file_path,
                         const std::stop_token& stop = {});

}  // namespace orx
