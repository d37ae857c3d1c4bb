#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace orx {

enum class MessageKind { Error, Warning, Information };

// Every dialog, message box and browser hand-off of the window goes through this, so that the
// commands can be driven without a modal dialog.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // The chosen files in the dialog's order; empty when cancelled.
    virtual QStringList open_files(QWidget* parent, const QString& title,
                                   const QString& filters) = 0;
    // The chosen folder; empty when cancelled.
    virtual QString choose_folder(QWidget* parent, const QString& title) = 0;
    virtual void message(QWidget* parent, MessageKind kind, const QString& title,
                         const QString& text) = 0;
    virtual void open_url(const QUrl& url) = 0;
    // A long text in a bounded, scrolling box the user can select and copy from.
    virtual void show_text(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question whose answers are `choices`, each a button, the first the default, and Cancel:
    // the index of the choice taken, or -1 when the user cancelled (Cancel, Escape, closing
    // the box).
    virtual int choose(QWidget* parent, const QString& title, const QString& text,
                       const QStringList& choices) = 0;
};

// The real, modal dialogs of the desktop.
class DesktopDialogs : public Dialogs {
  public:
    QStringList open_files(QWidget* parent, const QString& title, const QString& filters) override;
    QString choose_folder(QWidget* parent, const QString& title) override;
    void message(QWidget* parent, MessageKind kind, const QString& title,
                 const QString& text) override;
    void open_url(const QUrl& url) override;
    void show_text(QWidget* parent, const QString& title, const QString& text) override;
    int choose(QWidget* parent, const QString& title, const QString& text,
               const QStringList& choices) override;
};

// Answers every dialog as if the user cancelled it, and a question with its default choice, and
// shows nothing: for driving the window without a person (benchmarks, tests).
class SilentDialogs : public Dialogs {
  public:
    QStringList open_files(QWidget*, const QString&, const QString&) override { return {}; }
    QString choose_folder(QWidget*, const QString&) override { return {}; }
    void message(QWidget*, MessageKind, const QString&, const QString&) override {}
    void open_url(const QUrl&) override {}
    void show_text(QWidget*, const QString&, const QString&) override {}
    int choose(QWidget*, const QString&, const QString&, const QStringList&) override { return 0; }
};

}  // namespace orx
