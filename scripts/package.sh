#!/usr/bin/env bash
# Builds the suite's Debian package: installs what is needed, builds a release of what goes
# into the package (no tests, no benchmarks) into build-pkg/ and makes
# build-pkg/veritor_<version>_<arch>.deb.
# Install it with: sudo apt install ./build-pkg/veritor_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERITOR_BENCH=OFF -DVERITOR_TESTS=OFF >/dev/null
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls -t build-pkg/veritor_*.deb | head -1)
echo "$deb ($(du -h "$deb" | cut -f1))"
