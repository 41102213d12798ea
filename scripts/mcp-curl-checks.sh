#!/usr/bin/env bash
# Checks a running editor's MCP HTTP transport with curl, as a person would by hand:
#   scripts/mcp-curl-checks.sh PORT
# PORT is the HTTP port of the attach line ("MCP server listening on 127.0.0.1: TCP n + HTTP PORT").
# Prints one line per check and exits 1 when any fails.
set -uo pipefail
port=${1:?usage: mcp-curl-checks.sh HTTP_PORT}
url="http://127.0.0.1:$port"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME EXPECTED_STATUS [curl arguments...]: the status, the body in $work/body, the headers in $work/headers.
check() {
  local name=$1 expected=$2
  shift 2
  local status
  # --noproxy: a proxy set in the environment must not stand between curl and the loopback port.
  status=$(curl --noproxy "*" -s -o "$work/body" -D "$work/headers" -w '%{http_code}' "$@")
  if [ "$status" = "$expected" ]; then
    echo "PASS $name: $status $(head -c 200 "$work/body")"
  else
    echo "FAIL $name: $status, expected $expected: $(head -c 200 "$work/body")"
    failures=$((failures + 1))
  fi
}

# expect_body NAME TEXT: the last answer's body is exactly TEXT.
expect_body() {
  if [ "$(cat "$work/body")" = "$2" ]; then echo "PASS $1"; else echo "FAIL $1: $(cat "$work/body")"; failures=$((failures + 1)); fi
}

json=(-H 'Content-Type: application/json')
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}}'
ping='{"jsonrpc":"2.0","id":2,"method":"ping"}'

check "GET /healthz" 200 "$url/healthz"
expect_body "/healthz body" '{"ok":true}'
check "GET /version" 200 "$url/version"
expect_body "/version body" '{"name":"PindoEditor","version":"0.1.0","protocolVersion":"2025-03-26"}'

check "initialize" 200 "${json[@]}" --data "$initialize" "$url/mcp"
expect_body "initialize body" '{"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-03-26","serverInfo":{"name":"PindoEditor","version":"0.1.0"},"capabilities":{"tools":{}}}}'
session=$(tr -d '\r' <"$work/headers" | sed -n 's/^[Mm]cp-[Ss]ession-[Ii]d: //p')
if [[ "$session" =~ ^[0-9a-f]{32}$ ]]; then echo "PASS Mcp-Session-Id $session"; else echo "FAIL Mcp-Session-Id '$session'"; failures=$((failures + 1)); fi

check "notification" 202 "${json[@]}" -H "Mcp-Session-Id: $session" --data '{"jsonrpc":"2.0","method":"notifications/initialized"}' "$url/mcp"
check "GET /mcp" 405 "$url/mcp"
if grep -qi '^Allow: POST, DELETE' "$work/headers"; then echo "PASS Allow: POST, DELETE"; else echo "FAIL no Allow: POST, DELETE"; failures=$((failures + 1)); fi
check "made-up session id" 404 "${json[@]}" -H "Mcp-Session-Id: 0123456789abcdef0123456789abcdef" --data "$ping" "$url/mcp"
check "DELETE session" 204 -X DELETE -H "Mcp-Session-Id: $session" "$url/mcp"
check "session id after DELETE" 404 "${json[@]}" -H "Mcp-Session-Id: $session" --data "$ping" "$url/mcp"
check "Host: evil.example" 403 -H 'Host: evil.example' "$url/healthz"
check "Origin: http://evil.example" 403 "${json[@]}" -H 'Origin: http://evil.example' --data "$ping" "$url/mcp"
check "text/plain" 415 -H 'Content-Type: text/plain' --data "$ping" "$url/mcp"
head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' ' ' >"$work/large"
check "17 MiB body" 413 "${json[@]}" --data-binary "@$work/large" "$url/mcp"

if [ "$failures" -eq 0 ]; then echo "curl checks: all passed"; else echo "curl checks: $failures failed"; fi
[ "$failures" -eq 0 ]
