// Writes the file managers' "Convert to" menus from the converter's table, for the package:
//   write_menu_files DIR         the files under DIR as they go under /usr/share
//   write_menu_files --nsis FILE the Windows setup's include
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "file_manager_menus.h"

namespace {
// Written 0644 whatever the umask: the package installs each file with the mode it has here.
bool write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                               QFile::ReadOther);
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--nsis"))
        return write(args[1], orx::explorer_verbs_nsh()) ? 0 : 1;
    if (args.size() != 1) {
        std::fputs("usage: write_menu_files DIR | --nsis FILE\n", stderr);
        return 2;
    }
    for (const orx::MenuFile& file : orx::system_menu_files()) {
        if (!write(QDir(args[0]).filePath(file.path), file.text)) {
            std::fprintf(stderr, "write_menu_files: cannot write %s\n", qPrintable(file.path));
            return 1;
        }
    }
    return 0;
}
