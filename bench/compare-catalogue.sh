#!/usr/bin/env bash
# Scans a generated tests folder of 100 categories x 100 tests with the suite and, beside
# it, with find(1). Usage: bench/compare-catalogue.sh BUILD_DIR (a Release build).
set -euo pipefail
build=${1:-build-rel}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$build/bench/bench_catalogue" --fixture-dir "$tree" --benchmark_filter=ScanCategories
hyperfine --warmup 3 "find '$tree' -name test.ini" "$build/tools/veritool catalogue '$tree'"
