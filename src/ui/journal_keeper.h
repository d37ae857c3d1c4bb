#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "conversion_queue.h"

namespace orx {

class Intake;
class QueueJournal;
struct JournalOpening;

// The window's side of the queue's journal: opens it, brings back the queue a session that ended
// unexpectedly left (through the intake, a slice at a time, with its format, folder and quality),
// keeps the queue in it from then on, and ends it as the session ends: emptied when the user closes
// the window, written and kept when the user's session ends.
class JournalKeeper : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // One line about the last session, or about the journal, in the window.
        std::function<void(const QString&)> show_notice;
        // The restored queue's output format, for the format menu to show.
        std::function<void(const QString&)> show_format;
        // The restored queue's quality, for the quality menu to show.
        std::function<void(Quality)> show_quality;
    };
    JournalKeeper(ConversionQueue& queue, Intake& intake, Hooks hooks);
    ~JournalKeeper() override;

    // Keeps the queue in the journal `name` in `folder` from now on. The journal is read on a
    // thread of its own; the intake holds back what joins, and Start, meanwhile.
    void keep(const QString& folder, const QString& name);
    // The journal kept; null when there is none.
    QueueJournal* journal() const { return journal_.get(); }
    // The user took the queue shown: a run began, or Clear All. A journal that was restored but
    // could not be kept for this session is removed now, so that the next start does not bring
    // back again what the user has converted or cleared.
    void queue_taken();
    // The clean end, the window closed by its user: the next start begins empty.
    void close();
    // The end of the user's session: what the journal was given is written and the journal let
    // go, for the next start to restore; a writer held up longer than the journal's end waits
    // is left behind. Nothing is kept after this.
    void end_session();

  private:
    void read();
    void restore_from(JournalOpening& opening, bool cleared, const QString& path);
    // Holds the journal at `path`, which this session restored but cannot write, until the user
    // takes its queue; nothing when another program holds it by now.
    void hold_unkept(const QString& path);
    void remove_unkept();
    void post(std::function<void()> call);

    ConversionQueue& queue_;
    Intake& intake_;
    Hooks hooks_;
    std::unique_ptr<QueueJournal> journal_;
    // The journal restored but not kept, and its lock, held so that no other start restores it
    // meanwhile and that it is removed only while no other program uses it.
    QString unkept_;
    std::unique_ptr<QLockFile> unkept_lock_;
};

}  // namespace orx
