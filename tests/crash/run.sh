#!/usr/bin/env bash
# The crash test: kills the real program with SIGKILL at random moments of an
# import, at least KILLS times (100), and checks after every kill that no
# client is lost, mixed up or left half imported, that the next start puts
# everything in order and that a following run completes the import. Takes
# minutes. Builds tarnby and the sample generator in Release first.
#
#   tests/crash/run.sh [KILLS] [SEED]
#
# SEED fixes the kill moments for a rerun; the data are the same every time.
# TARNBY_CRASH_BUILD_DIR (build-crash) and TARNBY_CRASH_WORK_DIR (a new
# temporary folder) choose the folders; the data of failed rounds stay in
# the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARNBY_CRASH_BUILD_DIR:-$root/build-crash}
work=${TARNBY_CRASH_WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tarnby-crash-XXXXXX")}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tarnby tarnby_sample >/dev/null
echo "crash test in $work"
python3 -B "$root/tests/crash/kill_loop.py" --tarnby "$build/src/app/tarnby" --sample "$build/tools/tarnby_sample" \
  --work "$work" --kills "${1:-100}" ${2:+--seed "$2"}
