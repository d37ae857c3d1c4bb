#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, and nothing when all of it is there.
set -euo pipefail

# qt6-base-dev brings Qt's D-Bus module too. The desktop tests serve logind and a notification
# daemon with python3-dbusmock on buses of their own from dbus-daemon. The translations are built
# with Qt's lupdate and lrelease (qt6-l10n-tools, and qt6-tools-dev for their CMake functions);
# Qt's own (qtbase_*.qm) come from qt6-translations-l10n. DejaVu draws Arabic and Cyrillic,
# WenQuanYi Chinese and Japanese. The file managers' menus are checked with desktop-file-validate
# and xmllint, and their commands run under Xvfb; the Nautilus extension with Debian's Python.
# An output's mode and ACL are compared with a new file's by setfacl and getfacl (acl).
packages=(g++ cmake ninja-build qt6-base-dev libqt6sql6-sqlite libgl-dev ffmpeg
          fonts-noto-color-emoji fonts-dejavu-core fonts-wqy-microhei fontconfig shared-mime-info
          dbus-daemon python3-dbusmock qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
          desktop-file-utils libxml2-utils xvfb xauth python3 acl)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
