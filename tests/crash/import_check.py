"""What an application data folder must hold after an import run that may
have been killed at any moment, judged against the data before the run and
the package it imported.

Package clients are found in the application database by their content:
every column but ClientID, which the import changes. A client is complete
when its row, all its sessions and all its files are there; an overwritten
client is wholly old or wholly new."""

import hashlib
import os
import re
import sqlite3
from dataclasses import dataclass

# Columns that an imported session row takes from the application, not the package.
SESSION_DEFAULTS = ("TemporaryMarkerVChannel", "TemporaryMarkerCondition")
# The folders of a client whose import is not settled: its new files, its old folder.
PENDING = re.compile(r"\.(-?\d+)\.(incoming(\.[0-9a-f]{16})?|replaced|discarded)")
BACKUP = "BackupMain.qmr"


@dataclass(frozen=True)
class Client:
    row: tuple            # every column but ClientID, each value with its type
    sessions: tuple       # the session rows, sorted, without ClientID
    new_sessions: tuple   # the same without the columns a new row takes from the application
    files: tuple          # (relative path, sha256) of every file of the client's folder, sorted


def typed_values(names, values, left_out):
    return tuple((name, type(value).__name__, value) for name, value in zip(names, values) if name not in left_out)


def folder_files(folder):
    files = []
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as content:
                files.append((os.path.relpath(path, folder), hashlib.sha256(content.read()).hexdigest()))
    return tuple(sorted(files))


def open_database(path):
    # Opening for writing lets SQLite roll back what a killed run left
    # uncommitted, as the program's next open does.
    return sqlite3.connect(path)


def read_clients(database, folders):
    """The clients of a database with their folders: {ClientID: Client}, in the table's own order."""
    with open_database(database) as db:
        cursor = db.execute("SELECT * FROM Clients ORDER BY rowid")
        names = [column[0] for column in cursor.description]
        rows = {row[0]: typed_values(names, row, ("ClientID",)) for row in cursor}
        cursor = db.execute("SELECT * FROM Sessions ORDER BY rowid")
        session_names = [column[0] for column in cursor.description]
        sessions = {}
        for row in cursor:
            client_id = row[session_names.index("ClientID")]
            sessions.setdefault(client_id, []).append(row)
    clients = {}
    for client_id, row in rows.items():
        own = sessions.get(client_id, [])
        clients[client_id] = Client(
            row,
            tuple(sorted(typed_values(session_names, s, ("ClientID",)) for s in own)),
            tuple(sorted(typed_values(session_names, s, ("ClientID",) + SESSION_DEFAULTS) for s in own)),
            folder_files(os.path.join(folders, str(client_id))))
    return clients


def integrity(database):
    with open_database(database) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


def pending_clients(clients_folder):
    """The client IDs that pending folders name."""
    return {int(match.group(1)) for match in map(PENDING.fullmatch, os.listdir(clients_folder)) if match}


class Expectation:
    """The data before the runs, the package and the answers to the clashes."""

    def __init__(self, before_data_folder, package_folder, answers):
        self.old = read_clients(os.path.join(before_data_folder, "csdb.qmr"),
                                os.path.join(before_data_folder, "Clients"))
        self.package = read_clients(os.path.join(package_folder, "Clients.dat"), package_folder)
        clashes = [client_id for client_id in self.package if client_id in self.old]
        self.overwritten = {client_id for client_id, answer in zip(clashes, answers) if answer}
        self.imported_as_new = [client_id for client_id in self.package if client_id not in self.overwritten]
        by_content = {}
        for client_id, client in self.package.items():
            by_content.setdefault(client.row, []).append(client_id)
        self.package_by_row = by_content
        assert all(len(ids) == 1 for ids in by_content.values()), "package clients must differ in content"
        assert len(answers) >= len(clashes), "an answer for every clash"


@dataclass
class Finding:
    """What a data folder holds, and what is wrong with it."""
    problems: list
    committed_new: int = 0
    overwritten_new: int = 0
    pending: frozenset = frozenset()

    def add(self, text):
        self.problems.append(text)


