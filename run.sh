#!/usr/bin/env bash
# Installs what is missing, builds the converter and starts it. Only what the program needs is
# built (the window, orx-convert, their translations and resources); ./test.sh builds the tests,
# benchmarks and tools too.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target converter orx-convert
exec build/bin/converter "$@"
