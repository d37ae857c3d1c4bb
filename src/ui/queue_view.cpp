#include "queue_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orx {

namespace {
constexpr int kBarScale = 1000;

QLabel* make_label(const char* object_name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(object_name));
    // File names and FFmpeg's text are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}
}  // namespace

QString percent_text(double progress) {
    return QString::number(static_cast<long long>(progress)) + u'%';
}

int bar_value(double progress) {
    return static_cast<int>(progress * kBarScale / 100.0);
}

struct QueueView::Row {
    QFrame* frame = nullptr;
    QVBoxLayout* left = nullptr;
    QLabel* name_label = nullptr;
    QLabel* status_label = nullptr;
    QLabel* error_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QLabel* progress_label = nullptr;
    QPushButton* remove_btn = nullptr;
    QString id;
};

QueueView::QueueView(QScrollArea* area, RemoveHandler on_remove)
    : list_(new QWidget), layout_(new QVBoxLayout(list_)), on_remove_(std::move(on_remove)) {
    list_->setObjectName(QStringLiteral("file_list"));
    layout_->setContentsMargins(5, 5, 5, 5);
    layout_->setSpacing(10);
    layout_->addStretch(1);
    area->setWidgetResizable(true);
    area->setWidget(list_);
}

QueueView::~QueueView() = default;

std::unique_ptr<QueueView::Row> QueueView::build_row(const JobView& job) {
    auto row = std::make_unique<Row>();
    row->id = job.id;
    row->frame = new QFrame;
    row->frame->setObjectName(QStringLiteral("frame"));
    auto* line = new QHBoxLayout(row->frame);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(20);

    row->left = new QVBoxLayout;
    row->left->setObjectName(QStringLiteral("left_frame"));
    row->left->setSpacing(2);
    row->name_label = make_label("name_label", job.name, row->frame);
    row->status_label =
        make_label("status_label", QStringLiteral("Status: ") + job.status, row->frame);
    row->left->addWidget(row->name_label);
    row->left->addWidget(row->status_label);
    if (job.status == kStatusError) {
        row->error_label =
            make_label("error_label", QStringLiteral("Error: ") + job.error_message, row->frame);
        row->left->addWidget(row->error_label);
    }
    line->addLayout(row->left, 1);

    row->remove_btn = new QPushButton(QStringLiteral("🗑️"), row->frame);
    row->remove_btn->setObjectName(QStringLiteral("remove_btn"));
    row->remove_btn->setFixedSize(30, 30);
    const QString id = job.id;
    QObject::connect(row->remove_btn, &QPushButton::clicked, row->frame,
                     [this, id] { on_remove_(id); });
    line->addWidget(row->remove_btn);

    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("right_frame"));
    right->setSpacing(5);
    row->progress_bar = new QProgressBar(row->frame);
    row->progress_bar->setObjectName(QStringLiteral("progress_bar"));
    row->progress_bar->setFixedSize(150, 10);
    row->progress_bar->setRange(0, kBarScale);
    row->progress_bar->setTextVisible(false);
    row->progress_bar->setValue(bar_value(job.progress));
    row->progress_label = make_label("progress_label", percent_text(job.progress), row->frame);
    right->addWidget(row->progress_bar);
    right->addWidget(row->progress_label);
    line->addLayout(right);
    return row;
}

void QueueView::show(const std::vector<JobView>& view) {
    for (auto& row : rows_) delete row->frame;
    rows_.clear();
    for (const JobView& job : view) {
        auto row = build_row(job);
        layout_->insertWidget(layout_->count() - 1, row->frame);
        rows_.push_back(std::move(row));
    }
}

}  // namespace orx
