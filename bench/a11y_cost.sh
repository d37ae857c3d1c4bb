#!/usr/bin/env bash
# The window's CPU per converted file with the accessibility bridge on (a screen reader's case:
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, the AT-SPI bus and registry on a private session bus) and
# off, three runs each, under Xvfb. Usage: bench/a11y_cost.sh [build folder] [files]
set -euo pipefail
build=${1:-build}
files=${2:-16}
bench=$(realpath "$build")/bin/bench_run_cpu
run() {
    xvfb-run -a -s "-screen 0 1024x640x24" dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        launcher=$!
        sleep 0.5
        '"$1"' "'"$bench"'" '"$files"'
        kill $launcher' 2>/dev/null | grep '^accessibility'
}
for _ in 1 2 3; do
    run "env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY=0"
    run "env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"
done
