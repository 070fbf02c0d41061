#!/usr/bin/env bash
# veritool stats as a whole process over 10,000 runs of a 99-question test spread over 200 day
# folders (bench_analysis --make-results), and over one day of 50 runs, under hyperfine.
# Usage: bench/compare-stats.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
build=$1
work=${2:-$(mktemp -d)}
if [ ! -d "$work/Results" ]; then
  "$build/bench/bench_analysis" --make-results "$work/Results" 200 50
fi
veritool="$build/tools/veritool"
hyperfine --warmup 2 --runs ${RUNS:-10} \
  "$veritool stats $work/Results --test Физика/t99" \
  "$veritool stats $work/Results --test Физика/t99 --day 2026-01-01" \
  "$veritool stats $work/Results --test Физика/t99 --json"
