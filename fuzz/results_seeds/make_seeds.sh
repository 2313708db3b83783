#!/usr/bin/env bash
# Makes the seeds of fuzz_results_reader: a small concordance and a small
# word list, saved by corvane.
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
