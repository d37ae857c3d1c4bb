#include "queue_view.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orx {

namespace {
constexpr int kBarScale = 1000;
constexpr int kListMargin = 5;  // around the rows
constexpr int kRowGap = 10;     // between neighbouring rows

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
    return QueueView::tr("Remove %1 from the queue").arg(name);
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

// How far a file of unknown length has come: "0:37", "12:05", then "1h05", "10h05"; short
// enough for the percentage's place.
QString elapsed_text(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(seconds));
    if (s < 3600) return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1h%2").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
}

// The bar's value on its 0..1000 scale.
int bar_value(double progress) {
    return static_cast<int>(progress * kBarScale / 100.0);
}

// What a completed job's status says it did when it copied streams rather than encode them
// again: "completed · copied, not encoded again"; the plain status when it encoded everything.
QString completed_word(Copied copied) {
    switch (copied) {
        case Copied::Everything:
            return QueueView::tr("completed · copied, not encoded again");
        case Copied::Picture:
            return QueueView::tr("completed · picture copied, sound encoded");
        case Copied::Sound:
            return QueueView::tr("completed · sound copied, picture encoded");
        case Copied::Nothing:
            break;
    }
    return QueueView::tr("completed");
}

// "Status: " and the status; a completed job says what it copied, and whose output had to take
// another name says which ("Status: completed · copied, not encoded again (saved as a (2).mp4)");
// a skipped one says which output from before it left.
QString status_text(const QString& status, Copied copied, const QString& saved_as,
                    const QString& output) {
    // The statuses are words of the core; the row shows them in the user's language.
    static const char* const kStatusWords[] = {
        QT_TRANSLATE_NOOP("orx::QueueView", "queued"),
        QT_TRANSLATE_NOOP("orx::QueueView", "converting"),
        QT_TRANSLATE_NOOP("orx::QueueView", "completed"),
        QT_TRANSLATE_NOOP("orx::QueueView", "error"),
        QT_TRANSLATE_NOOP("orx::QueueView", "skipped"),
    };
    Q_UNUSED(kStatusWords);
    const QString word =
        status == kStatusCompleted
            ? completed_word(copied)
            : QCoreApplication::translate("orx::QueueView", status.toUtf8().constData());
    if (status == kStatusCompleted && !saved_as.isEmpty())
        return QueueView::tr("Status: %1 (saved as %2)").arg(word, file_name_of(saved_as));
    if (status == kStatusSkipped && !output.isEmpty())
        return QueueView::tr("Status: %1 (converted before: %2)").arg(word, file_name_of(output));
    return QueueView::tr("Status: %1").arg(word);
}

// Where a finished job's output is, in full: the row's tooltip and its Details. Empty while there
// is none.
QString output_text(const QString& status, const QString& output) {
    if (output.isEmpty()) return {};
    const QString path = QDir::toNativeSeparators(output);
    if (status == kStatusCompleted) return QueueView::tr("Saved as %1").arg(path);
    if (status == kStatusSkipped)
        return QueueView::tr("Converted before, and left as it was: %1").arg(path);
    return {};
}

}  // namespace

QString target_text(const JobTarget& target, const QString& elsewhere) {
    if (target.isEmpty()) return {};
    const QString format = target.format.toUpper();
    if (!elsewhere.isEmpty()) {
        const QString folder = QDir::toNativeSeparators(elsewhere);
        return target.format.isEmpty()
                   ? QueueView::tr("→ into %1: the original's folder takes no new file").arg(folder)
                   : QueueView::tr("→ %1, into %2: the original's folder takes no new file")
                         .arg(format, folder);
    }
    if (!target.beside) return QueueView::tr("→ %1").arg(format);
    return target.format.isEmpty() ? QueueView::tr("→ beside the original")
                                   : QueueView::tr("→ %1, beside the original").arg(format);
}

