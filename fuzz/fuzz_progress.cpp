#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "check.h"
#include "ffmpeg_dialogue.h"

namespace orx::fuzz {

namespace {

// The lines of a whole stream, cut as the splitter promises: LF, CR or CRLF ends a line, and what
// follows the last line end is a last line of its own.
std::vector<QByteArray> lines_of(const QByteArray& stream) {
    std::vector<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const char c = stream[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < stream.size() && stream[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

// Feeds `stream` in chunks whose sizes follow from `seed`, as a pipe hands out what it holds.
std::vector<QByteArray> split_in_chunks(const QByteArray& stream, unsigned seed) {
    LineSplitter splitter;
    std::vector<QByteArray> lines;
    qsizetype at = 0;
    unsigned state = seed * 2654435761u + 1;
    while (at < stream.size()) {
        state = state * 1103515245u + 12345u;
        // Mostly small chunks, so that line ends fall on their edges; now and then an empty one.
        const qsizetype length = qsizetype((state >> 16) % 9);
        const qsizetype taken = std::min(length, stream.size() - at);
        splitter.feed(QByteArray::fromRawData(stream.constData() + at, taken), lines);
        at += taken;
    }
    if (auto tail = splitter.finish()) lines.push_back(std::move(*tail));
    return lines;
}

// The largest time FFmpeg's two-digit fields can print.
constexpr double kLargestTime = 99 * 3600.0 + 99 * 60.0 + 99.99;

void check_time_text(const QRegularExpression& pattern, const QString& line) {
    const std::optional<QString> text = find_time_text(pattern, line);
    if (!text) return;
    static const QRegularExpression form(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d$)"));
    check(form.match(*text).hasMatch(), "a time text is HH:MM:SS.ss", *text);
    check(line.contains(*text), "a time text is part of its line", *text);
    const double seconds = hms_to_seconds(*text);
    check(std::isfinite(seconds) && seconds >= 0.0 && seconds <= kLargestTime + 1e-6,
          "a time is finite, not negative, and within what two digits hold", *text);
    for (const double duration : {0.0, 0.01, 1.0, seconds, seconds / 2.0, 360000.0}) {
        const double percent = progress_percent(seconds, duration);
        check(std::isfinite(percent) && percent >= 0.0 && percent <= 100.0,
              "progress stays within 0 to 100 %", QString::number(percent));
        if (duration <= 0.0) check(percent == 0.0, "progress without a length is 0");
        if (duration > 0.0 && seconds >= duration) check(percent == 100.0, "the end is 100 %");
    }
}

}  // namespace

int fuzz_progress(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses how the rest is chunked.
    const unsigned seed = data[0];
    const QByteArray stream = bytes_of(data + 1, size - 1);

    const std::vector<QByteArray> expected = lines_of(stream);
    LineSplitter whole;
    std::vector<QByteArray> at_once;
    whole.feed(stream, at_once);
    if (auto tail = whole.finish()) at_once.push_back(std::move(*tail));
    check(at_once == expected, "one chunk gives each line once, without its line end");
    check(split_in_chunks(stream, seed) == expected, "the chunks' edges do not change the lines");
    for (const QByteArray& bytes : expected) {
        const QString line = QString::fromUtf8(bytes);
        check_time_text(time_pattern(), line);
        check_time_text(duration_pattern(), line);
        // Whatever the text, reading it as a time gives a number and nothing worse.
        (void)hms_to_seconds(line);
    }
    return 0;
}

}  // namespace orx::fuzz
