#!/usr/bin/env bash
# Reads a generated Table.log of 100,000 records with the suite and, beside it, counts its
# lines with wc(1). Usage: bench/compare-log.sh BUILD_DIR (a Release or RelWithDebInfo build).
set -euo pipefail
build=${1:-build}
bench="$build/bench/bench_resultslog"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
log="$tmp/Table.log"
"$bench" --write-fixture "$log"
echo "$(stat -c %s "$log") bytes, $("$bench" --read "$log") records"
"$bench" --benchmark_filter=ReadTableLog --benchmark_min_time=1
hyperfine --warmup 3 -N "wc -l $log" "$bench --read $log"
