#!/usr/bin/env bash
# A load run with wrk over loopback HTTPS: one pack-server instance answering the list request and a
# picture, beside nginx serving the same picture file from the pack folder with the shipped configuration
# (deploy/nginx), and the list request through that nginx to the instance. Prints requests per second and
# the 99th-percentile latency of each, then stops everything it started.
# Usage: bench/load_run.sh [BUILD_DIR]   (LUMIVEX_LOAD_SECONDS, LUMIVEX_LOAD_CONNECTIONS, LUMIVEX_LOAD_THREADS)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:-$here/build-release}" && pwd)"
seconds="${LUMIVEX_LOAD_SECONDS:-5}"
connections="${LUMIVEX_LOAD_CONNECTIONS:-32}"
threads="${LUMIVEX_LOAD_THREADS:-4}"
server="$build_dir/server/lumivex-packserver"
tls="$build_dir/test-tls"
packs="$build_dir/packs"
picture="Nature/Nature_42.jpg"

for tool in wrk nginx; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "/usr/sbin/$tool" ] ||
    { echo "load run: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
for need in "$server" "$tls/server.pem" "$packs/$picture"; do
  [ -e "$need" ] || { echo "load run: $need is missing; build first (scripts/setup.sh $build_dir Release)" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# They end with this script even when it is killed outright.
keep=()
command -v setpriv >/dev/null 2>&1 && keep=(setpriv --pdeathsig TERM --)

wait_for() { # pid file pattern
  for _ in $(seq 1 200); do
    grep -q "$3" "$2" 2>/dev/null && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

instance_port=""
start_instance() { # log, then the flags; sets instance_port
  local log="$1"
  shift
  "${keep[@]}" "$server" --packs "$packs" --listen 127.0.0.1:0 "$@" </dev/null >"$log" 2>&1 &
  pids+=($!)
  wait_for "${pids[-1]}" "$log" '^listening on ' || { cat "$log" >&2; exit 1; }
  instance_port="$(sed -n 's|^listening on https*://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$log")"
}
# The instance measured on its own speaks HTTPS, as the game would meet it.
start_instance "$work/server.log" --cert "$tls/server.pem" --key "$tls/server.key"
server_port="$instance_port"

# The shipped server block, with this run's addresses and files; both upstream lines name one instance,
# which speaks plain HTTP behind it as deployed.
render_nginx() { # port
  sed -e "s|127\.0\.0\.1:8081|127.0.0.1:$plain_port|; s|127\.0\.0\.1:8082|127.0.0.1:$plain_port|" \
      -e "s|listen 443 ssl http2;|listen 127.0.0.1:$1 ssl http2;|; /listen \[::\]:443/d" \
      -e "s|/etc/nginx/tls/packs\.example\.com\.pem|$tls/server.pem|; s|/etc/nginx/tls/packs\.example\.com\.key|$tls/server.key|" \
      -e "s|/srv/lumivex/packs/|$packs/|; s|/var/log/nginx/lumivex-packs\.access\.log|$work/access.log|" \
      "$here/deploy/nginx/lumivex-packs.conf" >"$work/lumivex-packs.conf"
  {
    # A master started by root hands its workers to another user; here they stay this one.
    if [ "$(id -u)" -eq 0 ]; then echo "user $(id -un);"; fi
    echo "worker_processes auto;"
    echo "error_log $work/error.log warn;"
    echo "events { worker_connections 1024; }"
    echo "http {"
    for t in client_body proxy fastcgi uwsgi scgi; do echo "  ${t}_temp_path $work/temp/$t;"; done
    echo "  access_log $work/access.log;"
    echo "  include $work/lumivex-packs.conf;"
    echo "}"
  } >"$work/nginx.conf"
  mkdir -p "$work/temp"
}
port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
nginx_port=""
for _ in 1 2 3; do
  port=$((20000 + RANDOM % 40000))
  port_is_free "$port" || continue
  start_instance "$work/plain-$port.log" --plain-http --public-base-url "https://127.0.0.1:$port/lumivex/pack/images"
  plain_port="$instance_port"
  render_nginx "$port"
  : >"$work/error.log"
  "${keep[@]}" "$nginx_bin" -p "$work" -c "$work/nginx.conf" -e "$work/error.log" \
    -g "daemon off; pid $work/nginx.pid;" </dev/null >>"$work/error.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    ! port_is_free "$port" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null && ! port_is_free "$port"; then
    pids+=("$pid")
    nginx_port="$port"
    break
  fi
  wait "$pid" 2>/dev/null || true
  grep -q 'Address already in use' "$work/error.log" || { cat "$work/error.log" >&2; exit 1; }
done
[ -n "$nginx_port" ] || { echo "load run: nginx found no free port" >&2; exit 1; }

failed=0
run() { # label url [lua script]
  local out
  out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency ${3:+-s "$3"} "$2" 2>&1)" ||
    { echo "$out" >&2; failed=1; return; }
  local rps p99 bad errors
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  bad="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  errors="$(sed -n 's/^ *Socket errors: *//p' <<<"$out")"
  printf '%-34s %12s %10s   %s\n' "$1" "${rps:-?}" "${p99:-?}" "${bad:+non-2xx: $bad }${errors:+socket errors: $errors}"
  [ -z "$bad" ] || failed=1
}

echo "load run: ${seconds}s each, $connections connections on $threads wrk threads, over loopback HTTPS ($(nproc) processors)"
printf '%-34s %12s %10s\n' "target" "requests/s" "p99"
run "server: list (POST)" "https://127.0.0.1:$server_port/lumivex/pack/get-image-list" "$here/bench/load/list_request.lua"
run "server: picture (GET)" "https://127.0.0.1:$server_port/lumivex/pack/images/$picture"
run "nginx: picture (GET, baseline)" "https://127.0.0.1:$nginx_port/lumivex/pack/images/$picture"
run "nginx -> server: list (POST)" "https://127.0.0.1:$nginx_port/lumivex/pack/get-image-list" "$here/bench/load/list_request.lua"
exit "$failed"
