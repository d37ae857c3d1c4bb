#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "conversion_queue.h"

namespace orx {

// The folder that holds the journal: ORX_DATA_DIR when it is set (tests keep theirs apart this
// way on every system), else the user's own application data folder; empty when there is none.
QString journal_folder();

class QueueJournal;

// What opening a journal found.
struct JournalOpening {
    // Null when no journal could be kept; `error` says why, and the program goes on without.
    std::unique_ptr<QueueJournal> journal;
    // The jobs a session that ended unexpectedly left, in queue order: completed and failed ones
    // as they were, marked as restored finished work; every other one queued at 0 %.
    std::vector<JobPtr> restored;
    // The output format, folder and quality that session had, when it had kept them.
    std::optional<Settings> settings;
    // Where a journal that could not be read (damaged, or not one of ours) was put aside.
    QString set_aside;
    // A journal that could not be read and is left where it is, since it could not be put aside
    // (a folder that cannot be written).
    QString unreadable;
    QString error;
};

// The queue's record on disk, so that a queue survives a crash: one SQLite row per job, written
// as the queue changes, emptied when the program ends cleanly. It is written by a thread of its
// own, which owns the database connection and writes what gathered in one transaction, so that
// neither the UI thread nor the queue's lock ever waits for the disk.
//
// A journal belongs to one running program, which holds its lock file for as long as it runs.
// Two programs never share one: a second one keeps its journal under the next free name, and
// only a journal whose program is gone is ever restored.
class QueueJournal final : public QueueObserver {
  public:
    // Takes the first journal called `name`, `name`-2, ... in `folder` that no running program
    // holds, makes it if needed, and begins reading what it holds on the writer's thread.
    // `journal` is null and `error` says why when no journal could be taken; nothing else is set
    // until take_reading(). In a folder that cannot be written, a journal an earlier program
    // left is read all the same, and take_reading() lets it go.
    static JournalOpening begin_open(const QString& folder, const QString& name);
    // `call` is called once the journal is read (or found unreadable), from the writer's thread,
    // or at once when it already is. It must only take note and return; it is never called once
    // the journal has begun to end.
    void when_read(std::function<void()> call);
    // What reading found, once when_read() has called: the jobs, the settings, what was put
    // aside, and this journal (`self`) when it can be kept; else it is let go, its writer with
    // it, and `error` says why.
    JournalOpening take_reading(std::unique_ptr<QueueJournal> self);
    // Writes what is still pending and lets go of the journal, which keeps the queue: an end
    // that the next start restores.
    ~QueueJournal() override;
    QueueJournal(const QueueJournal&) = delete;
    QueueJournal& operator=(const QueueJournal&) = delete;

    // Follows `queue` from now on; its jobs so far are already in the journal. The queue must
    // outlive the journal.
    void attach(ConversionQueue& queue);
    // The clean end: the journal stops following the queue and its files are removed, so that
    // the next start begins empty.
    void discard();
    // Waits until every change noted so far is written.
    void flush();
    // The database file.
    QString path() const { return path_; }
    // Told once, from the writer's thread, when changes could not be written even after
    // retries: the queue can no longer be saved. Set before the queue changes; it must only
    // take note and return, and is never called once the journal has begun to end.
    void on_write_failure(std::function<void(const QString& why)> call);

    // How long an ending journal waits for its writer to finish what it was given; past that
    // the writer is left to give up on its own, and the journal's lock is let go all the same.
    static constexpr auto kEndWait = std::chrono::seconds(2);
    // How long a window waits for the database to be read and made ready before it goes on
    // without a journal.
    static constexpr auto kOpenWait = std::chrono::seconds(20);

    void jobs_appended(const std::vector<JobPtr>& jobs) override;
    void jobs_removed(const std::vector<quint64>& orders) override;
    void queue_cleared() override;
    void job_changed(const ConversionFile& job) override;
    void settings_changed(const Settings& settings) override;

    struct Row;
    struct Op;

    struct Writer;

  private:
    QueueJournal(const QString& path, std::unique_ptr<QLockFile> lock);
    void note(std::vector<Op>&& ops);
    // Ends the writer, which writes what is pending first when `keep`, else gives it up; waits
    // at most kEndWait for it.
    void stop_writing(bool keep);

    const QString path_;
    std::unique_ptr<QLockFile> lock_;
    ConversionQueue* queue_ = nullptr;
    // Shared with the writer's thread, which may outlive the journal when it cannot finish in
    // time (a disk that hangs): it then ends on its own, touching nothing of the journal.
    std::shared_ptr<Writer> writer_;
    std::thread thread_;
};

}  // namespace orx
