#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, address and undefined-behaviour sanitizers) into build-fuzz/ and
# runs each for SECONDS (default 60), at most 5 at once, printing executions, coverage and findings per
# harness. Fails when any harness finds something; the inputs that failed are kept in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS] [NAME...]   (names: saved_state csv pack_list automation pack_server)
# The fuzzers write only into a temporary folder: what they add to a seed corpus fuzz/corpus/NAME stays
# there and goes with it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
all=(saved_state csv pack_list automation pack_server)
names=("$@")
((${#names[@]})) || names=("${all[@]}")
for n in "${names[@]}"; do
  [[ " ${all[*]} " == *" $n "* ]] || { echo "fuzz.sh: no harness named $n (there are: ${all[*]})" >&2; exit 2; }
done
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds > 0)) || { echo "fuzz.sh: SECONDS must be a whole number above 0" >&2; exit 2; }

jobs=$(nproc)
((jobs > 8)) && jobs=8
if ! [ -f "$build_dir/build.ninja" ]; then
  echo "== configuring $build_dir (clang, fuzzing)"
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMIVEX_FUZZ=ON >/dev/null
fi
echo "== building the fuzzers"
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$build_dir" --parallel "$jobs" --target "${targets[@]}" | grep -v '^\[' || true
for t in "${targets[@]}"; do [ -x "$build_dir/fuzz/$t" ] || { echo "fuzz.sh: $t did not build" >&2; exit 1; }; done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
symbolizer="$(command -v llvm-symbolizer || true)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

run_one() { # name
  local n="$1" dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  local max_len=4096
  [ "$n" = saved_state ] && max_len=65536
  [ "$n" = csv ] && max_len=16384
  local dict=()
  [ -f "$here/fuzz/$n.dict" ] && dict=(-dict="$here/fuzz/$n.dict")
  # New inputs go to the temporary corpus (the first folder); the seeds are only read.
  (cd "$dir/tmp" && TMPDIR="$dir/tmp" "$build_dir/fuzz/fuzz_$n" "$dir/corpus" "$here/fuzz/corpus/$n" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" >"$dir/log" 2>&1) && echo 0 >"$dir/rc" || echo $? >"$dir/rc"
}

echo "== fuzzing ${names[*]} for $seconds s each"
max_parallel=5
running=0
for n in "${names[@]}"; do
  run_one "$n" &
  running=$((running + 1))
  if ((running >= max_parallel)); then wait -n || true; running=$((running - 1)); fi
done
wait || true

failed=0
printf '%-12s %12s %9s %7s %7s %8s  %s\n' harness executions exec/s cov ft corpus findings
for n in "${names[@]}"; do
  dir="$work/$n"
  log="$dir/log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  findings=$(find "$dir/artifacts" -type f | wc -l)
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  what="$findings"
  if ((findings > 0)) || [ "$rc" != 0 ]; then
    failed=1
    mkdir -p "$build_dir/findings/$n"
    cp "$dir/log" "$build_dir/findings/$n/log.txt"
    [ "$findings" -gt 0 ] && cp "$dir/artifacts/"* "$build_dir/findings/$n/"
    what="$findings (exit $rc; input and log in $build_dir/findings/$n)"
  fi
  printf '%-12s %12s %9s %7s %7s %8s  %s\n' "$n" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$what"
  if ((failed)) && [ "$rc" != 0 ]; then
    grep -E 'ERROR|runtime error|property broken|SUMMARY' "$log" | head -5 | sed 's/^/    /'
  fi
done
exit "$failed"
