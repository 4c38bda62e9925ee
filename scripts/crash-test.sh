#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it plays (taps, hints, levels, pack downloads
# from a local pack server) and checks after each restart that the saved state reads and that no
# committed save is lost. Builds nothing: run scripts/setup.sh (or scripts/test.sh) first.
# Usage: scripts/crash-test.sh [KILLS]   (default 200)
#   LUMIVEX_BUILD_DIR     the build folder (default build-debug)
#   LUMIVEX_CRASH_JOBS    data folders played at once (default 4, at most 8)
#   LUMIVEX_CRASH_SEED    the random seed (default: the time; printed in the summary)
#   LUMIVEX_CRASH_SKIP=0  leaves skipping levels out of the play
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build-debug}"
kills="${1:-200}"
[[ "$kills" =~ ^[0-9]+$ ]] && ((kills > 0)) || { echo "crash-test.sh: KILLS must be a whole number above 0" >&2; exit 2; }
game="$build_dir/app/lumivex"
server="$build_dir/server/lumivex-packserver"
for f in "$game" "$server"; do
  [ -x "$f" ] || { echo "crash-test.sh: $f is missing; build first (scripts/setup.sh $build_dir Debug)" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/lumivex-crash.XXXXXX")"
server_pid=""
driver_pid=""
cleanup() {
  [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null && wait "$driver_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$here/scripts/make-test-certs.sh" "$work/certs"
"$server" --packs "$build_dir/packs" --listen 127.0.0.1:0 --cert "$work/certs/server.pem" \
  --key "$work/certs/server.key" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=""
for _ in $(seq 100); do
  url="$(sed -n 's/^listening on \(https:[^ ]*\).*/\1/p' "$work/server.out")"
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { echo "crash-test.sh: the pack server did not start" >&2; cat "$work/server.err" >&2; exit 1; }

# Evidence of a fault outlives the temporary folder.
keep="$build_dir/crash-findings"
mkdir -p "$work/runs"
python3 "$here/scripts/crash_test.py" --game "$game" --server "$url" --ca "$work/certs/ca.pem" \
  --shipped "$build_dir/resources/Data/GameData.json" --work "$work/runs" --keep "$keep" --kills "$kills" \
  --jobs "${LUMIVEX_CRASH_JOBS:-4}" ${LUMIVEX_CRASH_SEED:+--seed "$LUMIVEX_CRASH_SEED"} &
driver_pid=$!
status=0
wait "$driver_pid" || status=$?
driver_pid=""
exit "$status"
