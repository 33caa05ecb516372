#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers and runs every test.
# The polling engine's tests and those of other work shared by threads
# also run under ThreadSanitizer; the full suite runs last, so the output
# ends with its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
# Line tables are all the sanitizers' reports need; full debug information
# makes the two builds a third slower.
lines_only=-g1
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$PWD/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1

echo "== include layers"
python3 scripts/check-layers.py

if [ -f tests/comm/CMakeLists.txt ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $lines_only -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 $lines_only -DNDEBUG" -DORDOVA_TSAN=ON -DORDOVA_SANITIZE=OFF >/dev/null
  # Only these tests: the user interface is not built a second time.
  ninja -C build-tsan -j "$jobs" ordova_engine_tests
  echo "== polling engine and threaded reads under ThreadSanitizer"
  ctest --test-dir build-tsan -L "engine|threads" -j "$jobs" --output-on-failure
fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$lines_only" "-DCMAKE_C_FLAGS_DEBUG=$lines_only" \
  -DORDOVA_SANITIZE=ON -DORDOVA_TSAN=OFF >/dev/null
ninja -C build-asan -j "$jobs"
echo "== all tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Most of these tests wait on the simulator, the clock or the window manager
# more than they compute: two run per core.
ctest --test-dir build-asan -j "$((jobs * 2))" --output-on-failure
