#!/usr/bin/env python3
"""No headless binary loads the 3D viewer: every executable and shared library of the build's
bin folder, apart from the presentation side, must not have libTKV3d in its load closure.

Usage: headless_test.py BIN_DIR REQUIRED_NAME...   (the required binaries must be there)
"""
import fnmatch
import os
import subprocess
import sys

FORBIDDEN = ("libTKV3d", "libTKOpenGl")
# The presentation side: the main window and its tests (the program's own among them: its main
# window drives the 3D view), the wizards and the preview control.
PRESENTATION = ("Tornix", "ui_*", "app_*", "wizard_*", "preview_*", "libTornixPreview*")
# The 3D import's binaries: the XDE reader of STEP assemblies (libTKXDESTEP, libTKXCAF) needs the
# visualisation toolkit in this Open CASCADE build; they load it and never make a viewer.
XDE_READERS = ("import3d_*", "make_import3d_*", "tornix_bench_import3d")


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def loaded(path):
    """Every library in the load closure of `path` (ldd resolves the DT_NEEDED entries)."""
    r = subprocess.run(["ldd", path], capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"ldd {path}: {r.stderr.strip()}")
    return [line.split()[0] for line in r.stdout.splitlines() if line.strip()]


def main():
    bin_dir, required = sys.argv[1], sys.argv[2:]
    names = sorted(os.listdir(bin_dir))
    missing = [n for n in required if n not in names]
    if missing:
        print("not built: " + " ".join(missing))
        return 1
    bad, checked = [], 0
    for name in names:
        path = os.path.join(bin_dir, name)
        if not os.path.isfile(path) or not is_elf(path):
            continue
        if any(fnmatch.fnmatch(name, p) for p in PRESENTATION + XDE_READERS):
            continue
        checked += 1
        libs = [l for l in loaded(path) if l.startswith(FORBIDDEN)]
        if libs:
            bad.append(f"{name} loads {', '.join(libs)}")
    for line in bad:
        print(line)
    print(f"{checked} headless binaries checked")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
