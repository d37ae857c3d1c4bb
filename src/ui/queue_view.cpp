#include "queue_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <unordered_map>

namespace orx {

namespace {
constexpr int kBarScale = 1000;
constexpr int kChunkRows = 50;
constexpr size_t kNew = size_t(-1);

// A plain-text label that never asks for more width than its row has; what it paints at a width is
// up to the kind of label. text() stays the whole text.
class FittedLabel : public QLabel {
  public:
    FittedLabel(const char* object_name, const QString& text, QWidget* parent) : QLabel(parent) {
        setObjectName(QLatin1String(object_name));
        // File names and FFmpeg's text are shown as they are, never read as markup.
        setTextFormat(Qt::PlainText);
        setText(text);
    }

  protected:
    virtual QStringList shown_lines(int width) const = 0;

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QFontMetrics metrics = fontMetrics();
        const QRect area = contentsRect();
        int top = area.top();
        for (const QString& line : shown_lines(area.width())) {
            painter.drawText(QRect(area.left(), top, area.width(), metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            top += metrics.lineSpacing();
        }
    }
};

// Each line that does not fit is elided in the middle, so that a file name keeps its start and
// its extension. Its size hint is worked out from line count alone, which also keeps building
// thousands of rows cheap.
class ElidedLabel : public FittedLabel {
  public:
    using FittedLabel::FittedLabel;
    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        return {metrics.averageCharWidth() * 12,
                (int(text().count(u'\n')) + 1) * metrics.lineSpacing()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  protected:
    QStringList shown_lines(int width) const override {
        QStringList out;
        for (const QString& line : text().split(u'\n'))
            out << fontMetrics().elidedText(line, Qt::ElideMiddle, width);
        return out;
    }
};

QLabel* make_label(const char* object_name, const QString& text, QWidget* parent) {
    return new ElidedLabel(object_name, text, parent);
}

// Why a job failed: wrapped to the row's width, at word boundaries where it can and anywhere where
// it must (a long path), so that a narrow window still shows the whole reason; a reason longer
// than a few lines ends in an ellipsis, the rest being behind Details.
class ReasonLabel : public FittedLabel {
  public:
    ReasonLabel(const QString& text, QWidget* parent) : FittedLabel("error_label", text, parent) {}
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return int(lines(width).size()) * fontMetrics().lineSpacing();
    }
    QSize sizeHint() const override {
        const int width = fontMetrics().averageCharWidth() * 60;
        return {fontMetrics().averageCharWidth() * 12, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, fontMetrics().lineSpacing()}; }

  protected:
    QStringList shown_lines(int width) const override { return lines(width); }

  private:
    static constexpr int kMaxLines = 6;

    // The text as shown at `width`, line by line; worked out once per width and text.
    const QStringList& lines(int width) const {
        if (width == cached_width_ && text() == cached_text_) return cached_lines_;
        cached_width_ = width;
        cached_text_ = text();
        cached_lines_.clear();
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QString rest;  // what does not fit in kMaxLines
        for (const QString& paragraph : cached_text_.split(u'\n')) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(width, 1));
                const QString piece = paragraph.mid(line.textStart(), line.textLength());
                if (cached_lines_.size() < kMaxLines)
                    cached_lines_ << piece;
                else
                    rest += piece;
            }
            layout.endLayout();
        }
        if (!rest.isEmpty()) {
            cached_lines_.last() = fontMetrics().elidedText(cached_lines_.last() + rest,
                                                            Qt::ElideRight, std::max(width, 1));
        }
        return cached_lines_;
    }

    mutable int cached_width_ = -1;
    mutable QString cached_text_;
    mutable QStringList cached_lines_;
};

QString remove_text(const QString& name) {
    return QStringLiteral("Remove %1 from the queue").arg(name);
}

// The remove button has a fixed size, so its size hint is that size: asking the style would shape
// its colour emoji on every layout pass, the single largest cost of building a row.
class RemoveButton : public QPushButton {
  public:
    RemoveButton(QWidget* parent) : QPushButton(QStringLiteral("🗑️"), parent) {
        setObjectName(QStringLiteral("remove_btn"));
        setFixedSize(kSize);
    }
    QSize sizeHint() const override { return kSize; }
    QSize minimumSizeHint() const override { return kSize; }

  private:
    static constexpr QSize kSize{30, 30};
};

// The percentage as the row shows it: the whole-number part and a percent sign.
QString percent_text(double progress) {
    return QString::number(static_cast<long long>(progress)) + u'%';
}

// The bar's value on its 0..1000 scale.
int bar_value(double progress) {
    return static_cast<int>(progress * kBarScale / 100.0);
}

// "Status: " and the status; a completed job whose output had to take another name says which.
QString status_text(const QString& status, const QString& saved_as) {
    QString text = QStringLiteral("Status: ") + status;
    if (status == kStatusCompleted && !saved_as.isEmpty())
        text += QStringLiteral(" (saved as %1)").arg(file_name_of(saved_as));
    return text;
}

