#!/usr/bin/env bash
# corvane concord --sort on a real corpus: by default whole copies of
# dict-gcide (as bench/gcide_corpus.sh makes them, 40 MB each) to some
# 120 MB, and two to three million hits of "the/of/a", sorted by three keys
# with 64 MB of sort memory while the whole process runs under ulimit -v; the
# order checked against GNU sort.
#
#   bash bench/run_sort_check.sh [--order units|locale] [BUILD_DIR] [MB] [WORDS] [KEYS]
#   bash bench/run_sort_check_locale.sh [BUILD_DIR] [MB] [WORDS] [KEYS]   (--order locale)
# BUILD_DIR defaults to build/release (a Release build of the corvane target;
# an ASan build cannot run under ulimit -v, so there the limit is left out).
# WORDS defaults to "the/of/a" (in locale order to that and "de/und/и/και"),
# KEYS to "R1,L1,N".
#
# The limit: the smallest address-space limit under which the unsorted run
# completes is found first (by bisection, to 4 MB); the sorted run then gets
# that plus the 64 MB of sort memory plus 16 MB for the merge's output buffer
# and slack.  The order is checked by taking the keys of each row of the
# unsorted TSV output with tests/tools/fixtures/concord_sort_keys.py (words
# as runs of letters and digits, from the 1024 characters of the text on each
# side of the hit's offsets, the most that corvane looks at) and sorting the
# rows with LC_ALL=C sort -s, which must give the sorted output row for row.
#
# --order locale sorts with the locale's comparison (case ignored) in
# en_US.UTF-8, and the corpus gets the Debian handbook's text in its 26
# languages (tags dropped, some 32 MB) beside the copies of dict-gcide, which
# is plain ASCII.  Two checks:
#   - exact: tests/tools/fixtures/concord_locale_keys.py turns each key into
#     its collation key, made with ICU for Python (the same collator and the
#     word sort's levels on top, none of corvane's code), and LC_ALL=C sort -s
#     over those must give the sorted output row for row;
#   - GNU sort in the locale: LC_ALL=en_US.UTF-8 sort -s -f over the key
#     columns.  glibc's collation is not ICU's, and -f folds ASCII letters
#     only, so the rows it orders otherwise are counted, not failed: the
#     script prints how many rows are at other places, the fewest rows whose
#     moving turns the one order into the other, the first rows that differ,
#     and the pairs of neighbouring words that glibc orders otherwise, by
#     class.  Only a pair of plain
#     ASCII words ordered otherwise fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
order=units
if [ "${1:-}" = --order ]; then
  order=${2:-}
  shift 2
fi
case "$order" in
  units) default_words=the/of/a ;;
  locale) default_words=the/of/a/de/und/и/και ;;
  *) echo "--order is units or locale" >&2; exit 2 ;;
esac
build=${1:-build/release}
mb=${2:-120}
words=${3:-$default_words}
keys=${4:-R1,L1,N}
corvane="$(pwd)/$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }
for p in zcat /usr/bin/python3 /usr/bin/time sort cut cmp ldd awk paste; do
  command -v "$p" >/dev/null || { echo "missing $p" >&2; exit 1; }
done
if [ "$order" = locale ]; then
  (locale -a || true) | grep -ix 'en_US\.utf-\?8' > /dev/null || { echo "no en_US.UTF-8 locale: run scripts/install-deps.sh" >&2; exit 1; }
  /usr/bin/python3 -c 'import icu' 2>/dev/null || { echo "apt-get install -y python3-icu" >&2; exit 1; }
  [ -d /usr/share/doc/debian-handbook/html ] || { echo "apt-get install -y debian-handbook" >&2; exit 1; }
fi

