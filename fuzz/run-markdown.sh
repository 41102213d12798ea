#!/usr/bin/env bash
# Builds the Markdown parser's fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for the given number of seconds (default 600).
# A developer tool: not part of the normal build or of CI.
#   bash fuzz/run-markdown.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
shift || true

PACKAGES=(clang libclang-rt-14-dev)
missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

OUT=build/fuzz-markdown
mkdir -p "$OUT/corpus"
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I src \
  fuzz/MarkdownFuzz.cpp \
  src/Vorna/UI/Markdown.cpp \
  -o "$OUT/MarkdownFuzz"

# New inputs go to the working corpus in the build folder; the committed seeds stay as they are.
"$OUT/MarkdownFuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/markdown.dict -print_final_stats=1 "$@" "$OUT/corpus" fuzz/markdown-corpus
