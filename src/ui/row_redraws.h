#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "conversion_queue.h"

class QTimer;

namespace orx {

// How often a job's row is redrawn for the run's changes: a change of status at once, and once;
// progress at most kPerSecond times a second, however fast FFmpeg reports, the last report of a
// moment drawn when the moment is over. So a screen reader and the CPU hear of what a person can
// see.
class RowRedraws : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPerSecond = 10;

    // `draw` redraws one job's row.
    RowRedraws(ConversionQueue& queue, std::function<void(const JobPtr&)> draw);

    // The run has just changed `job`.
    void job_changed(const JobPtr& job);
    // Draws now the progress that waits for its moment, as the next moment would.
    void draw_pending();
    // How many times rows were drawn.
    qint64 count() const { return count_; }

  private:
    void draw(const JobPtr& job);

    ConversionQueue& queue_;
    std::function<void(const JobPtr&)> draw_;
    // When each converting job's row was last drawn, and the rows whose progress waits for the
    // next moment to be drawn.
    QHash<const void*, QElapsedTimer> drawn_;
    QHash<const void*, std::weak_ptr<ConversionFile>> pending_;
    QHash<const void*, QString> ended_drawn_;  // what a job's row last showed as its end
    QTimer* timer_ = nullptr;
    qint64 count_ = 0;
};

}  // namespace orx
