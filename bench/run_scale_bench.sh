#!/usr/bin/env bash
# Peak memory against corpus size: corvane concord and wordlist on about
# 400 MB and about 4 GB of dict-gcide copies (hard links where the file
# system allows, so the large corpus costs little disk), in one process and
# with the default jobs.  The large corpus is made in a temporary folder and
# removed afterwards.  Peak memory must not grow with the corpus: the script
# prints each pair and the ratio, and exits 1 when a 4 GB peak is more than
# 10% above its 400 MB peak.
#
#   bash bench/run_scale_bench.sh [BUILD_DIR] [SMALL_MB] [LARGE_MB]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
small=${2:-400}
large=${3:-4000}
corvane="$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build the corvane target first" >&2; exit 1; }
for p in zcat /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "missing $p (apt-get install -y dict-gcide time)" >&2; exit 1; }
done
[ -f /usr/share/dictd/gcide.dict.dz ] || { echo "apt-get install -y dict-gcide" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane_scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
. bench/gcide_corpus.sh
. bench/measure.sh
gcide_corpus "$work" "$work/small" "$small"
small_desc="$gcide_copies copies, $((gcide_bytes / 1000000)) MB"
gcide_corpus "$work" "$work/large" "$large"
large_desc="$gcide_copies copies, $((gcide_bytes / 1000000)) MB"
echo "corpora: $small_desc and $large_desc of dict-gcide; $(nproc) processors"
export CV_SETTINGS_REGION=corvane_scale_bench_$$

status=0
pair() {  # name, args... (the corpus goes last)
  local name=$1; shift
  local ts ms tl ml
  read -r ts ms < <(measure "$corvane" "$@" "$work/small")
  read -r tl ml < <(measure "$corvane" "$@" "$work/large")
  local verdict
  verdict=$(awk -v a="$ms" -v b="$ml" 'BEGIN { r = b / a; printf "%.3f %s", r, (r <= 1.10 ? "ok" : "GROWS") }')
  printf "  %-34s %7.2f s %5s MB   %7.2f s %5s MB   x%s\n" "$name" "$ts" "$ms" "$tl" "$ml" "$verdict"
  case $verdict in *GROWS) status=1 ;; esac
}
printf "  %-34s %18s   %18s   %s\n" "" "small corpus" "large corpus" "peak ratio"
pair "concord the --jobs 1" concord the --no-colour --jobs 1
pair "concord the (default jobs)" concord the --no-colour
pair "wordlist --jobs 1" wordlist -n 100 --jobs 1
pair "wordlist (default jobs)" wordlist -n 100
exit $status
