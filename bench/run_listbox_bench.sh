#!/bin/sh
# Scrolls a styled column list box (header and three columns: left context,
# node, right context) through 100,000 concordance lines a page at a time,
# repainting the 800 x 600 screen on a Cairo image canvas after each page
# (release build).  The goal: a screen in under 16 ms.  In the same run: the
# same screens without text layout (recording canvas, recording off) and the
# screen's texts alone drawn straight onto the canvas.
#   CV_SOURCE      source tree (default: this repository)
#   CV_BUILD       build folder (default: <source>/build/release)
#   CV_BUILD_LOCK  a lock file to hold while building (a shared build folder)
# Needs: apt-get install -y libcairo2-dev libpango1.0-dev fonts-dejavu-core
set -e
SRC=${CV_SOURCE:-$(cd "$(dirname "$0")/.." && pwd)}
BUILD=${CV_BUILD:-$SRC/build/release}
LOCK=
if [ -n "${CV_BUILD_LOCK:-}" ]; then LOCK="flock $CV_BUILD_LOCK"; fi
$LOCK cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF >/dev/null
$LOCK ninja -C "$BUILD" -j2 listbox_bench CV7CairoCanvas
"$BUILD/bin/listbox_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
