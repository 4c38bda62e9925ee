#!/usr/bin/env bash
# Set-up, build, then start the game. Extra arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build_dir" Release
# Until the window lands the game runs headless, driven by automation commands on stdin.
exec "$build_dir/app/lumivex" --headless --automation "$@"
