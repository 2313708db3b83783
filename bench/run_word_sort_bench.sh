#!/bin/sh
# Sorts the 100,000 most frequent words of dict-gcide with the Windows-like
# comparison and with ICU sort keys, in the same run (release build).
#   CV_SOURCE  source tree (default: this repository)
#   CV_BUILD   build folder (default: <source>/build/release)
# Needs: apt-get install -y dict-gcide
set -e
SRC=${CV_SOURCE:-$(cd "$(dirname "$0")/.." && pwd)}
BUILD=${CV_BUILD:-$SRC/build/release}
WORDS=${CV_WORDS:-/tmp/cv_bench_words.txt}
if [ ! -s "$WORDS" ]; then
  zcat /usr/share/dictd/gcide.dict.dz | LC_ALL=C.UTF-8 tr -cs "[:alpha:]'-" '\n' |
    LC_ALL=C sort | LC_ALL=C uniq -c | LC_ALL=C sort -rn | head -n 100000 | awk '{print $2}' > "$WORDS"
fi
export CV_WORDS="$WORDS"
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF >/dev/null
ninja -C "$BUILD" -j2 word_sort_bench
"$BUILD/bin/word_sort_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
