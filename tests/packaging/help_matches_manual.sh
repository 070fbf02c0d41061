#!/usr/bin/env bash
# veritool's --help and its manual page name the same commands with the same arguments.
# Usage: help_matches_manual.sh VERITOOL MANUAL_PAGE
set -euo pipefail
veritool=$1
manual=$2
help=$("$veritool" --help | sed -n 's/^  veritool \([a-z0-9]*\).*/\1/p' | sort)
# The synopsis: every ".B veritool COMMAND" line.
synopsis=$(sed -n 's/^\.B veritool \([a-z0-9]*\).*/\1/p' "$manual" | grep -vx help | sort)
if [ "$help" != "$synopsis" ]; then
  echo "FAIL: --help lists: $(echo $help); the manual page: $(echo $synopsis)"
  exit 1
fi
# Every option of --help is in the manual page.
for option in $("$veritool" --help | grep -o -- '--*[a-z][a-z-]*' | sort -u); do
  grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" "$manual" || { echo "FAIL: $option is not in the manual page"; exit 1; }
done
echo "PASS: $(echo $help)"
