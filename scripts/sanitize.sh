#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang), in its own
# build folder. Without arguments it runs every entry of the suite; extra arguments go to ctest
# (-R ...). Any report fails the test that caused it, and the run: reports are also written to
# files, so that one from a child process whose exit status a test ignores is not lost.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-4}
BUILD=${SANITIZE_BUILD:-build-asan}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
# The run-time as a shared library: the libraries that refuse undefined symbols find it there,
# and every library and program of a test shares the one copy.
LINK="-fsanitize=address,undefined -shared-libasan"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORNIX_TEST_TIMEOUT_SCALE=3 \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LINK" -DCMAKE_SHARED_LINKER_FLAGS="$LINK"
cmake --build "$BUILD" -j "$JOBS"

supp=$PWD/scripts/sanitize
logs=$(cd "$BUILD" && pwd)/sanitize-logs
rm -rf "$logs"
mkdir -p "$logs"
LD_LIBRARY_PATH="$(dirname "$(clang -print-file-name=libclang_rt.asan-x86_64.so)")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export LD_LIBRARY_PATH
# alloc_dealloc_mismatch is off: the toolkit's curve-face intersector frees its arrays made with
# new[] by plain delete (IntCurvesFace_ShapeIntersector::Destroy, in the library), and this check
# cannot be suppressed by stack.
export ASAN_OPTIONS="detect_leaks=1:alloc_dealloc_mismatch=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0:suppressions=$supp/asan.supp:log_path=$logs/report"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp:log_path=$logs/report"
status=0
(cd "$BUILD" && nice ctest --output-on-failure -j "$JOBS" "$@") || status=$?
if [ -n "$(ls -A "$logs")" ]; then
  for f in "$logs"/*; do
    echo "==== $f"
    cat "$f"
  done
  echo "sanitizer reports: $(ls "$logs" | wc -l) (in $logs)"
  status=1
fi
exit "$status"
