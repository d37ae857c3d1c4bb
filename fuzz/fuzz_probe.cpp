/*
 * Feeds arbitrary bytes to the readers of FFmpeg's report and checks what they find, for one file
 * and for a batch. The single-file target follows the data onward: the report's text is parsed
 * into streams, and the FFmpeg arguments planned from them are checked for each output format and
 * quality. The batch target checks that each file gets an outcome, that the outcomes come in a
 * possible order, and that a listed file's text reads as it would alone. A broken promise is
 * thrown by check.
 */
#include <QSet>
#include <cmath>

#include "check.h"
#include "ffmpeg_dialogue.h"
#include "output_format.h"
#include "stream_plan.h"

namespace orx::fuzz {

namespace {

// The options conversion_extra_args may add, each followed by its value; "-vn" and "-novn" stand
// alone. Anything else would be a word of the file's reaching FFmpeg as an option.
bool known_option(const QString& arg) {
    static const QStringList exact{
        "-map",        "-filter:v:0",  "-pix_fmt:v:0",    "-c:s",      "-fps_mode:v:0",
        "-r:v:0",      "-bf:v:0",      "-map_chapters",   "-filter:a", "-crf:v:0",
        "-preset:v:0", "-maxrate:v:0", "-bufsize:v:0",    "-bsf:v:0",  "-b:a",
        "-q:a",        "-fflags",      "-empty_hdlr_name"};
    // These take a stream number after the last colon. No prefix here begins another, so the first
    // that matches can decide the answer.
    static const QStringList numbered{
        "-c:v:", "-disposition:v:", "-c:s:", "-metadata:s:a:", "-metadata:s:s:", "-bsf:s:",
        "-c:a:", "-bsf:a:",         "-b:a:", "-q:a:",          "-filter:a:"};
    if (exact.contains(arg)) return true;
    for (const QString& prefix : numbered) {
        if (!arg.startsWith(prefix)) continue;
        bool ok = false;
        // Turning the number back into text refuses spellings that toInt accepts: "-c:v:1" passes,
        // but "-c:v:01" and "-c:v:+1" do not.
        const int n = arg.mid(prefix.size()).toInt(&ok);
        return ok && n >= 0 && QString::number(n) == arg.mid(prefix.size());
    }
    return false;
}

// Walks the arguments as pairs of option and value, with -vn and -novn as the only single words. A
// value is stepped over together with its option, so it is never itself tested as an option.
void check_extra_args(const QStringList& args, const QList<ProbedStream>& streams,
                      const QString& fmt) {
    const OutputFormat* format = find_output_format(fmt);
    // mp3 is let off by name: it may have arguments, and they go through the checks below.
    if (format && !format->has_video() && fmt != u"mp3")
        check(args.isEmpty(), "a sound format without pictures takes no extra arguments",
              args.join(u' '));
    QSet<int> indices;
    for (const ProbedStream& s : streams) indices.insert(s.index);
    QSet<QString> mapped;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"-vn" || arg == u"-novn") continue;
        check(known_option(arg), "only known options are added", fmt + u' ' + arg);
        check(i + 1 < args.size(), "every option has its value", arg);
        const QString& value = args[++i];
        check(!value.isEmpty(), "no option's value is empty", arg);
        check(!value.contains(u'\n'), "no value spans lines", value);
        if (arg == u"-map") {
            // Only a plain stream number may follow the "0:". The value "0:2" gives index 2, which
            // must be among the probe's streams; a form such as "0:v" fails in toInt.
            check(value.startsWith(u"0:"), "a map names the input's stream", value);
            bool ok = false;
            const int index = value.mid(2).toInt(&ok);
            check(ok && indices.contains(index), "a map names a stream the probe listed", value);
            check(!mapped.contains(value), "no stream is mapped twice", value);
            mapped.insert(value);
        }
    }
    // The output path stays last, the base command as it was.
    const QStringList base{"ffmpeg", "-y", "-i", "/in.mkv", "/out.part"};
    // FFmpeg applies output options to the output named after them, so arguments placed behind the
    // path would not reach it. Two extra arguments must give seven words: the first four of base,
    // the two, then the path. The command is only compared, never run.
    const QStringList whole = with_extra_args(base, args);
    check(whole.size() == base.size() + args.size() && whole.last() == base.last() &&
              whole.mid(0, base.size() - 1) == base.mid(0, base.size() - 1),
          "extra arguments go before the output path");
}

}  // namespace

