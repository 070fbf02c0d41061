#!/usr/bin/env bash
# Time per save of a result, as whole processes under hyperfine: SAVES saves of one home into a
# fresh results folder, and two homes saving at once through two mounts of one share (each
# home's saves run one after another, so a run's time divided by SAVES is the time per save
# with two computers saving). Each DIR is a folder on the file system to measure: a local
# disk, an sshfs mount, an smbnetfs mount. A second saver (an older build of
# tests/tester/storesaver) is measured beside the first on the same folders.
# Usage: bench/compare-save.sh SAVER [OLD_SAVER] -- DIR [DIR2]   (SAVES=20 by default)
#   DIR alone: one home; DIR and DIR2 (two mounts of one share): two homes at once.
set -euo pipefail
saves=${SAVES:-20}
savers=()
while [ "$1" != "--" ]; do savers+=("$1"); shift; done
shift
one=$1
two=${2:-}
commands=()
for saver in "${savers[@]}"; do
  if [ -z "$two" ]; then
    commands+=("$saver $one/bench 1 $saves 0")
  else
    commands+=("sh -c '$saver $one/bench 1 $saves 0 >/dev/null & $saver $two/bench 2 $saves 0 >/dev/null; wait'")
  fi
done
hyperfine --warmup 1 --runs ${RUNS:-10} --prepare "rm -rf $one/bench $one/Testes" "${commands[@]}"
echo "time per save: a run's time / $saves"
