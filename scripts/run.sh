#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts a program on a writable copy of the
# demo home. Usage: scripts/run.sh [veritor|vericraft|veritally|verilook] [more arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

program=${1:-veritor}
shift || true
case "$program" in
  veritor) exe=build/tester/veritor ;;
  veritally) exe=build/table/veritally ;;
  verilook) exe=build/viewer/verilook ;;
  vericraft) exe=build/editor/vericraft ;;
  *) echo "Неизвестная программа: $program (veritor, vericraft, veritally, verilook)" >&2; exit 2 ;;
esac

# The demo home is copied once, so that the tests, settings and results made while trying
# the suite stay between runs and the committed demo stays clean.
home=${VERITOR_DEMO_HOME:-$HOME/.local/share/veritor-demo}
if [ ! -d "$home" ]; then
  mkdir -p "$home"
  cp -r demo/home/. "$home/"
fi
echo "Домашняя папка: $home"
exec "$exe" --home "$home" "$@"
