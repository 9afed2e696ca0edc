#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in build-fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer
# halting on error, the project libraries instrumented too) and runs each on one core, starting from its
# committed corpus. Inputs it finds go to a scratch folder; crashes to build-fuzz/crashes/.
#   scripts/fuzz.sh [seconds per harness, default 60] [harness...]
# VIRECLAT_FUZZ_DOSSIER names another build folder than build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

secondes=${1:-60}
harnais=(fuzz_lire fuzz_aller_retour fuzz_check fuzz_mise_en_page fuzz_registre fuzz_steam)
if (($# > 1)); then
  harnais=("${@:2}")
fi
dossier=${VIRECLAT_FUZZ_DOSSIER:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dossier" -G Ninja -DVIRECLAT_FUZZ=ON -DVIRECLAT_GUI=OFF -DVIRECLAT_BENCH=OFF -DVIRECLAT_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dossier" --target "${harnais[@]}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$dossier"/crashes
nouveaux=$(mktemp -d)
trap 'rm -rf "$nouveaux"' EXIT
for h in "${harnais[@]}"; do
  echo "== $h: ${secondes} s"
  mkdir -p "$nouveaux/$h"
  # Longer inputs than the corpus so lines past the 11,999-character cut are tried.
  "$dossier"/bin/"$h" -max_total_time="$secondes" -max_len=20000 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dossier"/crashes/"$h"- "$nouveaux/$h" fuzz/corpus/"$h"
done
