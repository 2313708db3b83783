#!/bin/sh
# Paints the progress bar (200 x 20, gradient, blocks, caption) on a Cairo
# image surface and fills the same area with plain Cairo, in the same run
# (release build).  The goal: a bar paint under 0.1 ms.
#   CV_SOURCE  source tree (default: this repository)
#   CV_BUILD   build folder (default: <source>/build/release)
# Needs: apt-get install -y libcairo2-dev libpango1.0-dev fonts-dejavu-core
set -e
SRC=${CV_SOURCE:-$(cd "$(dirname "$0")/.." && pwd)}
BUILD=${CV_BUILD:-$SRC/build/release}
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF >/dev/null
ninja -C "$BUILD" -j2 progress_bench CV7CairoCanvas
"$BUILD/bin/progress_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
