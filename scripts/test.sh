#!/usr/bin/env bash
# Builds and runs every test: the host interface's layout check (when its checker is at hand), the
# Linux build and its tests, the same under AddressSanitizer and UndefinedBehaviorSanitizer, the
# threaded drawing and cancelled renders under ThreadSanitizer, the Windows cross build under Wine,
# and a short run of each fuzzer. Needs nothing outside the project but the packages it installs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)
start=$(date +%s)

echo "== Host interface layout"
# host/pf_layout.h pins every layout and identifier value at compile time, so the builds below fail
# on a drift. The checker of the host's layouts, where it lies beside the project (or HOST_ABI_CHECK
# names it), compares the declarations once more for 64-bit Windows and Linux; a difference fails.
abi_check=${HOST_ABI_CHECK:-}
for candidate in ../shared/host-abi/check ../../shared/host-abi/check; do
  if [ -z "$abi_check" ] && [ -x "$candidate" ]; then abi_check=$candidate; fi
done
if [ -n "$abi_check" ]; then
  "$abi_check" .
else
  echo "host layout checker (shared/host-abi/check) not found: skipped; host/pf_layout.h pins the layouts in every build"
fi

echo "== Linux build and tests"
cmake --preset linux -DFX_BUILD_TESTS=ON >/dev/null
cmake --build build/linux -j "$jobs"
ctest --test-dir build/linux --output-on-failure -j "$jobs"

echo "== Sanitizer build and tests"
cmake --preset linux-asan >/dev/null
cmake --build build/linux-asan -j "$jobs"
ctest --test-dir build/linux-asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer: the worker pool, the row bands, every module at every thread count, cancelled renders,"
echo "   unloads without global set-down"
cmake --preset linux-tsan >/dev/null
cmake --build build/linux-tsan -j "$jobs" --target framework_tests render_tests bands_tests abort_tests unload_tests
ctest --test-dir build/linux-tsan --output-on-failure -j "$jobs" -R '^(framework|render|bands|abort|unload)$'

echo "== Windows cross build under Wine"
cmake --preset windows >/dev/null
cmake --build build/windows -j "$jobs"
bash scripts/windows_smoke.sh

echo "== Fuzzers, briefly"
# Optimised, with the sanitizers and assertions: a debug build spends its time in the coverage hooks.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DFX_BUILD_FUZZ=ON -DFX_BUILD_BENCH=OFF >/dev/null
fuzzers=$(cmake --build build/fuzz --target help | sed -n 's/^\([a-z_]*_fuzz\):.*/\1/p')
for fuzzer in $fuzzers; do
  if ! cmake --build build/fuzz --target "$fuzzer" -j "$jobs" >"build/fuzz/$fuzzer.log" 2>&1; then
    tail -40 "build/fuzz/$fuzzer.log"
    exit 1
  fi
  corpus="fuzz/corpus/$fuzzer"
  mkdir -p "build/fuzz/corpus-$fuzzer"
  args=("build/fuzz/corpus-$fuzzer")
  [ -d "$corpus" ] && args+=("$corpus")
  # A fuzzer's own flags, one a line in fuzz/NAME.flags ('#' starts a comment line).
  flags=()
  if [ -f "fuzz/$fuzzer.flags" ]; then mapfile -t flags < <(grep -v '^#' "fuzz/$fuzzer.flags"); fi
  "build/fuzz/fuzz/$fuzzer" "${flags[@]}" -max_total_time="${FUZZ_SECONDS:-20}" -print_final_stats=1 "${args[@]}" 2>&1 | tail -5
done

echo "All tests passed in $(( $(date +%s) - start )) s"
