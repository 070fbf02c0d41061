#!/usr/bin/env bash
# The long crash and fault tests: the tester killed with SIGKILL at random moments of its runs,
# saves and starts and between the bytes of a record it appends (KILLS times, 240 by default,
# from SEED; every report checked against its record and the seed's answers), two computers
# saving into one folder with one killed holding the log's lock (SHARED times, 20 by default),
# then the results folder on real file systems that fill up, turn read-only or drop off the
# network (where mounting is allowed), and two homes saving into one shared folder (SAVES
# saves in all, 1000 by default).
#   scripts/crash-test.sh [KILLS [SEED]]      BUILD=build-dir SAVES=n SHARED=n
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-240}
seed=${2:-1}
build=${BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tst_crash crashdriver tst_savefaults storesaver
export QT_QPA_PLATFORM=offscreen
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-7200000} # a long count runs past the 5 minutes QtTest allows
VERITOR_CRASH_KILLS=$kills VERITOR_CRASH_SEED=$seed VERITOR_CRASH_SHARED=${SHARED:-20} "$build"/tests/tester/tst_crash
VERITOR_SHARED_SAVES=${SAVES:-1000} "$build"/tests/tester/tst_savefaults
