#pragma once

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <algorithm>

#include "dialogs.h"

namespace orx::test {

// Shows no dialog and remembers each message as "title|text".
struct RecordingDialogs : SilentDialogs {
    QStringList messages;
    QStringList questions;  // each question's title and text; all are answered with the first
    void message(QWidget*, MessageKind, const QString& title, const QString& text) override {
        messages << title + "|" + text;
    }
    int choose(QWidget*, const QString& title, const QString& text, const QStringList&) override {
        questions << title + "|" + text;
        return 0;
    }
};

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

// The rows a list area shows, top to bottom: its visible row widgets. A row widget that is not
// bound to a job in view is hidden.
inline QList<QFrame*> row_frames(QWidget* list) {
    QList<QFrame*> rows;
    for (QFrame* row :
         list->findChildren<QFrame*>(QStringLiteral("frame"), Qt::FindDirectChildrenOnly)) {
        if (row->isVisibleTo(list)) rows << row;
    }
    std::sort(rows.begin(), rows.end(),
              [](QFrame* a, QFrame* b) { return a->geometry().top() < b->geometry().top(); });
    return rows;
}

inline RowText read_row(QFrame* row) {
    auto* error = row->findChild<QLabel*>("error_label");
    return {row->findChild<QLabel*>("name_label")->text(),
            row->findChild<QLabel*>("status_label")->text(),
            error && error->isVisibleTo(row) ? error->text() : QStringLiteral("<none>"),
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
