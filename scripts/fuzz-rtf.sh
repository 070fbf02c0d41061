#!/bin/sh
# Builds the libFuzzer target of the RTF reader with clang and runs it for N seconds
# (default 60), seeded with the shared RTF corpus and the test fixtures.
#   scripts/fuzz-rtf.sh [SECONDS [LIBFUZZER-OPTION...]]   e.g. 600 -max_len=4096 -jobs=2
# Crashes are written to the build folder as crash-*; new inputs go to its fuzz-rtf-corpus.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VERITOR_FUZZ_BUILD:-$root/../build-fuzz}
shared=${VERITOR_SHARED_DIR:-$root/../shared}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVERITOR_FUZZ=ON -DVERITOR_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" --target fuzz_rtfreader

corpus="$build/fuzz-rtf-corpus"
mkdir -p "$corpus"
seeds="$root/tests/rtf/data"
[ -d "$shared/corpus/rtf" ] && seeds="$seeds $shared/corpus/rtf"
cd "$build"
# shellcheck disable=SC2086
QT_QPA_PLATFORM=offscreen "$build/tests/rtf/fuzz/fuzz_rtfreader" \
  -dict="$root/tests/rtf/fuzz/rtf.dict" -max_total_time="$seconds" -max_len=262144 \
  -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 "$@" "$corpus" $seeds
