#!/usr/bin/env bash
# `veritool log` on a generated Table.log of 100,000 records beside `wc -l` on the same file,
# as whole processes in one hyperfine run (the goal: within 3 times). Also the reading alone
# inside the program (as the results table reads it, and undecoded as veritool reads it), with
# Google Benchmark.
# Usage: bench/compare-log.sh BUILD_DIR (a Release build with bench_resultslog and veritool).
set -euo pipefail
build=${1:-build-rel}
bench="$build/bench/bench_resultslog"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
log="$tmp/Table.log"
"$bench" --write-fixture "$log"
echo "$(stat -c %s "$log") bytes, $("$bench" --read "$log") records"
"$bench" --benchmark_filter="ReadTableLog|ScanTableLog" --benchmark_min_time=1
hyperfine --warmup 3 -N "wc -l $log" "$build/tools/veritool log $log" "$build/tools/veritool log $log --csv"
