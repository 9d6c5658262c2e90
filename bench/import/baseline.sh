#!/usr/bin/env bash
# The least work that gives the import's result when every clashing ID is
# answered No: one sqlite3 process attaches the package and, in one
# transaction, adds its clients under new IDs (after the last one given, in
# package order, as the import gives them) and their sessions under those
# IDs; then one `cp -r` copies the client folders and one rename each gives
# them their new names. Copied files are made writable, as the import does.
#
# usage: baseline.sh PACKAGE_FOLDER DATA_FOLDER
set -euo pipefail
package=$1
data=$2
staging=$data/Clients/.incoming

client_columns="FirstName, LastName, BirthDate, Sex, Address, City, State, PostalCode, Country, HomePhone,
  WorkPhone, SSN, Diagnosis, ReferredBy, InsuranceType, InsuranceCompany, InsuranceAddress, InsuranceCity,
  InsuranceState, InsuranceZIP, InsuranceCountry, InsurancePhone, InsuranceContact, InsuranceGroupClaimNum,
  InsuredSSN, MedicalHistory, SurgicalHistory, Medications, Allergies, DateofOnset, CourseSinceOnset, Notes,
  LastSessionID, LastSessionDate, DateCreated, DateModified, Archived, ClinicID, ArchivePath"
# The two temporary markers keep the new row's defaults, as with the import.
session_columns="SessionID, DateTime, FileName, Duration, CPTCode, FullSaving, OpenSession, Description,
  Screen1FileName, Screen2FileName, Screen3FileName, Screen4FileName, Screen5FileName, Notes,
  FavouriteBased, FavouriteFileName, PrescriptionID, IsReported"

ids=$(sqlite3 -batch "$data/csdb.qmr" <<SQL
ATTACH '$package/Clients.dat' AS package;
BEGIN;
CREATE TEMP TABLE idmap (old INTEGER PRIMARY KEY, new INTEGER NOT NULL);
INSERT INTO idmap
  SELECT ClientID, COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Clients'), 0)
                   + ROW_NUMBER() OVER (ORDER BY ClientID)
  FROM package.Clients;
INSERT INTO main.Clients (ClientID, $client_columns)
  SELECT idmap.new, $client_columns FROM package.Clients JOIN idmap ON idmap.old = ClientID ORDER BY idmap.new;
INSERT INTO main.Sessions (ClientID, $session_columns)
  SELECT idmap.new, $session_columns FROM package.Sessions JOIN idmap ON idmap.old = ClientID
  ORDER BY idmap.new, SessionID;
COMMIT;
.mode list
.separator ' '
SELECT old, new FROM idmap;
SQL
)

mkdir "$staging"
olds=()
while read -r old _; do
  if [ -d "$package/$old" ]; then olds+=("$package/$old"); fi
done <<<"$ids"
if ((${#olds[@]})); then
  cp -r "${olds[@]}" "$staging/"
fi
chmod -R u+w "$staging"
perl -e 'my ($from, $to) = @ARGV[0, 1];
  while (<STDIN>) { my ($old, $new) = split; next unless -d "$from/$old";
    rename("$from/$old", "$to/$new") or die "$from/$old: $!\n" }' "$staging" "$data/Clients" <<<"$ids"
rmdir "$staging"
