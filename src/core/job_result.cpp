#include "job_result.h"

#include <QRegularExpression>
#include <algorithm>

namespace orx {

namespace {

const QString kUnknownError = QStringLiteral("Unknown FFmpeg error");
const QString kConversionFailed = QStringLiteral("Conversion failed!");
const QString kNoDuration = QStringLiteral("Could not determine file duration.");
// What FFmpeg says after reading an input when it is given no output, as the probe does: it
// tells nothing about the input.
const QString kNoOutputFile = QStringLiteral("At least one output file must be specified");
const QString kHoldsNothing =
    QStringLiteral("The converted file holds no audio or video; the input may be damaged.");
// FFmpeg's own warning when it wrote no frame of any stream.
const QString kHoldsNothingSaid = QStringLiteral("Output file is empty, nothing was encoded");

// FFmpeg's closing statistics count nothing of any kind and say "muxing overhead: unknown" when no
// packet reached the output: a WAV header with no samples makes a valid but empty mp4, and FFmpeg
// does not say "Output file is empty" there (an encoder's header counts as output for that).
// "unknown" alone also comes when a muxer drops a stream (QuickTime a cover), which loses nothing
// the user asked for.
bool holds_nothing(const QString& text) {
    static const QRegularExpression no_packets(
        QStringLiteral(R"(^video:0kB audio:0kB subtitle:0kB other streams:0kB .*)"
                       R"(muxing overhead: unknown)"),
        QRegularExpression::MultilineOption);
    return text.contains(kHoldsNothingSaid) || no_packets.match(text).hasMatch();
}

// FFmpeg's hints at options a user of this program never gives.
bool is_option_hint(const QString& line) {
    return line.contains(QLatin1String("Consider increasing the value for the 'analyzeduration'"));
}

QStringList lines_of(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

bool says_something_failed(const QString& line) {
    static const QRegularExpression failure(
        QStringLiteral(R"(error|invalid|fail|\bnot\b|cannot|can't|unable|no such|denied|)"
                       R"(unsupported|unknown|too large|no space|could not|corrupt|missing|)"
                       R"(incompatible)"),
        QRegularExpression::CaseInsensitiveOption);
    return failure.match(line).hasMatch();
}

// "[libx264 @ 0x55d0c8a0]" opens a line that one of FFmpeg's parts wrote; Windows builds print
// the address without "0x".
const QRegularExpression& part_prefix() {
    static const QRegularExpression prefix(
        QStringLiteral(R"(^\[([^\]@]+?) @ (?:0x)?[0-9a-fA-F]+\])"));
    return prefix;
}

// Lines that are part of FFmpeg's report rather than what it says about this run: the banner
// and build details, everything indented (stream listings, metadata, repeats), section heads,
// progress and the closing statistics. Its parts (encoders, muxers) also tell their settings
// and statistics, at the start and even after a failure; a part's line counts only when it
// tells of a failure. FFmpeg's own lines outside the report count whatever their words: the
// system's text for a failed open ("Read-only file system", "Is a directory") is its cause.
bool is_report_line(const QString& line) {
    static const QRegularExpression report(QStringLiteral(
        R"(^(\s|ffmpeg version |built with |configuration: |lib\w+\s+\d|Input #|Output #|)"
        R"(Stream mapping:|Press \[q\]|frame=|size=|video:\d|Guessed Channel Layout ))"));
    if (report.match(line).hasMatch() || line.contains(QLatin1String("time="))) return true;
    return part_prefix().match(line).hasMatch() && !says_something_failed(line);
}

QString joined(const QString& lead, const QStringList& lines) {
    QStringList all{lead};
    all += lines;
    return all.join(u'\n');
}

QString with_text(const QString& lead, const QString& text) {
    return text.isEmpty() ? lead : lead + u'\n' + text;
}

// What an error says when the converter ended without saying why itself.
QString stopped_unexpectedly(bool crashed, int exit_code) {
#ifdef Q_OS_UNIX
    const QString how = crashed ? QStringLiteral("signal %1").arg(exit_code)
                                : QStringLiteral("exit status %1").arg(exit_code);
#else
    const QString how =
        crashed ? QStringLiteral("crash code 0x%1").arg(uint(exit_code), 8, 16, QLatin1Char('0'))
                : QStringLiteral("exit status %1").arg(exit_code);
#endif
    return QStringLiteral("The converter stopped unexpectedly (%1).").arg(how);
}

// FFmpeg's lines that tell of a failure to write or close the output, in their order.
QStringList write_failure_lines(const QString& text) {
    static const QRegularExpression write_failure(QStringLiteral(
        R"(^(Error writing trailer of |Error closing file |av_interleaved_write_frame\(\): |)"
        R"(Error submitting a packet to the muxer|Error muxing a packet)|No space left on device)"));
    QStringList found;
    for (const QString& line : lines_of(text)) {
        if (write_failure.match(line).hasMatch()) found << line.trimmed();
    }
    return found;
}

// FFmpeg's words for a damaged input, for one it cannot decode, and for an output that holds
// nothing, each with what a user is told first. Only lines that say so whatever the container or
// codec; everything else FFmpeg says stays as it is.
struct PlainCause {
    const char* pattern;
    const char* cause;
};
const PlainCause kPlainCauses[] = {
    {R"(Output file is empty, nothing was encoded)",
     "The converted file holds no audio or video; the input may be damaged."},
    {R"(does not contain any stream)",
     "The file holds no audio or video that this format can take."},
    {R"(Decoder \(codec [^)]*\) not found|Unsupported codec|codec not currently supported|)"
     R"(could not find codec parameters.*unspecified|Failed to open codec)",
     "This file's audio or video is in a form FFmpeg cannot decode."},
    {R"(Error marking filters as finished|Invalid data found when processing input|)"
     R"(moov atom not found|End of file|Error while decoding|error reading header|)"
     R"(Truncating packet|Invalid NAL unit|[Cc]orrupt|Packet corrupt|Header missing|)"
     R"(Could not find codec parameters|Error during demuxing|Invalid frame|)"
     R"(Error submitting packet to decoder|partial file)",
     "The file is damaged or incomplete."},
};

}  // namespace

QString plain_cause(const QString& text) {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        for (const PlainCause& c : kPlainCauses) out.emplace_back(QString::fromLatin1(c.pattern));
        return out;
    }();
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].match(text).hasMatch()) return QString::fromLatin1(kPlainCauses[i].cause);
    }
    return {};
}

