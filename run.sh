#!/usr/bin/env bash
# Runs the main job: installs what is missing, builds the program, installs the sample machine
# configuration and the sample lot into the data root where they are missing, starts Tornix on the
# sample piece, compiles the piece through the window's LDA command and the sample lot through the
# program's D-Bus interface and prints the paths of the machine programs written. Without a display the program runs on a virtual one (xvfb-run),
# a screenshot of its main window is saved (TORNIX_SCREENSHOT names the file; default
# tornix-main-window.png here) and the program ends after the compile.
#   ./run.sh [piece file]
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$JOBS" --target Tornix TornixLotList

root=${TORNIX_ROOT:-$HOME/.local/share/tornix}
prog=$(./scripts/install_sample.sh "$root" "$BUILD/bin")
list=$(./app/install_lot.sh "$root" "$BUILD/bin")
piece=${1:-$prog/Ldt/SASH.ldt}
echo "Program folder: $prog"
echo "Piece: $piece"
echo "Sample lot: $list"

# Once the program is up on the piece, the piece is compiled through the window's LDA command and
# the sample lot through its D-Bus interface; the machine programs written are named.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=${TORNIX_SCREENSHOT:-$PWD/tornix-main-window.png}
  rm -f "$shot"
  TORNIX_SCREENSHOT=$shot ./app/compile_sample_lot.sh "$prog" "$piece" "$root"
  if [ ! -s "$shot" ]; then
    echo "No screenshot was taken; see $prog/Tornix.log" >&2
    exit 1
  fi
  echo "Screenshot of the main window: $shot"
else
  exec ./app/compile_sample_lot.sh "$prog" "$piece" "$root" --stay
fi
