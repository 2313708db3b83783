#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite, then builds the libFuzzer harnesses with clang
# and runs each for a few seconds from its committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${CV_TEST_BUILD_DIR:-build/asan}
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCV_SANITIZE=ON -DCV_TESTS=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600

# A short run of every libFuzzer harness (the clang fuzz build: a couple of
# minutes on two cores, then CV_FUZZ_SECONDS, default 5, a harness); a
# crash or leak, or a seed that the writers no longer make, fails the
# script.  CV_TEST_FUZZ=0 leaves it out.
if [ "${CV_TEST_FUZZ:-1}" != 0 ]; then
  fuzz_build=${CV_FUZZ_BUILD_DIR:-build/fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCV_FUZZ=ON -DCV_TESTS=OFF
  # Every target, not only the harnesses: the libraries and programs must
  # build with clang and link with the sanitizers as well.
  cmake --build "$fuzz_build" -j "$jobs"
  # The committed seeds must be what the project's writers make today.
  cmake --build "$fuzz_build" -j "$jobs" --target check_fuzz_seeds
  CV_FUZZ_BIN="$fuzz_build/bin" CV_FUZZ_OUT="$fuzz_build/runs" bash scripts/run_fuzzers.sh "${CV_FUZZ_SECONDS:-5}"
fi
