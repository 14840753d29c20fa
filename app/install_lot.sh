#!/usr/bin/env bash
# Installs the sample lot (samples/lot: pieces JAMB, SASH and MULLION, machine configurations
# LOT_ONE, LOT_TWO, LOT_KWT and LOT_MCL on drive C:\Lot\) into a data root beside the sample
# configuration, and writes its list of pieces:
#   app/install_lot.sh <data root> <build bin folder>
# Files already there are kept; the lot's configurations are added to the data root's
# BVTConf.xml when it does not list them yet. Prints the path of the list of pieces.
set -euo pipefail

root=$1
bin=$(cd "$2" && pwd)
samples=$(cd "$(dirname "$0")/../samples" && pwd)
lot=$root/C/Lot

put() {  # put <source> <target>: copies when the target is missing
  if [ ! -e "$2" ]; then
    mkdir -p "$(dirname "$2")"
    cp -r "$1" "$2"
  fi
}

for f in "$samples"/lav/*; do put "$f" "$lot/Cam/$(basename "$f")"; done
put "$samples/tools/TOOLS.TXT" "$lot/Cam/TOOLS.TXT"
put "$samples/profiles/DPROFILE.INI" "$lot/Cam/DPROFILE.INI"
for n in JAMB SASH MULLION; do put "$samples/pieces/$n.ldt" "$lot/Ldt/$n.ldt"; done
put "$samples/profiles/Dxf" "$lot/Dxf"
put "$samples/lot/one" "$lot/One"
put "$samples/lot/two" "$lot/Two"
put "$samples/lot/kwt" "$lot/Kwt"
put "$samples/lot/mecal" "$lot/Mecal"
for d in Lda Lda/V1 Lda/V2 Special Prog; do mkdir -p "$lot/$d"; done
# The compiler library reads its settings from the working folder of the program that loads it.
put "$samples/lot/Tornix.ini" "$lot/Prog/Tornix.ini"

conf=$root/C/ProgramData/Brevanta/BVTConf/BVTConf.xml
put "$samples/lot/BVTConf.xml" "$conf"
if ! grep -q '<name>LOT_ONE</name>' "$conf"; then
  # The lot's configurations (not its GLOBAL one) go in before the closing tag.
  awk -v lot="$samples/lot/BVTConf.xml" '
    /<\/brevanta_configurator>/ {
      block = ""; keep = 0
      while ((getline line < lot) > 0) {
        if (line ~ /<configuration>/) { block = line "\n"; keep = 1; continue }
        if (keep) block = block line "\n"
        if (line ~ /<\/configuration>/) {
          if (block !~ /<name>GLOBAL<\/name>/) printf "%s", block
          keep = 0
        }
      }
    }
    { print }' "$conf" > "$conf.new"
  mv "$conf.new" "$conf"
fi

list=$lot/Prog/pieces.tmp
if [ ! -e "$list" ]; then
  "$bin/TornixLotList" "$list" JAMB-1:FRAMES:W7058:1850:JAMB SASH-1:TUBES:RT6040:1200:SASH \
    MULLION-1:ANGLES:L5030:2400:MULLION
fi
echo "$list"
