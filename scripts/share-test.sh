#!/usr/bin/env bash
# The long count of saving into one Samba share: a private smbd on loopback, its share
# mounted twice with smbnetfs, two computers saving at once (SAVES each, 500 by default), the
# second killed with SIGKILL KILLS times (10 by default) mid-save and started again. Needs
# root, samba and smbnetfs (scripts/setup.sh) and /dev/fuse; prints the median time per save.
#   scripts/share-test.sh [SAVES [KILLS]]      BUILD=build-dir
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tst_smbsave storesaver
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-7200000}
VERITOR_SMB_SAVES=${1:-500} VERITOR_SMB_KILLS=${2:-10} "$build"/tests/tester/tst_smbsave
