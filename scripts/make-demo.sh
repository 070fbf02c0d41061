#!/usr/bin/env bash
# Rebuilds the tests, pictures, name lists and settings of the demo home in demo/home.
# The sounds and the help page there are made by scripts/make-sounds.py and by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target make_demo
rm -rf demo/home/Testes demo/home/Groups
QT_QPA_PLATFORM=offscreen "$build/demo/make_demo" demo/home
