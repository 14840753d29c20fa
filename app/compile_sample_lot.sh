#!/usr/bin/env bash
# Starts Tornix on a piece, compiles the piece through the window's LDA command (as the user
# would click it), then the sample lot through the program's automation service on the session
# bus (as any client would), and prints the path of each machine program written:
#   app/compile_sample_lot.sh <program folder> <piece file> <data root> [--stay]
# The lot must be installed (app/install_lot.sh). Without a display the program runs on a
# virtual one (xvfb-run) and on a session bus of its own, and is ended after the compile; with
# --stay it keeps running until the user closes it. TORNIX_SCREENSHOT, when set, names the
# screenshot of the main window, which is awaited before the program is ended.
set -euo pipefail

prog=$1
piece=$2
root=$3
stay=${4:-}
lot=$root/C/Lot
list=$lot/Prog/pieces.tmp
service=Tornix.Document
export TORNIX_ROOT=$root

# A bus of our own unless the program is to stay on the user's desktop bus.
if [ -z "${TORNIX_LOT_BUS:-}" ] && { [ -z "$stay" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; }; then
  TORNIX_LOT_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

bus() {  # bus <method> <argument>: a call to the bus itself
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method "org.freedesktop.DBus.$1" "$2"
}

log=$(mktemp)
stamp=$(mktemp)
trap 'rm -f "$log" "$stamp"' EXIT
# The compiler library reads its settings (Tornix.ini) from the program's working folder.
cd "$lot/Prog"
# The window compiles its piece first: an earlier run's program of the piece goes, so that no
# overwrite question waits on the virtual display.
title=$(basename "$piece"); title=${title%.*}
find "$root" -type f -iname "$title.lda" -delete 2>/dev/null || true
export TORNIX_RUN_COMMANDS=1235
if [ -z "$stay" ]; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$prog/Tornix" "$piece" >"$log" 2>&1 &
else
  "$prog/Tornix" "$piece" >"$log" 2>&1 &
fi
runner=$!

for _ in $(seq 600); do
  if bus NameHasOwner "$service" 2>/dev/null | grep -q true; then break; fi
  if ! kill -0 "$runner" 2>/dev/null; then
    echo "Tornix ended before it offered $service:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! bus NameHasOwner "$service" | grep -q true; then
  echo "Tornix did not offer $service within a minute; see $prog/Tornix.log" >&2
  kill "$runner" 2>/dev/null || true
  exit 1
fi
pid=$(bus GetConnectionUnixProcessID "$service" | tr -dc '0-9 ' | awk '{print $NF}')

status=0
piece_program=
for _ in $(seq 1200); do
  piece_program=$(find "$root" -type f -iname "$title.lda" -newer "$stamp" 2>/dev/null | head -1)
  [ -n "$piece_program" ] && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$piece_program" ]; then
  printf 'Machine program of the piece: %s\n' "$piece_program"
else
  echo "The window's LDA command wrote no program of $title within two minutes; see $prog/Tornix.log" >&2
  status=1
fi

# An earlier run's program goes first, so that no overwrite question waits on the virtual display.
rm -f "$lot/Lda/PIECES.lda"
answer=$(gdbus call --session --timeout 300 --dest "$service" --object-path /Document \
  --method Tornix.Document.CompileLDA "$list" PIECES.lda LOT_ONE 0)
if [ "$answer" = "(1,)" ]; then
  written=$(find "$lot/Lda" -type f -iname 'PIECES.lda' -newer "$stamp" | sort)
  if [ -n "$written" ]; then
    printf 'Machine program: %s\n' $written
  else
    echo "CompileLDA answered $answer but wrote no program under $lot/Lda" >&2
    status=1
  fi
else
  echo "CompileLDA answered $answer (1 written, 3 cancelled, 0 failed); see $prog/Tornix.log" >&2
  status=1
fi

if [ -n "$stay" ]; then
  wait "$runner" || true
  exit $status
fi
if [ -n "${TORNIX_SCREENSHOT:-}" ]; then
  for _ in $(seq 100); do [ -s "$TORNIX_SCREENSHOT" ] && break; sleep 0.1; done
fi
kill -TERM "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
exit $status
