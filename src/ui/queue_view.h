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
    // Asked to show a failed job's whole error text.
    using DetailsHandler = std::function<void(const QString& name, const QString& text)>;
    QueueView(QScrollArea* area, RemoveHandler on_remove, DetailsHandler on_details = {});
    ~QueueView();

    // Shows exactly the jobs of `view`, in its order. Rows of jobs that are still there are
    // kept and changed only where their content changed; rows are built only for new jobs and
    // destroyed only for jobs that left, so a progress report costs one row, not the whole list.
    void show(const std::vector<JobView>& view);

    // The narrowest list a row fits in with its remove button, bar and percentage in view.
    static int minimum_row_width(const QWidget& context);

  private:
    struct Row;
    std::unique_ptr<Row> build_row(const JobView& job);
    void update_row(Row& row, const JobView& job);
    void set_error(Row& row, const JobView& job);
    void replace_list();
    static QWidget* make_chunk();

    QScrollArea* area_;
    QWidget* list_;
    QVBoxLayout* layout_;
    RemoveHandler on_remove_;
    DetailsHandler on_details_;
    std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace orx
