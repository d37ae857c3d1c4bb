#!/usr/bin/env bash
# Builds the Windows setup program with NSIS from the program folder that build.sh lays out:
#   package-setup.sh [PROGRAM_FOLDER [SETUP_EXE]]
# (defaults dist/orx-converter-windows and dist/orx-converter-setup.exe). The uninstaller's list
# of files is written from that folder, so it removes exactly what the setup installs.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
dist=$(cd "${1:-dist/orx-converter-windows}" && pwd)
out=${2:-$root/dist/orx-converter-setup.exe}
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' packaging/linux/changelog)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NSIS paths: backslashes, quotes doubled out of the way (no file of ours has one).
winpath() { printf '%s' "${1//\//\\}"; }
{
    echo '!macro OrxInstallFiles'
    (cd "$dist" && find . -type d | sort) | while read -r dir; do
        rel=${dir#./}
        [ "$rel" = . ] && rel=
        files=$(cd "$dist/$dir" && find . -maxdepth 1 -type f | sort)
        [ -z "$files" ] && continue
        echo "    SetOutPath \"\$INSTDIR${rel:+\\$(winpath "$rel")}\""
        while read -r f; do
            echo "    File \"$dist/${rel:+$rel/}${f#./}\""
        done <<<"$files"
    done
    echo '!macroend'
    echo '!macro OrxRemoveFiles'
    (cd "$dist" && find . -type f | sort) | while read -r f; do
        echo "    Delete \"\$INSTDIR\\$(winpath "${f#./}")\""
    done
    # Subfolders deepest first, each only if empty.
    (cd "$dist" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
        echo "    RMDir \"\$INSTDIR\\$(winpath "${d#./}")\""
    done
    echo '!macroend'
} >"$work/files.nsh"

mkdir -p "$(dirname "$out")"
makensis -V2 -DVERSION="$version" -DDIST="$dist" -DFILES="$work/files.nsh" -DOUTFILE="$out" \
    packaging/windows/orx-converter.nsi
echo "$(du -h "$out" | cut -f1) setup program in $out"