// The reason the job failed, not FFmpeg's whole report: that is behind the Details button.
QString error_text(const JobView& job) {
    return QStringLiteral("Error: ") +
           (job.error_reason.isEmpty() ? job.error_message : job.error_reason);
}
}  // namespace

// A row's widgets and what they show now, so that an update touches only what changed.
struct QueueView::Row {
    std::shared_ptr<const ConversionFile> job;
    QString id;
    QString name;
    QString status;
    QString saved_as;
    QString error;          // shown only while the status is "error"
    QString error_message;  // the whole text, for the Details button
    QString percent;
    int bar = 0;

    QFrame* frame = nullptr;
    QVBoxLayout* left = nullptr;
    QLabel* name_label = nullptr;
    QLabel* status_label = nullptr;
    QWidget* error_box = nullptr;  // the error label and its Details button
    QLabel* error_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QLabel* progress_label = nullptr;
    QPushButton* remove_btn = nullptr;

    // The name, and what says it: the name label's text and tooltip, the remove button's.
    void show_name() {
        name_label->setText(name);
        name_label->setToolTip(name);
        remove_btn->setToolTip(remove_text(name));
        remove_btn->setAccessibleName(remove_text(name));
    }
    void show_status() {
        status_label->setText(status_text(status, saved_as));
        status_label->setToolTip(saved_as);
    }
};

QueueView::QueueView(QScrollArea* area, RemoveHandler on_remove, DetailsHandler on_details)
    : area_(area), on_remove_(std::move(on_remove)), on_details_(std::move(on_details)) {
    area_->setWidgetResizable(true);
    // Rows fit the width instead: long texts are elided, so the controls stay in view.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    replace_list();
}

int QueueView::minimum_row_width(const QWidget& context) {
    const QFontMetrics metrics = context.fontMetrics();
    // List and row margins, some forty letters of name or reason, the gaps, the remove button, the
    // bar, and the percentage.
    return 5 + 10 + metrics.averageCharWidth() * 40 + 20 + 30 + 20 + 150 + 5 +
           metrics.horizontalAdvance(QStringLiteral("100%")) + 2 + 10 + 5;
}

QueueView::~QueueView() = default;

// Rows live in chunks of this many, not side by side in one widget: Qt checks a widget that
// needs painting against all its siblings, so thousands of sibling rows made every paint cost
// the whole list.
QWidget* QueueView::make_chunk() {
    auto* chunk = new QWidget;
    chunk->setObjectName(QStringLiteral("row_chunk"));
    auto* column = new QVBoxLayout(chunk);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return chunk;
}

// A fresh, empty list widget in the area; the old one goes with all its rows at once, which
// spares the layout from forgetting its rows one by one.
void QueueView::replace_list() {
    rows_.clear();
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("file_list"));
    layout_ = new QVBoxLayout(list_);
    layout_->setContentsMargins(5, 5, 5, 5);
    layout_->setSpacing(10);
    layout_->addStretch(1);
    area_->setWidget(list_);  // deletes the old list
}

std::unique_ptr<QueueView::Row> QueueView::build_row(const JobView& job) {
    auto row = std::make_unique<Row>();
    row->job = job.job;
    row->id = job.id;
    row->name = job.name;
    row->status = job.status;
    row->saved_as = job.saved_as;
    row->percent = percent_text(job.progress);
    row->bar = bar_value(job.progress);

    row->frame = new QFrame;
    row->frame->setObjectName(QStringLiteral("frame"));
    auto* line = new QHBoxLayout(row->frame);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(20);

    row->left = new QVBoxLayout;
    row->left->setObjectName(QStringLiteral("left_frame"));
    row->left->setSpacing(2);
    row->name_label = make_label("name_label", QString(), row->frame);
    row->status_label = make_label("status_label", QString(), row->frame);
    row->left->addWidget(row->name_label);
    row->left->addWidget(row->status_label);
    line->addLayout(row->left, 1);
    set_error(*row, job);

    row->remove_btn = new RemoveButton(row->frame);
    row->show_name();
    row->show_status();
    // The connection goes with the frame, which is deleted before its Row; the id is read at
    // the click, so a kept row always removes the job it shows now.
    Row* self = row.get();
    QObject::connect(row->remove_btn, &QPushButton::clicked, row->frame,
                     [this, self] { on_remove_(QString(self->id)); });
    line->addWidget(row->remove_btn);

    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("right_frame"));
    right->setSpacing(5);
    row->progress_bar = new QProgressBar(row->frame);
    row->progress_bar->setObjectName(QStringLiteral("progress_bar"));
    row->progress_bar->setFixedSize(150, 10);
    row->progress_bar->setRange(0, kBarScale);
    row->progress_bar->setTextVisible(false);
    row->progress_bar->setValue(row->bar);
    row->progress_label = make_label("progress_label", row->percent, row->frame);
    // A fixed size keeps a new percentage from asking the whole list to be laid out again.
    const QFontMetrics metrics = row->progress_label->fontMetrics();
    row->progress_label->setFixedSize(metrics.horizontalAdvance(QStringLiteral("100%")) + 2,
                                      metrics.height());
    right->addWidget(row->progress_bar);
    right->addWidget(row->progress_label);
    line->addLayout(right);
    return row;
}

