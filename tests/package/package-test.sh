#!/usr/bin/env bash
# Builds the Debian packages of a build folder, checks them with lintian (no error may remain), unpacks
# them into a root of their own and runs the programs from there: the game headless on its installed
# resources, the server on its installed tables and pictures.
# Usage: tests/package/package-test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)"
for tool in cpack lintian dpkg-deb desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "package test: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/lumivex-package-XXXXXX")"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "== packages"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
game_deb="$(ls "$work"/out/lumivex_*.deb)"
server_deb="$(ls "$work"/out/lumivex-packserver_*.deb)"
ls -l "$game_deb" "$server_deb"

echo "== lintian"
# Root runs print a warning of their own on stderr; the tags go to stdout.
lintian --fail-on error --tag-display-limit 0 "$game_deb" "$server_deb" 2>/dev/null | tee "$work/lintian.txt" ||
  fail "lintian reports errors"
if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi

echo "== unpacked"
root="$work/root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
for f in usr/games/lumivex usr/bin/lumivex-packserver usr/share/applications/com.tessel.lumivex.desktop \
         usr/share/metainfo/com.tessel.lumivex.metainfo.xml usr/share/icons/hicolor/256x256/apps/lumivex.png \
         usr/share/icons/hicolor/16x16/apps/lumivex.png usr/share/man/man6/lumivex.6.gz \
         usr/share/man/man8/lumivex-packserver.8.gz usr/share/lumivex/Data/GameData.json \
         usr/share/lumivex/Localization/English.csv usr/share/lumivex/Images/Logo/AppIcon.png \
         lib/systemd/system/lumivex-packserver@.service usr/lib/sysusers.d/lumivex-packserver.conf \
         usr/share/doc/lumivex-packserver/examples/nginx/lumivex-packs.conf; do
  [ -e "$root/$f" ] || fail "the packages hold no $f"
done
desktop-file-validate "$root/usr/share/applications/com.tessel.lumivex.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.tessel.lumivex.metainfo.xml" > "$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "the AppStream metadata is not valid"; }
grep -q '^ExecStart=/usr/bin/lumivex-packserver ' "$root/lib/systemd/system/lumivex-packserver@.service" ||
  fail "the packaged unit does not start /usr/bin/lumivex-packserver"

# systemd's own check of the packaged unit, as the deployment test checks the one in deploy/ (where systemd
# is installed), on an instance that starts the unpacked program.
if command -v systemd-analyze >/dev/null; then
  sed "s|^ExecStart=/usr/bin/lumivex-packserver |ExecStart=$root/usr/bin/lumivex-packserver |" \
    "$root/lib/systemd/system/lumivex-packserver@.service" > "$work/lumivex-packserver@1.service"
  verify="$(MANPATH="$root/usr/share/man" systemd-analyze verify "$work/lumivex-packserver@1.service" 2>&1)" || { echo "$verify"; fail "systemd-analyze rejects the packaged unit"; }
  [ -z "$verify" ] || { echo "$verify"; fail "systemd finds fault with the packaged unit"; }
fi

version="$(sed -n 's/^project(Lumivex VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
[ "$("$root/usr/games/lumivex" --version)" = "lumivex $version" ] || fail "lumivex --version is not \"lumivex $version\""
[ "$("$root/usr/bin/lumivex-packserver" --version)" = "lumivex-packserver $version" ] ||
  fail "lumivex-packserver --version is not \"lumivex-packserver $version\""

echo "== the installed game, headless"
printf '%s\n' 'frames 240' 'scene' 'tree' "screenshot $work/shot.png 540 960" 'log' 'quit' |
  "$root/usr/games/lumivex" --headless --automation --data-dir "$work/data" > "$work/game.txt" 2> "$work/game.err" ||
  { cat "$work/game.err"; fail "the installed game failed"; }
grep -q '"scene":"Category_selection_scene"' "$work/game.txt" || { cat "$work/game.txt"; fail "the game did not reach the category selection"; }
grep -q 'PanelInitialScreen/PlayButton' "$work/game.txt" || fail "the first start's play button is not up"
grep -qF "resources from $root/usr/share/lumivex\"" "$work/game.txt" || { grep -o "resources from [^\"]*" "$work/game.txt" || true; fail "the game did not take its installed resources"; }
if grep -q '"error":true' "$work/game.txt"; then grep -o '"error":true,"text":"[^"]*"' "$work/game.txt"; fail "the game logged errors"; fi
[ "$(stat -c %s "$work/shot.png")" -gt 20000 ] || fail "the installed game's screenshot is blank"
[ -s "$work/data/lumivex.log" ] || fail "the game wrote no log file into its data folder"

echo "== the installed server"
"$root/usr/bin/lumivex-packserver" --packs "$root/usr/share/lumivex-packserver/packs" --listen 127.0.0.1:0 --plain-http \
  > "$work/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$work/server.txt" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.txt"; fail "the installed server did not start"; }
  sleep 0.1
done
grep -q 'listening on' "$work/server.txt" || fail "the installed server did not start in 10 s"
echo "package test: both packages pass lintian and run from $root"
