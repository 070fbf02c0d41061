#!/bin/sh
# Installs gift-pegjs, the independent GIFT parser the bank tests read our GIFT exports with,
# into ~/.cache/veritor/gift-pegjs (or $VERITOR_GIFT_PEGJS). Safe to run again: an installed
# copy is kept. Without Node.js or without the npm registry it says why and exits 0; the
# tests that need the parser are then skipped with that reason.
#
# The tests find the parser through VERITOR_GIFT_PEGJS, else at the default folder below.
set -u

dir="${VERITOR_GIFT_PEGJS:-${HOME}/.cache/veritor/gift-pegjs}"
version="1.0.2"

if [ -f "$dir/node_modules/gift-pegjs/package.json" ]; then
    echo "gift-pegjs: already installed in $dir"
    exit 0
fi
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "gift-pegjs: not installed: Node.js (node and npm) is missing; the GIFT round-trip tests will be skipped"
    exit 0
fi
mkdir -p "$dir" || { echo "gift-pegjs: not installed: cannot make $dir"; exit 0; }
[ -f "$dir/package.json" ] || printf '{ "name": "veritor-gift-check", "private": true }\n' > "$dir/package.json"
if ! npm install --prefix "$dir" --no-audit --no-fund --loglevel=error --fetch-retries=1 --fetch-timeout=30000 "gift-pegjs@$version" >"$dir/npm.log" 2>&1; then
    echo "gift-pegjs: not installed: npm could not fetch gift-pegjs@$version (offline or registry unreachable);"
    echo "  see $dir/npm.log; the GIFT round-trip tests will be skipped"
    exit 0
fi
echo "gift-pegjs: installed in $dir (tests find it there, or through VERITOR_GIFT_PEGJS)"
