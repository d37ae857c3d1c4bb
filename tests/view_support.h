#pragma once

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTest>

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

// The rows of a list area, in the order its layouts show them, however they are grouped.
inline void collect_rows(QWidget* widget, QList<QFrame*>& rows) {
    if (!widget->layout()) return;
    for (int i = 0; i < widget->layout()->count(); ++i) {
        QWidget* child = widget->layout()->itemAt(i)->widget();
        if (!child) continue;
        if (child->objectName() == QLatin1String("frame"))
            rows << static_cast<QFrame*>(child);
        else
            collect_rows(child, rows);
    }
}

inline QList<QFrame*> row_frames(QWidget* list) {
    QList<QFrame*> rows;
    collect_rows(list, rows);
    // Every row widget in the list is laid out: none is left over from an older view.
    const QList<QFrame*> all = list->findChildren<QFrame*>(QStringLiteral("frame"));
    if (all.size() != rows.size())
        qWarning("%lld row widgets, %lld laid out", qsizetype(all.size()), qsizetype(rows.size()));
    return all.size() == rows.size() ? rows : QList<QFrame*>();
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

// The tooltips and accessible names of every row: "name tip|status tip|remove button's name".
inline QStringList shown_tips(QWidget* list) {
    QStringList out;
    for (QFrame* row : row_frames(list)) {
        auto* remove = row->findChild<QWidget*>("remove_btn");
        out << row->findChild<QLabel*>("name_label")->toolTip() + "|" +
                   row->findChild<QLabel*>("status_label")->toolTip() + "|" +
                   remove->accessibleName();
    }
    return out;
}

}  // namespace orx::test
