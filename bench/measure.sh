# Sourced by the benchmark scripts: one timed run.
#
#   measure COMMAND...
# runs COMMAND (output to /dev/null) under /usr/bin/time -v and prints
# "<seconds> <peak MB>": wall time and peak resident memory.  When the
# command fails, its standard error is shown and measure fails.
measure() {
  local log; log=$(mktemp)
  /usr/bin/time -v "$@" > /dev/null 2> "$log" || { cat "$log" >&2; rm -f "$log"; return 1; }
  local wall peak
  wall=$(grep 'Elapsed (wall clock)' "$log" | awk '{print $NF}' | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
  peak=$(grep 'Maximum resident set size' "$log" | awk '{printf "%.0f", $NF/1024}')
  rm -f "$log"
  echo "$wall $peak"
}