QString cannot_start(const QString& program, const QString& system_text) {
    return QStringLiteral("The converter program at %1 could not be started: %2")
        .arg(program, system_text);
}

QStringList reason_lines(const QString& text, int max) {
    QStringList found;
    const QStringList lines = lines_of(text);
    for (auto it = lines.crbegin(); it != lines.crend() && found.size() < max; ++it) {
        if (is_report_line(*it) || is_option_hint(*it)) continue;
        // The part's name says who spoke; its address tells a user nothing.
        const QString line = it->trimmed().replace(part_prefix(), QStringLiteral("[\\1]"));
        if (!found.isEmpty() && found.front() == line) continue;
        found.prepend(line);
    }
    if (found.size() > 1 && found.back() == kConversionFailed) found.removeLast();
    return found;
}

JobResult judge_job(const ChildOutcome& outcome) {
    const QString text = outcome.text.trimmed();
    if (outcome.crashed) {
        const QString lead = stopped_unexpectedly(true, outcome.exit_code);
        return {false, with_text(lead, text), lead, {}};
    }
    if (outcome.exit_code != 0) {
        if (text.isEmpty()) return {false, kUnknownError, kUnknownError, {}};
        // Untrimmed, so that an indented first line still reads as part of the report.
        const QStringList reasons = reason_lines(outcome.text);
        if (reasons.isEmpty() || reasons == QStringList{kConversionFailed}) {
            const QString lead = stopped_unexpectedly(false, outcome.exit_code);
            return {false, with_text(lead, text), joined(lead, reasons), {}};
        }
        // FFmpeg's last words are often about its own insides; the user is told the cause first.
        if (const QString cause = plain_cause(reasons.join(u'\n')); !cause.isEmpty())
            return {false, with_text(cause, text), joined(cause, reasons), {}};
        if (!write_failure_lines(text).isEmpty()) {
            const QString lead =
                QStringLiteral("FFmpeg could not finish writing the output file %1.")
                    .arg(outcome.outfile);
            return {false, with_text(lead, text), joined(lead, reasons), {}};
        }
        return {false, text, reasons.join(u'\n'), {}};
    }
    QString lead;
    QStringList reasons;
    if (outcome.output_size < 0) {
        lead = QStringLiteral("FFmpeg finished but the output file %1 is missing.")
                   .arg(outcome.outfile);
    } else if (const QStringList failures = write_failure_lines(text); !failures.isEmpty()) {
        lead = QStringLiteral("FFmpeg could not finish writing the output file %1.")
                   .arg(outcome.outfile);
        reasons = failures.mid(failures.size() - std::min<qsizetype>(failures.size(), 2));
    } else if (outcome.output_size == 0) {
        lead =
            QStringLiteral("FFmpeg finished but the output file %1 is empty.").arg(outcome.outfile);
    } else if (holds_nothing(text)) {
        // A container with a header and no frame plays as nothing: a damaged input that FFmpeg
        // read to its end without finding a frame it could decode.
        lead = kHoldsNothing;
        reasons = reason_lines(outcome.text, 3);
        // Its hint at -ss and -t speaks of options the user never gave.
        reasons.removeIf([](const QString& line) { return line.contains(kHoldsNothingSaid); });
    } else {
        return {true, {}, {}, {}};
    }
    return {false, with_text(lead, text), joined(lead, reasons), {}};
}

JobResult no_duration(const QString& probe_text) {
    // The probe names no output, so FFmpeg's last word on a good input is that it wants one.
    QStringList cause = reason_lines(probe_text);
    cause.removeAll(kNoOutputFile);
    cause = cause.mid(std::max<qsizetype>(0, cause.size() - 2));
    const QString text = probe_text.trimmed();
    // What FFmpeg said of an input it could not open, in words, when its words are its insides'.
    // The known line stays first, where callers and translations look for it; the cause in plain
    // words goes under it, then FFmpeg's own lines.
    const QString plain = plain_cause(cause.join(u'\n'));
    if (!plain.isEmpty()) cause.prepend(plain);
    return {false, kNoDuration, cause.isEmpty() ? QString() : joined(kNoDuration, cause),
            text.isEmpty() ? QString() : with_text(kNoDuration, text)};
}

}  // namespace orx
