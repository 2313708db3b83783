#!/usr/bin/env bash
# corvane's analyses beside their peers, in the same run, on copies of
# dict-gcide (about 440 MB by default):
#   - corvane collocates of a frequent word beside corvane concord -q of the
#     same word (the collocates scan should cost at most 1.5 times the
#     concordance count);
#   - corvane ngrams -n 3 beside NLTK's ngrams with a Counter over the same
#     tokens, in tokens per second (corvane's time includes reading and
#     cutting the words; NLTK's only the counting, over tokens cut and held
#     in memory beforehand from the first PY_MB megabytes, default 40, as a
#     list of every token would not fit in memory for the whole corpus).
# Peak memory from /usr/bin/time -v.  Each time is the best of RUNS runs
# (default 3), NLTK's too, as the timings of a shared machine move from one
# run to the next.
#
#   bash bench/run_analyses_bench.sh [BUILD_DIR] [MB] [WORD]
# BUILD_DIR defaults to build/release (a Release build of the corvane target),
# MB to 440, WORD to "the"; RUNS=N in the environment sets the runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mb=${2:-440}
word=${3:-the}
py_mb=${PY_MB:-40}
corvane="$build/bin/corvane"
runs=${RUNS:-3}
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
for p in zcat /usr/bin/time /usr/bin/python3; do
  command -v "$p" >/dev/null || { echo "missing $p (apt-get install -y dict-gcide time)" >&2; exit 1; }
done
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }
/usr/bin/python3 -c 'import nltk' 2>/dev/null || { echo "apt-get install -y python3-nltk" >&2; exit 1; }

# The corpus: whole copies of dict-gcide, as bench/run_tool_bench.sh makes
# them, in a folder of its own for each size.
work=${TMPDIR:-/tmp}/corvane_bench
. bench/gcide_corpus.sh
corpus="$work/analyses_${mb}mb"
gcide_corpus "$work" "$corpus" "$mb"
one=$gcide_one
echo "corpus: $gcide_copies copies of dict-gcide, $((gcide_bytes / 1000000)) MB; best of $runs"
export CV_SETTINGS_REGION=corvane_bench_$$

# The best of `runs` timed runs: sets T (seconds) and M (the largest peak,
# MB) for the command.
measure() {
  local log t m i bt="" bm=0
  log=$(mktemp)
  for i in $(seq 1 "$runs"); do
    /usr/bin/time -v "$@" > /dev/null 2> "$log" || { cat "$log" >&2; rm -f "$log"; return 1; }
    t=$(grep 'Elapsed (wall clock)' "$log" | awk '{print $NF}' | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
    m=$(grep 'Maximum resident set size' "$log" | awk '{printf "%.0f", $NF/1024}')
    if [ -z "$bt" ] || awk "BEGIN{exit !($t < $bt)}"; then bt=$t; fi
    [ "$m" -gt "$bm" ] && bm=$m
  done
  rm -f "$log"
  T=$bt
  M=$bm
}
show() { printf "  %-40s %8.2f s %8s MB\n" "$1" "$2" "$3"; }

echo
echo "collocates of \"$word\" beside its concordance count:"
measure "$corvane" concord "$word" "$corpus" -q; t_conc=$T
show "corvane concord $word -q" "$T" "$M"
measure "$corvane" collocates "$word" "$corpus" -n 100; t_coll=$T
show "corvane collocates $word" "$T" "$M"
awk -v a="$t_coll" -v b="$t_conc" 'BEGIN { if (b > 0) printf "  collocates / concord: %.2fx (goal: at most 1.5x)\n", a / b }'

echo
echo "trigrams, tokens per second:"
tokens=$("$corvane" wordlist "$corpus" -n 0 --format tsv 2>/dev/null | awk -F'\t' 'NR > 2 { s += $2 } END { print s + 0 }')
measure "$corvane" ngrams "$corpus" -n 3 --format tsv; t_ng=$T
show "corvane ngrams -n 3 ($tokens tokens)" "$T" "$M"
py=$(/usr/bin/python3 - "$one" "$py_mb" "$runs" <<'PY'
import re, sys, time
from collections import Counter
from nltk.util import ngrams
path, mb, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, 'rb') as f:
    text = f.read(mb * 1000000).decode('utf-8', errors='replace')
# Runs of letters and digits, case folded, as corvane cuts words.
tokens = re.findall(r'[^\W_]+', text.casefold())
best = None
for _ in range(runs):
    t0 = time.perf_counter()
    counts = Counter(ngrams(tokens, 3))
    t1 = time.perf_counter()
    best = t1 - t0 if best is None else min(best, t1 - t0)
    types = len(counts)
    del counts
print(len(tokens), best, types)
PY
)
read -r py_tokens t_py py_types <<<"$py"
show "NLTK ngrams + Counter ($py_tokens tokens)" "$t_py" "-"
awk -v ct="$tokens" -v cs="$t_ng" -v pt="$py_tokens" -v ps="$t_py" 'BEGIN {
  if (cs > 0 && ps > 0) {
    c = ct / cs; p = pt / ps
    printf "  corvane %.0f tokens/s, NLTK %.0f tokens/s: %.1fx (goal: at least 10x)\n", c, p, c / p
  }
}'
