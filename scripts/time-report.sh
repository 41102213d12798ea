# Sourced by scripts/test.sh. Times the phases of a run and prints where the time went when the
# run ends, whether it passed or not, so a slow build or a slow test shows up in every CI log.

TIME_REPORT_PHASES=()
TIME_REPORT_SECONDS=()
TIME_REPORT_STARTED=$(date +%s%N)

# timed_phase NAME COMMAND [ARGS...]
# Runs the command and records how long it took under NAME; returns the command's status.
timed_phase() {
  local name=$1
  shift
  local start status=0
  start=$(date +%s%N)
  "$@" || status=$?
  TIME_REPORT_PHASES+=("$name")
  TIME_REPORT_SECONDS+=("$(elapsed_seconds "$start")")
  return "$status"
}

# elapsed_seconds START: seconds since START (nanoseconds since the epoch), with one decimal.
elapsed_seconds() {
  local tenths=$((($(date +%s%N) - $1) / 100000000))
  printf '%d.%d' $((tenths / 10)) $((tenths % 10))
}

# print_compiler_cache_figures STATS_LOG: hits and misses of the compiles that wrote to the log.
print_compiler_cache_figures() {
  local log=$1
  [ -f "$log" ] || return 0
  local hits misses
  hits=$(grep -cE '^(direct|preprocessed)_cache_hit$' "$log" || true)
  misses=$(grep -cx 'cache_miss' "$log" || true)
  printf '  compiler cache: %d hits, %d misses\n' "$hits" "$misses"
}

# print_slowest_tests JUNIT_FILE COUNT: the COUNT slowest test cases of a ctest JUnit report.
print_slowest_tests() {
  local junit=$1 count=$2
  [ -f "$junit" ] || return 0
  echo "  slowest $count tests:"
  python3 - "$junit" "$count" <<'PY'
import sys
import xml.etree.ElementTree as ElementTree

cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
timed = sorted(((float(case.get("time", 0)), case.get("name", "?")) for case in cases), reverse=True)
for seconds, name in timed[: int(sys.argv[2])]:
    print(f"    {seconds:8.2f} s  {name}")
PY
}

# print_time_report CCACHE_STATS_LOG JUNIT_FILE
print_time_report() {
  echo
  echo "== Time report =="
  local i
  for i in "${!TIME_REPORT_PHASES[@]}"; do
    printf '  %-10s %8s s\n' "${TIME_REPORT_PHASES[$i]}" "${TIME_REPORT_SECONDS[$i]}"
  done
  printf '  %-10s %8s s\n' "total" "$(elapsed_seconds "$TIME_REPORT_STARTED")"
  print_compiler_cache_figures "$1"
  print_slowest_tests "$2" 10
}
