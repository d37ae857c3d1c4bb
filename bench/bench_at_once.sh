#!/bin/sh
# The mixed batch of bench_at_once on 2 and on 8 cores (taskset), where the machine has them:
# Auto against 1, 2, 4 and 8 files at once, measured side by side in each run.
# Usage: bench/bench_at_once.sh [build folder (build)] [rounds (1)]
set -e
build=${1:-build}
rounds=${2:-1}
cores=$(nproc --all)
for set in 0-1 0-7; do
    last=${set#0-}
    if [ "$last" -ge "$cores" ]; then
        echo "== $((last + 1)) cores: this machine has $cores, skipped"
        continue
    fi
    echo "== taskset -c $set"
    taskset -c "$set" "$build/bin/bench_at_once" "$rounds"
done
