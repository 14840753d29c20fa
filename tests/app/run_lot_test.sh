#!/usr/bin/env bash
# The run command's steps on a data root of the test's own: the sample configuration and the
# sample lot installed, the program started on the sample piece on a virtual display, the piece
# compiled through the window's LDA command and the lot through the program's D-Bus interface,
# and the programs written named; twice, so that
# an installed root is used again as it is.
#   tests/app/run_lot_test.sh <source folder> <build bin folder>
set -euo pipefail
src=$1
bin=$2
root=$(mktemp -d /tmp/tornix-run-lot.XXXXXX)
trap 'rm -rf "$root"' EXIT
export XDG_DATA_HOME=$root/home XDG_CONFIG_HOME=$root/config
fail() { echo "FAIL: $*" >&2; exit 1; }

prog=$("$src/scripts/install_sample.sh" "$root" "$bin")
for run in 1 2; do
  list=$("$src/app/install_lot.sh" "$root" "$bin")
  [ "$list" = "$root/C/Lot/Prog/pieces.tmp" ] || fail "list $list"
  [ "$(grep -c '<name>LOT_ONE</name>' "$root/C/ProgramData/Brevanta/BVTConf/BVTConf.xml")" = 1 ] ||
    fail "LOT_ONE not listed once"
  grep -q '<name>SAMPLE_ALU</name>' "$root/C/ProgramData/Brevanta/BVTConf/BVTConf.xml" || fail "sample configuration lost"
  shot=$root/shot$run.png
  out=$(TORNIX_SCREENSHOT=$shot "$src/app/compile_sample_lot.sh" "$prog" "$prog/Ldt/SASH.ldt" "$root") ||
    fail "run $run: $out"
  expected="Machine program of the piece: $root/C/Tornix/Lda/sash.lda
Machine program: $root/C/Lot/Lda/PIECES.lda"
  [ "$out" = "$expected" ] || fail "run $run printed: $out"
  # The piece's program is the package the sample machine packs its programs in.
  [ "$(head -c 4 "$root/C/Tornix/Lda/sash.lda" | od -An -tx1 | tr -d ' ')" = 504b0304 ] || fail "no piece program"
  [ "$(head -c 4 "$root/C/Lot/Lda/PIECES.lda" | od -An -tx1 | tr -d ' ')" = 4c44411a ] || fail "no LDA program"
  [ -s "$shot" ] || fail "no screenshot"
  grep -q "Start-up: automation service Tornix.Document registered" "$prog/Tornix.log" || fail "service not in the log"
done
echo "run command steps: PASS"
