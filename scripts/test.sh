#!/usr/bin/env bash
# Set-up, build, then every test; the benchmarks run once, briefly, to prove they still work, the crash
# test kills the game 200 times (scripts/crash-test.sh), and each fuzzer runs briefly (scripts/fuzz.sh;
# its build folder is kept between runs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build-debug}"
"$here/scripts/setup.sh" "$build_dir" "${LUMIVEX_BUILD_TYPE:-Debug}"

echo "== tests"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300

echo "== benchmark smoke run"
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $(basename "$b")"
  "$b" --benchmark_min_time=0.01 > "$build_dir/$(basename "$b").txt" 2>&1 || { cat "$build_dir/$(basename "$b").txt"; exit 1; }
done
echo "-- load run"
LUMIVEX_LOAD_SECONDS=1 "$here/bench/load_run.sh" "$build_dir" > "$build_dir/load_run.txt" 2>&1 ||
  { cat "$build_dir/load_run.txt"; exit 1; }
echo "benchmarks ran; figures in $build_dir/bench_*.txt and $build_dir/load_run.txt"

echo "== crash test"
LUMIVEX_BUILD_DIR="$build_dir" "$here/scripts/crash-test.sh" "${LUMIVEX_CRASH_KILLS:-200}"

echo "== fuzz smoke run"
"$here/scripts/fuzz.sh" "${LUMIVEX_FUZZ_SECONDS:-10}"
