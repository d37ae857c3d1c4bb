#include "dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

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

}  // namespace orx
