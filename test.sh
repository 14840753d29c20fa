#!/usr/bin/env bash
# Installs what is missing, builds everything, runs the whole test suite, then the bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD:-build}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$BUILD" -G Ninja
cmake --build "$BUILD" -j "$JOBS"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS")

if [ "${TORNIX_SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DTORNIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$FUZZ_BUILD" -j "$JOBS" --target fuzzers
  (cd "$FUZZ_BUILD" && ctest --output-on-failure -j "$JOBS" -L fuzz)
fi