namespace {
// The core's own sentences that open a reason, in plain words; shown in the user's language.
// FFmpeg's lines under them, and any other text, stay as they are.
[[maybe_unused]] const char* const kPlainReasons[] = {
    QT_TRANSLATE_NOOP("orx::JobResult", "Could not determine file duration."),
    QT_TRANSLATE_NOOP("orx::JobResult", "The file is damaged or incomplete."),
    QT_TRANSLATE_NOOP("orx::JobResult",
                      "The converted file holds no audio or video; the input may be damaged."),
    QT_TRANSLATE_NOOP("orx::JobResult",
                      "The file holds no audio or video that this format can take."),
    QT_TRANSLATE_NOOP("orx::JobResult",
                      "This file's audio or video is in a form FFmpeg cannot decode."),
    QT_TRANSLATE_NOOP("orx::JobResult", "Unknown FFmpeg error"),
    QT_TRANSLATE_NOOP("orx::JobResult", "Output file would overwrite an input file."),
};

// The reason the job failed, not FFmpeg's whole report: that is behind the Details button.
QString error_text(const JobView& job) {
    QString reason = job.error_reason.isEmpty() ? job.error_message : job.error_reason;
    const qsizetype end = reason.indexOf(u'\n');
    const QString first = reason.left(end);
    const QString said = QCoreApplication::translate("orx::JobResult", first.toUtf8().constData());
    if (said != first) reason.replace(0, first.size(), said);
    return QueueView::tr("Error: %1").arg(reason);
}
}  // namespace

// A row's widgets and what they show now, so that binding it again touches only what changed.
struct QueueView::Row {
    const ConversionFile* job = nullptr;  // which job is shown; null when none
    std::weak_ptr<const ConversionFile> job_ref;
    QString id;
    QString name;
    QString status;
    QString saved_as;
    Copied copied = Copied::Nothing;
    QString output;   // where a finished job's output is, in words; empty for none
    QString target;   // the job's own target, said after its status; empty for none
    QString error;    // shown only while the status is "error"
    QString details;  // the whole text, for the Details button
    bool failed = false;
    QString percent;
    int bar = -1;

    QFrame* frame = nullptr;
    QVBoxLayout* left = nullptr;
    QLabel* name_label = nullptr;
    QLabel* status_label = nullptr;
    QWidget* error_box = nullptr;  // the error label
    QLabel* error_label = nullptr;
    QPushButton* details_btn = nullptr;
    QProgressBar* progress_bar = nullptr;
    QLabel* progress_label = nullptr;
    QPushButton* remove_btn = nullptr;

    // The name, and what says it: the name label's text and tooltip, the remove button's.
    void show_name() {
        name_label->setText(name);
        name_label->setToolTip(name);
        remove_btn->setToolTip(remove_text(name));
        remove_btn->setAccessibleName(remove_text(name));
        frame->setAccessibleName(name);
    }
    void show_status() {
        const QString text = status_text(status, copied, saved_as, output_file);
        status_label->setText(target.isEmpty() ? text : text + QStringLiteral(" · ") + target);
        status_label->setToolTip(output);
    }
    QString output_file;  // the output's path, for the status line
    // The last of the row's controls in tab order.
    QWidget* last_control() const {
        return details_btn->isVisibleTo(frame) ? static_cast<QWidget*>(details_btn) : remove_btn;
    }
};

QueueView::QueueView(const ConversionQueue& queue, RemoveHandler on_remove,
                     DetailsHandler on_details)
    : queue_(queue), on_remove_(std::move(on_remove)), on_details_(std::move(on_details)) {
    // Rows fit the width instead: long texts are elided, so the controls stay in view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setObjectName(QStringLiteral("file_list"));
    // The rows' buttons take the focus; the list itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    measure_ = build_row();
    measure_->frame->hide();
    update_range();
}

QueueView::~QueueView() = default;

int QueueView::minimum_row_width(const QWidget& context) {
    const QFontMetrics metrics = context.fontMetrics();
    // List and row margins, some forty letters of name or reason, the gaps, the remove button, the
    // bar, and the percentage.
    return 5 + 10 + metrics.averageCharWidth() * 40 + 20 + 30 + 20 + 150 + 5 +
           metrics.horizontalAdvance(QStringLiteral("100%")) + 2 + 10 + 5;
}

