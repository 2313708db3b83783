#!/usr/bin/env bash
# corvane --jobs: the word list and the concordance of "the" in one process
# and in several, beside ripgrep with one thread and with its default, on
# about 400 MB of dictionary text built from copies of dict-gcide, in the
# same run.  Wall time and peak memory from /usr/bin/time -v (the peak is
# that of the largest process of the run: the parent or one worker).
#
#   bash bench/run_jobs_bench.sh [BUILD_DIR] [MB] [RUNS]
# BUILD_DIR defaults to build/release (a Release build of the corvane
# target); each row is the best of RUNS runs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mb=${2:-400}
runs=${3:-3}
corvane="$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
for p in zcat rg /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "missing $p (apt-get install -y dict-gcide ripgrep time)" >&2; exit 1; }
done
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }

work=${TMPDIR:-/tmp}/corvane_bench
. bench/gcide_corpus.sh
. bench/measure.sh
gcide_corpus "$work" "$work/corpus" "$mb"
corpus="$work/corpus"
echo "corpus: $gcide_copies copies of dict-gcide, $((gcide_bytes / 1000000)) MB; $(nproc) processors; best of $runs"
export CV_SETTINGS_REGION=corvane_jobs_bench_$$

# The best time of `runs` runs (and the largest peak); sets best_t.
row() {  # name, command...
  local name=$1; shift
  local t m bt="" bm=0 i
  for i in $(seq 1 "$runs"); do
    if ! read -r t m < <(measure "$@"); then
      printf "  %-40s %8s   %8s    (failed)\n" "$name" "-" "-"
      best_t=0
      return
    fi
    if [ -z "$bt" ] || awk "BEGIN{exit !($t < $bt)}"; then bt=$t; fi
    [ "$m" -gt "$bm" ] && bm=$m
  done
  printf "  %-40s %8.2f s %8s MB\n" "$name" "$bt" "$bm"
  best_t=$bt
}

ratio() {  # name, slower seconds, faster seconds
  awk -v a="$2" -v b="$3" -v n="$1" 'BEGIN { if (b > 0) printf "  %-40s %8.2fx\n", n, a / b }'
}

# Tokens per second: the running words (the frequencies of the whole list
# added up) over the wall time.
count_tokens() { "$corvane" wordlist "$@" --top 0 --tsv --jobs 1 | awk -F'\t' '$2 ~ /^[0-9]+$/ { s += $2 } END { print s + 0 }'; }
rate() {  # name, tokens, seconds
  awk -v n="$1" -v k="$2" -v t="$3" 'BEGIN { if (t > 0) printf "  %-40s %8.1f M tokens/s (goal: at least 30)\n", n, k / t / 1000000 }'
}
tokens=$(count_tokens "$corpus")
one_tokens=$(count_tokens "$gcide_one")

echo
echo "word list (every word of the corpus):"
row "corvane wordlist --jobs 1" "$corvane" wordlist "$corpus" -n 100 --jobs 1
w1=$best_t
row "corvane wordlist --jobs 1, one copy" "$corvane" wordlist "$gcide_one" -n 100 --jobs 1
w1_one=$best_t
rate "--jobs 1, $tokens tokens" "$tokens" "$w1"
rate "--jobs 1, one copy, $one_tokens tokens" "$one_tokens" "$w1_one"
row "corvane wordlist --jobs 2" "$corvane" wordlist "$corpus" -n 100 --jobs 2
w2=$best_t
row "corvane wordlist (default jobs)" "$corvane" wordlist "$corpus" -n 100
ratio "speed-up, --jobs 2 over --jobs 1" "$w1" "$w2"

echo
echo "concordance of \"the\" (every hit printed):"
row "corvane concord the --jobs 1" "$corvane" concord the "$corpus" --no-colour --jobs 1
c1=$best_t
row "corvane concord the (default jobs)" "$corvane" concord the "$corpus" --no-colour
cd_=$best_t
row "corvane concord the --format tsv (default)" "$corvane" concord the "$corpus" --format tsv
row "corvane concord the --count --jobs 1" "$corvane" concord the "$corpus" --count --jobs 1
row "corvane concord the --count (default)" "$corvane" concord the "$corpus" --count
row "rg -j1 -o -w -i the" rg -j1 -o -w -i the "$corpus"
r1=$best_t
row "rg -o -w -i the" rg -o -w -i the "$corpus"
rd=$best_t
ratio "speed-up, corvane default over --jobs 1" "$c1" "$cd_"
ratio "corvane default time / rg default time" "$cd_" "$rd"
ratio "corvane --jobs 1 time / rg -j1 time" "$c1" "$r1"