def check_old_clients(expect, now, unsettled, finding):
    for client_id, old in expect.old.items():
        client = now.get(client_id)
        if client is None:
            finding.add(f"client {client_id} of the application is gone")
            continue
        new = expect.package[client_id] if client_id in expect.overwritten else None
        old_rows = client.row == old.row and client.sessions == old.sessions
        new_rows = new is not None and client.row == new.row and client.new_sessions == new.new_sessions
        # While the client's folders are pending, its files may be half
        # copied or set aside, whichever version its rows hold (an earlier run
        # may have overwritten it already).
        if client_id in unsettled and (old_rows or new_rows):
            finding.overwritten_new += new_rows
        elif old_rows and client.files == old.files:
            pass
        elif new_rows and client.files == new.files:
            finding.overwritten_new += 1
        elif new is not None:
            finding.add(f"overwritten client {client_id} is neither wholly old nor wholly new")
        else:
            finding.add(f"client {client_id} changed though it was not to be overwritten")


def check_new_clients(expect, now, unsettled, imports, finding):
    found = {}
    for client_id, client in now.items():
        if client_id in expect.old:
            continue
        package_ids = expect.package_by_row.get(client.row)
        if not package_ids:
            finding.add(f"client {client_id} is no client of the package")
            continue
        package_id = package_ids[0]
        found[package_id] = found.get(package_id, 0) + 1
        if package_id in expect.overwritten:
            finding.add(f"client {client_id} is package client {package_id}, which was to overwrite its own ID")
        package_client = expect.package[package_id]
        # A committed client's files wait under a pending name until settled.
        files_in_place = client_id in unsettled or client.files == package_client.files
        if client.new_sessions != package_client.new_sessions or not files_in_place:
            finding.add(f"client {client_id} (package client {package_id}) is not complete")
        finding.committed_new += 1
    for package_id, count in found.items():
        if count > imports:
            finding.add(f"package client {package_id} is there {count} times after {imports} imports")
    return found


def check_clients_folder(clients_folder, now, unsettled, finding):
    for name in sorted(os.listdir(clients_folder)):
        path = os.path.join(clients_folder, name)
        if name == BACKUP:
            continue
        pending = PENDING.fullmatch(name)
        if pending:
            if int(pending.group(1)) not in unsettled:
                finding.add(f"{name} is left after a run")
            continue
        if not os.path.isdir(path) or os.path.islink(path):
            finding.add(f"{name} in the clients folder is not a folder")
        elif not re.fullmatch(r"-?\d+", name) or int(name) not in now:
            finding.add(f"folder {name} belongs to no client")


def check(expect, data_folder, imports, settled, complete=False):
    """Checks a data folder after `imports` runs that imported the package.
    `settled`: a run has started since the last kill, so nothing may wait for
    recovery. `complete`: the last run went to its end."""
    finding = Finding([])
    database = os.path.join(data_folder, "csdb.qmr")
    clients_folder = os.path.join(data_folder, "Clients")
    result = integrity(database)
    if result != "ok":
        finding.add(f"integrity check: {result}")
        return finding
    finding.pending = frozenset(pending_clients(clients_folder))
    unsettled = set() if settled else set(finding.pending)
    now = read_clients(database, clients_folder)
    check_old_clients(expect, now, unsettled, finding)
    found = check_new_clients(expect, now, unsettled, imports, finding)
    check_clients_folder(clients_folder, now, unsettled, finding)
    if complete:
        for package_id in expect.imported_as_new:
            if package_id not in found:
                finding.add(f"package client {package_id} was not imported")
        if finding.overwritten_new != len(expect.overwritten):
            finding.add(f"{finding.overwritten_new} of {len(expect.overwritten)} clients overwritten")
        if os.path.exists(os.path.join(data_folder, "Clients.imp")):
            finding.add("Clients.imp is left after a complete import")
    return finding
