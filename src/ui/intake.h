#pragma once

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "conversion_queue.h"

class QThread;

namespace orx {

// What joins the queue, and in which order: files given (Browse Files, the command line, a second
// start), the batches of a drop's folder walk and the slices of a restored queue. Each joins in a
// turn of the event loop of its own, so that a hundred thousand files never hold the window; what
// comes while others wait joins after them. Clear All and Start ask it what to do with what is
// still on its way.
class Intake : public QObject {
    Q_OBJECT
  public:
    // What the window does with what joins.
    struct Hooks {
        // Appends the jobs and shows them, or tells the user that none was a media file; then
        // says what was offered but not taken.
        std::function<void(const std::vector<JobPtr>&, const LeftOutFiles&)> add_jobs;
        // Says what an addition left out, when its files joined in earlier slices.
        std::function<void(const LeftOutFiles&)> say_left_out;
        // A slice of the restored queue is in the queue.
        std::function<void()> restored;
    };

    Intake(ConversionQueue& queue, Hooks hooks);
    // Stops the walks and waits for their threads.
    ~Intake() override;

    // How many files join in one turn.
    static constexpr qsizetype kSlice = 4000;

    // The accepted files join the end of the queue, kSlice at a time; a short list joins at once
    // when nothing else is waiting.
    void add_files(const QStringList& paths, const JobTarget& target = {});
    // Files and folders dropped on the window: the files as add_files takes them, and the
    // accepted files inside the folders, found by a walk on a thread of its own and handed over
    // in batches of kSlice.
    // Every job made is given `target`.
    void drop_paths(const QStringList& paths, const JobTarget& target = {});

    // The last session's queue is being read: nothing joins, and Start waits, until
    // end_reading().
    void begin_reading();
    // Reading is over (or given up). Returns whether Clear All was pressed meanwhile: then what
    // was read is not to come back.
    bool end_reading();
    bool is_reading() const { return reading_; }
    // The restored jobs join ahead of whatever waits, a slice per turn.
    void restore(std::vector<JobPtr> jobs);
    // `step` runs after everything that waits now.
    void then(std::function<void()> step);

    // Start: at once, unless the last session's queue is still being read or joining, in which
    // case once the whole of it is in the queue, so that the run knows every restored job (and
    // the outputs of those it passes over) from its beginning. Files given or dropped join a
    // run under way as ever.
    void start_when_restored(std::function<void()> start);
    // Clear All: what still waits to join is dropped, the walks in progress stop and their
    // batches not yet in the queue are thrown away, and a queue still being read does not come
    // back. A walk begun afterwards is not touched.
    void clear();

    // Whether files or a restored queue are still to join the queue.
    bool is_adding() const { return reading_ || !waiting_.empty(); }
    // Whether a drop walk is still going on.
    bool is_walking() const;
    // Stops every walk and waits for its thread.
    void stop_walks();

  private:
    // Runs the steps in order after whatever waits: the first at once when nothing does, each of
    // the others in a turn of the event loop of its own.
    void in_turn(std::vector<std::function<void()>> steps);
    void take_turn();
    void post(std::function<void()> call);

    ConversionQueue& queue_;
    Hooks hooks_;
    std::deque<std::function<void()>> waiting_;
    bool turn_posted_ = false;
    bool reading_ = false;
    bool cleared_while_reading_ = false;
    // Slices of the restored queue still waiting to join.
    qsizetype restore_slices_ = 0;
    std::vector<std::unique_ptr<QThread>> walks_;
    // Stopped by Clear All for the walks begun before it; a new one serves the walks after.
    std::stop_source walk_stop_;
};

}  // namespace orx
