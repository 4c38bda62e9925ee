#!/usr/bin/env bash
# Builds in Release and runs every benchmark with its full timing, then the load run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build-release}"
"$here/scripts/setup.sh" "$build_dir" Release
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
# The load run: wrk against a server instance and nginx (bench/load_run.sh).
"$here/bench/load_run.sh" "$build_dir"
