#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, when it is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libfcl-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev libocct-visualization-dev libocct-ocaf-dev libtbb-dev
  libxerces-c-dev libboost-iostreams-dev zlib1g-dev libminizip-dev
  qt6-base-dev libqt6opengl6-dev qt6-base-dev-tools libgl-dev libglu1-mesa-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql odbc-mariadb sqlite3 libsqlite3-dev postgresql libpq-dev
  xvfb xauth dbus libglib2.0-bin python3 python3-ezdxf locales valgrind
  linuxcnc-uspace
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
