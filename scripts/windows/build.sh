#!/usr/bin/env bash
# The Windows program, cross-built on Debian: installs what is missing, builds (once, cached) Qt and
# FFmpeg for Windows, builds the project with MinGW-w64, runs its tests under Wine, and lays out
# dist/orx-converter-windows/ (the folder a Windows user unzips and runs), its zip and the setup
# program dist/orx-converter-setup.exe, which it then tries under Wine (scripts/windows/setup-test.sh).
#   ORX_WIN_CACHE  cache folder for the cross-built Qt and FFmpeg (~/.cache/orx-windows)
#   ORX_WIN_TESTS  0 to skip the tests under Wine; or the names of those to run, e.g.
#                  "test_window setup-test" (default: every test program, then setup-test)
#   ORX_WIN_LOCALE the system locale the tests run under, e.g. de_DE.UTF-8 (default: Wine's own,
#                  English); scripts/windows/setup.sh builds de_DE.UTF-8
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cache=${ORX_WIN_CACHE:-$HOME/.cache/orx-windows}
export ORX_WIN_CACHE=$cache
qt=$cache/qt
prefix=$cache/prefix
host=x86_64-w64-mingw32
build=$root/build-win
dist=$root/dist/orx-converter-windows

scripts/windows/setup.sh
scripts/windows/build-deps.sh

echo "== building the project"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DORX_FFMPEG_SOURCE="$prefix/bin/ffmpeg.exe" >/dev/null
cmake --build "$build"
cp -f "$prefix/bin/ffprobe.exe" "$build/bin/"

# The MinGW runtime DLLs the programs link.
gcc_dll_dir=$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")
runtime_dirs=("$qt/bin" "$gcc_dll_dir" "/usr/$host/lib")

# DLLs an executable needs, found from its imports and theirs, among the given folders.
dll_closure() {
    local -A seen=()
    local queue=("$@") file dll dir
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -n "${seen[$dll]:-}" ] && continue
            for dir in "${runtime_dirs[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    seen[$dll]=1
                    echo "$dir/$dll"
                    queue+=("$dir/$dll")
                    break
                fi
            done
        done < <($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
}

echo "== laying out $dist"
rm -rf "$dist" "$dist.zip"
mkdir -p "$dist/platforms" "$dist/imageformats" "$dist/sqldrivers" "$dist/translations"
# orx-convert.exe, the console program, sits beside the window's and finds the same FFmpeg.
cp "$build/bin/converter.exe" "$build/bin/orx-convert.exe" "$build/bin/ffmpeg.exe" \
    "$build/bin/orrendel_logo.ico" "$build/bin/Audiowide-Regular.ttf" "$dist/"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$qt/plugins/imageformats/qico.dll" "$dist/imageformats/"  # the window icon is an .ico
cp "$qt/plugins/sqldrivers/qsqlite.dll" "$dist/sqldrivers/"  # the queue's journal, SQLite inside
# Qt's own words (its dialogs' and message boxes' buttons) in the program's languages, beside the
# program where it looks for them; Debian's qt6-translations-l10n, the same files on every system.
# ORX's own translations are inside the programs. The test programs find them beside themselves
# too.
mkdir -p "$build/bin/translations"
for code in de fr es pt_BR it ru zh_CN ja ar; do
    cp "/usr/share/qt6/translations/qtbase_$code.qm" "$dist/translations/"
    cp "/usr/share/qt6/translations/qtbase_$code.qm" "$build/bin/translations/"
done
dll_closure "$dist/converter.exe" "$dist/orx-convert.exe" "$dist/platforms/qwindows.dll" \
    "$dist/imageformats/qico.dll" "$dist/sqldrivers/qsqlite.dll" |
    sort -u | while read -r dll; do cp "$dll" "$dist/"; done
$host-strip "$dist"/*.exe "$dist"/*.dll "$dist"/*/*.dll
(cd "$(dirname "$dist")" && zip -qr "$(basename "$dist").zip" "$(basename "$dist")")
echo "$(du -sh "$dist" | cut -f1) in $dist, $(du -h "$dist.zip" | cut -f1) zipped"

echo "== the setup program"
scripts/windows/package-setup.sh "$dist" "$root/dist/orx-converter-setup.exe"

