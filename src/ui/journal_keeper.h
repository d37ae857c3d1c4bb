#pragma once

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
// unexpectedly left (through the intake, a slice at a time, with its format and folder), keeps
// the queue in it from then on, and ends it as the session ends: emptied when the user closes the
// window, written and kept when the user's session ends.
class JournalKeeper : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // One line about the last session, or about the journal, in the window.
        std::function<void(const QString&)> show_notice;
        // The restored queue's output format, for the format menu to show.
        std::function<void(const QString&)> show_format;
    };
    JournalKeeper(ConversionQueue& queue, Intake& intake, Hooks hooks);
    ~JournalKeeper() override;

    // Keeps the queue in the journal `name` in `folder` from now on. The journal is read on a
    // thread of its own; the intake holds back what joins, and Start, meanwhile.
    void keep(const QString& folder, const QString& name);
    // The journal kept; null when there is none.
    QueueJournal* journal() const { return journal_.get(); }
    // The clean end, the window closed by its user: the next start begins empty.
    void close();
    // The end of the user's session: what the journal was given is written and the journal let
    // go, for the next start to restore; a writer held up longer than the journal's end waits
    // is left behind. Nothing is kept after this.
    void end_session();

  private:
    void read();
    void restore_from(JournalOpening& opening, bool cleared);
    void post(std::function<void()> call);

    ConversionQueue& queue_;
    Intake& intake_;
    Hooks hooks_;
    std::unique_ptr<QueueJournal> journal_;
};

}  // namespace orx
