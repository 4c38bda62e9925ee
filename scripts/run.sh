#!/usr/bin/env bash
# Set-up, build, then start the game. Extra arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build_dir" Release
exec "$build_dir/app/lumivex" "$@"
