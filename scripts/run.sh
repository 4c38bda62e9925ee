#!/usr/bin/env bash
# Set-up, build, then start the game in a window. Extra arguments go to the game
# (for example --headless --automation, or --data-dir DIR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build-release}"
"$here/scripts/setup.sh" "$build_dir" Release
exec "$build_dir/app/lumivex" "$@"