work=${TMPDIR:-/tmp}/corvane_sort_check
mkdir -p "$work/corpus" "$work/tmp"
rm -f "$work"/corpus/*
. bench/gcide_corpus.sh
gcide_corpus "$work" "$work/corpus" "$mb"
one=$gcide_one
corpus_bytes=$gcide_bytes
corpus_what="$gcide_copies copies of dict-gcide"
if [ "$order" = locale ]; then
  # The handbook's pages as plain UTF-8 text, one file a language; the few
  # characters beyond the BMP become spaces (the keys fixture takes UTF-16
  # offsets as character offsets).
  [ -s "$work/handbook/handbook_fr-FR.txt" ] || {
    mkdir -p "$work/handbook"
    /usr/bin/python3 - /usr/share/doc/debian-handbook/html "$work/handbook" <<'PY'
import glob, html.parser, os, sys


class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        self.skip += tag in ("script", "style")

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.skip:
            self.skip -= 1

    def handle_data(self, d):
        if not self.skip:
            self.out.append(d)


src, dst = sys.argv[1], sys.argv[2]
for lang in sorted(os.listdir(src)):
    parts = []
    for f in sorted(glob.glob(os.path.join(src, lang, "*.html"))):
        t = Text()
        t.feed(open(f, encoding="utf-8", errors="replace").read())
        parts.append("".join(t.out))
    if parts:
        text = "".join(c if ord(c) < 0x10000 and not 0xD800 <= ord(c) < 0xE000 else " " for c in "\n".join(parts))
        open(os.path.join(dst, "handbook_" + lang + ".txt"), "w", encoding="utf-8").write(text)
PY
  }
  for f in "$work"/handbook/*.txt; do
    ln "$f" "$work/corpus/" 2>/dev/null || cp "$f" "$work/corpus/"
    corpus_bytes=$(( corpus_bytes + $(stat -c %s "$f") ))
  done
  corpus_what="$corpus_what and the Debian handbook in $(ls "$work"/handbook/*.txt | wc -l) languages"
  # corvane takes its locale from LC_ALL (then LC_CTYPE, LANG).
  export LC_ALL=en_US.UTF-8
fi
echo "corpus: $corpus_what, $(( corpus_bytes / 1000000 )) MB; words $words; keys $keys; order $order"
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
# $2... is the command: corvane's arguments, or a program that runs corvane.
limited() {
  local limit_mb=$1; shift
  case "$1" in /*) ;; *) set -- "$corvane" "$@" ;; esac
  if [ "$asan" = 1 ]; then
    "$@"
  else
    (ulimit -v $((limit_mb * 1024)) && exec "$@")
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
[ "$hits" -gt 1000000 ] || echo "note: not over a million hits; give a larger MB or more WORDS"

start=$EPOCHREALTIME
if ! limited "$limit" /usr/bin/time -f "%M %U %S" -o "$work/peak" "$corvane" concord "$words" . --format tsv --sort "$keys" \
    --sort-order "$order" --sort-memory 64 > "$sorted"; then
  echo "FAIL: the sorted run did not complete under ulimit -v of $limit MB" >&2
  exit 1
fi
t_sort=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
echo "sorted run: completes under ulimit -v of $limit MB ($( [ "$asan" = 1 ] && echo "not applied" || echo "applied")), $t_sort s"
read -r peak_kb user_s sys_s < <(tail -1 "$work/peak")
echo "sorted run: peak resident $(( peak_kb / 1024 )) MB, CPU $user_s s user + $sys_s s system"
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
keyed="$work/keyed.tsv"
fixtures="$repo/tests/tools/fixtures"
start=$EPOCHREALTIME
LC_ALL=C.UTF-8 /usr/bin/python3 "$fixtures/concord_sort_keys.py" "$keys" keys --texts 1024 < "$unsorted" > "$keyed"
echo "keys of the unsorted rows taken in $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }') s"
rm -f "$unsorted"
status=0
if [ "$order" = units ]; then
  LC_ALL=C sort -s -t "$tab" "${kopts[@]}" -T "$work/tmp" -S 256M < "$keyed" | cut -f$((nkeys + 1))- > "$work/gnu.tsv"
  if tail -n +3 "$sorted" | cmp -s - "$work/gnu.tsv"; then
    echo "PASS: $hits rows in the order of LC_ALL=C sort -s ${kopts[*]}"
  else
    echo "FAIL: the sorted output differs from GNU sort's order" >&2
    tail -n +3 "$sorted" | cmp - "$work/gnu.tsv" | head -3 >&2
    status=1
  fi
  rm -f "$keyed" "$sorted" "$work/gnu.tsv"
  exit $status
fi

# Locale order.  The exact check: the rows (each still after its plain key
# columns) sorted by ICU collation keys with LC_ALL=C sort.
start=$EPOCHREALTIME
/usr/bin/python3 "$fixtures/concord_locale_keys.py" "$keys" keys < "$keyed" |
  LC_ALL=C sort -s -t "$tab" "${kopts[@]}" -T "$work/tmp" -S 256M | cut -f$((nkeys + 1))- > "$work/icu_keyed.tsv"
echo "ICU collation keys made and sorted in $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }') s"
if tail -n +3 "$sorted" | cmp -s - <(cut -f$((nkeys + 1))- "$work/icu_keyed.tsv"); then
  echo "PASS (exact): $hits rows in the order of LC_ALL=C sort -s ${kopts[*]} over ICU collation keys (en_US, secondary strength, case ignored)"
else
  echo "FAIL: the sorted output differs from the order of the ICU collation keys" >&2
  tail -n +3 "$sorted" | cmp - <(cut -f$((nkeys + 1))- "$work/icu_keyed.tsv") | head -3 >&2
  n=$(tail -n +3 "$sorted" | cmp - <(cut -f$((nkeys + 1))- "$work/icu_keyed.tsv") | sed -n 's/.* line \([0-9]*\)$/\1/p')
  [ -n "$n" ] && { echo "row $n, corvane / ICU keys:" >&2; tail -n +3 "$sorted" | sed -n "${n}p" | cut -c1-300 >&2
                   sed -n "${n}p" "$work/icu_keyed.tsv" | cut -c1-300 >&2; }
  status=1
fi

# GNU sort in the locale, case folded.
LC_ALL=en_US.UTF-8 sort -s -f -t "$tab" "${kopts[@]}" -T "$work/tmp" -S 256M < "$keyed" > "$work/gnu_keyed.tsv"
# Row for row against corvane's output; the keys shown are those of the
# collation-key order (which is corvane's when the exact check passed).
differing=$(tail -n +3 "$sorted" | paste -d '\n' - "$work/icu_keyed.tsv" "$work/gnu_keyed.tsv" |
  awk -v n="$nkeys" -F '\t' 'NR % 3 == 1 { row = $0; next }
    NR % 3 == 2 { here = $0; next }
    { g = $0; for (i = 0; i < n; i++) g = substr(g, index(g, "\t") + 1) }
    g != row { d++; if (d <= 5) { split(here, x, "\t"); k1 = k2 = "";
                for (i = 1; i <= n; i++) { k1 = k1 (i > 1 ? " | " : "") x[i]; k2 = k2 (i > 1 ? " | " : "") $i }
                printf "  row %d: corvane %s; GNU sort %s\n", NR / 3, k1, k2 > "/dev/stderr" } }
    END { print d + 0 }' 2> "$work/examples")
if [ "$differing" = 0 ]; then
  echo "PASS (GNU sort): $hits rows in the order of LC_ALL=en_US.UTF-8 sort -s -f ${kopts[*]}"
else
  moved=$(/usr/bin/python3 "$fixtures/concord_locale_keys.py" "$keys" moved "$sorted" "$work/gnu_keyed.tsv")
  echo "GNU sort in en_US.UTF-8 (sort -s -f ${kopts[*]}) puts $differing of the $hits rows at other places;"
  echo "moving $moved rows elsewhere turns the one order into the other (a row placed otherwise shifts every"
  echo "row between its two places); the first rows that differ:"
  cat "$work/examples"
  /usr/bin/python3 "$fixtures/concord_locale_keys.py" "$keys" glibc < "$keyed" | tee "$work/classes"
  if grep -q "^ *[0-9]*  ASCII letters" "$work/classes"; then
    echo "FAIL: glibc orders plain ASCII words otherwise" >&2
    status=1
  fi
fi
rm -f "$keyed" "$sorted" "$work/icu_keyed.tsv" "$work/gnu_keyed.tsv" "$work/examples" "$work/classes"
exit $status
