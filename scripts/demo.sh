#!/usr/bin/env bash
# Sets up and builds Tarnby, writes a small sample into ./sample (an
# application data folder and a client package on a pretend CD), and imports
# the package as the main application starts the tool: data folder through
# TARNBY_COMMON_APPDATA, nobody to answer, so every clashing ID is answered
# No and gets a new ID. Then shows the run log and what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNBY_BUILD_DIR:-$root/build}
sample=$root/sample
data=$sample/appdata/Quillmere/Lumivex

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

echo
echo "== A fresh sample in $sample"
# The package's files are read-only, as on a CD.
if [ -e "$sample" ]; then chmod -R u+w "$sample"; fi
rm -rf "$sample"
"$build/tools/tarnby_sample" --out "$sample" --app-clients 12 --sessions 4 --package-clients 6 \
  --files 3 --subfolder-files 1 --file-size 4K --clash 34 --seed 2024

count() { sqlite3 "$data/csdb.qmr" "$1"; }
summary() {
  printf '%-7s %3s clients, %3s sessions, %3s files in the data folder\n' "$1" \
    "$(count 'SELECT COUNT(*) FROM Clients')" "$(count 'SELECT COUNT(*) FROM Sessions')" \
    "$(find "$data/Clients" -type f | wc -l)"
}
last_before=$(count 'SELECT MAX(ClientID) FROM Clients')
before=$(summary before)

echo
echo "== TARNBY_COMMON_APPDATA=sample/appdata tarnby 'sample/package*sample/app' </dev/null"
echo "(no input: each duplicate-ID prompt below is answered No, and the client gets a new ID)"
status=0
TARNBY_COMMON_APPDATA="$sample/appdata" "$build/src/app/tarnby" "$sample/package*$sample/app" </dev/null || status=$?

echo
echo "== Run log $data/import.log"
if [ ! -e "$data/import.log" ]; then
  echo "(none: the run did not get as far as opening it)"
elif [ -s "$data/import.log" ]; then
  cat "$data/import.log"
else
  echo "(empty: the run met no failure)"
fi

echo
echo "== Data folder"
echo "$before"
summary after
added=$(sqlite3 -column -header "$data/csdb.qmr" "SELECT ClientID AS id, FirstName || ' ' || LastName AS name,
  (SELECT COUNT(*) FROM Sessions s WHERE s.ClientID = c.ClientID) AS sessions
  FROM Clients c WHERE ClientID > $last_before ORDER BY ClientID")
echo "Clients added:"
echo "${added:-(none)}" | sed 's/^/  /'

echo
if [ "$status" -ne 0 ]; then
  echo "tarnby exited with $status: the run log above says what went wrong."
elif [ -e "$data/Clients.imp" ]; then
  echo "tarnby exited with 0 but left Clients.imp in the data folder: the import did not finish."
else
  echo "tarnby exited with 0: the package was imported."
fi
