#!/usr/bin/env bash
# The import benchmark. Builds tarnby and the sample generator in Release,
# writes workload W1 (an application database of 20,000 clients x 20 sessions;
# a package of 2,000 clients x 20 sessions, each client folder holding 5 files
# of 16 KiB, two in a subfolder; 10% of the package IDs clash), imports it with
# no input (every clash answered No) and runs the baseline (baseline.sh) on a
# fresh copy of the same data. Then the scaling runs: the same package into an
# application database four times larger, and a package twice as large.
# Prints wall times, peak memory and the ratios, and checks every result, so
# that a broken import cannot look fast. Each is run BENCH_REPEAT times (3).
#
# Sizes can be made smaller for a quick run, for example
#   BENCH_APP_CLIENTS=2000 BENCH_PACKAGE_CLIENTS=200 bench/import/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-release}
work=${BENCH_WORK_DIR:-$build/bench-import}
app_clients=${BENCH_APP_CLIENTS:-20000}
package_clients=${BENCH_PACKAGE_CLIENTS:-2000}
sessions=${BENCH_SESSIONS:-20}
files=${BENCH_FILES:-5}
subfolder_files=${BENCH_SUBFOLDER_FILES:-2}
file_size=${BENCH_FILE_SIZE:-16K}
app_files=${BENCH_APP_FILES:-1}
clash=${BENCH_CLASH:-10}
seed=${BENCH_SEED:-1}
scaling=${BENCH_SCALING:-1}  # 0: W1 only
repeat=${BENCH_REPEAT:-3}     # runs of each, the median counts
keep=${BENCH_KEEP:-0}        # 1: keep the data of every run in $work

say() { printf '\n== %s\n' "$*"; }
show() { printf '$ %s\n' "$*" >&2; "$@"; }

# --- build -------------------------------------------------------------------

say "Build (Release) in $build"
"$root/scripts/setup.sh"
show cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
show cmake --build "$build" --target tarnby_sample >/dev/null
tarnby=$build/src/app/tarnby
tarnby_built=1
if ! show cmake --build "$build" --target tarnby >"$build/bench-import-build.log" 2>&1; then
  tarnby_built=0
  echo "tarnby does not build (see $build/bench-import-build.log): only the baseline is measured."
fi

# --- helpers -------------------------------------------------------------------

remove() { if [ -e "$1" ]; then chmod -R u+w "$1" && rm -rf "$1"; fi; }

# generate FOLDER APP_CLIENTS PACKAGE_CLIENTS
generate() {
  show "$build/tools/tarnby_sample" --out "$1" --app-clients "$2" --package-clients "$3" --sessions "$sessions" \
    --files "$files" --subfolder-files "$subfolder_files" --file-size "$file_size" --app-files "$app_files" \
    --clash "$clash" --seed "$seed"
}

# fresh_copy PRISTINE COPY: a fresh application data folder, whose pages
# reach the disk before the clock starts, so that no run pays for writing
# back the copy. The package and the template are read where they are.
fresh_copy() {
  remove "$2"
  mkdir -p "$2"
  cp -a "$1/appdata" "$2/appdata"
  sync
}

# measure TIMEFILE COMMAND...: runs it under GNU time; sets wall (s), peak (MiB), status.
measure() {
  local timefile=$1
  shift
  status=0
  /usr/bin/time -v -o "$timefile" "$@" || status=$?
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
           for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }' "$timefile")
  peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$timefile")
}

data_folder() { printf '%s/appdata/Quillmere/Lumivex' "$1"; }
query() { sqlite3 -batch "$(data_folder "$1")/csdb.qmr" "$2"; }