std::unique_ptr<QueueView::Row> QueueView::build_row() {
    auto row = std::make_unique<Row>();
    row->frame = new QFrame(viewport());
    row->frame->setObjectName(QStringLiteral("frame"));
    auto* line = new QHBoxLayout(row->frame);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(20);

    auto* left = row->left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("left_frame"));
    left->setSpacing(2);
    row->name_label = make_label("name_label", QString(), row->frame);
    row->status_label = make_label("status_label", QString(), row->frame);
    left->addWidget(row->name_label);
    // Details stands at the end of the status line: a failure's whole report, or where a
    // finished job's output is.
    auto* status_line = new QHBoxLayout;
    status_line->setObjectName(QStringLiteral("status_line"));
    status_line->setSpacing(8);
    status_line->addWidget(row->status_label, 1);
    row->details_btn = new QPushButton(tr("Details"), row->frame);
    row->details_btn->setObjectName(QStringLiteral("details_btn"));
    row->details_btn->setCursor(Qt::PointingHandCursor);
    status_line->addWidget(row->details_btn, 0, Qt::AlignVCenter);
    left->addLayout(status_line);

    row->error_box = new QWidget(row->frame);
    row->error_box->setObjectName(QStringLiteral("error_box"));
    auto* error_line = new QHBoxLayout(row->error_box);
    error_line->setContentsMargins(0, 0, 0, 0);
    error_line->setSpacing(8);
    row->error_label = new ReasonLabel(QString(), row->error_box);
    error_line->addWidget(row->error_label, 1);
    left->addWidget(row->error_box);
    line->addLayout(left, 1);

    row->remove_btn = new RemoveButton(row->frame);
    line->addWidget(row->remove_btn);

    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("right_frame"));
    right->setSpacing(5);
    row->progress_bar = new QProgressBar(row->frame);
    row->progress_bar->setObjectName(QStringLiteral("progress_bar"));
    row->progress_bar->setFixedSize(150, 10);
    row->progress_bar->setRange(0, kBarScale);
    row->progress_bar->setTextVisible(false);
    row->progress_label = make_label("progress_label", QString(), row->frame);
    // A fixed size keeps a new percentage from asking the row to be laid out again.
    const QFontMetrics metrics = row->progress_label->fontMetrics();
    row->progress_label->setFixedSize(std::max(metrics.horizontalAdvance(QStringLiteral("100%")),
                                               metrics.horizontalAdvance(QStringLiteral("00:00"))) +
                                          2,
                                      metrics.height());
    right->addWidget(row->progress_bar);
    right->addWidget(row->progress_label);
    line->addLayout(right);

    // Shown towards their row, so that a row that is itself not shown still measures them.
    for (QWidget* child : row->frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(child != row->error_box && child != row->details_btn);
    row->error_label->show();

    // The handlers read the row's job at the click: a row bound to another job since it was
    // built acts on the job it shows now.
    Row* self = row.get();
    QObject::connect(row->remove_btn, &QPushButton::clicked, row->frame,
                     [this, self] { on_remove_(self->job_ref); });
    QObject::connect(row->details_btn, &QPushButton::clicked, row->frame, [this, self] {
        if (on_details_) on_details_(self->name, self->details, self->failed);
    });
    row->remove_btn->installEventFilter(this);
    row->details_btn->installEventFilter(this);
    return row;
}

// The control that Tab reaches just before the list: Qt orders tab stops only after one.
QWidget* QueueView::last_control_before() {
    QWidget* before = previousInFocusChain();
    while (before != this && before != window() && !(before->focusPolicy() & Qt::TabFocus))
        before = before->previousInFocusChain();
    return before;
}

QueueView::Row& QueueView::pool_row(size_t i) {
    while (pool_.size() <= i) {
        pool_.push_back(build_row());
        // Rows follow each other in tab order, in row order, where the list stands in it: after
        // the queue's controls.
        QWidget* before =
            pool_.size() == 1 ? last_control_before() : pool_[pool_.size() - 2]->details_btn;
        Row& row = *pool_.back();
        QWidget::setTabOrder(before, row.remove_btn);
        QWidget::setTabOrder(row.remove_btn, row.details_btn);
    }
    return *pool_[i];
}

