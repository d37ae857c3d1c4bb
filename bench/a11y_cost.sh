#!/usr/bin/env bash
# The window's CPU per converted file with the accessibility bridge on (a screen reader's case:
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, the AT-SPI bus and registry on a private session bus, and
# a11y_listener asking for every event as a screen reader does) and off, three runs each, under
# Xvfb. Usage: bench/a11y_cost.sh [build folder] [files] [listener's build folder]
# The listener comes from the build folder unless another is given (for an older build that has
# none).
set -euo pipefail
build=${1:-build}
files=${2:-16}
bench=$(realpath "$build")/bin/bench_run_cpu
listener=$(realpath "${3:-$build}")/bin/a11y_listener
session=$(mktemp)
trap 'rm -f "$session"' EXIT
# Inside the private session: the AT-SPI bus, the listener when the bridge is on, the window.
cat > "$session" <<'INNER'
#!/usr/bin/env bash
mode=$1 bench=$2 files=$3 listener=$4
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
sleep 0.5
if [ "$mode" = on ]; then
    "$listener" > "${TMPDIR:-/tmp}/a11y_listener.$$" &
    reader=$!
    sleep 0.5
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bench" "$files"
    kill $reader
    wait $reader || true
    cat "${TMPDIR:-/tmp}/a11y_listener.$$"
    rm -f "${TMPDIR:-/tmp}/a11y_listener.$$"
else
    env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY=0 "$bench" "$files"
fi
kill $launcher
INNER
chmod +x "$session"
run() {
    xvfb-run -a -s "-screen 0 1024x640x24" dbus-run-session -- "$session" "$1" "$bench" "$files" \
        "$listener" 2>/dev/null | grep -E '^accessibility|events received' || true
}
for _ in 1 2 3; do
    run off
    run on
done
