#!/usr/bin/env bash
# Builds the Debian package and tries it as a user would, on this machine: lintian and the
# desktop and AppStream validators, apt-get install, the installed program started from its desktop
# entry's command with a file, as an ordinary user under Xvfb, Start pressed, the output looked
# for in that user's Videos folder, and orx-convert run as that user with no display; then
# apt-get purge, and every file the package brought must be gone. Needs root (or sudo) for
# apt-get; leaves screenshots in build-deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

scripts/package-deb.sh
tools=(lintian desktop-file-utils appstream xvfb xauth xdotool imagemagick)
missing=()
for pkg in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

deb=$(ls "$root"/orx-converter_*_amd64.deb)
echo "== lintian"
# Any warning fails the test as an error does; one that is no fault of the package would be
# overridden in the package, with its reason, rather than let through here.
lintian --fail-on error,warning "$deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/pkg"
echo "== validators"
desktop-file-validate "$work"/pkg/usr/share/applications/*.desktop
desktop-file-validate "$work"/pkg/usr/share/kio/servicemenus/*.desktop

echo "== file manager menus"
# "Convert to" in Dolphin (a service menu), Nemo (an action per format) and Nautilus (a
# nautilus-python extension that Python can read), each a file to read that root owns, 0644:
# KIO runs a service menu owned by root without the run bit.
menus=$(dpkg-deb -c "$deb" | grep -E ' \./usr/share/(kio|nemo|nautilus-python)/.*[^/]$')
grep -q ' \./usr/share/kio/servicemenus/orx-converter-convert-to\.desktop$' <<<"$menus"
if grep -v '^-rw-r--r-- root/root ' <<<"$menus"; then
    echo "FAILED: a menu above is not root's 0644"
    exit 1
fi
for format in mp4 mov avi flv mp3 wav mkv; do
    grep -q "^Exec=orx-converter --to $format --beside -- %F$" \
        "$work/pkg/usr/share/nemo/actions/orx-converter-to-$format.nemo_action"
done
/usr/bin/python3 -m py_compile "$work"/pkg/usr/share/nautilus-python/extensions/orx_converter_convert_to.py
appstreamcli validate --no-net "$work"/pkg/usr/share/metainfo/*.metainfo.xml

echo "== install"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
mapfile -t files < <(dpkg -L orx-converter | while read -r f; do [ -d "$f" ] || echo "$f"; done)

# An ordinary user with a home of their own, a Videos folder and a clip to convert.
user=nobody
home=$work/home
mkdir -p "$home/Videos" "$home/media"
ffmpeg -v error -y -f lavfi -i sine=duration=2 -f lavfi -i testsrc=size=96x64:rate=10:duration=2 \
    -pix_fmt yuv420p "$home/media/holiday clip.mkv"
"${sudo[@]}" chown -R "$user" "$home"
chmod 755 "$work"

desktop=/usr/share/applications/com.orrendel.OrxConverter.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
command=${exec_line//%F/\"$home\/media\/holiday clip.mkv\"}
echo "== start: $command"
cat > "$work/session.sh" <<SESSION
#!/bin/bash
set -u
$command &
program=\$!
wid=\$(xdotool search --sync --name "ORX - Orrendel Media Converter" | head -1)
sleep 2
import -window root "$home/queued.png"
# Start Conversion, where the 900 x 550 window has it.
xdotool mousemove --window "\$wid" 486 177 click 1
for _ in \$(seq 100); do
    [ -s "$home/Videos/holiday clip.mp4" ] && [ "\$(xdotool search --name 'Conversion Complete' | wc -l)" -gt 0 ] && break
    sleep 0.2
done
import -window root "$home/converted.png"
kill \$program
SESSION
chmod 755 "$work/session.sh"
"${sudo[@]}" setpriv --reuid="$user" --regid=nogroup --clear-groups \
    env HOME="$home" PATH=/usr/bin:/bin xvfb-run -a -s "-screen 0 1024x640x24" "$work/session.sh"
cp "$home/queued.png" "$home/converted.png" build-deb/

status=0
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 \
    "$home/Videos/holiday clip.mp4" || true)
if [ "$(echo $streams)" = "video audio" ]; then
    echo "converted into the user's Videos folder: $home/Videos/holiday clip.mp4"
else
    echo "FAILED: no output in $home/Videos"
    status=1
fi

echo "== orx-convert, as $user, with no display"
# The command on the PATH, run the way a script or a server would: no DISPLAY, a folder given,
# whose tree is kept under the output folder, the folder's own name first.
mkdir -p "$work/cli-out"
"${sudo[@]}" chown "$user" "$work/cli-out"
cli_status=0
cli_line=$("${sudo[@]}" setpriv --reuid="$user" --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin orx-convert --to mp3 --output "$work/cli-out" \
    "$home/media" 2>"$work/cli-err") || cli_status=$?
if [ $cli_status -eq 0 ] && [ "$cli_line" = "$(printf 'completed\t%s\t%s' \
    "$home/media/holiday clip.mkv" "$work/cli-out/media/holiday clip.mp3")" ] &&
    [ ! -s "$work/cli-err" ] && [ -s "$work/cli-out/media/holiday clip.mp3" ]; then
    echo "orx-convert converted the folder: $cli_line"
else
    echo "FAILED: orx-convert exit $cli_status, said: $cli_line $(cat "$work/cli-err")"
    status=1
fi
man -w orx-convert >/dev/null || { echo "FAILED: no manual page for orx-convert"; status=1; }

echo "== purge"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq orx-converter >/dev/null
for f in "${files[@]}"; do
    if [ -e "$f" ] || [ -L "$f" ]; then
        echo "FAILED: left behind: $f"
        status=1
    fi
done
[ -e /usr/lib/orx-converter ] && { echo "FAILED: /usr/lib/orx-converter left behind"; status=1; }
[ $status -eq 0 ] && echo "package test passed"
exit $status
