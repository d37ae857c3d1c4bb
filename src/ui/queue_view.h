#pragma once

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "conversion_queue.h"

namespace orx {

// What a row says of a job's own target, after its status: "→ MP3, beside the original", or the
// folder it went to instead; empty for a job that follows the window's settings.
QString target_text(const JobTarget& target, const QString& elsewhere);

// The list area of the queue: one row per job, in queue order. Only the rows in view exist as
// widgets: a small pool of rows is bound to the jobs in view and bound again as the list scrolls,
// so adding, refreshing, scrolling and painting cost the same for ten jobs and for a hundred
// thousand. The list scrolls a row at a time; its range is the number of jobs, less the rows that
// fit on the last page.
class QueueView : public QAbstractScrollArea {
    Q_DECLARE_TR_FUNCTIONS(orx::QueueView)

  public:
    // Asked to remove the job a row shows: that job, not every job that shares its id.
    using RemoveHandler = std::function<void(const std::weak_ptr<const ConversionFile>& job)>;
    // Asked to show a job's details: a failed job's whole error text (`failed`), or where a
    // finished job's output is.
    using DetailsHandler =
        std::function<void(const QString& name, const QString& text, bool failed)>;
    QueueView(const ConversionQueue& queue, RemoveHandler on_remove,
              DetailsHandler on_details = {});
    ~QueueView() override;

    // The queue changed (jobs added, removed, cleared, or fields of any job): the rows in view
    // are bound anew to the jobs now at their places.
    void refresh();
    // One job's fields changed: its row is updated if it is in view; nothing else is looked at.
    void refresh_job(const JobPtr& job);

    // The widget that holds the rows.
    QWidget* widget() const { return viewport(); }
    // The position in the queue of the job in the top row.
    qsizetype first_row() const { return top_; }
    // Scrolls so that the job at `index` is in view, whole where it fits.
    void scroll_to_row(qsizetype index);

    // The narrowest list a row fits in with its remove button, bar and percentage in view.
    static int minimum_row_width(const QWidget& context);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Row;
    Row& pool_row(size_t i);
    QWidget* last_control_before();
    std::unique_ptr<Row> build_row();
    // Shows `job` in `row`; whether the row's height may have changed.
    bool bind(Row& row, const JobView& job);
    int row_height(Row& row) const;
    int row_height(Row& row, int width) const;
    int row_width() const;
    int row_width(bool with_bar) const;
    int capacity() const;
    // Binds the rows from the top row on to their jobs and places them; moves neither the focus
    // nor the scroll bar.
    void place_rows();
    void update_range();
    // Where `widget` is among the shown rows: its row's index in the pool, or -1.
    int shown_row_of(const QObject* widget) const;
    enum class Control { Remove, Details, Last };
    // The focused job and control, when the focus is in a shown row.
    struct FocusPlace {
        std::weak_ptr<const ConversionFile> job;
        qsizetype index = 0;  // where the job stood
        Control control = Control::Remove;
    };
    std::optional<FocusPlace> focus_place() const;
    // Gives the focus back after the rows were bound again: to the job that had it, or the one
    // that took its place. With `scroll`, the list scrolls to keep that job whole in view;
    // without, the focus goes to the nearest row in view instead.
    void settle_focus(const FocusPlace& had, bool scroll);
    void refresh_keeping(const std::optional<FocusPlace>& had);
    // Scrolls the job at `index` into view and gives its row's `control` the focus; false when
    // the row is not in view even so.
    bool focus_job(qsizetype index, Control control, Qt::FocusReason reason);

    const ConversionQueue& queue_;
    RemoveHandler on_remove_;
    DetailsHandler on_details_;
    std::vector<std::unique_ptr<Row>> pool_;
    std::unique_ptr<Row> measure_;  // never shown: measures rows that are not in view
    size_t shown_ = 0;
    qsizetype top_ = 0;     // the position in the queue of the job in the top row
    int plain_height_ = 0;  // the height of a row without a reason, the lowest a row can be
    // While rows are bound and placed, focus moves that Qt makes on its own (a focused control
    // hidden) are left alone: the focus is settled once, afterwards.
    bool laying_out_ = false;
    // While the focus is being settled, scrolling places the rows and nothing more.
    bool settling_ = false;
    bool refreshing_ = false;
    bool refresh_again_ = false;
};

}  // namespace orx
