#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace orx {

inline const QString kStatusQueued = QStringLiteral("queued");
inline const QString kStatusConverting = QStringLiteral("converting");
inline const QString kStatusCompleted = QStringLiteral("completed");
inline const QString kStatusError = QStringLiteral("error");

// One conversion job. Every field is guarded by the queue's lock once the job is in a queue.
struct ConversionFile {
    QString id;
    QString path;
    QString name;
    QString status = kStatusQueued;
    double progress = 0.0;
    QString error_message;
    double total_duration = 0.0;
    // The few lines of `error_message` that say why; the row shows these, the whole text stays
    // one click away. Empty means the message is its own reason.
    QString error_reason;
    // The text behind Details when it says more than `error_message`, which then stays the
    // short text callers know; empty means `error_message` is the whole text.
    QString error_details;
    // The file written, when this run had to give it another name than the usual one because
    // an earlier job of the run wrote that name for a different input.
    QString saved_as;
    // Where the job stands in the queue: stamped when it joins, larger for every later job, and
    // never changed, so that the queue is always in this order.
    quint64 order = 0;
    // Completed or failed in a session that ended unexpectedly, and brought back as such: work
    // already done, which a run passes over. Never set for a job of this session.
    bool restored_finished = false;
};

using JobPtr = std::shared_ptr<ConversionFile>;

// The extensions the queue takes, compared case-insensitively against the end of the path.
const QStringList& accepted_extensions();
bool is_accepted_path(const QString& path);

// Eight lowercase hex digits and a hyphen: the head of a random version-4 UUID.
QString new_job_id();

// What follows the last slash or backslash.
QString file_name_of(const QString& path);

JobPtr make_job(const QString& path);

}  // namespace orx