# verify FOLDER APP_MAX_ID PACKAGE_CLIENTS: prints what is wrong, returns 1 then.
# Every package client is new (No to every clash), with all its sessions and files.
verify() {
  local folder=$1 app_max=$2 added=$3 data problems=()
  data=$(data_folder "$1")
  local want_clients=$((expected_app_clients + added)) want_sessions=$(((expected_app_clients + added) * sessions))
  local want_files=$((expected_app_clients * app_files + added * files))
  local clients sessions_found complete files_found readonly
  clients=$(query "$folder" 'SELECT COUNT(*) FROM Clients')
  sessions_found=$(query "$folder" 'SELECT COUNT(*) FROM Sessions')
  complete=$(query "$folder" "SELECT COUNT(*) FROM (SELECT ClientID FROM Sessions WHERE ClientID > $app_max
                               GROUP BY ClientID HAVING COUNT(*) = $sessions)")
  files_found=$(find "$data/Clients" -type f | wc -l)
  readonly=$(find "$data/Clients" -type f ! -perm -u+w | wc -l)
  [ "$clients" = "$want_clients" ] || problems+=("$clients clients, not $want_clients")
  [ "$sessions_found" = "$want_sessions" ] || problems+=("$sessions_found sessions, not $want_sessions")
  [ "$sessions" = 0 ] || [ "$complete" = "$added" ] ||
    problems+=("$complete new clients with all $sessions sessions, not $added")
  [ "$files_found" = "$want_files" ] || problems+=("$files_found files, not $want_files")
  [ "$readonly" = 0 ] || problems+=("$readonly read-only files in the data folder")
  [ ! -e "$data/Clients.imp" ] || problems+=("Clients.imp left in the data folder")
  if ((${#problems[@]})); then
    printf '    WRONG RESULT: %s\n' "${problems[@]}"
    return 1
  fi
}

# same_as_baseline IMPORTED BASELINE: rows and files of both results compared.
same_as_baseline() {
  local differing
  differing=$(sqlite3 -batch "$(data_folder "$1")/csdb.qmr" \
    "ATTACH '$(data_folder "$2")/csdb.qmr' AS b;
     SELECT (SELECT COUNT(*) FROM (SELECT * FROM main.Clients EXCEPT SELECT * FROM b.Clients))
          + (SELECT COUNT(*) FROM (SELECT * FROM b.Clients EXCEPT SELECT * FROM main.Clients))
          + (SELECT COUNT(*) FROM (SELECT * FROM main.Sessions EXCEPT SELECT * FROM b.Sessions))
          + (SELECT COUNT(*) FROM (SELECT * FROM b.Sessions EXCEPT SELECT * FROM main.Sessions));")
  if [ "$differing" != 0 ]; then
    echo "  DIFFERS from the baseline: $differing rows"
    return 1
  fi
  if ! diff -rq "$(data_folder "$1")/Clients" "$(data_folder "$2")/Clients" >/dev/null; then
    echo "  DIFFERS from the baseline: client folders (diff -rq to see which)"
    return 1
  fi
  echo "  same rows and files as the baseline"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { printf '%s\n' "$@" | sort -n | tail -1; }

failures=0
declare -A import_wall import_peak baseline_wall baseline_peak

# run_import PRISTINE RUN APP_MAX PACKAGE_CLIENTS: one measured import; false when it failed.
run_import() {
  local pristine=$1 run=$2
  fresh_copy "$pristine" "$run"
  measure "$run.time" env TARNBY_COMMON_APPDATA="$run/appdata" \
    "$tarnby" "$pristine/package*$pristine/app" </dev/null >"$run.out" 2>"$run.err"
  echo "  import:   ${wall} s, peak ${peak} MiB, exit status $status"
  local log
  log=$(data_folder "$run")/import.log
  if [ -s "$log" ]; then
    echo "    run log:"
    sed 's/^/      /' "$log" | head -20
  fi
  [ "$status" = 0 ] && verify "$run" "$3" "$4"
}

# run_baseline PRISTINE RUN APP_MAX PACKAGE_CLIENTS
run_baseline() {
  local pristine=$1 run=$2
  fresh_copy "$pristine" "$run"
  measure "$run.time" bash "$here/baseline.sh" "$pristine/package" "$(data_folder "$run")"
  echo "  baseline: ${wall} s, peak ${peak} MiB, exit status $status"
  [ "$status" = 0 ] && verify "$run" "$3" "$4"
}

# scenario NAME APP_CLIENTS PACKAGE_CLIENTS: the import and the baseline in
# turns, so that a busy moment of the machine falls on both alike; the median
# wall time and the largest peak of each count.
scenario() {
  local name=$1 dir=$work/$1 pristine=$work/$1/pristine
  expected_app_clients=$2
  say "$name: application database $2 clients x $sessions sessions, package $3 clients x $sessions sessions"
  remove "$dir"
  mkdir -p "$dir"
  generate "$pristine" "$2" "$3"
  local app_max
  app_max=$(query "$pristine" 'SELECT MAX(ClientID) FROM Clients')
  printf "\$ TARNBY_COMMON_APPDATA=RUN/appdata %s '%s' </dev/null   # RUN: a fresh copy of the data folder\n" \
    "$tarnby" "$pristine/package*$pristine/app"
  printf '$ %s %s RUN/appdata/Quillmere/Lumivex\n' "$here/baseline.sh" "$pristine/package"

  local walls=() peaks=() base_walls=() base_peaks=() import_ok=$tarnby_built baseline_ok=1
  for ((r = 1; r <= repeat; r++)); do
    if ((import_ok)); then
      if run_import "$pristine" "$dir/import" "$app_max" "$3"; then
        walls+=("$wall") peaks+=("$peak")
      else
        import_ok=0
      fi
    fi
    if ((baseline_ok)); then
      if run_baseline "$pristine" "$dir/baseline" "$app_max" "$3"; then
        base_walls+=("$wall") base_peaks+=("$peak")
      else
        baseline_ok=0
      fi
    fi
  done

  if ((!tarnby_built)); then
    import_wall[$name]="not built"
  elif ((import_ok)); then
    import_wall[$name]=$(median "${walls[@]}") import_peak[$name]=$(largest "${peaks[@]}")
  else
    import_wall[$name]=failed
    failures=$((failures + 1))
  fi
  if ((baseline_ok)); then
    baseline_wall[$name]=$(median "${base_walls[@]}") baseline_peak[$name]=$(largest "${base_peaks[@]}")
  else
    baseline_wall[$name]=failed
    failures=$((failures + 1))
  fi
  if ((import_ok && baseline_ok)) && ! same_as_baseline "$dir/import" "$dir/baseline"; then
    failures=$((failures + 1))
  fi
  if ((!keep)); then remove "$dir"; fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
number() { [[ $1 =~ ^[0-9.]+$ ]]; }

# --- runs --------------------------------------------------------------------

mkdir -p "$work"
scenario W1 "$app_clients" "$package_clients"
if ((scaling)); then
  scenario "app-x4" $((4 * app_clients)) "$package_clients"
  scenario "package-x2" "$app_clients" $((2 * package_clients))
fi

# --- report ------------------------------------------------------------------

say "Results ($(nproc) cores, sqlite3 $(sqlite3 --version | cut -d' ' -f1))"
printf '%-12s %12s %14s %12s %14s %16s\n' run "import s" "import MiB" "baseline s" "baseline MiB" "import/baseline"
for name in W1 app-x4 package-x2; do
  [ -n "${baseline_wall[$name]:-}" ] || continue
  printf '%-12s %12s %14s %12s %14s %16s\n' "$name" "${import_wall[$name]}" "${import_peak[$name]:--}" \
    "${baseline_wall[$name]}" "${baseline_peak[$name]:--}" \
    "$(ratio "${import_wall[$name]}" "${baseline_wall[$name]}")"
done

target() { # WHAT VALUE LIMIT
  if number "$2"; then
    printf '  %-52s %8s  %s\n' "$1" "$2" \
      "$(awk -v v="$2" -v l="$3" 'BEGIN { print (v <= l ? "within " l : "MISSED: over " l) }')"
  else
    printf '  %-52s %8s\n' "$1" "-"
  fi
}
echo
echo "Targets:"
target "W1 import / baseline wall time" "$(ratio "${import_wall[W1]}" "${baseline_wall[W1]}")" 2.0
# The program waits half a second after it starts before it imports (its
# hidden dialog's one-shot timer): a fixed cost, shown apart for what it is.
if number "${import_wall[W1]:-}"; then
  printf '  %-52s %8s\n' "  the same without the 0.5 s start-up wait" \
    "$(ratio "$(awk -v w="${import_wall[W1]}" 'BEGIN { printf "%.2f", w - 0.5 }')" "${baseline_wall[W1]}")"
fi
# A failed run's memory proves nothing.
w1_peak=-
if number "${import_wall[W1]:-}"; then w1_peak=${import_peak[W1]}; fi
target "W1 import peak memory (MiB)" "$w1_peak" 100
if ((scaling)); then
  target "same package, app database x4: import time / W1's" \
    "$(ratio "${import_wall[app-x4]}" "${import_wall[W1]}")" 1.2
  target "package x2: import time / W1's" "$(ratio "${import_wall[package-x2]}" "${import_wall[W1]}")" 2.2
fi

if ((!tarnby_built)); then
  echo
  echo "tarnby did not build: the import was not measured."
  exit 1
fi
if ((failures)); then
  echo
  echo "$failures run(s) failed or gave a wrong result: their times do not count."
  exit 1
fi