void QueueView::set_error(Row& row, const JobView& job) {
    const bool wanted = job.status == kStatusError;
    if (!wanted) {
        delete row.error_box;
        row.error_box = nullptr;
        row.error_label = nullptr;
        row.error.clear();
        row.error_message.clear();
        return;
    }
    const QString text = error_text(job);
    row.error_message = job.error_details.isEmpty() ? job.error_message : job.error_details;
    if (!row.error_box) {
        row.error_box = new QWidget(row.frame);
        row.error_box->setObjectName(QStringLiteral("error_box"));
        auto* line = new QHBoxLayout(row.error_box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        row.error_label = new ReasonLabel(text, row.error_box);
        auto* details = new QPushButton(QStringLiteral("Details"), row.error_box);
        details->setObjectName(QStringLiteral("details_btn"));
        details->setCursor(Qt::PointingHandCursor);
        details->setToolTip(QStringLiteral("Show FFmpeg's whole report"));
        Row* self = &row;
        QObject::connect(details, &QPushButton::clicked, row.error_box, [this, self] {
            if (on_details_) on_details_(self->name, self->error_message);
        });
        line->addWidget(row.error_label, 1);
        line->addWidget(details, 0, Qt::AlignTop);
        row.left->addWidget(row.error_box);
    } else if (row.error != text) {
        row.error_label->setText(text);
    }
    row.error = text;
}

void QueueView::update_row(Row& row, const JobView& job) {
    row.id = job.id;
    if (row.name != job.name) {
        row.name = job.name;
        row.show_name();
    }
    if (row.status != job.status || row.saved_as != job.saved_as) {
        row.status = job.status;
        row.saved_as = job.saved_as;
        row.show_status();
    }
    if (row.error_box || job.status == kStatusError) set_error(row, job);
    const int bar = bar_value(job.progress);
    if (row.bar != bar) {
        row.bar = bar;
        row.progress_bar->setValue(bar);
    }
    QString percent = percent_text(job.progress);
    if (row.percent != percent) {
        row.percent = std::move(percent);
        row.progress_label->setText(row.percent);
    }
}

void QueueView::show(const std::vector<JobView>& view) {
    std::unordered_map<const ConversionFile*, size_t> kept_at;
    kept_at.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) kept_at.emplace(rows_[i]->job.get(), i);

    // Kept rows are matched by their job. The queue only appends and removes, so kept rows stay
    // in their order and new ones come after them; anything else is drawn anew.
    std::vector<size_t> old_index(view.size(), kNew);
    size_t kept = 0;
    bool in_order = true;
    for (size_t i = 0; i < view.size(); ++i) {
        const auto found = kept_at.find(view[i].job.get());
        if (found == kept_at.end()) continue;
        old_index[i] = found->second;
        in_order = in_order && i == kept && (kept == 0 || old_index[i] > old_index[i - 1]);
        ++kept;
    }
    if (!in_order || (kept == 0 && !rows_.empty())) {
        replace_list();
        std::fill(old_index.begin(), old_index.end(), kNew);
    }

    std::vector<std::unique_ptr<Row>> next;
    next.reserve(view.size());
    for (size_t i = 0; i < view.size() && old_index[i] != kNew; ++i) {
        next.push_back(std::move(rows_[old_index[i]]));
        update_row(*next.back(), view[i]);
    }
    for (auto& leaver : rows_) {
        if (!leaver) continue;
        QWidget* chunk = leaver->frame->parentWidget();
        delete leaver->frame;
        // count(), not isEmpty(): a row that is about to be shown counts as empty.
        if (chunk->layout()->count() == 0) delete chunk;
    }
    rows_.clear();

    // New rows fill up the last chunk, then go into new chunks that are filled while they are
    // still apart from the window and attached whole.
    QWidget* open_chunk = nullptr;
    if (!next.empty()) {
        QWidget* last = next.back()->frame->parentWidget();
        if (last->layout()->count() < kChunkRows) open_chunk = last;
    }
    for (size_t i = next.size(); i < view.size();) {
        QWidget* chunk = open_chunk;
        const bool fresh = !chunk;
        if (fresh) chunk = make_chunk();
        open_chunk = nullptr;
        while (i < view.size() && chunk->layout()->count() < kChunkRows) {
            next.push_back(build_row(view[i++]));
            chunk->layout()->addWidget(next.back()->frame);
        }
        if (fresh) layout_->insertWidget(layout_->count() - 1, chunk);
    }
    rows_ = std::move(next);
}

}  // namespace orx
