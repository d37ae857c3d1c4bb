/*
 * Gives the whole application its look in three layers: the Fusion style draws the controls, a
 * dark palette colours them, and a style sheet overrides both for the widgets it names. The sheet
 * paints a light main panel with dark text, so the dark palette shows around that panel and in
 * widgets no rule matches. Rules find their widgets by object name, so a name changed where the
 * widget is built silently loses its styling here. The drop highlight depends on a dynamic
 * property in the same way.
 */
#include "theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

// Resources in a static library must be registered by hand, outside any namespace.
static void init_resources() {
    Q_INIT_RESOURCE(ui);
}

namespace orx {

namespace {

// Keyed by object name only, so that building a row costs no per-widget style sheet.
const char* const kStyleSheet = R"(
#main_frame { background: #f1f5f9; border-radius: 10px; }
#main_title { color: #1f2937; }
#slogan_label { color: #4b5563; font-size: 14px; }
#format_label, #quality_label { color: #000000; font-size: 12px; }
QComboBox#format_menu, QComboBox#quality_menu {
    background: #FFFFFF; color: #000000; font-size: 12px; font-weight: bold;
    border: 1px solid #cbd5e1; border-radius: 6px; padding: 4px 8px;
}
QComboBox#format_menu::drop-down, QComboBox#quality_menu::drop-down {
    background: #FFFFFF; border: none; width: 22px;
    border-top-right-radius: 6px; border-bottom-right-radius: 6px;
}
QComboBox#format_menu::drop-down:hover, QComboBox#quality_menu::drop-down:hover {
    background: #f0f0f0;
}
QComboBox#format_menu::down-arrow, QComboBox#quality_menu::down-arrow {
    image: url(:/orx/down_arrow.png); width: 10px; height: 6px;
}
QComboBox#format_menu QAbstractItemView, QComboBox#quality_menu QAbstractItemView {
    background: #FFFFFF; color: #000000; outline: 0;
    selection-background-color: #f0f0f0; selection-color: #000000;
}
#browse_button, #folder_button, #start_button, #stop_button {
    background: #f97316; color: #000000; border: none; border-radius: 6px; padding: 6px 16px;
}
#browse_button:hover, #folder_button:hover, #start_button:hover, #stop_button:hover {
    background: #ee6b4d;
}
#start_button:disabled, #stop_button:disabled { color: #57534e; }
#clear_button { background: gray; border: none; border-radius: 6px; padding: 6px 16px; }
#queue_label { color: #000000; font-size: 16px; }
#run_progress_label, #notice_label, #left_out_label { color: #4b5563; font-size: 13px; }
#file_scroll_frame { background: white; border: none; border-radius: 10px; }
#file_scroll_frame[drop_target="true"] { background: #eef6fc; border: 2px dashed #1f6aa5; }
#file_list { background: transparent; }
#visit_button {
    background: black; color: white; border: none; border-radius: 8px; padding: 6px 16px;
}
#visit_button:hover { background: #333333; }
#frame { background: #f8fafc; border-radius: 8px; }
#name_label { color: #000000; }
#status_label { color: #4b5563; font-size: 11px; }
#error_label { color: red; font-size: 10px; }
#details_btn {
    background: transparent; color: #1f6aa5; border: none; padding: 0px;
    font-size: 10px; text-decoration: underline;
}
#details_btn:hover { color: #0f4c81; }
#progress_label { color: #000000; }
QToolButton#language_button, QToolButton#settings_button {
    background: transparent; color: #4b5563; border: 1px solid #cbd5e1; border-radius: 6px;
    padding: 2px 8px; font-size: 12px;
}
QToolButton#language_button:hover, QToolButton#settings_button:hover { background: #e2e8f0; }
QToolButton#language_button::menu-indicator, QToolButton#settings_button::menu-indicator {
    image: none; width: 0px;
}
)";

// Setting a role without a group sets it for the active, inactive and disabled states alike. Roles
// not listed here are left unset by this function.
QPalette dark_blue_palette() {
    const QColor window(0x24, 0x24, 0x24);
    const QColor base(0x1d, 0x1e, 0x1e);
    const QColor text(0xdc, 0xe4, 0xee);
    const QColor accent(0x1f, 0x6a, 0xa5);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Same as the window colour, so alternate rows differ only slightly from `base`.
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    // A factor of 140 multiplies the brightness by 1.4: the accent's strongest channel goes from
    // 165 to 231, which keeps links readable on the dark background.
    p.setColor(QPalette::Link, accent.lighter(140));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
    // These three must follow the general calls above, which also write the disabled group and
    // would overwrite the grey. Where the style sheet sets its own disabled colour, as for the
    // start and stop buttons, that colour wins.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7a, 0x7a, 0x7a));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7a, 0x7a, 0x7a));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7a, 0x7a, 0x7a));
    return p;
}

}  // namespace

void apply_app_theme(QApplication& app) {
    // Comes first because the style sheet refers to an image by resource path, and resource paths
    // resolve only once their data is registered.
    init_resources();
    // The application takes ownership of the style object. It is set before the palette because a
    // style brings a standard palette of its own, and the one chosen here has to prevail.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(dark_blue_palette());
    // Each byte becomes one character, so the sheet must stay plain ASCII: a two-byte UTF-8 letter
    // would arrive as two wrong ones.
    app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

}  // namespace orx
