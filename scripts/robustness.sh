#!/usr/bin/env bash
# Every check that an import loses nothing, in one command (takes a while):
#  1. the hostile-package, locked-database and full-disk tests and the
#     recovery tests of the normal build;
#  2. the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer;
#  3. the crash test: SIGKILL at random moments, KILLS times (100);
#  4. each fuzz target for FUZZ_SECONDS (60) from its corpus.
#
#   scripts/robustness.sh [KILLS] [FUZZ_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-100}
fuzz_seconds=${2:-60}

"$root/scripts/setup.sh"

echo "== hostile packages, held database, full disk, recovery"
"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -R 'HostilePackage|ResourceFailure|PendingFolders|ImportRecovery|ClientRows|Clash|ClientImport'

echo "== the whole suite under ASan and UBSan"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/.ci/lsan-suppressions.txt
TARNBY_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DTARNBY_SANITIZE=ON
ctest --test-dir "$root/build-asan" --output-on-failure -j2

echo "== crash test, $kills kills"
"$root/tests/crash/run.sh" "$kills"

echo "== fuzzing, $fuzz_seconds s a target"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNBY_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" --target fuzz_criteria fuzz_date_text
for target in fuzz_criteria fuzz_date_text; do
  scratch=$(mktemp -d)
  "$root/build-fuzz/fuzz/$target" -max_total_time="$fuzz_seconds" -dict="$root/fuzz/$target.dict" \
    "$scratch" "$root/fuzz/corpus/$target"
  rm -rf "$scratch"
done
echo "== all robustness checks passed"
