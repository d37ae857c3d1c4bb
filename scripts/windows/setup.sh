#!/usr/bin/env bash
# Installs what the Windows cross-build needs on Debian 12, and enables the source packages
# (deb-src entries mirroring the machine's deb entries) that it builds from.
set -euo pipefail
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

packages=(g++-mingw-w64-x86-64-posix wine64 wine fonts-wine cmake ninja-build nasm pkg-config perl python3
          dpkg-dev zip nsis qt6-base-dev qt6-base-dev-tools libgl-dev xvfb xauth xdotool imagemagick
          gcc tcl autoconf automake libtool gdb qt6-l10n-tools qt6-translations-l10n
          libz-mingw-w64-dev locales)
missing=()
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done

src_list=/etc/apt/sources.list.d/orx-deb-src.sources
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Enabling Debian source packages in $src_list"
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            grep -q '^URIs:.*debian' "$f" || continue
            sed -e 's/^Types: *deb$/Types: deb-src/' "$f"
            echo
        done
    } | "${sudo[@]}" tee "$src_list.tmp" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo[@]}" tee /etc/apt/sources.list.d/orx-deb-src.list >/dev/null || true
    fi
    if [ -s "$src_list.tmp" ]; then
        "${sudo[@]}" mv "$src_list.tmp" "$src_list"
    else
        "${sudo[@]}" rm -f "$src_list.tmp"
    fi
    need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
    "${sudo[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
# A German locale, under which the Windows tests run a second time: Wine takes its Windows locale
# from the system's, which needs that locale built.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    "${sudo[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
