#!/usr/bin/env bash
# Collects the user-facing texts of the runtime (marked with CV_N_) into the
# gettext template po/corvane.pot, from which translators make their .po
# files; msgfmt turns a .po into the .mo that LoadCatalogue reads.
#   scripts/extract_texts.sh [output.pot]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/po/corvane.pot}"
mkdir -p "$(dirname "$out")"
cd "$root"
# Sources of the deliverables only: tests, fuzz harnesses and build trees
# mark no texts of their own.
find . \( -path ./build -o -path ./tests -o -path ./fuzz -o -path ./bench -o -path ./.git \) -prune -o \
     \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print | LC_ALL=C sort > "$out.files"
xgettext --language=C++ --from-code=UTF-8 --keyword=CV_N_ --add-comments=TRANSLATORS: \
         --package-name=Corvane --package-version=7 --sort-by-file \
         --files-from="$out.files" --output="$out"
rm -f "$out.files"
