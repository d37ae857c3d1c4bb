#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "conversion_queue.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace orx {

// The rows of the queue view inside the scrolling list area, one per job, in queue order.
class QueueView {
  public:
    using RemoveHandler = std::function<void(const QString& id)>;
    QueueView(QScrollArea* area, RemoveHandler on_remove);
    ~QueueView();

    // Shows exactly the jobs of `view`, in its order.
    void show(const std::vector<JobView>& view);

    QWidget* list() const { return list_; }

  private:
    struct Row;
    std::unique_ptr<Row> build_row(const JobView& job);

    QWidget* list_;
    QVBoxLayout* layout_;
    RemoveHandler on_remove_;
    std::vector<std::unique_ptr<Row>> rows_;
};

// The percentage as the row shows it: the whole-number part and a percent sign.
QString percent_text(double progress);
// The bar's value on its 0..1000 scale.
int bar_value(double progress);

}  // namespace orx
