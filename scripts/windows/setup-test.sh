#!/usr/bin/env bash
# Tries the Windows setup program under Wine as a user would, end to end:
#   setup-test.sh [SETUP_EXE [PROGRAM_FOLDER]]
# (defaults dist/orx-converter-setup.exe and dist/orx-converter-windows). In a fresh Wine prefix
# of an ordinary user (nobody, with a home and a Videos folder of their own) it installs silently,
# checks the files, the Start-menu shortcut and the registry entries, starts the installed
# converter.exe with a clip under Xvfb while its folder is not writable for that user, presses
# Start, expects the output in the user's Videos folder, closes the window and expects the
# program gone within 2 s, runs the registered "Convert to ▸ MP3" command with the clip and
# expects the MP3 beside it, and opens and closes it four times more, each gone within 2 s; then
# uninstalls silently and expects the registry as it was before the
# install, no file of ours left, and a file the user put into the program's folder kept. Then it
# installs for that user alone (/CurrentUser): into their own programs folder, with their own
# shortcut, "Open with" and "Convert to" in their registry and nothing in the machine's; and
# uninstalls that, leaving none of it.
# Needs root (or sudo) to act as that user; leaves screenshots in build-win/setup-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
setup=$(realpath "${1:-dist/orx-converter-setup.exe}")
dist=$(realpath "${2:-dist/orx-converter-windows}")
shots=$root/build-win/setup-test
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
user=nobody
group=$(id -gn "$user")

