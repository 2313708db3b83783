#!/usr/bin/env bash
# Runs libFuzzer harnesses of the fuzz build for a given time each, under
# AddressSanitizer and UndefinedBehaviorSanitizer, and prints one line a run:
# the harness, the seconds, the runs made, the corpus it ended with, and
# whether it stayed clean.
#
#   scripts/run_fuzzers.sh SECONDS [HARNESS[:READER] ...]
#
# With no harness named, every harness of build/fuzz/bin runs.  A harness
# written NAME:READER runs with CV_OLD_RECORD_READER=READER (the older-record
# harness fuzzes one reader at a time that way).  The committed seeds are
# copied into a private corpus folder, never written to; crashes and the
# corpus of each run stay in $CV_FUZZ_OUT (default build/fuzz/runs).
#
# Each harness's seed folders are listed beside it (bin/<harness>.seeds,
# from the SEEDS of fuzz/CMakeLists.txt).  CV_FUZZ_BIN names another build.
#
# scripts/test.sh runs every harness this way for CV_FUZZ_SECONDS (default
# 5) after the test suite: the fuzz build of every target takes about 410 s
# of processor time (some 3.5 minutes on two cores), the runs 5 s a
# harness.  Longer
# runs, at low priority:
#   nice -n 19 scripts/run_fuzzers.sh 120 fuzz_text_files fuzz_ini_file
#
# Build first:
#   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCV_FUZZ=ON -DCV_TESTS=OFF
#   cmake --build build/fuzz --target fuzz/all
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: run_fuzzers.sh SECONDS [HARNESS[:READER] ...]}
shift
bin=${CV_FUZZ_BIN:-build/fuzz/bin}
out=${CV_FUZZ_OUT:-build/fuzz/runs}
mkdir -p "$out"

# The seed folders of each harness, as fuzz/CMakeLists.txt names them
# (bin/<harness>.seeds, one folder a line).
seeds_of() {
  [ -f "$bin/$1.seeds" ] && grep -v '^$' "$bin/$1.seeds"
}

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do [ -x "$f" ] && [ "${f%.seeds}" = "$f" ] && harnesses+=("$(basename "$f")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
failed=0
for h in "${harnesses[@]}"; do
  name=${h%%:*}
  reader=""
  [ "$name" != "$h" ] && reader=${h#*:}
  tag=$name${reader:+_$reader}
  corpus="$out/$tag/corpus"
  rm -rf "$out/$tag"
  mkdir -p "$corpus" "$out/$tag/artifacts"
  for seeds in $(seeds_of "$name"); do
    [ -d "$seeds" ] && find "$seeds" -maxdepth 1 -type f ! -name '*.py' ! -name '*.sh' -exec cp {} "$corpus/" \;
  done
  start=$(ls "$corpus" | wc -l)
  CV_OLD_RECORD_READER=$reader "$bin/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/$tag/artifacts/" "$corpus" >"$out/$tag/log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$tag/log" | grep -o '[0-9]*$')
  end=$(ls "$corpus" | wc -l)
  bytes=$(du -sb "$corpus" | cut -f1)
  verdict=clean
  if [ $status -ne 0 ] || ls "$out/$tag/artifacts" | grep -q .; then
    verdict="FAILED (status $status, see $out/$tag/log)"
    failed=1
  fi
  echo "$tag: ${seconds}s, ${runs:-?} runs, corpus $start -> $end inputs ($bytes bytes), $verdict"
done
exit $failed
