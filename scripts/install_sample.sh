#!/usr/bin/env bash
# Installs the program and the sample machine configuration into a data root:
#   scripts/install_sample.sh <data root> <build bin folder>
# The program goes into the sample's program folder C:\Tornix\ (<data root>/C/Tornix): the
# executable is copied there and the libraries and helper programs it loads by name are linked
# beside it. The sample configuration's files are put in place only where they are missing, so
# a user's changes survive.
set -euo pipefail

root=$1
bin=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
samples=$here/samples
prog=$root/C/Tornix

put() {  # put <source> <target>: copies when the target is missing
  if [ ! -e "$2" ]; then
    mkdir -p "$(dirname "$2")"
    cp -r "$1" "$2"
  fi
}

mkdir -p "$prog"
for f in "$samples"/config/*; do put "$f" "$prog/$(basename "$f")"; done
# The message files belong to the program, not to the user: always the shipped ones, the one of
# the language that the installed LNGSETUP.CFG names ("#LANGUAGE_NOW NAME", whose line in the
# language block gives its folder as the second field) becoming the program's Tornix.MSG.
for d in "$samples"/config/*/; do
  if [ -e "$d/Tornix.MSG" ]; then
    mkdir -p "$prog/$(basename "$d")"
    cp -f "$d/Tornix.MSG" "$prog/$(basename "$d")/Tornix.MSG"
  fi
done
language=$(sed -n 's/\r$//; s/^#LANGUAGE_NOW //p' "$prog/LNGSETUP.CFG" 2>/dev/null | tail -n 1)
folder=$(sed 's/\r$//' "$prog/LNGSETUP.CFG" 2>/dev/null |
  awk -v lang="$language" '$0 == "#LANGUAGE_BEGIN" { on = 1; next } $0 == "#LANGUAGE_END" { on = 0 }
                           on && $1 == lang { print $2; exit }')
messages=$samples/config/Tornix.MSG
if [ -n "$folder" ] && [ -e "$samples/config/$folder/Tornix.MSG" ]; then messages=$samples/config/$folder/Tornix.MSG; fi
cp -f "$messages" "$prog/Tornix.MSG"
put "$samples/bvtconf/BVTConf.xml" "$root/C/ProgramData/Brevanta/BVTConf/BVTConf.xml"
for d in Cam Ldt Lda Special Edt Kpx Dxf Shape; do mkdir -p "$prog/$d"; done
put "$samples/tools/TOOLS.TXT" "$prog/Cam/tools.txt"
put "$samples/tools/DRILL.TXT" "$prog/Cam/DRILL.TXT"
put "$samples/tools/store.ini" "$prog/Cam/store.ini"
put "$samples/profiles/DPROFILE.INI" "$prog/Cam/DPROFILE.INI"
for f in "$samples"/profiles/Dxf/*; do put "$f" "$prog/Dxf/$(basename "$f")"; done
put "$samples/profiles/Clamps" "$prog/Clamps"
put "$samples/profiles/Blocks" "$prog/Blocks"
for f in "$samples"/lav/*; do put "$f" "$prog/Cam/$(basename "$f")"; done
for f in "$samples"/pieces/*.ldt; do put "$f" "$prog/Ldt/$(basename "$f")"; done

# The program itself, always the freshly built one, and what it loads by name beside it. Hard
# links where the file system allows (a library then finds its neighbours in the program
# folder, not in the build), copies elsewhere.
link() {
  rm -f "$2"
  ln -f "$1" "$2" 2>/dev/null || cp -f "$1" "$2"
}
link "$bin/Tornix" "$prog/Tornix"
for f in "$bin"/*.so "$bin"/*.MSG "$bin/Valnith" "$bin/Fentrow"; do
  case $(basename "$f") in libFake*|*Probe*) continue ;; esac
  if [ -e "$f" ]; then link "$f" "$prog/$(basename "$f")"; fi
done
echo "$prog"
