#!/usr/bin/env bash
# Set-up, build, then start the local picture-pack server and the game in a window, so that a paid
# category downloads its pack for real. Extra arguments go to the game (for example --headless
# --automation, or --data-dir DIR); with --pack-server URL the game talks to that server instead and none
# is started. The server stops when the game ends.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${LUMIVEX_BUILD_DIR:-$here/build-release}"
# The game's answers in the automation mode are its standard output: everything said before it starts
# goes to stderr, the set-up's and build's lines too.
"$here/scripts/setup.sh" "$build_dir" Release >&2
say() { echo "== $*" >&2; }

own_server=1
for arg in "$@"; do
  [ "$arg" = --pack-server ] && own_server=0
done
if ((own_server == 0)); then
  exec "$build_dir/app/lumivex" "$@"
fi

# A local authority and a certificate for localhost, in the build folder only. The authority's key is
# thrown away as soon as the certificates are signed, so nothing else can ever be signed with it.
tls_dir="$build_dir/local-tls"
if ! [ -f "$tls_dir/ca.pem" ] || ! [ -f "$tls_dir/server.key" ] ||
   ! openssl x509 -checkend 86400 -noout -in "$tls_dir/server.pem" >/dev/null 2>&1; then
  say "making a local certificate authority in $tls_dir"
  rm -rf "$tls_dir"
  "$here/scripts/make-test-certs.sh" "$tls_dir"
fi

server_log="$build_dir/packserver.log"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The port the game's build settings name; when it is taken, any free one.
# setpriv has it end with this script even when the script itself is killed outright.
keep_with_script=()
command -v setpriv >/dev/null 2>&1 && keep_with_script=(setpriv --pdeathsig TERM --)
start_server() { # listen address
  "${keep_with_script[@]}" "$build_dir/server/lumivex-packserver" --packs "$build_dir/packs" --listen "$1" \
    --cert "$tls_dir/server.pem" --key "$tls_dir/server.key" </dev/null >"$server_log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    if grep -q '^listening on ' "$server_log"; then
      return 0
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" 2>/dev/null || true
      server_pid=""
      return 1
    fi
    sleep 0.1
  done
  say "the pack server did not start in time (log: $server_log)"
  stop_server
  return 1
}
if ! start_server "127.0.0.1:${LUMIVEX_PACK_PORT:-8443}"; then
  if grep -q 'in use' "$server_log"; then
    start_server "127.0.0.1:0" || { cat "$server_log" >&2; exit 1; }
  else
    cat "$server_log" >&2
    exit 1
  fi
fi
port="$(sed -n 's|^listening on https://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$server_log" | head -n 1)"
if [ -z "$port" ]; then
  say "cannot read the pack server's address from $server_log"
  exit 1
fi
say "pack server on https://localhost:$port (log: $server_log)"

"$build_dir/app/lumivex" --pack-server "https://localhost:$port" --ca-file "$tls_dir/ca.pem" "$@"
