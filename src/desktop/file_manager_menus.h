#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace orx {

// "Convert to ▸" in the file managers: one item per output format, each running
//   orx-converter --to FORMAT --beside -- FILE...
// which converts the files beside themselves. Every menu is written from output_formats() and
// accepted_extensions(), so that a format or an accepted type is added in one place.

// The command the menus run, as a desktop entry's Exec names it; `program` is the command's
// name or path.
QString menu_command(const QString& program, const QString& format);
// The media types the desktop entry offers "Open with" for and the service menu is shown for.
const QStringList& accepted_media_types();

// A file a package installs, by its path under the data folder (/usr/share), and its text. Each
// is a file to read, installed 0644: KIO runs a service menu that root owns without the run bit
// (only one that another user owns needs it).
struct MenuFile {
    QString path;
    QByteArray text;
};
// KDE Dolphin's service menu, Cinnamon Nemo's actions and GNOME Nautilus' nautilus-python
// extension, in every language the program speaks.
std::vector<MenuFile> system_menu_files(const QString& program = QStringLiteral("orx-converter"));
// The include of the Windows setup that writes and removes Explorer's cascading verbs.
QByteArray explorer_verbs_nsh();

// Xfce Thunar keeps custom actions in the user's own uca.xml, and shows the system's where the
// user has none. `existing` is the text of the one it shows (empty when there is none); the
// result keeps every action there as it was, and has ours (`add`) or none of ours. Empty, with
// `error` set, when `existing` is not a file Thunar wrote: it is then left alone rather than have
// any of the user's actions lost.
QByteArray merge_thunar_actions(const QByteArray& existing, bool add, QString* error,
                                const QString& program = QStringLiteral("orx-converter"));
// The user's uca.xml: $XDG_CONFIG_HOME/Thunar/uca.xml.
QString thunar_actions_path();

// What adding or removing the user's menus did, in a sentence for the user. Where the user's
// uca.xml is left holding just what the system's shows, a remove deletes it, so that Thunar
// shows the system's again.
struct MenusChange {
    bool ok = false;
    QString text;
};
MenusChange add_user_menus();
MenusChange remove_user_menus();
// Whether the user's Thunar has our actions now.
bool user_menus_added();

}  // namespace orx