if [ "${ORX_WIN_TESTS:-1}" != 0 ]; then
    echo "== tests under Wine"
    export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$cache/wine}
    # Wine takes the Windows user's locale, and with it the programs' language, from these.
    if [ -n "${ORX_WIN_LOCALE:-}" ]; then
        export LANG=$ORX_WIN_LOCALE LC_ALL=$ORX_WIN_LOCALE
        echo "(under the locale $ORX_WIN_LOCALE)"
    fi
    wineserver -k 2>/dev/null || true
    wineboot -i >/dev/null 2>&1 || true
    dlls="$(winepath -w "$qt/bin");$(winepath -w "$gcc_dll_dir");$(winepath -w "/usr/$host/lib")"
    plugins=$(winepath -w "$qt/plugins")
    # Each test program's own report goes to a file: Wine does not pass QtTest's console
    # output through a pipe. The platform is given on the command line for the same reason.
    # Every thread of a test program that finished its report but is still running, with the
    # frames in the program, Qt, the MinGW runtime and Wine named: what keeps it from exiting.
    # Such a program is inside its exit, where Wine's debugger cannot attach, so gdb reads it.
    wine_threads() {  # wine_threads TEST
        local pid name
        name=$(printf %.15s "$1.exe")  # as the kernel keeps a process's name
        for pid in $(pgrep -f "$1.exe"); do
            [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] || continue
            timeout 120 gdb -p "$pid" -batch -ex "source scripts/windows/wine-stacks.py" 2>&1
        done | scripts/windows/name-frames.py "$host" "$build/bin" "${runtime_dirs[@]}" \
            /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    }
    failed=()
    chosen=(test_queue test_dialogue test_run test_window test_intake test_row_redraws
        test_queue_view test_drop test_command_line test_journal test_estimate test_stream_plan
        test_single_instance test_cli test_language test_fuzz_regressions test_safe_output
        test_quality test_parallel_policy test_at_once setup-test)
    [ "${ORX_WIN_TESTS:-1}" = 1 ] || read -ra chosen <<<"$ORX_WIN_TESTS"
    for test in "${chosen[@]}"; do
        [ "$test" = setup-test ] && continue
        report=$build/tests/$test.wine.txt
        platform=()
        case $test in
            test_window | test_intake | test_row_redraws | test_queue_view | test_drop | \
                test_journal | test_single_instance | test_language)
                platform=(-platform offscreen) ;;
        esac
        # test_command_line and test_single_instance start converter.exe themselves, which takes
        # its platform from the environment: offscreen, as the tests run without a display.
        child_env=()
        case $test in test_command_line | test_single_instance) child_env=(QT_QPA_PLATFORM=offscreen) ;; esac
        # QtTest ends a test function that runs past its timeout (300 s unless told); the
        # journal's functions take seconds, so a wait there is told within a minute. Shortly
        # before QtTest would end a function, its threads' frames are saved, as for a program
        # that does not exit.
        timeout_s=300
        case $test in test_journal) timeout_s=60 ;; esac
        child_env+=("QTEST_FUNCTION_TIMEOUT=$((timeout_s * 1000))")
        stalled_frames=
        rm -f "$report"
        start=$(date +%s)
        (cd "$build/tests" && WINEPATH="$dlls" QT_PLUGIN_PATH="$plugins" \
            exec env "${child_env[@]}" timeout 1200 wine "$build/bin/$test.exe" "${platform[@]}" \
            -o "$(winepath -w "$report"),txt" >/dev/null 2>&1) &
        runner=$!
        finished_at=
        while kill -0 $runner 2>/dev/null; do
            sleep 1
            if [ -z "$stalled_frames" ] && [ -f "$report" ] &&
                [ $(( $(date +%s) - $(stat -c %Y "$report") )) -ge $((timeout_s - 10)) ]; then
                stalled_frames=$build/tests/$test.wine-threads.txt
                echo "  ($test has said nothing for $((timeout_s - 10)) s; its threads: $stalled_frames)"
                wine_threads "$test" >"$stalled_frames"
            fi
            if grep -q '^\*\*\*\*\*\*\*\*\* Finished testing' "$report" 2>/dev/null; then
                finished_at=${finished_at:-$(date +%s)}
                # A finished program that has not exited 15 s later is hung: its threads are
                # kept for reading, it is stopped, and it fails.
                if [ $(( $(date +%s) - finished_at )) -ge 15 ]; then
                    wine_threads "$test" >"$build/tests/$test.wine-threads.txt"
                    kill $runner 2>/dev/null || true
                    pkill -f "$test.exe" 2>/dev/null || true
                fi
            fi
        done
        wait $runner && rc=0 || rc=$?
        [ -n "$finished_at" ] && [ $rc -ne 0 ] && [ $(( $(date +%s) - finished_at )) -ge 15 ] && rc=124
        summary=$(grep -E '^Totals' "$report" 2>/dev/null || echo "no report")
        echo "$test: $summary (exit $rc, $(( $(date +%s) - start )) s)"
        [ $rc -eq 124 ] && [ -n "$finished_at" ] &&
            echo "  (finished its report but did not exit; its threads: $build/tests/$test.wine-threads.txt)"
        if [ $rc -ne 0 ]; then
            grep -E -A4 '^FAIL' "$report" 2>/dev/null | head -60 || true
            failed+=("$test")
        fi
    done
    if [[ " ${chosen[*]} " == *" setup-test "* ]]; then
        echo "== the setup program under Wine"
        # In a prefix of its own, as an ordinary user; this run's prefix is left alone.
        (unset WINEPREFIX WINEPATH &&
            scripts/windows/setup-test.sh "$root/dist/orx-converter-setup.exe" "$dist") ||
            failed+=(setup-test)
    fi
    if [ ${#failed[@]} -gt 0 ]; then
        echo "failed under Wine: ${failed[*]}"
        exit 1
    fi
    echo "every test passed under Wine"
fi
