#!/usr/bin/env bash
# The catalogue check: extracts the texts with xgettext, makes an English
# catalogue and a bracketed pseudo-translation of it, and has msgfmt
# --check-format (and --check-header) accept both.  Then the vocabulary test
# loads the pseudo-translation and checks that every table text is in it.
#   check_catalogue.sh SOURCE_DIR VOCABULARY_TEST_BINARY
set -euo pipefail
src="$1"
test_bin="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$src/scripts/extract_texts.sh" "$work/corvane.pot"
grep -q '^msgid "~ %ds to go"' "$work/corvane.pot"
grep -q '^#, c-format' "$work/corvane.pot"
msginit --no-translator --no-wrap --locale=en_GB.UTF-8 -i "$work/corvane.pot" -o "$work/en.po" 2>/dev/null
msgfmt --check-format --check-header -o "$work/en.mo" "$work/en.po"
msgconv --to-code=UTF-8 -i "$work/en.po" -o "$work/en8.po"
msgfilter --keep-header -i "$work/en8.po" -o "$work/pseudo.po" sed -e '1s/^/[/' -e '$s/$/]/'
msgfmt --check-format --check-header -o "$work/pseudo.mo" "$work/pseudo.po"
CV_PSEUDO_CATALOGUE="$work/pseudo.mo" "$test_bin" --gtest_filter='Vocabulary.EveryTableTextIsExtracted'
