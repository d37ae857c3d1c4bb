#!/usr/bin/env bash
# Builds the fuzzers of the readers of outside text and runs each for MINUTES, then prints what
# each did: executions, coverage (libFuzzer's cov and ft), and findings.
#   bench/fuzz.sh MINUTES [TARGET...]
# TARGET is one of probe, probe_batch, progress, hand_over, command_line, output_names (default: all, one after
# another). FUZZ_PARALLEL=N runs N at a time. Builds in build-fuzz/ with clang; new inputs that
# reach new code gather in build-fuzz/corpus/TARGET, and whatever breaks a reader lands in
# build-fuzz/findings/TARGET (crash-*, timeout-*, leak-*, oom-*), with the run's log beside it.
# Each finding is fixed and its input kept under fuzz/regressions/TARGET, which ./test.sh runs.
set -euo pipefail
cd "$(dirname "$0")/.."
all_targets=(probe probe_batch progress hand_over command_line output_names)
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 MINUTES [TARGET...] (targets: ${all_targets[*]})" >&2
    exit 2
fi
minutes=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
    [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "unknown target: $t" >&2; exit 2; }
done
parallel=${FUZZ_PARALLEL:-1}

# What the project's build needs, then clang and its libFuzzer, which only the fuzzers need.
scripts/setup.sh
scripts/install-packages.sh clang libclang-rt-14-dev

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORX_FUZZ=ON -DBUILD_TESTING=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 10 cmake --build "$build" --target "${targets[@]/#/fuzz_}"

for t in "${targets[@]}"; do
    if [ -z "$(ls -A "fuzz/corpus/$t" 2>/dev/null)" ]; then
        fuzz/make_seeds.sh
        break
    fi
done

# A smaller quarantine of freed memory than ASan's 256 MB: recycling a large one in a batch took
# over a second on a loaded machine, which libFuzzer reported as a slow input.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

run_one() {
    local t=$1
    local corpus=$build/corpus/$t findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    # Findings of an earlier run are fixed, or kept under fuzz/: this run's are its own.
    rm -f "$findings"/crash-* "$findings"/timeout-* "$findings"/leak-* "$findings"/oom-* \
        "$findings"/slow-unit-*
    local seeds=("fuzz/corpus/$t")
    [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
    [ "$t" = probe ] && seeds+=(tests/data/probe)
    # -timeout: no input may take a second; -rss_limit_mb: nor grow without bound.
    nice -n 10 "$build/bin/fuzz_$t" -max_total_time=$((minutes * 60)) -timeout=1 \
        -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$findings/log.txt" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
    echo "Fuzzing $t for $minutes minutes..."
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

printf '\n%-14s %14s %8s %8s %8s  %s\n' target executions cov ft corpus findings
status=0
for t in "${targets[@]}"; do
    findings=$build/findings/$t
    log=$findings/log.txt
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")
    found=$(cd "$findings" && ls crash-* timeout-* leak-* oom-* slow-unit-* 2>/dev/null || true)
    reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' \
              "$log" || true)
    if [ -n "$found" ] || [ "$reports" -gt 0 ] || [ -z "$execs" ]; then
        status=1
        summary="$(wc -w <<<"$found") input(s), $reports report(s): see $log"
    else
        summary=none
    fi
    printf '%-14s %14s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
        "${corp:-?}" "$summary"
done
exit $status
