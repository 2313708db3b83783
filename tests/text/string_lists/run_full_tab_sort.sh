#!/bin/sh
# The tab-field sorts against GNU sort at full size: a million lines (the
# tab-separated UnicodeData.txt repeated), numeric and text keys, ascending
# and descending.  CI runs the same test on 20,000 lines.
#   CV_SOURCE  source tree (default: this repository)
#   CV_BUILD   build folder (default: <source>/build/release-tests)
#   CV_TAB_SORT_LINES  number of lines (default 1000000)
# Needs: apt-get install -y unicode-data
set -e
SRC=${CV_SOURCE:-$(cd "$(dirname "$0")/../../.." && pwd)}
BUILD=${CV_BUILD:-$SRC/build/release-tests}
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_TESTS=ON >/dev/null
ninja -C "$BUILD" -j2 text_tab_fields_test
CV_TAB_SORT_LINES=${CV_TAB_SORT_LINES:-1000000} "$BUILD/bin/text_tab_fields_test" --gtest_filter='TabFieldsOracle.*'