bool QueueView::bind(Row& row, const JobView& job) {
    row.job = job.job.get();
    row.job_ref = job.job;
    row.id = job.id;
    if (row.name != job.name || row.name_label->text().isEmpty()) {
        row.name = job.name;
        row.show_name();
    }
    const QString target = target_text(job.target, job.elsewhere);
    const QString output = output_text(job.status, job.output);
    if (row.status != job.status || row.saved_as != job.saved_as || row.copied != job.copied ||
        row.target != target || row.output != output || row.status_label->text().isEmpty()) {
        row.status = job.status;
        row.saved_as = job.saved_as;
        row.copied = job.copied;
        row.output = output;
        row.output_file = job.output;
        row.target = target;
        row.show_status();
    }
    const bool failed = job.status == kStatusError;
    const QString error = failed ? error_text(job) : QString();
    row.failed = failed;
    row.details = !failed                       ? output
                  : job.error_details.isEmpty() ? job.error_message
                                                : job.error_details;
    const bool details = !row.details.isEmpty();
    if (row.details_btn->isVisibleTo(row.frame) != details) row.details_btn->setVisible(details);
    if (details)
        row.details_btn->setToolTip(failed ? tr("Show FFmpeg's whole report")
                                           : tr("Show where the output is"));
    bool resized = false;
    if (row.error != error) {
        row.error = error;
        row.error_label->setText(error);
        resized = true;
    }
    if (row.error_box->isVisibleTo(row.frame) != failed) {
        row.error_box->setVisible(failed);
        resized = true;
    }
    // The row's height is asked for at once, before the layouts would learn of the change: every
    // cached size on the way from the reason up to the row is dropped now.
    if (resized) {
        row.error_box->layout()->invalidate();
        row.error_box->updateGeometry();
        row.left->invalidate();
        row.frame->layout()->invalidate();
    }
    const int bar = bar_value(job.progress);
    if (row.bar != bar) {
        row.bar = bar;
        row.progress_bar->setValue(bar);
    }
    QString percent = job.elapsed >= 0.0 ? elapsed_text(job.elapsed) : percent_text(job.progress);
    if (row.percent != percent) {
        row.percent = std::move(percent);
        row.progress_label->setText(row.percent);
    }
    return resized;
}

int QueueView::row_width() const {
    return std::max(viewport()->width() - 2 * kListMargin, 1);
}

// The rows' width with the scroll bar shown or not, whichever it is now.
int QueueView::row_width(bool with_bar) const {
    const QScrollBar* bar = verticalScrollBar();
    const bool shown = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const int bar_width = shown ? bar->width() : bar->sizeHint().width();
    const int width = viewport()->width() + (shown ? bar_width : 0) - (with_bar ? bar_width : 0);
    return std::max(width - 2 * kListMargin, 1);
}

int QueueView::row_height(Row& row) const {
    return row_height(row, row_width());
}

int QueueView::row_height(Row& row, int width) const {
    row.frame->ensurePolished();
    return row.frame->hasHeightForWidth() ? row.frame->heightForWidth(width)
                                          : row.frame->sizeHint().height();
}

// How many rows can be in view at once: no row is lower than one without a reason.
int QueueView::capacity() const {
    return viewport()->height() / (plain_height_ + kRowGap) + 2;
}

void QueueView::refresh() {
    refresh_keeping(focus_place());
}

void QueueView::refresh_keeping(const std::optional<FocusPlace>& had) {
    // Showing or hiding the scroll bar resizes the rows, which may come back here.
    if (refreshing_) {
        refresh_again_ = true;
        return;
    }
    refreshing_ = true;
    // The rows are laid out once the width is settled: the range decides the scroll bar, and
    // the scroll bar the width.
    for (int round = 0; round < 3; ++round) {
        refresh_again_ = false;
        update_range();
        if (!refresh_again_) break;
    }
    top_ = verticalScrollBar()->value();
    place_rows();
    refreshing_ = false;
    if (had) settle_focus(*had, true);
}

void QueueView::refresh_job(const JobPtr& job) {
    for (size_t i = 0; i < shown_; ++i) {
        Row& row = *pool_[i];
        if (row.job != job.get()) continue;
        // A bound row's job is in the queue: only this thread removes jobs, and it refreshes
        // the view after every removal. Only the reason changes a row's height: names and
        // statuses are one line each.
        const std::optional<FocusPlace> had = focus_place();
        laying_out_ = true;
        const bool resized = bind(row, queue_.view_of(job));
        laying_out_ = false;
        if (resized)
            refresh_keeping(had);
        else if (had)
            settle_focus(*had, false);
        return;
    }
    // A job out of view still sets the scroll range where it is on the last page: its row may
    // have grown or shrunk.
    const qsizetype count = queue_.size();
    const std::vector<JobView> last =
        queue_.take_view(std::max<qsizetype>(0, count - capacity()), capacity());
    if (std::any_of(last.begin(), last.end(),
                    [&](const JobView& view) { return view.job.get() == job.get(); }))
        refresh_keeping(focus_place());
}