int fuzz_probe(const uint8_t* data, size_t size) {
    const ProbeResult read = read_probe_text(bytes_of(data, size));
    check(std::isfinite(read.duration) && read.duration >= 0.0,
          "the duration is finite and not negative", QString::number(read.duration));
    // Two digits for each of hours, minutes and seconds.
    check(read.duration < 100 * 3600.0, "the duration is one FFmpeg can print",
          QString::number(read.duration));
    check(!read.stopped, "a report read whole is not stopped");
    // This must hold even when the bytes stop in the middle of a line.
    check(read.text.isEmpty() || read.text.endsWith(u'\n'), "the text ends its last line");
    for (const QString& stream : read.streams) {
        check(stream.startsWith(u"Stream #") && stream == stream.trimmed(),
              "a listed stream is a trimmed stream line", stream);
    }
    if (read.opened) {
        // The header counts only at the start of a line, so the same words inside a file's name or
        // a message are not enough.
        check(read.text.startsWith(u"Input #") || read.text.contains(u"\nInput #"),
              "an opened input had its header line");
    }
    // What was read is all the findings came from: reading it again finds the same.
    const ProbeResult again = read_probe_text(read.text.toUtf8());
    // Comparing the durations exactly is right here, since both come from the same text through
    // the same reader.
    check(again.duration == read.duration && again.opened == read.opened &&
              again.streams == read.streams && again.text == read.text,
          "the report's own text reads the same");

    const ProbedInput input = parse_probe(read.text);
    const QList<ProbedStream>& streams = input.streams;
    for (const ProbedStream& s : streams) {
        check(s.index >= 0, "a stream's index is not negative", QString::number(s.index));
        check(s.width >= 0 && s.height >= 0, "a picture's size is not negative");
        check(s.sample_rate >= 0 && s.channels >= 0,
              "a sound's rate and channels are not negative");
        // A rotation may be negative, so only its finiteness is asked for.
        check(std::isfinite(s.rotation), "a rotation is finite");
        // Infinity would pass the comparison with zero, so finiteness is asked for separately,
        // here and for the length below.
        check(std::isfinite(s.frame_rate) && s.frame_rate >= 0,
              "a frame rate is finite and not negative");
        check(std::isfinite(s.duration) && s.duration >= 0,
              "a track's length is finite and not negative");
        check(s.bit_rate >= 0, "a stream's rate is not negative", QString::number(s.bit_rate));
    }
    check(input.bit_rate >= 0, "the file's rate is not negative");
    for (const QString& fmt : output_format_names()) {
        // Both values are tried, so the arguments must keep the rules whether or not zscale is
        // there to be used.
        for (const bool zscale : {false, true}) {
            check_extra_args(conversion_extra_args(input, fmt, zscale), streams, fmt);
        }
        for (const QString& name : quality_names()) {
            // Dereferencing the result relies on find_quality knowing each name that quality_names
            // gives.
            const StreamPlan plan = plan_streams(input, fmt, false, *find_quality(name));
            // A wav plan skips this check, but its rates are still looked at below, and its
            // conversion_extra_args were checked above.
            if (fmt != u"wav") check_extra_args(plan.args, streams, fmt);
            // A rate the file claims is never read as one below nothing.
            for (qsizetype i = 0; i + 1 < plan.args.size(); ++i) {
                // The prefix "-b:a" also covers the numbered form, such as "-b:a:0". chopped(1)
                // drops the unit letter, so "192k" is read as 192; text that is no number reads as
                // 0 and fails.
                if (plan.args[i].startsWith(u"-maxrate") || plan.args[i].startsWith(u"-b:a"))
                    check(plan.args[i + 1].chopped(1).toLongLong() > 0, "a rate is above zero",
                          plan.args[i + 1]);
            }
        }
    }
    return 0;
}

// With a NUL in the input, the bytes before the first one are the file names, separated by 0x1f,
// and the rest is the report. Without one, the whole input is the report and the three built-in
// names are used.
int fuzz_probe_batch(const uint8_t* data, size_t size) {
    const QByteArray bytes = bytes_of(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    // The second name holds quoted text like that of FFmpeg's own input line, and the third a line
    // break, so a name can pass for part of the report.
    QStringList arguments{"/m/a.wav", "/m/it's, from 'b.mkv'.mkv", "/m/two\nlines.mp4"};
    if (nul >= 0) arguments = QString::fromUtf8(bytes.left(nul)).split(QChar(0x1f));
    BatchProbeReading reading =
        read_batch_probe_text(nul >= 0 ? bytes.mid(nul + 1) : bytes, arguments);
    check(reading.settled() == reading.size(), "every file has an outcome once the report ended");
    using O = BatchProbeReading::Outcome;
    // Files listed, then at most one FFmpeg stopped on, then only files it never came to.
    int stage = 0;
    for (int i = 0; i < reading.size(); ++i) {
        const O outcome = reading.outcome(i);
        // Ranks an outcome by its place in the run: 0 for a listed file, 1 for the one FFmpeg
        // stopped on, 2 for a file it never came to.
        const int own = outcome == O::Listed ? 0 : outcome == O::Again ? 2 : 1;
        check(outcome != O::Pending, "no file is left pending");
        check(own >= stage && !(own == 1 && stage == 1), "outcomes come in FFmpeg's order",
              QString::number(i));
        // A file of rank 1 moves the stage straight to 2, so only Again may follow it. Listed,
        // Failed, Again has ranks 0, 1, 2 and passes; Listed, Failed, Failed breaks at the last,
        // where rank 1 is below stage 2.
        stage = own == 1 ? 2 : own;
        const ProbeResult& result = reading.result(i);
        check(std::isfinite(result.duration) && result.duration >= 0.0,
              "the duration is finite and not negative");
        if (outcome == O::Listed) {
            check(result.opened, "a listed file was opened");
            for (const QString& stream : result.streams) {
                // The input number must be 0 even for a file later in the batch, as it would be in
                // a probe of that file alone.
                check(stream.startsWith(u"Stream #0:"), "a listed file's streams are its own",
                      stream);
            }
            // What it was given reads the same as a probe of it alone.
            const ProbeResult alone = read_probe_text(result.text.toUtf8(), arguments[i]);
            check(alone.duration == result.duration && alone.streams == result.streams,
                  "a listed file's text reads as a probe alone");
        }
        if (outcome == O::Failed) {
            check(!result.opened, "a file FFmpeg could not open was not opened");
            // A name that holds a carriage return is let off, as the text need not repeat it in
            // one piece.
            check(result.text.contains(QString(arguments[i]) + QStringLiteral(": ")) ||
                      arguments[i].contains(u'\r'),
                  "a failed file's text names it");
        }
        if (outcome == O::Again)
            check(result.text.isEmpty(), "a file FFmpeg never came to was given nothing");
    }
    return 0;
}

}  // namespace orx::fuzz
