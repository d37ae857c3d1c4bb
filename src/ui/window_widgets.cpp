#include "window_widgets.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "conversion_run.h"
#include "file_manager_menus.h"
#include "language.h"
#include "output_format.h"
#include "parallel_policy.h"
#include "quality.h"

namespace orx {

namespace {

QFont title_font(const QString& font_path) {
    QFont font;
    const int id = QFontDatabase::addApplicationFont(font_path);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty()) font.setFamilies({families.first()});
    font.setPixelSize(48);
    font.setBold(true);
    return font;
}

// `base` with the colour emoji font tried first, so that emoji in a label show in colour.
QFont emoji_first_font(const QFont& base) {
    // Text fonts often carry a plain glyph for symbols such as U+25B6, which would win over the
    // colour emoji the text asks for; with the emoji font first, letters still come from `base`.
    // The desktop's colour emoji font; where it is missing, the base font is left as it is.
#ifdef Q_OS_WIN
    const QString emoji = QStringLiteral("Segoe UI Emoji");
#else
    const QString emoji = QStringLiteral("Noto Color Emoji");
#endif
    if (!QFontDatabase::families().contains(emoji)) return base;
    QFont font = base;
    QStringList families{emoji};
    families += base.families().isEmpty() ? QStringList{base.family()} : base.families();
    font.setFamilies(families);
    // The emoji font also owns the space, and its space is far wider than the text's; narrow
    // the spaces back to the text font's width.
    const qreal text_space = QFontMetricsF(base).horizontalAdvance(u' ');
    const qreal emoji_space = QFontMetricsF(font).horizontalAdvance(u' ');
    font.setWordSpacing(text_space - emoji_space);
    return font;
}

QPushButton* make_button(const char* object_name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(object_name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

WindowWidgets::WindowWidgets() : root(std::make_unique<QWidget>()) {
    root->setWindowTitle(
        QCoreApplication::translate("orx::MediaConverterApp", "ORX - Orrendel Media Converter"));
    root->resize(900, 550);
}

WindowWidgets::~WindowWidgets() = default;

QString WindowWidgets::quality_text(Quality quality) {
    switch (quality) {
        case Quality::Small:
            return QCoreApplication::translate("orx::MediaConverterApp", "Small");
        case Quality::High:
            return QCoreApplication::translate("orx::MediaConverterApp", "High");
        case Quality::Same:
            return QCoreApplication::translate("orx::MediaConverterApp", "Same as source");
        case Quality::Balanced:
            break;
    }
    return QCoreApplication::translate("orx::MediaConverterApp", "Balanced");
}

// "Conversion Queue (N files)": in English "files" whatever N, as the heading has always read;
// other languages take the form their count asks for.
QString WindowWidgets::queue_heading(qsizetype count) {
    return QCoreApplication::translate("orx::MediaConverterApp", "Conversion Queue (%n files)",
                                       nullptr, int(count));
}

void WindowWidgets::build(const ConversionQueue& queue, const QString& title_font_path,
                          QueueView::RemoveHandler on_remove,
                          QueueView::DetailsHandler on_details) {
    auto* outer = new QVBoxLayout(root.get());
    outer->setContentsMargins(20, 20, 20, 20);

    auto* main_frame = new QFrame;
    main_frame->setObjectName(QStringLiteral("main_frame"));
    outer->addWidget(main_frame);
    auto* column = new QVBoxLayout(main_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title: the Audiowide typeface when its file loads, else the theme's font in bold.
    auto* title_frame = new QVBoxLayout;
    title_frame->setObjectName(QStringLiteral("title_frame"));
    title_frame->setSpacing(0);
    main_title = new QLabel(QStringLiteral("ORX"));
    main_title->setObjectName(QStringLiteral("main_title"));
    main_title->setFont(title_font(title_font_path));
    main_title->setAlignment(Qt::AlignHCenter);
    auto* slogan_label = new QLabel(
        QCoreApplication::translate("orx::MediaConverterApp", "Orrendel Media Converter"));
    slogan_label->setObjectName(QStringLiteral("slogan_label"));
    slogan_label->setAlignment(Qt::AlignHCenter);
    title_frame->addWidget(main_title, 0, Qt::AlignHCenter);
    title_frame->addWidget(slogan_label, 0, Qt::AlignHCenter);
    // The language menu shares the title's cell, in its top corner, so that the title stays centred
    // and nothing else moves.
    auto* title_area = new QGridLayout;
    title_area->setContentsMargins(0, 0, 0, 0);
    title_area->addLayout(title_frame, 0, 0);
    column->addLayout(title_area);
    column->addSpacing(20);

    auto* top_buttons_frame = new QHBoxLayout;
    top_buttons_frame->setObjectName(QStringLiteral("top_buttons_frame"));
    top_buttons_frame->setSpacing(0);
    auto* format_label =
        new QLabel(QCoreApplication::translate("orx::MediaConverterApp", "Output Format:"));
    format_label->setObjectName(QStringLiteral("format_label"));
    format_menu = new QComboBox;
    format_menu->setObjectName(QStringLiteral("format_menu"));
    format_menu->addItems(output_format_names());
    format_menu->setCurrentText(QStringLiteral("mp4"));
    format_menu->setFixedWidth(120);
    auto* quality_label =
        new QLabel(QCoreApplication::translate("orx::MediaConverterApp", "Quality:"));
    quality_label->setObjectName(QStringLiteral("quality_label"));
    quality_menu = new QComboBox;
    quality_menu->setObjectName(QStringLiteral("quality_menu"));
    // In the order of the qualities, each holding its own; Balanced, the first, at every start.
    for (const Quality quality : {Quality::Balanced, Quality::Small, Quality::High, Quality::Same})
        quality_menu->addItem(quality_text(quality), int(quality));
    quality_menu->setCurrentIndex(0);
    // As wide as the format menu, or as its longest entry needs in the language in use.
    quality_menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    quality_menu->setMinimumWidth(120);
    browse_button = make_button(
        "browse_button", QCoreApplication::translate("orx::MediaConverterApp", "Browse Files"));
    top_buttons_frame->addStretch(1);
    top_buttons_frame->addWidget(format_label);
    top_buttons_frame->addSpacing(10);
    top_buttons_frame->addWidget(format_menu);
    top_buttons_frame->addSpacing(20);
    top_buttons_frame->addWidget(quality_label);
    top_buttons_frame->addSpacing(10);
    top_buttons_frame->addWidget(quality_menu);
    top_buttons_frame->addSpacing(20);
    top_buttons_frame->addWidget(browse_button);
    top_buttons_frame->addSpacing(20);
    top_buttons_frame->addStretch(1);
    column->addLayout(top_buttons_frame);
    column->addSpacing(20);

    auto* middle_buttons_frame = new QHBoxLayout;
    middle_buttons_frame->setObjectName(QStringLiteral("middle_buttons_frame"));
    middle_buttons_frame->setSpacing(10);
    folder_button =
        make_button("folder_button",
                    QCoreApplication::translate("orx::MediaConverterApp", "Select Output Folder"));
    start_button = make_button(
        "start_button",
        QCoreApplication::translate("orx::MediaConverterApp", "▶️ Start Conversion"));
    start_button->setFont(emoji_first_font(start_button->font()));
    // Shown only while a run is going, so that the idle row is as it always was.
    stop_button = make_button("stop_button",
                              QCoreApplication::translate("orx::MediaConverterApp", "⏹ Stop"));
    stop_button->setFont(emoji_first_font(stop_button->font()));
    stop_button->setVisible(false);
    clear_button = make_button("clear_button",
                               QCoreApplication::translate("orx::MediaConverterApp", "Clear All"));
    middle_buttons_frame->addStretch(1);
    middle_buttons_frame->addWidget(folder_button);
    middle_buttons_frame->addWidget(start_button);
    middle_buttons_frame->addWidget(stop_button);
    middle_buttons_frame->addWidget(clear_button);
    middle_buttons_frame->addStretch(1);
    column->addLayout(middle_buttons_frame);
    column->addSpacing(20);

    queue_label = new QLabel(queue_heading(0));
    queue_label->setObjectName(QStringLiteral("queue_label"));
    column->addWidget(queue_label, 0, Qt::AlignHCenter);
    run_progress_label = new QLabel;
    run_progress_label->setObjectName(QStringLiteral("run_progress_label"));
    column->addWidget(run_progress_label, 0, Qt::AlignHCenter);
    notice_label = new QLabel;
    notice_label->setObjectName(QStringLiteral("notice_label"));
    notice_label->setVisible(false);
    // A long line (the restore line names the format, the quality and the folder) wraps, centred,
    // rather than widen the window past the screen.
    notice_label->setWordWrap(true);
    notice_label->setAlignment(Qt::AlignHCenter);
    column->addWidget(notice_label);
    left_out_label = new QLabel;
    left_out_label->setObjectName(QStringLiteral("left_out_label"));
    left_out_label->setVisible(false);
    column->addWidget(left_out_label, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    file_scroll_frame = new QueueView(queue, std::move(on_remove), std::move(on_details));
    file_scroll_frame->setObjectName(QStringLiteral("file_scroll_frame"));
    file_scroll_frame->setMinimumHeight(200);
    // Wide enough for every row's controls; the window's minimum size follows from it.
    file_scroll_frame->setMinimumWidth(QueueView::minimum_row_width(*file_scroll_frame) +
                                       file_scroll_frame->verticalScrollBar()->sizeHint().width() +
                                       2 * file_scroll_frame->frameWidth());
    auto* list_row = new QHBoxLayout;
    list_row->setContentsMargins(5, 0, 5, 0);
    list_row->addWidget(file_scroll_frame);
    column->addLayout(list_row, 1);
    column->addSpacing(10 + 10);

    visit_button = make_button(
        "visit_button", QCoreApplication::translate("orx::MediaConverterApp", "Visit Orrendel"));
    column->addWidget(visit_button, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    // Made last, so that Tab reaches them after every other control.
    settings_button = make_settings_button();
    language_button = make_language_button();
    auto* language_corner = new QWidget;
    auto* corner_layout = new QHBoxLayout(language_corner);
    corner_layout->setContentsMargins(8, 8, 8, 0);
    corner_layout->addWidget(settings_button);
    corner_layout->addWidget(language_button);
    title_area->addWidget(language_corner, 0, 0, Qt::AlignTop | Qt::AlignRight);
}  // namespace

void WindowWidgets::show_drop_target(bool on) {
    if (file_scroll_frame->property("drop_target").toBool() == on) return;
    file_scroll_frame->setProperty("drop_target", on);
    // The app-wide style sheet draws the highlight from the property; it is read at polish.
    file_scroll_frame->style()->unpolish(file_scroll_frame);
    file_scroll_frame->style()->polish(file_scroll_frame);
    file_scroll_frame->update();
}

void WindowWidgets::show_notice(const QString& text) {
    notice_label->setText(text);
    notice_label->setVisible(true);
}

void WindowWidgets::hide_notice() {
    if (!notice_label->isHidden()) notice_label->setVisible(false);
}

QToolButton* WindowWidgets::make_language_button() {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("language_button"));
    button->setText(QCoreApplication::translate("orx::MediaConverterApp", "Language"));
    button->setToolTip(
        QCoreApplication::translate("orx::MediaConverterApp", "The language ORX speaks"));
    button->setCursor(Qt::PointingHandCursor);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("language_menu"));
    QSettings settings;
    const QString saved = saved_language(settings);
    const QString system = pick_language(QString(), QLocale::system().uiLanguages());
    auto* group = new QActionGroup(menu);
    const auto add = [&](const QString& text, const QString& code) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(code == saved);
        action->setData(code);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, action,
                         [this, code] { choose_language(code); });
    };
    add(QCoreApplication::translate("orx::MediaConverterApp", "System language (%1)")
            .arg(language_name(system)),
        QString());
    menu->addSeparator();
    // Each in its own words, so that a user lost in a language they cannot read finds theirs.
    for (const QString& code : known_languages()) add(language_name(code), code);
#ifndef Q_OS_WIN
    // Thunar's menus are the user's own file, which no package writes: added on request.
    menu->addSeparator();
    QAction* thunar = menu->addAction(
        QCoreApplication::translate("orx::MediaConverterApp", "\"Convert to\" in Thunar's menu"));
    thunar->setObjectName(QStringLiteral("thunar_menus_action"));
    thunar->setCheckable(true);
    thunar->setChecked(user_menus_added());
    QObject::connect(thunar, &QAction::triggered, thunar, [this, thunar](bool on) {
        const MenusChange change = on ? add_user_menus() : remove_user_menus();
        thunar->setChecked(user_menus_added());
        show_notice(change.text);
    });
#endif
    button->setMenu(menu);
    return button;
}

QToolButton* WindowWidgets::make_settings_button() {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("settings_button"));
    button->setText(QCoreApplication::translate("orx::MediaConverterApp", "Settings"));
    button->setCursor(Qt::PointingHandCursor);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("settings_menu"));
    at_once_menu = menu->addMenu(QCoreApplication::translate("orx::MediaConverterApp", "At once"));
    at_once_menu->setObjectName(QStringLiteral("at_once_menu"));
    auto* group = new QActionGroup(at_once_menu);
    const auto add = [&](const QString& text, int jobs) {
        QAction* action = at_once_menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(jobs == 1);
        action->setData(jobs);
        group->addAction(action);
    };
    // Doubling up to the cores this process may use, and those cores themselves.
    const int cores = std::min(machine_usable_cores(), kMaxParallelJobs);
    for (int jobs = 1; jobs < cores; jobs *= 2) add(QLocale().toString(jobs), jobs);
    add(QLocale().toString(cores), cores);
    at_once_menu->addSeparator();
    add(QCoreApplication::translate("orx::MediaConverterApp", "Auto"), kAutoParallelJobs);
    button->setMenu(menu);
    return button;
}

void WindowWidgets::choose_language(const QString& code) {
    QSettings settings;
    save_language(settings, code);
    const QString next = pick_language(code, QLocale::system().uiLanguages());
    // The window's texts were made in the language of this start; the choice takes hold at the
    // next one, which is said in the language chosen as well, when that is another.
    static const char* const kSaid =
        QT_TRANSLATE_NOOP("orx::MediaConverterApp", "ORX will speak %1 from its next start.");
    QString text =
        QCoreApplication::translate("orx::MediaConverterApp", kSaid).arg(language_name(next));
    const QString in_chosen =
        translate_in(next, "orx::MediaConverterApp", kSaid).arg(language_name(next));
    if (in_chosen != text) text = in_chosen + QStringLiteral(" / ") + text;
    show_notice(text);
}

}  // namespace orx