// The scroll range: every job can be the top row, but the last page is full where it can be.
void QueueView::update_range() {
    if (plain_height_ == 0) {
        JobView plain;
        plain.name = QStringLiteral("x");
        plain.status = kStatusQueued;
        bind(*measure_, plain);
        plain_height_ = row_height(*measure_);
    }
    const qsizetype count = queue_.size();
    const int room = viewport()->height() - 2 * kListMargin;
    const std::vector<JobView> last =
        queue_.take_view(std::max<qsizetype>(0, count - capacity()), capacity());
    // How many of the last jobs fill the last page with rows of `width`.
    const auto fit_at = [&](int width) {
        qsizetype fit = 0;
        int used = 0;
        for (auto job = last.rbegin(); job != last.rend(); ++job) {
            bind(*measure_, *job);
            used += row_height(*measure_, width);
            if (used > room && fit > 0) break;
            ++fit;
            used += kRowGap;
        }
        return fit;
    };
    // The scroll bar is wanted only where the rows do not all fit without it: rows that wrap
    // their reason at the narrower width could otherwise keep a bar that a wider list would not
    // need, and the list's look would depend on what came before.
    qsizetype fit = fit_at(row_width(false));
    if (fit < count) fit = fit_at(row_width(true));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(std::max<qsizetype>(0, count - fit)));
    // Shown or hidden now, not when the event loop gets to it, so that the rows are laid out
    // once for the width they will have.
    setVerticalScrollBarPolicy(bar->maximum() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    bar->setPageStep(std::max<int>(1, int(fit)));
}

void QueueView::place_rows() {
    if (laying_out_) return;
    laying_out_ = true;
    qsizetype asked = capacity();
    std::vector<JobView> jobs = queue_.take_view(top_, asked);
    const int width = row_width();
    const int bottom = viewport()->height();
    int y = kListMargin;
    size_t i = 0;
    for (;;) {
        for (; i < jobs.size() && y < bottom; ++i) {
            Row& row = pool_row(i);
            bind(row, jobs[i]);
            const int height = row_height(row);
            row.frame->setGeometry(kListMargin, y, width, height);
            row.frame->show();
            y += height + kRowGap;
        }
        // Rows lower than the lowest one measured (the font changed since) leave room: the
        // next jobs take it, whatever the measure said.
        if (y >= bottom || qsizetype(jobs.size()) < asked) break;
        std::vector<JobView> more = queue_.take_view(top_ + asked, asked);
        asked += asked;
        if (more.empty()) break;
        std::move(more.begin(), more.end(), std::back_inserter(jobs));
    }
    for (size_t j = i; j < pool_.size(); ++j) {
        if (pool_[j]->frame->isVisibleTo(viewport())) pool_[j]->frame->hide();
        pool_[j]->job = nullptr;
        pool_[j]->job_ref.reset();
    }
    shown_ = i;
    laying_out_ = false;
}

std::optional<QueueView::FocusPlace> QueueView::focus_place() const {
    QWidget* focus = QApplication::focusWidget();
    const int at = shown_row_of(focus);
    if (at < 0) return std::nullopt;
    const Row& row = *pool_[size_t(at)];
    return FocusPlace{row.job_ref, top_ + at,
                      focus == row.details_btn ? Control::Details : Control::Remove};
}

void QueueView::settle_focus(const FocusPlace& had, bool scroll) {
    const qsizetype count = queue_.size();
    if (count == 0) {
        // The list is empty: the focus goes on to the next control of the window, as Qt does
        // for a control that is hidden.
        QWidget* focus = QApplication::focusWidget();
        if (focus && viewport()->isAncestorOf(focus) && !focus->isVisibleTo(window()))
            QAbstractScrollArea::focusNextPrevChild(true);
        return;
    }
    // The job itself where it is still queued, else the one that took its place.
    qsizetype index = -1;
    if (const auto job = had.job.lock()) index = queue_.position_of(job.get());
    if (index < 0) index = std::min(had.index, count - 1);
    if (!scroll && shown_ > 0) index = std::clamp(index, top_, top_ + qsizetype(shown_) - 1);
    focus_job(index, had.control, Qt::OtherFocusReason);
}

