#!/usr/bin/env bash
# Builds and runs the painting benchmark in a Release build of its own:
# 10,000 concordance lines laid out on the recording canvas, painted by the
# word-chunk drawer on a Cairo image surface, and painted as one Pango
# layout per line (the peer).  Usage: bench/run_painting_bench.sh [build-dir]
set -euo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$SRC/build/bench-painting}"
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build "$BUILD" --target painting_bench CV7CairoCanvas -j 2
"$BUILD/bin/painting_bench" --benchmark_min_time=1 "${@:2}"
