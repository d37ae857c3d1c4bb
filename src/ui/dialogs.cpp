#include "dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orx {

QStringList DesktopDialogs::open_files(QWidget* parent, const QString& title,
                                       const QString& filters) {
    return QFileDialog::getOpenFileNames(parent, title, QString(), filters);
}

QString DesktopDialogs::choose_folder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

void DesktopDialogs::message(QWidget* parent, MessageKind kind, const QString& title,
                             const QString& text) {
    switch (kind) {
        case MessageKind::Error:
            QMessageBox::critical(parent, title, text);
            break;
        case MessageKind::Warning:
            QMessageBox::warning(parent, title, text);
            break;
        case MessageKind::Information:
            QMessageBox::information(parent, title, text);
            break;
    }
}

void DesktopDialogs::open_url(const QUrl& url) {
    // Failure to open is not reported: the user can type the address.
    QDesktopServices::openUrl(url);
}

void DesktopDialogs::show_text(QWidget* parent, const QString& title, const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.resize(720, 420);
    auto* column = new QVBoxLayout(&dialog);
    auto* box = new QPlainTextEdit(text, &dialog);
    box->setObjectName(QStringLiteral("details_text"));
    box->setReadOnly(true);
    // FFmpeg's report lines up in columns, and some of its lines are very long.
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    // Scrolled to the end, where FFmpeg says why it stopped.
    box->moveCursor(QTextCursor::End);
    dialog.exec();
}

int DesktopDialogs::choose(QWidget* parent, const QString& title, const QString& text,
                           const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) buttons << box.addButton(choice, QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.setEscapeButton(cancel);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

}  // namespace orx