void QueueView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void QueueView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A row's height follows the font and the style: the plain row is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        plain_height_ = 0;
        refresh();
    }
}

void QueueView::scrollContentsBy(int, int) {
    top_ = verticalScrollBar()->value();
    if (refreshing_) return;  // a refresh places the rows when it is done
    const std::optional<FocusPlace> had = settling_ ? std::nullopt : focus_place();
    place_rows();
    if (had) settle_focus(*had, false);
}

void QueueView::scroll_to_row(qsizetype index) {
    QScrollBar* bar = verticalScrollBar();
    if (index < first_row()) {
        bar->setValue(int(index));
        return;
    }
    // Down a row at a time until the row is in view, whole where it fits.
    while (bar->value() < bar->maximum()) {
        const qsizetype at = index - first_row();
        if (at < qsizetype(shown_)) {
            const QFrame* frame = pool_[size_t(at)]->frame;
            if (at == 0 || frame->geometry().bottom() < viewport()->height()) return;
        }
        bar->setValue(bar->value() + 1);
    }
}

int QueueView::shown_row_of(const QObject* widget) const {
    for (size_t i = 0; i < shown_; ++i) {
        if (widget && pool_[i]->frame->isAncestorOf(qobject_cast<const QWidget*>(widget)))
            return int(i);
    }
    return -1;
}

bool QueueView::focus_job(qsizetype index, Control control, Qt::FocusReason reason) {
    const bool was_settling = settling_;
    settling_ = true;
    scroll_to_row(index);
    const qsizetype at = index - first_row();
    bool found = false;
    if (at >= 0 && at < qsizetype(shown_)) {
        const Row& row = *pool_[size_t(at)];
        QWidget* target = control == Control::Remove ? row.remove_btn : row.last_control();
        if (target != QApplication::focusWidget()) target->setFocus(reason);
        found = true;
    }
    settling_ = was_settling;
    return found;
}

bool QueueView::eventFilter(QObject* watched, QEvent* event) {
    const int at = shown_row_of(watched);
    if (at < 0) return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (laying_out_ || settling_) return false;
        // A control that takes the focus brings its whole row into view; the focus stays with
        // the job, which another row widget may show after scrolling.
        focus_job(first_row() + at,
                  watched == pool_[size_t(at)]->details_btn ? Control::Details : Control::Remove,
                  static_cast<QFocusEvent*>(event)->reason());
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Delete) {
            on_remove_(pool_[size_t(at)]->job_ref);
            return true;
        }
        // The arrows, Page Up and Down, Home and End move along the list as in any list.
        const qsizetype here = first_row() + at;
        const qsizetype page = std::max<qsizetype>(1, qsizetype(shown_) - 1);
        qsizetype to = -1;
        switch (key->key()) {
            case Qt::Key_Up:
                to = here - 1;
                break;
            case Qt::Key_Down:
                to = here + 1;
                break;
            case Qt::Key_PageUp:
                to = here - page;
                break;
            case Qt::Key_PageDown:
                to = here + page;
                break;
            case Qt::Key_Home:
                to = 0;
                break;
            case Qt::Key_End:
                to = queue_.size() - 1;
                break;
            default:
                return false;
        }
        focus_job(std::clamp<qsizetype>(to, 0, queue_.size() - 1), Control::Remove,
                  Qt::ShortcutFocusReason);
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Tab goes on past the rows in view: from the last shown row to the next job's row, from the
// first back to the one before, scrolling as it goes.
bool QueueView::focusNextPrevChild(bool next) {
    // A focused control hidden while the rows are bound again: the focus is settled afterwards.
    if (laying_out_) return true;
    QWidget* focus = QApplication::focusWidget();
    const int at = shown_row_of(focus);
    if (at >= 0) {
        const Row& row = *pool_[size_t(at)];
        const qsizetype job_index = first_row() + at;
        if (next && focus == row.last_control() && job_index + 1 < queue_.size() &&
            at + 1 >= int(shown_) && focus_job(job_index + 1, Control::Remove, Qt::TabFocusReason))
            return true;
        if (!next && focus == row.remove_btn && at == 0 && job_index > 0 &&
            focus_job(job_index - 1, Control::Last, Qt::BacktabFocusReason))
            return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace orx
