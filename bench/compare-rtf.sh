#!/usr/bin/env bash
# Converts the benchmark's 10 MB text document and 5 MB pictures document to plain text
# with unrtf, pandoc and veritool, timed by hyperfine in one run, then the peak memory of
# each (the goals: veritool at least 5 times faster than unrtf, peak memory under 3 times the
# input).
# Usage: bench/compare-rtf.sh BUILD_DIR (a release build with bench_rtf and veritool).
set -euo pipefail
build=$(realpath "${1:-build-rel}")
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
"$build/bench/bench_rtf" --write-samples "$samples"
ls -l "$samples"
# unrtf writes the pictures it meets into the current folder: run everything from the samples'.
cd "$samples"
for file in "$samples/text-10mb.rtf" "$samples/pictures-5mb.rtf"; do
  hyperfine --warmup 1 --runs 5 --export-markdown "$samples/$(basename "$file" .rtf).md" \
    -n unrtf "unrtf --text '$file' > /dev/null" \
    -n pandoc "pandoc -f rtf -t plain '$file' -o /dev/null" \
    -n veritool "'$build/tools/veritool' rtf2txt '$file' > /dev/null"
  cat "$samples/$(basename "$file" .rtf).md"
  for tool in "unrtf --text" "$build/tools/veritool rtf2txt"; do
    /usr/bin/time -f "peak memory %M KB: $tool $(basename "$file") ($(stat -c %s "$file") bytes)" \
      $tool "$file" > /dev/null
  done
done
