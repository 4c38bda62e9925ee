#!/usr/bin/env bash
# Makes a throw-away certificate authority and certificates for local HTTPS, for tests and local runs
# only: the keys are written unencrypted, and nothing made here may ever serve real players.
# Usage: scripts/make-test-certs.sh OUT_DIR
#   ca.pem                 the local authority (hand it to the game with --ca-file)
#   server.pem server.key  for localhost, 127.0.0.1 and ::1, signed by ca.pem
#   wrong-host.pem/.key    signed by ca.pem, but for another host name
#   rogue-ca.pem           an authority nobody trusts
#   rogue.pem rogue.key    for localhost and 127.0.0.1, signed by rogue-ca.pem
set -euo pipefail
out="${1:?usage: make-test-certs.sh OUT_DIR}"
mkdir -p "$out"
umask 077
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
days=3650

authority() { # name subject
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days "$days" \
    -subj "/CN=$2" -keyout "$work/$1.key" -out "$out/$1.pem" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

leaf() { # name authority subject-alt-names
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=lumivex test server" \
    -keyout "$out/$1.key" -out "$work/$1.csr" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' \
    "$3" > "$work/$1.ext"
  openssl x509 -req -in "$work/$1.csr" -CA "$out/$2.pem" -CAkey "$work/$2.key" -CAcreateserial \
    -CAserial "$work/$2.srl" -days "$days" -extfile "$work/$1.ext" -out "$out/$1.pem" 2>/dev/null
}

authority ca "Lumivex local test authority"
authority rogue-ca "Untrusted test authority"
leaf server ca "DNS:localhost,IP:127.0.0.1,IP:::1"
leaf wrong-host ca "DNS:wrong-host.invalid"
leaf rogue rogue-ca "DNS:localhost,IP:127.0.0.1"
chmod 644 "$out"/*.pem