work=$(mktemp -d)
home=$work/home
prefix=$home/wine
cleanup() {
    as_user wineserver -k >/dev/null 2>&1 || true
    "${sudo[@]}" rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -p "$home/Videos" "$home/media" "$home/.config" "$shots"
# The user's Videos folder as a Linux desktop names it; Wine's Videos folder is linked to it.
echo 'XDG_VIDEOS_DIR="$HOME/Videos"' >"$home/.config/user-dirs.dirs"
ffmpeg -v error -y -f lavfi -i sine=duration=2 -f lavfi -i testsrc=size=96x64:rate=10:duration=2 \
    -pix_fmt yuv420p "$home/media/holiday clip.mkv"
cp "$setup" "$home/orx-converter-setup.exe"
"${sudo[@]}" chown -R "$user:$group" "$home"

# Runs a command as the user, in their Wine prefix, with Wine's menu and .NET/Gecko set-up off.
as_user() {
    "${sudo[@]}" setpriv --reuid="$user" --regid="$group" --clear-groups \
        env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
        WINEPREFIX="$prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" ${DISPLAY:+DISPLAY=$DISPLAY} \
        "$@"
}
reg_value() {  # reg_value KEY NAME: the value's data, or nothing
    local value
    # On a loaded machine a query now and then comes back empty for a value that is there (seen
    # once in a full run: the same query right after gave the value), so an empty answer is asked
    # again before it counts as none.
    for _ in 1 2; do
        value=$(as_user wine reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' |
            sed -n "s/^    ${2:-(Default)}    REG_[A-Z_]*    \{0,1\}//p")
        [ -n "$value" ] && break
    done
    printf '%s\n' "$value"
}
export_registry() {  # export_registry [ROOT]: the parts of ROOT's registry the setup writes to
    local key i=0 root=${1:-HKEY_LOCAL_MACHINE}
    for key in "$root\\Software\\Classes" \
        "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"; do
        as_user wine regedit /E "C:\\users\\$user\\Temp\\export$i.reg" "$key"
        as_user wineserver -w
        iconv -f UTF-16LE -t UTF-8 "$prefix/drive_c/users/$user/Temp/export$i.reg" | tr -d '\r'
        i=$((i + 1))
    done
}

status=0
fail() { echo "FAILED: $*"; status=1; }

echo "== a fresh Wine prefix for $user"
as_user wineboot -i >/dev/null 2>&1
as_user wineserver -w
# Xvfb has no window manager, and Wine waits up to 2 s for one to take down every window it
# hides, so each close would seem to take 2 s. Wine's unmanaged windows go at once; Wine draws
# their frame itself, inside the X window.
as_user wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
# Another program owns .mp4: its association must survive the install and the uninstall.
classes='HKLM\Software\Classes'
as_user wine reg add "$classes\\.mp4" /ve /d OtherPlayer.mp4 /f >/dev/null
as_user wine reg add "$classes\\.mp4\\OpenWithProgids" /v OtherPlayer.mp4 /d "" /f >/dev/null
export_registry >"$work/before.reg"

echo "== silent install"
as_user wine "$(as_user winepath -w "$home/orx-converter-setup.exe" | tr -d '\r')" /S
as_user wineserver -w
instdir="$prefix/drive_c/Program Files/ORX Media Converter"
wininstdir='C:\Program Files\ORX Media Converter'
expected=$( (cd "$dist" && find . -type f && echo ./uninstall.exe) | sort)
installed=$( (cd "$instdir" 2>/dev/null && find . -type f) | sort)
[ "$installed" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ORX Media Converter.lnk"
if [ ! -f "$shortcut" ]; then
    fail "no Start-menu shortcut"
else
    # A shell link keeps its target as an 8-bit path and its icon as a UTF-16 one.
    link_texts=$(strings -a "$shortcut"; strings -a -el "$shortcut")
    grep -qF "$wininstdir\\converter.exe" <<<"$link_texts" || fail "the shortcut does not start converter.exe"
    grep -qF "$wininstdir\\orrendel_logo.ico" <<<"$link_texts" || fail "the shortcut has no icon"
fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrxMediaConverter'
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' packaging/linux/changelog)
for pair in "DisplayName=ORX Media Converter" "DisplayVersion=$version" "Publisher=Orrendel" \
    "DisplayIcon=$wininstdir\\converter.exe,0" "UninstallString=\"$wininstdir\\uninstall.exe\" /AllUsers"; do
    [ "$(reg_value "$uninstall_key" "${pair%%=*}")" = "${pair#*=}" ] ||
        fail "uninstall entry ${pair%%=*} is '$(reg_value "$uninstall_key" "${pair%%=*}")'"
done
size=$(reg_value "$uninstall_key" EstimatedSize)
[ $((size)) -ge $(($(du -sk "$dist" | cut -f1) / 2)) ] || fail "uninstall entry EstimatedSize is '$size'"
app_key="$classes\\Applications\\converter.exe"
[ "$(reg_value "$app_key\\shell\\open\\command")" = "\"$wininstdir\\converter.exe\" \"%1\"" ] ||
    fail "no open command under $app_key"
for type in .mkv .mp4 .mov .avi .flv .mp3 .wav; do
    as_user wine reg query "$app_key\\SupportedTypes" /v "$type" >/dev/null 2>&1 ||
        fail "$type is not among the supported types"
    as_user wine reg query "$classes\\$type\\OpenWithProgids" /v OrxMediaConverter.Media \
        >/dev/null 2>&1 || fail "$type does not offer the converter under Open with"
done
[ "$(reg_value "$classes\\.mp4")" = OtherPlayer.mp4 ] || fail ".mp4's default program was taken over"
[ -z "$(reg_value "$classes\\.mkv")" ] || fail ".mkv got a default program"
# "Convert to": a cascading verb on each accepted type, its seven formats under one key.
verbs="$classes\\OrxMediaConverter.ConvertTo\\shell"
for type in .mkv .flac; do
    verb="$classes\\SystemFileAssociations\\$type\\shell\\OrxMediaConverter.ConvertTo"
    [ "$(reg_value "$verb" MUIVerb)" = "Convert to" ] || fail "$type has no Convert to verb"
    [ "$(reg_value "$verb" ExtendedSubCommandsKey)" = OrxMediaConverter.ConvertTo ] ||
        fail "$type's verb names no subcommands"
    [ "$(reg_value "$verb" MultiSelectModel)" = Player ] || fail "$type's verb takes one file"
done
subcommands=$(as_user wine reg query "$verbs" 2>/dev/null | tr -d '\r' | grep -c 'shell\\0[1-7]')
[ "$subcommands" = 7 ] || fail "$subcommands subcommands under $verbs, not 7"
# The command Explorer runs for "Convert to ▸ MP3", which the session below runs with the clip.
mp3_command=$(reg_value "$verbs\\05mp3\\command")
[ "$mp3_command" = "\"$wininstdir\\converter.exe\" --to mp3 --beside -- \"%1\"" ] ||
    fail "Convert to MP3 runs '$mp3_command'"
[ $status -eq 0 ] && echo "installed: the files, the shortcut, the uninstall entry, Open with, Convert to"

echo "== the installed program, as $user, with a clip"
# Program Files belongs to the administrators: the user may read and run, not write.
"${sudo[@]}" chown -R root:root "$instdir"
"${sudo[@]}" chmod -R go-w "$instdir"
as_user touch "$instdir/probe" 2>/dev/null && fail "the program's folder is writable for $user"
clip=$(as_user winepath -w "$home/media/holiday clip.mkv" | tr -d '\r')
cat >"$work/session.sh" <<SESSION
#!/bin/bash
set -u
cd "$home"
wine '$wininstdir\\converter.exe' '$clip' >/dev/null 2>&1 &
program=\$!
# Looked for again and again rather than with --sync, which gives up on the X error a window
# that goes away in the middle of the search raises.
find_window() {
    wid=
    for _ in \$(seq 240); do
        wid=\$(xdotool search --name "^ORX - Orrendel Media Converter\$" 2>/dev/null | head -1)
        [ -n "\$wid" ] && return
        sleep 0.5
    done
}
find_window
[ -n "\$wid" ] || { echo "no window"; kill \$program; exit 1; }
sleep 3
import -window root "$home/queued.png"
# Start Conversion, at (486, 177) in the 900 x 550 client area, which Wine's frame surrounds:
# borders as wide at the left, right and bottom, and the caption above.
eval "\$(xdotool getwindowgeometry --shell "\$wid")"
border=\$(( (WIDTH - 900) / 2 ))
caption=\$(( HEIGHT - 550 - border ))
xdotool mousemove --window "\$wid" \$(( border + 486 )) \$(( caption + 177 )) click 1
# Waits for the output OUTPUT and the end-of-run box, keeps a screenshot SHOT, and closes the box.
await_end() {  # await_end OUTPUT SHOT
    for _ in \$(seq 300); do
        [ -s "\$1" ] && xdotool search --name '^Conversion Complete\$' >/dev/null && break
        sleep 0.2
    done
    sleep 1
    import -window root "\$2"
    for box in \$(xdotool search --name '^Conversion Complete\$'); do
        xdotool windowfocus --sync "\$box" key Return
    done
    sleep 1
}
await_end "$home/Videos/holiday clip.mp4" "$home/converted.png"
# Closed as a user closes it: Alt+F4 on the focused window; the program must be gone at once.
close_and_time() {
    xdotool windowfocus --sync "\$wid" key alt+F4
    closed=\$(date +%s%N)
    for _ in \$(seq 100); do kill -0 \$program 2>/dev/null || break; sleep 0.05; done
    if kill -0 \$program 2>/dev/null; then
        echo "still running 5 s after its window was closed"
        # What it waits for: where each thread sleeps in the kernel, then every thread's frames.
        # Wine's debugger cannot attach to a process inside its exit, so gdb reads them.
        for task in /proc/\$program/task/*; do
            echo "\$task \$(cat \$task/comm) \$(cat \$task/wchan) syscall \$(cut -d' ' -f1 \$task/syscall)"
        done >>"$home/lingering-threads.txt" 2>&1
        timeout 120 gdb -p \$program -batch -ex "source $work/wine-stacks.py" \
            >>"$home/lingering-threads.txt" 2>&1
        # A slow end, or a hang: it is given a minute more to tell which.
        for _ in \$(seq 600); do kill -0 \$program 2>/dev/null || break; sleep 0.1; done
        if kill -0 \$program 2>/dev/null; then
            echo "  and still running a minute later"
            kill \$program
        else
            echo "  ended by itself \$(( (\$(date +%s%N) - closed) / 1000000 )) ms after its window was closed"
        fi
    else
        echo "gone \$(( (\$(date +%s%N) - closed) / 1000000 )) ms after its window was closed"
    fi
}
close_and_time
# "Convert to ▸ MP3" as Explorer runs it, the clip for %1: the window opens and converts at once,
# writing the MP3 beside the clip.
wine '$wininstdir\\converter.exe' --to mp3 --beside -- '$clip' >/dev/null 2>&1 &
program=\$!
find_window
[ -n "\$wid" ] || { echo "no window for Convert to"; kill \$program; exit 1; }
await_end "$home/media/holiday clip.mp3" "$home/beside.png"
close_and_time
# A hang at exit may come one time in several: the window is opened and closed four times more.
for round in 2 3 4 5; do
    wine '$wininstdir\\converter.exe' >/dev/null 2>&1 &
    program=\$!
    find_window
    [ -n "\$wid" ] || { echo "no window in round \$round"; kill \$program; exit 1; }
    sleep 2
    close_and_time
done
SESSION
chmod 755 "$work/session.sh"
install -m 644 scripts/windows/wine-stacks.py "$work/wine-stacks.py"
as_user xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh" | tee "$work/session.log" || true
cp "$home/queued.png" "$home/converted.png" "$home/beside.png" "$shots/" 2>/dev/null || true
# The frames of a program that lingered, named from the unstripped modules in build-win/bin, the
# Qt and MinGW folders and Wine's own Windows modules.
if [ -s "$home/lingering-threads.txt" ]; then
    host=x86_64-w64-mingw32
    qt=${ORX_WIN_CACHE:-$HOME/.cache/orx-windows}/qt
    scripts/windows/name-frames.py "$host" "$root/build-win/bin" "$qt/bin" \
        "$qt/plugins/platforms" "$qt/plugins/sqldrivers" \
        "$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")" "/usr/$host/lib" \
        /usr/lib/x86_64-linux-gnu/wine/x86_64-windows \
        <"$home/lingering-threads.txt" >"$shots/lingering-threads.txt"
    echo "the lingering program's threads: $shots/lingering-threads.txt"
fi
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 \
    "$home/Videos/holiday clip.mp4" 2>/dev/null || true)
if [ "$(echo $streams)" = "video audio" ]; then
    echo "converted into the user's Videos folder: $home/Videos/holiday clip.mp4"
else
    fail "no output in $home/Videos"
fi
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 \
    "$home/media/holiday clip.mp3" 2>/dev/null || true)
if [ "$(echo $streams)" = audio ]; then
    echo "Convert to MP3 wrote beside the clip: $home/media/holiday clip.mp3"
else
    fail "Convert to MP3 wrote no MP3 beside the clip"
fi
# Six closes, each gone within 2 s.
closes=$(grep -cE '^(gone|still running)' "$work/session.log" || true)
[ "$closes" -eq 6 ] || fail "$closes of 6 closes were tried"
while read -r ms; do
    [ "$ms" -le 2000 ] || fail "the program took $ms ms to exit after its window closed"
done < <(sed -n 's/^gone \([0-9]*\) ms.*/\1/p' "$work/session.log")
grep -q '^still running' "$work/session.log" &&
    fail "the program did not exit within 2 s of its window closing"
installed=$( (cd "$instdir" && find . -type f) | sort)
[ "$installed" = "$expected" ] || fail "the run left files in the program's folder"

echo "== silent uninstall, with a file of the user's in the program's folder"
"${sudo[@]}" chown -R "$user:$group" "$instdir"
echo "mine" >"$work/notes.txt"
"${sudo[@]}" install -o "$user" -g "$group" -m 644 "$work/notes.txt" "$instdir/notes.txt"
as_user wine "$wininstdir\\uninstall.exe" /S
as_user wineserver -w  # the uninstaller runs on from a copy of itself
left=$( (cd "$instdir" 2>/dev/null && find . -mindepth 1) | sort)
[ "$left" = ./notes.txt ] || fail "the program's folder holds '$(echo $left)' instead of the user's file alone"
[ "$(cat "$instdir/notes.txt" 2>/dev/null)" = mine ] || fail "the user's file changed"
[ -e "$shortcut" ] && fail "the shortcut is left"
export_registry >"$work/after.reg"
diff -u "$work/before.reg" "$work/after.reg" >"$work/registry.diff" ||
    fail "the registry differs from before the install: $(grep '^[-+][^-+]' "$work/registry.diff" | head -20)"
[ -s "$work/before.reg" ] && [ ! -s "$work/registry.diff" ] &&
    echo "uninstalled: the registry as before the install, the user's file kept"

echo "== silent install for $user alone, then its uninstall"
as_user wine "$(as_user winepath -w "$home/orx-converter-setup.exe" | tr -d '\r')" /S /CurrentUser
as_user wineserver -w
userdir="$prefix/drive_c/users/$user/AppData/Local/Programs/ORX Media Converter"
winuserdir="C:\\users\\$user\\AppData\\Local\\Programs\\ORX Media Converter"
installed=$( (cd "$userdir" 2>/dev/null && find . -type f) | sort)
[ "$installed" = "$expected" ] || fail "the user's install is not in their programs folder"
user_shortcut="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ORX Media Converter.lnk"
[ -f "$user_shortcut" ] || fail "no Start-menu shortcut of the user's"
user_uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrxMediaConverter'
[ "$(reg_value "$user_uninstall" UninstallString)" = "\"$winuserdir\\uninstall.exe\" /CurrentUser" ] ||
    fail "the user's uninstall entry runs '$(reg_value "$user_uninstall" UninstallString)'"
user_classes='HKCU\Software\Classes'
for type in .mkv .flac; do
    [ "$(reg_value "$user_classes\\SystemFileAssociations\\$type\\shell\\OrxMediaConverter.ConvertTo" MUIVerb)" = "Convert to" ] ||
        fail "$type has no Convert to verb of the user's"
done
subcommands=$(as_user wine reg query "$user_classes\\OrxMediaConverter.ConvertTo\\shell" 2>/dev/null |
    tr -d '\r' | grep -c 'shell\\0[1-7]')
[ "$subcommands" = 7 ] || fail "$subcommands subcommands of the user's, not 7"
[ "$(reg_value "$user_classes\\OrxMediaConverter.ConvertTo\\shell\\05mp3\\command")" = \
    "\"$winuserdir\\converter.exe\" --to mp3 --beside -- \"%1\"" ] || fail "the user's Convert to MP3 runs another program"
as_user wine reg query "$user_classes\\.mkv\\OpenWithProgids" /v OrxMediaConverter.Media >/dev/null 2>&1 ||
    fail ".mkv does not offer the user's converter under Open with"
export_registry >"$work/machine.reg"
diff -q "$work/before.reg" "$work/machine.reg" >/dev/null || fail "the user's install wrote to the machine's registry"
# What the uninstall is checked against below: the user's registry as exported holds the keys now.
export_registry HKEY_CURRENT_USER | grep -qF 'OrxMediaConverter.ConvertTo' ||
    fail "the user's keys are not in their exported registry"
[ $status -eq 0 ] && echo "installed for $user alone: their folder, their shortcut, their registry only"
as_user wine "$winuserdir\\uninstall.exe" /CurrentUser /S
as_user wineserver -w
[ -e "$userdir" ] && fail "the user's program folder is left: $(cd "$userdir" && find . | head -5 | tr '\n' ' ')"
[ -e "$user_shortcut" ] && fail "the user's shortcut is left"
export_registry HKEY_CURRENT_USER >"$work/user-after.reg"
# Wine keeps its own per-user settings under HKCU (the X11 driver's, the last key regedit saw):
# only the setup's keys are compared.
grep -iE 'OrxMediaConverter|converter\.exe' "$work/user-after.reg" >"$work/user-left.txt" &&
    fail "the user's registry keeps: $(head -5 "$work/user-left.txt")"
[ $status -eq 0 ] && echo "uninstalled for $user: their folder, shortcut and keys gone"

[ $status -eq 0 ] && echo "setup test passed"
exit $status
