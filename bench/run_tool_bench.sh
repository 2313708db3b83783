#!/usr/bin/env bash
# corvane against ripgrep and grep (concordance of "the") and against a
# Python Counter (word list), on about 400 MB of dictionary text built from
# copies of dict-gcide, in the same run.  Peak memory from /usr/bin/time -v.
#
#   bash bench/run_tool_bench.sh [BUILD_DIR] [MB] [PREVIOUS_BUILD_DIR]
# BUILD_DIR defaults to build/release (a Release build of the corvane target).
# With PREVIOUS_BUILD_DIR (a Release build of an earlier commit, say from a
# git worktree), every corvane row is run with that build as well, in the
# same run, and a last part compares the two on many hits per piece, wide
# contexts, loading a large concordance and a zip of many members.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mb=${2:-400}
prev_build=${3:-}
corvane="$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
prev=""
if [ -n "$prev_build" ]; then
  prev="$prev_build/bin/corvane"
  [ -x "$prev" ] || { echo "no $prev: build the corvane target there first" >&2; exit 1; }
fi
for p in zcat rg grep /usr/bin/time /usr/bin/python3; do
  command -v "$p" >/dev/null || { echo "missing $p (apt-get install -y dict-gcide ripgrep time)" >&2; exit 1; }
done
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }

work=${TMPDIR:-/tmp}/corvane_bench
. bench/gcide_corpus.sh
. bench/measure.sh
gcide_corpus "$work" "$work/corpus" "$mb"
one=$gcide_one copies=$gcide_copies total=$gcide_bytes
echo "corpus: $copies copies of dict-gcide, $((total / 1000000)) MB"
export CV_SETTINGS_REGION=corvane_bench_$$

row() {  # name, command...
  local name=$1; shift
  local t m
  if read -r t m < <(measure "$@"); then
    printf "  %-34s %8.2f s %8s MB\n" "$name" "$t" "$m"
  else
    printf "  %-34s %8s   %8s    (failed)\n" "$name" "-" "-"
  fi
}

# A corvane row, and the same with the previous build when there is one.
both() {  # name, corvane arguments...
  local name=$1; shift
  row "$name" "$corvane" "$@"
  # The previous build may take far longer (or far more memory): it gets
  # PREV_TIMEOUT seconds (default 300) and is shown as failed past them.
  [ -z "$prev" ] || row "  previous build" timeout "${PREV_TIMEOUT:-300}" "$prev" "$@"
}

echo
echo "concordance of \"the\" (all hits, output to /dev/null):"
both "corvane concord the" concord the "$work/corpus" --no-colour --width 40
both "corvane concord the --count" concord the "$work/corpus" --count
row "rg -o -w -i the" rg -o -w -i the "$work/corpus"
# GNU grep stops at the first match when its output is /dev/null: pipe it.
row "grep -o -w -i the" bash -c "grep -r -o -w -i the '$work/corpus' | cat"
echo "  hits: corvane $("$corvane" concord the "$work/corpus" --count | tail -2 | head -1)," \
     "rg $(rg -o -w -i the "$work/corpus" | wc -l)"

echo
echo "word list (frequencies of every word):"
# Running words: the frequencies of the whole list added up.
count_tokens() { "$corvane" wordlist "$@" --top 0 --tsv | awk -F'\t' '$2 ~ /^[0-9]+$/ { s += $2 } END { print s + 0 }'; }
tokens=$(count_tokens "$work/corpus")
read -r t m < <(measure "$corvane" wordlist "$work/corpus" --top 0 --tsv)
printf "  %-34s %8.2f s %8s MB  %6.1f M tokens/s\n" "corvane wordlist" "$t" "$m" "$(echo "$tokens / $t / 1000000" | bc -l)"
if [ -n "$prev" ]; then
  read -r t m < <(measure "$prev" wordlist "$work/corpus" --top 0 --tsv)
  printf "  %-34s %8.2f s %8s MB  %6.1f M tokens/s\n" "  previous build" "$t" "$m" "$(echo "$tokens / $t / 1000000" | bc -l)"
fi
pyfiles=("$work"/corpus/gcide_1.txt "$work"/corpus/gcide_2.txt)
pytokens=$(count_tokens "${pyfiles[@]}")
# The usual fast Python count: a compiled pattern and Counter.update per line.
cat > "$work/counter.py" <<'PY'
import collections, re, sys
pat = re.compile(r'[^\W_]+')
c = collections.Counter()
for name in sys.argv[1:]:
    with open(name, encoding='utf-8', errors='replace') as f:
        for line in f:
            c.update(pat.findall(line.lower()))
print(len(c), sum(c.values()))
PY
read -r t m < <(measure /usr/bin/python3 "$work/counter.py" "${pyfiles[@]}")
printf "  %-34s %8.2f s %8s MB  %6.1f M tokens/s\n" "Python Counter (2 copies)" "$t" "$m" "$(echo "$pytokens / $t / 1000000" | bc -l)"
read -r t m < <(measure "$corvane" wordlist "${pyfiles[@]}" --top 0 --tsv)
printf "  %-34s %8.2f s %8s MB  %6.1f M tokens/s\n" "corvane wordlist (2 copies)" "$t" "$m" "$(echo "$pytokens / $t / 1000000" | bc -l)"
echo "  tokens: $tokens in the corpus"

echo
echo "many hits per piece, wide contexts, loading, zip members:"
ab="$work/alphabeta_$mb.txt"
[ -s "$ab" ] || python3 -c "
import sys
chunk = 'alpha beta ' * 100000
for _ in range($mb * 1000000 // len(chunk)): sys.stdout.write(chunk)" > "$ab"
both "concord alpha -q ($mb MB alpha beta)" concord alpha "$ab" --count
both "concord 'a*' -w 1000 -q" concord 'a*' "$ab" --count --width 1000
rm -f "$work/conc.cvc"
"$corvane" concord the "$work/corpus" -o "$work/conc.cvc" --no-colour > /dev/null
echo "  (concordance of \"the\": $(( $(stat -c %s "$work/conc.cvc") / 1000000 )) MB)"
row "corvane concord --load" "$corvane" concord --load "$work/conc.cvc" --no-colour
rm -f "$work/conc.cvc"
if [ -n "$prev" ]; then
  "$prev" concord the "$work/corpus" -o "$work/conc_prev.cvc" --no-colour > /dev/null || true
  [ -s "$work/conc_prev.cvc" ] && row "  previous build" "$prev" concord --load "$work/conc_prev.cvc" --no-colour
  rm -f "$work/conc_prev.cvc"
fi
members=8000
zipdir="$work/members"
if [ ! -s "$work/members.zip" ]; then
  rm -rf "$zipdir"; mkdir -p "$zipdir"
  python3 - "$zipdir" "$work/members.zip" "$members" <<'PY'
import os, sys, zipfile
d, z, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(os.path.join(os.path.dirname(d), 'gcide.txt'), encoding='utf-8', errors='replace').read(2000000)
with zipfile.ZipFile(z, 'w', zipfile.ZIP_DEFLATED) as out:
    for i in range(n):
        piece = text[(i * 250) % len(text):][:4000]
        name = 'm%05d.txt' % i
        open(os.path.join(d, name), 'w', encoding='utf-8').write(piece)
        out.writestr(name, piece.encode('utf-8'))
PY
fi
both "concord the: $members files" concord the "$zipdir" --count
both "concord the: zip of $members members" concord the "$work/members.zip" --count
