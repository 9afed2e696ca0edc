#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in build-fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer
# halting on error, the project libraries instrumented too) and runs each on one core, starting from its
# committed corpus. Inputs it finds go to a scratch folder; crashes to build-fuzz/crashes/.
#   scripts/fuzz.sh [seconds per harness, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

secondes=${1:-60}
harnais=(fuzz_lire fuzz_check fuzz_registre fuzz_steam)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVIRECLAT_FUZZ=ON -DVIRECLAT_GUI=OFF -DVIRECLAT_BENCH=OFF -DVIRECLAT_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target "${harnais[@]}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/crashes
nouveaux=$(mktemp -d)
trap 'rm -rf "$nouveaux"' EXIT
for h in "${harnais[@]}"; do
  echo "== $h: ${secondes} s"
  mkdir -p "$nouveaux/$h"
  # Longer inputs than the corpus so lines past the 11,999-character cut are tried.
  build-fuzz/bin/"$h" -max_total_time="$secondes" -max_len=20000 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/crashes/"$h"- "$nouveaux/$h" fuzz/corpus/"$h"
done
