#!/usr/bin/env bash
# Runs the main job: installs what is missing, builds the program, installs the sample machine
# configuration into the data root where it is missing, and starts Tornix on the sample piece.
# Without a display the program runs on a virtual one (xvfb-run) and a screenshot of its main
# window is saved (TORNIX_SCREENSHOT names the file; default tornix-main-window.png here).
#   ./run.sh [piece file]
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$JOBS" --target Tornix

root=${TORNIX_ROOT:-$HOME/.local/share/tornix}
prog=$(./scripts/install_sample.sh "$root" "$BUILD/bin")
piece=${1:-$prog/Ldt/SASH.ldt}
echo "Program folder: $prog"
echo "Piece: $piece"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=${TORNIX_SCREENSHOT:-$PWD/tornix-main-window.png}
  rm -f "$shot"
  TORNIX_SCREENSHOT=$shot TORNIX_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$prog/Tornix" "$piece"
  if [ ! -s "$shot" ]; then
    echo "No screenshot was taken; see $prog/Tornix.log" >&2
    exit 1
  fi
  echo "Screenshot of the main window: $shot"
else
  exec "$prog/Tornix" "$piece"
fi
