#!/usr/bin/env bash
# Installs what is needed, builds the suite and runs every test; then the same tests
# in a build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# Warnings are errors here (VERITOR_WERROR); a plain build of your own only shows them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERITOR_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${VERITOR_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERITOR_SANITIZE=ON -DVERITOR_BENCH=OFF \
    -DVERITOR_WERROR=ON
  cmake --build build-asan -j"$jobs"
  # LeakSanitizer is on; tests/lsan.supp names the libraries whose caches live until exit.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi
