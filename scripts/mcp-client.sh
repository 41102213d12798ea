#!/usr/bin/env bash
# Sourced by scripts/setup.sh. Installs the stock MCP TypeScript client that the MCP HTTP tests
# drive the editor with: the npm package @modelcontextprotocol/sdk, pinned with its dependencies by
# tools/mcp-client/package-lock.json, into PREFIX/mcp-client/node_modules. Without Node.js nothing
# is installed and those tests skip with a message.

# install_mcp_client PREFIX
# A stamp holds the lock file's hash, so a run with everything present only compares it.
install_mcp_client() {
  local prefix=${1:?install_mcp_client needs a prefix}
  local source="$ROOT/tools/mcp-client"
  local dest="$prefix/mcp-client"
  local stamp="$dest/.vorna-mcp-client"

  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "[setup] Node.js not found: the stock MCP client is not installed and its tests skip"
    return 0
  fi
  local hash
  hash=$(cat "$source/package.json" "$source/package-lock.json" | sha256sum | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$hash" ] && [ -d "$dest/node_modules/@modelcontextprotocol/sdk" ]; then
    return 0
  fi

  echo "[setup] installing the stock MCP client into $dest"
  # Built beside the destination and renamed into place, so an interrupted run leaves no half tree.
  (
    set -euo pipefail
    mkdir -p "$prefix"
    work=$(mktemp -d "$prefix/.mcp-client-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cp "$source/package.json" "$source/package-lock.json" "$work/"
    (cd "$work" && npm ci --omit=dev --ignore-scripts --no-audit --no-fund --loglevel=error)
    printf '%s\n' "$hash" >"$work/.vorna-mcp-client"
    rm -rf "$dest"
    mv "$work" "$dest"
  )
}
