#!/usr/bin/env bash
# corvane concord --sort on a real corpus: by default whole copies of
# dict-gcide (as run_tool_bench.sh builds it) to at least 120 MB, which is 4
# copies, 160 MB, and some 2.6 million hits of "the/of/a", sorted by three keys with 64 MB of sort memory while the whole process
# runs under ulimit -v; the order checked against GNU sort.
#
#   bash bench/run_sort_check.sh [BUILD_DIR] [MB] [WORDS] [KEYS]
# BUILD_DIR defaults to build/release (a Release build of the corvane target;
# an ASan build cannot run under ulimit -v, so there the limit is left out).
# WORDS defaults to "the/of/a", KEYS to "R1,L1,N".
#
# The limit: the smallest address-space limit under which the unsorted run
# completes is found first (by bisection, to 4 MB); the sorted run then gets
# that plus the 64 MB of sort memory plus 16 MB for the merge's output buffer
# and slack.  The order is checked by taking the keys of each row of the
# unsorted TSV output with tests/tools/fixtures/concord_sort_keys.py (words
# as runs of letters and digits, from the 1024 characters of the text on each
# side of the hit's offsets, the most that corvane looks at) and sorting the
# rows with LC_ALL=C sort -s, which must give the sorted output row for row.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build=${1:-build/release}
mb=${2:-120}
words=${3:-the/of/a}
keys=${4:-R1,L1,N}
corvane="$(pwd)/$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }
for p in zcat /usr/bin/python3 sort cut cmp ldd awk; do
  command -v "$p" >/dev/null || { echo "missing $p" >&2; exit 1; }
done

work=${TMPDIR:-/tmp}/corvane_sort_check
mkdir -p "$work/corpus" "$work/tmp"
rm -f "$work"/corpus/*
. bench/gcide_corpus.sh
gcide_corpus "$work" "$work/corpus" "$mb"
one=$gcide_one
echo "corpus: $gcide_copies copies of dict-gcide, $(( gcide_bytes / 1000000 )) MB; words $words; keys $keys"
export CV_SETTINGS_REGION=corvane_sort_check_$$
export TMPDIR="$work/tmp"
unsorted="$work/unsorted.tsv"
sorted="$work/sorted.tsv"

asan=0
if ldd "$corvane" | grep -q libasan; then
  asan=1
  echo "an ASan build: no ulimit -v (the sanitizer reserves terabytes of address space)"
fi

# Runs corvane under an address-space limit of $1 MB (none for an ASan build).
limited() {
  local limit_mb=$1; shift
  if [ "$asan" = 1 ]; then
    "$corvane" "$@"
  else
    (ulimit -v $((limit_mb * 1024)) && exec "$corvane" "$@")
  fi
}

cd "$work/corpus"
base=0
if [ "$asan" = 0 ]; then
  lo=16 hi=2048
  limited "$hi" concord "$words" . --format tsv > /dev/null 2>&1 || { echo "the unsorted run fails even at $hi MB (is the build older than --format?)" >&2; exit 1; }
  while [ $((hi - lo)) -gt 4 ]; do
    mid=$(( (lo + hi) / 2 ))
    if limited "$mid" concord "$words" . --format tsv > /dev/null 2>&1; then hi=$mid; else lo=$mid; fi
  done
  base=$hi
  echo "unsorted run: completes under ulimit -v of $base MB"
fi
limit=$((base + 64 + 16))

start=$EPOCHREALTIME
"$corvane" concord "$words" . --format tsv > "$unsorted"
t_plain=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
hits=$(( $(wc -l < "$unsorted") - 2 ))
echo "hits: $hits (unsorted run $t_plain s)"
[ "$hits" -ge 2000000 ] || echo "note: fewer than 2 million hits; give a larger MB or more WORDS"

start=$EPOCHREALTIME
if ! limited "$limit" concord "$words" . --format tsv --sort "$keys" --sort-order units --sort-memory 64 > "$sorted"; then
  echo "FAIL: the sorted run did not complete under ulimit -v of $limit MB" >&2
  exit 1
fi
t_sort=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
echo "sorted run: completes under ulimit -v of $limit MB ($( [ "$asan" = 1 ] && echo "not applied" || echo "applied")), $t_sort s"
leftover=$(find "$work/tmp" -mindepth 1 | wc -l)
[ "$leftover" = 0 ] || { echo "FAIL: $leftover files left in the temporary folder" >&2; exit 1; }

# GNU sort over the keys of the unsorted rows.
nkeys=$(echo "$keys" | tr ',' '\n' | wc -l)
kopts=()
for i in $(seq 1 "$nkeys"); do
  k=$(echo "$keys" | cut -d, -f"$i")
  if [ "$k" = position ]; then kopts+=("-k$i,${i}n"); else kopts+=("-k$i,$i"); fi
done
tab=$(printf '\t')
/usr/bin/python3 "$repo/tests/tools/fixtures/concord_sort_keys.py" "$keys" keys --texts 1024 < "$unsorted" |
  LC_ALL=C sort -s -t "$tab" "${kopts[@]}" -T "$work/tmp" -S 256M | cut -f$((nkeys + 1))- > "$work/gnu.tsv"
if tail -n +3 "$sorted" | cmp -s - "$work/gnu.tsv"; then
  echo "PASS: $hits rows in the order of LC_ALL=C sort -s ${kopts[*]}"
else
  echo "FAIL: the sorted output differs from GNU sort's order" >&2
  tail -n +3 "$sorted" | cmp - "$work/gnu.tsv" | head -3 >&2
  exit 1
fi
rm -f "$unsorted" "$sorted" "$work/gnu.tsv"
