#!/usr/bin/env bash
# Builds everything and runs every test: what CI runs (.ci/run calls this with no argument).
#   scripts/test.sh              all lanes below, in this order, then a table of each one's time and the total
#   scripts/test.sh --format     clang-format check of every C++ file
#   scripts/test.sh --quick      normal build in build/ (warnings are errors), CTest
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/, CTest
#   scripts/test.sh --fuzz [S]   libFuzzer harnesses built with clang in build-fuzz/, S seconds each (60)
#   scripts/test.sh --windows    MinGW-w64 cross build in build-windows/, tests run under Wine
set -euo pipefail
cd "$(dirname "$0")/.."

lane=${1:-}

if [ -z "$lane" ]; then
  start=$SECONDS
  # Qt for Windows, when not cached yet, is the longest step by far (about 40 CPU-minutes): it builds in the
  # background while the Linux lanes run, whose tests leave the cores idle much of the time. A cached Qt costs
  # a second. Its progress goes to a log, shown when the Windows lane waits for it.
  qtlog=$(mktemp)
  trap 'rm -f "$qtlog"' EXIT
  bash scripts/qt-windows.sh >/dev/null 2>"$qtlog" &
  qtpid=$!
  # One row per step for the summary table at the end: name, seconds, result.
  rows=()
  summary() {
    echo "===== summary"
    printf '%-28s %8s  %s\n' step seconds result
    local row
    for row in "${rows[@]}"; do
      # shellcheck disable=SC2086
      printf '%-28s %8s  %s\n' $row
    done
    printf '%-28s %8s\n' total "$((SECONDS - start))"
  }
  # The Windows lane comes last: a Qt still building in the background then has the fuzz lane's time too.
  for l in --format --quick --sanitize --fuzz --windows; do
    if [ "$l" = --windows ]; then
      echo "===== Qt for Windows (scripts/qt-windows.sh)"
      t=$SECONDS
      qtstatus=0
      wait "$qtpid" || qtstatus=$?
      cat "$qtlog"
      if [ "$qtstatus" -ne 0 ]; then
        rows+=("qt-windows(wait) $((SECONDS - t)) FAILED")
        summary
        echo "Qt for Windows: FAILED (exit $qtstatus), see above" >&2
        exit 1
      fi
      rows+=("qt-windows(wait) $((SECONDS - t)) ok")
    fi
    echo "===== scripts/test.sh $l"
    t=$SECONDS
    status=0
    bash "$0" "$l" || status=$?
    if [ "$status" -ne 0 ]; then
      rows+=("$l $((SECONDS - t)) FAILED")
      summary
      exit "$status"
    fi
    rows+=("$l $((SECONDS - t)) ok")
  done
  summary
  exit 0
fi

case "$lane" in
--windows) exec bash scripts/test-windows.sh ;;
--fuzz) bash scripts/install-deps.sh; exec bash scripts/fuzz.sh "${2:-60}" ;;
--format)
  bash scripts/install-deps.sh
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  echo "clang-format: every file is formatted"
  exit 0
  ;;
--quick | --sanitize) ;;
*) echo "usage: scripts/test.sh [--format|--quick|--sanitize|--windows|--fuzz [seconds]]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh

dir=build
flags=(-DVIRECLAT_GUI=ON -DVIRECLAT_WERROR=ON)
if [ "$lane" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DVIRECLAT_SANITIZE=ON -DVIRECLAT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# A compiler cache makes a second run cheap; the build works the same without one.
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
