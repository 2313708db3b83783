#!/usr/bin/env bash
# Makes the seeds of fuzz_results_reader: a small concordance, word list,
# n-gram list, collocate list and dispersion, saved by corvane.
#   bash fuzz/results_seeds/make_seeds.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corvane="$1/bin/corvane"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CV_SETTINGS_REGION=corvane_seeds_$$
printf 'The cat sat on the mat.\nThe dog saw the cat.\n' > "$work/a.txt"
printf 'No cats here; a CAT there, and a catalogue.\n' > "$work/b.txt"
"$corvane" concord 'cat*' "$work/a.txt" "$work/b.txt" -o "$here/concordance.cvc" --no-colour > /dev/null
"$corvane" wordlist "$work/a.txt" "$work/b.txt" -o "$here/wordlist.cvw" > /dev/null
"$corvane" clusters 'cat' "$work/a.txt" "$work/b.txt" -n 3 -o "$here/ngrams.cvn" > /dev/null
"$corvane" collocates 'cat*' "$work/a.txt" "$work/b.txt" -o "$here/collocates.cvl" > /dev/null
"$corvane" dispersion 'cat*' "$work/a.txt" "$work/b.txt" --parts 3 -o "$here/dispersion.cvd" > /dev/null
