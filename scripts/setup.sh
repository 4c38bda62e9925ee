#!/usr/bin/env bash
# Installs everything Lumivex needs on a fresh Debian 12 machine, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [build-type]
# The build folder defaults to build-release or build-debug, one per type, so that switching
# between running and testing does not rebuild everything.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_type="${2:-Release}"
build_dir="${1:-$here/build-${build_type,,}}"

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libxxhash-dev rapidjson-dev libicu-dev libcurl4-openssl-dev libcpp-httplib-dev
  libssl-dev openssl nginx wrk
  lintian desktop-file-utils appstream
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth fonts-noto-core
  librsvg2-dev libstemmer-dev sox nodejs
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some Node.js builds carry npm themselves, and Debian's npm package would conflict with them.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # Debian's nginx starts its default site on every address once installed. The project runs nginx only
  # from configurations of its own (the deployment test, the load run), so that service goes again.
  if [[ " ${missing[*]} " == *" nginx "* ]] && [ -d /run/systemd/system ]; then
    $sudo_cmd systemctl disable --now nginx.service || true
  fi
fi

# The picture sets of the content tools, pinned by tools/content/package-lock.json.
content_tools="$here/tools/content"
if ! [ -f "$content_tools/node_modules/@iconify-json/noto/icons.json" ] ||
   ! [ -f "$content_tools/node_modules/@iconify-json/flag/icons.json" ] ||
   ! [ "$content_tools/node_modules/.package-lock.json" -nt "$content_tools/package-lock.json" ]; then
  echo "== installing the picture sets (npm ci)"
  npm ci --prefix "$content_tools" --no-audit --no-fund
fi

echo "== configuring $build_dir ($build_type)"
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${LUMIVEX_CMAKE_ARGS:-}
echo "== building"
cmake --build "$build_dir" --parallel "$(nproc)"
