#pragma once

#include <QString>
#include <QStringList>

namespace orx {

// What is known about one finished FFmpeg conversion.
struct ChildOutcome {
    bool crashed = false;  // ended by a signal or a crash rather than an exit
    int exit_code = 0;     // the exit code, or the signal number when `crashed`
    QString outfile;
    qint64 output_size = -1;  // size of the regular file at `outfile` afterwards; -1 for none
    QString text;             // FFmpeg's error stream, line ends made single line feeds
};

// How a job ended: completed, or an error with the whole text and the few lines that say why.
struct JobResult {
    bool completed = false;
    QString message;  // the job's `error_message`: what the program knows, then FFmpeg's text
    QString reason;   // the lines a row shows; a one-line message is its own reason
    QString details;  // the text behind Details when it is more than `message`; empty otherwise
};

// A job is completed only when FFmpeg exited 0, its output is a file that is not empty, and its
// text tells of no failure to write or close the output. Where FFmpeg's text does not say why a
// job failed, the message starts with what the program knows.
JobResult judge_job(const ChildOutcome& outcome);

// The last lines of FFmpeg's text that say why it failed (at most `max`), in their order: what
// it said last, whatever the words, once its report is passed over (banner, build details,
// indented listings, section heads, progress, statistics, and its parts' chatter about settings
// and statistics unless that tells of a failure). The closing "Conversion failed!" is left out
// when a line says more.
QStringList reason_lines(const QString& text, int max = 3);

// How a job ends whose duration probe found no duration: the message callers know, what the
// probe's FFmpeg said about the input on the lines under it, and the probe's whole text behind
// Details.
JobResult no_duration(const QString& probe_text);

// What a user is told first when FFmpeg's words for why a job failed are about its own insides
// ("Error marking filters as finished"): that the input is damaged, that it cannot be decoded, or
// that the output holds nothing. Empty when `reason` says nothing of the kind.
QString plain_cause(const QString& reason);

// What a job's error says when the converter program cannot be started.
QString cannot_start(const QString& program, const QString& system_text);

}  // namespace orx
