#pragma once

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTest>
#include <algorithm>

namespace orx::test {

// What one row of the queue view shows, read off its widgets.
struct RowText {
    QString name, status, error, percent;
    int bar = -1;
    bool operator==(const RowText&) const = default;
};

inline char* toString(const RowText& row) {
    return QTest::toString(QStringLiteral("[%1 | %2 | %3 | %4 | %5]")
                               .arg(row.name, row.status, row.error, row.percent)
                               .arg(row.bar));
}

// The rows of a list area, in the order its layout shows them.
inline QList<QFrame*> row_frames(QWidget* list) {
    QList<QFrame*> rows = list->findChildren<QFrame*>("frame", Qt::FindDirectChildrenOnly);
    std::sort(rows.begin(), rows.end(), [list](QFrame* a, QFrame* b) {
        return list->layout()->indexOf(a) < list->layout()->indexOf(b);
    });
    return rows;
}

inline RowText read_row(QFrame* row) {
    auto* error = row->findChild<QLabel*>("error_label");
    return {row->findChild<QLabel*>("name_label")->text(),
            row->findChild<QLabel*>("status_label")->text(),
            error ? error->text() : QStringLiteral("<none>"),
            row->findChild<QLabel*>("progress_label")->text(),
            row->findChild<QProgressBar*>("progress_bar")->value()};
}

inline QList<RowText> shown_rows(QWidget* list) {
    QList<RowText> out;
    for (QFrame* row : row_frames(list)) out << read_row(row);
    return out;
}

}  // namespace orx::test
