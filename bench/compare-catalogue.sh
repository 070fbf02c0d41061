#!/usr/bin/env bash
# `veritool catalogue` on a generated tests folder of 100 categories x 100 tests beside
# `find -name test.ini`, as whole processes in one hyperfine run (the goal: within 2 times).
# Usage: bench/compare-catalogue.sh BUILD_DIR (a Release build).
set -euo pipefail
build=${1:-build-rel}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$build/bench/bench_catalogue" --fixture-dir "$tree" --benchmark_filter=ScanCategories
hyperfine --warmup 3 -N "find $tree -name test.ini" "$build/tools/veritool catalogue $tree"
