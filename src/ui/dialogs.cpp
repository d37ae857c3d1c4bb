#include "dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace orx {

namespace {

// What a title bar holds beside the title, in lines of its font: the window's icon and its
// minimise, maximise and close buttons (a window manager may show all three on a box, as openbox
// does), each about a line and a half wide with its gaps, and the frame's edges. Windows' caption
// buttons are nearly three lines wide, but a box there shows only the close button.
constexpr int kTitleBarRoomInLines = 7;

// A window manager draws a box's title beside its own buttons and cuts what does not fit
// ("Conv… plete"), while Qt sizes a message box for its text and leaves its title little room.
// The box is made at least as wide as the title in the title bar's font, taken bold as many
// window managers draw it, and the room for the buttons; never wider than the screen.
void make_room_for_title(QMessageBox& box) {
    int title = 0;
    int line = 0;
    for (QFont font : {QFontDatabase::systemFont(QFontDatabase::TitleFont), box.font()}) {
        font.setBold(true);
        const QFontMetrics metrics(font);
        title = std::max(title, metrics.horizontalAdvance(box.windowTitle()));
        line = std::max(line, metrics.height());
    }
    int width = title + kTitleBarRoomInLines * line;
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width());
    // QMessageBox fixes its size from its layout's whenever it lays itself out, whatever minimum
    // the box itself is given: the width goes into the layout, as an empty item across the first
    // row. The layout is made anew only when the icon, informative text or check box change,
    // which nothing does after this.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                      grid->columnCount());
    } else {
        box.setMinimumWidth(width);
    }
}

QMessageBox::Icon icon_of(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

QStringList DesktopDialogs::open_files(QWidget* parent, const QString& title,
                                       const QString& filters) {
    return QFileDialog::getOpenFileNames(parent, title, QString(), filters);
}

QString DesktopDialogs::choose_folder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

void DesktopDialogs::message(QWidget* parent, MessageKind kind, const QString& title,
                             const QString& text) {
    QMessageBox box(icon_of(kind), title, text, QMessageBox::Ok, parent);
    make_room_for_title(box);
    box.exec();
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
    make_room_for_title(box);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

}  // namespace orx
