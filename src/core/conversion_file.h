#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "quality.h"

namespace orx {

inline const QString kStatusQueued = QStringLiteral("queued");
inline const QString kStatusConverting = QStringLiteral("converting");
inline const QString kStatusCompleted = QStringLiteral("completed");
inline const QString kStatusError = QStringLiteral("error");
// Left unconverted by a run because its output was there from before, at least as new as the
// file, and the user chose not to convert such files again.
inline const QString kStatusSkipped = QStringLiteral("skipped");

// Where one job's output goes when it is not where the window's settings say: what a file
// manager's "Convert to" asks for. Empty: the window's format and output folder, read when the
// job's turn comes.
struct JobTarget {
    QString format;       // one of output_format_names(); empty for the window's
    bool beside = false;  // in the input's own folder rather than the output folder
    bool isEmpty() const { return format.isEmpty() && !beside; }
    friend bool operator==(const JobTarget&, const JobTarget&) = default;
};

// One conversion job. Every field is guarded by the queue's lock once the job is in a queue.
struct ConversionFile {
    QString id;
    QString path;
    QString name;
    QString status = kStatusQueued;
    double progress = 0.0;
    QString error_message;
    double total_duration = 0.0;
    // Seconds of the input converted so far, kept only for a file whose length FFmpeg could not
    // tell in advance (negative for any other): its row shows this in place of a percentage.
    double converted_seconds = -1.0;
    // The few lines of `error_message` that say why; the row shows these, the whole text stays
    // one click away. Empty means the message is its own reason.
    QString error_reason;
    // The text behind Details when it says more than `error_message`, which then stays the
    // short text callers know; empty means `error_message` is the whole text.
    QString error_details;
    // The file written, when this run had to give it another name than the usual one because
    // an earlier job of the run wrote that name for a different input.
    QString saved_as;
    // The whole path of the job's output: the file written, once completed; the file from
    // before that was left as it was, once skipped; empty otherwise.
    QString output;
    // What the completed conversion copied as it was rather than encoded again.
    Copied copied = Copied::Nothing;
    // The file FFmpeg writes while the job converts (see safe_output.h); empty at any other
    // time. Kept in the journal, so that the next start removes what a crash left of it.
    QString partial;
    // Where under the output folder the job's output goes: for a file that came from a folder
    // given to the program, that folder's own name and the file's folders within it, joined
    // with "/" ("Music/Artist A/Album 1"), as cp -r would place it; empty for a file given by
    // itself, whose output goes into the output folder.
    QString subfolder;
    // The job's own target, kept whatever the window's settings become.
    JobTarget target;
    // The folder the output went to instead of the input's own, which refused a new file (a
    // read-only share, a locked card): set when the job's turn came; empty otherwise.
    QString elsewhere;
    // Where the job stands in the queue: stamped when it joins, larger for every later job, and
    // never changed, so that the queue is always in this order.
    quint64 order = 0;
    // Completed or failed in a session that ended unexpectedly, and brought back as such: work
    // already done, which a run passes over. Never set for a job of this session.
    bool restored_finished = false;
};

using JobPtr = std::shared_ptr<ConversionFile>;

// The extensions the queue takes, compared case-insensitively against the end of the path:
// the video and the audio containers that FFmpeg reads and that people have, each list with the
// seven output formats first. Only the name is looked at, so that taking a hundred thousand files
// opens none of them. Pictures, subtitles, playlists and cue sheets are not media to convert.
const QStringList& video_extensions();
const QStringList& audio_extensions();
// Both lists, the seven output formats first: ".mkv", ".mp4", ".mov", ".avi", ".flv", ".mp3",
// ".wav".
const QStringList& accepted_extensions();
bool is_accepted_path(const QString& path);

// Why a file offered to the queue was not taken; nothing when it is taken.
enum class LeftOutReason { None, NotMedia, UnreadableName };
LeftOutReason left_out_reason(const QString& path);

// The files offered to the queue but not taken, counted for the one line that says so.
class LeftOutFiles {
  public:
    void add(const QString& path, LeftOutReason reason);
    void merge(const LeftOutFiles& other);
    int count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    // "2 files not added: notes.txt, cover.jpg (not audio or video)"; a few names, then
    // "and N more". Empty when nothing was left out.
    QString text() const;

  private:
    static constexpr int kNamesShown = 3;
    int count_ = 0;
    int not_media_ = 0;
    int unreadable_ = 0;
    QStringList not_media_names_;   // the first few
    QStringList unreadable_names_;  // the first few
};

// Eight lowercase hex digits and a hyphen: the head of a random version-4 UUID.
QString new_job_id();

// What follows the last slash or backslash.
QString file_name_of(const QString& path);

// A job for `path`; `subfolder` as ConversionFile's. Its name is the file's path within the
// folder it came from ("Artist A/Album 1/01 Intro.flac"), so that rows of two "01 Intro" can be
// told apart; for a file given by itself, its file name.
JobPtr make_job(const QString& path, const QString& subfolder = {}, const JobTarget& target = {});
// The name make_job gives.
QString job_name(const QString& path, const QString& subfolder);

}  // namespace orx
