#pragma once

#include <QString>
#include <memory>

#include "quality.h"
#include "queue_view.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace orx {

// The window's widgets, laid out as the window shows them, the lines under the heading, and the
// language menu. What the buttons do is the application's.
class WindowWidgets {
  public:
    WindowWidgets(const WindowWidgets&) = delete;
    WindowWidgets& operator=(const WindowWidgets&) = delete;

    std::unique_ptr<QWidget> root;
    QComboBox* format_menu = nullptr;
    // "Balanced", "Small", "High", "Same as source": each item's data is its Quality.
    QComboBox* quality_menu = nullptr;
    QPushButton* browse_button = nullptr;
    QPushButton* folder_button = nullptr;
    QPushButton* start_button = nullptr;
    QPushButton* stop_button = nullptr;
    QPushButton* clear_button = nullptr;
    QPushButton* visit_button = nullptr;
    // The language menu, in the title's top corner.
    QToolButton* language_button = nullptr;
    // The settings menu beside it, and in it "At once": how many files convert at the same
    // time, each action's data the number or kAutoParallelJobs.
    QToolButton* settings_button = nullptr;
    QMenu* at_once_menu = nullptr;
    QLabel* main_title = nullptr;
    QLabel* queue_label = nullptr;
    // One line about the last session (restored, or its journal unreadable); hidden until there
    // is something to say, and again at the next change to the queue.
    QLabel* notice_label = nullptr;
    // "N files not added: …": what the last addition left out, until the queue next changes.
    QLabel* left_out_label = nullptr;
    // Under the heading while a run goes: "N of M files done · about X left".
    QLabel* run_progress_label = nullptr;
    QueueView* file_scroll_frame = nullptr;

    // "Conversion Queue (N files)": in English "files" whatever N, as the heading has always
    // read; other languages take the form their count asks for.
    static QString queue_heading(qsizetype count);
    // The quality as the quality menu names it, in the language in use.
    static QString quality_text(Quality quality);
    // The language menu's command: remembers `code` (empty: the system's) for the next start,
    // and says so in the window.
    void choose_language(const QString& code);
    void show_notice(const QString& text);
    void hide_notice();
    // Highlights the list as the place where what is dragged would go.
    void show_drop_target(bool on);

  protected:
    // The window, titled and sized, still empty.
    WindowWidgets();
    ~WindowWidgets();
    // Lays the widgets out in `root`: the title in the font at `title_font_path` (bold in the
    // theme's font when it does not load), the list showing `queue`.
    void build(const ConversionQueue& queue, const QString& title_font_path,
               QueueView::RemoveHandler on_remove, QueueView::DetailsHandler on_details);

  private:
    QToolButton* make_language_button();
    QToolButton* make_settings_button();
};

}  // namespace orx
