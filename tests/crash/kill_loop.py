"""Kills the real program with SIGKILL at random moments of an import and checks,
after every kill, what the data folder holds (import_check.py). Each round
starts from a fresh copy of the same sample data:

  1. the import, killed after a random delay within the duration of a whole
     run; every third round the next run (which starts with the recovery) is
     killed as well;
  2. a run on an empty package, which does nothing but the recovery;
  3. a run on the package again, which must complete the import.

The state is checked after every step. A round whose data is wrong is kept
below WORK/failures for a look: as the kill left it and as the round ended."""

import argparse
import os
import random
import re
import shutil
import sqlite3
import stat
import subprocess
import sys
import time

import import_check

DATA = os.path.join("appdata", "Quillmere", "Lumivex")
ID_OFFSET = 1_000_000


class Machine:
    """The sample data, the program and the answers to its prompts."""

    def __init__(self, args):
        self.tarnby = os.path.abspath(args.tarnby)
        self.work = os.path.abspath(args.work)
        self.pristine = os.path.join(self.work, "pristine")
        self.empty = os.path.join(self.work, "empty")
        self.run_folder = os.path.join(self.work, "run")
        self.answers_file = os.path.join(self.work, "answers")
        for folder in (self.pristine, self.empty, self.run_folder):
            shutil.rmtree(folder, ignore_errors=True)
        sample = [os.path.abspath(args.sample), "--seed", str(args.data_seed)]
        subprocess.run(sample + ["--out", self.pristine, "--app-clients", str(args.clients),
                                 "--package-clients", str(args.clients), "--clash", "30", "--sessions", "4",
                                 "--files", "3", "--subfolder-files", "1", "--file-size", "4K"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(sample + ["--out", self.empty, "--app-clients", "0", "--package-clients", "0"],
                       check=True, stdout=subprocess.DEVNULL)
        move_new_clients_out_of_reach(os.path.join(self.pristine, "package"), os.path.join(self.pristine, DATA))
        # Yes and No in turn, one line per prompt.
        answers = [index % 2 == 0 for index in range(args.clients)]
        with open(self.answers_file, "w") as out:
            out.writelines("y\n" if yes else "n\n" for yes in answers)
        self.expect = import_check.Expectation(os.path.join(self.pristine, DATA),
                                               os.path.join(self.pristine, "package"), answers)

    @property
    def data_folder(self):
        return os.path.join(self.run_folder, DATA)

    def fresh_copy(self):
        shutil.rmtree(self.run_folder, ignore_errors=True)
        shutil.copytree(self.pristine, self.run_folder, symlinks=True)

    def start(self, package_folder):
        environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["TARNBY_COMMON_APPDATA"] = os.path.join(self.run_folder, "appdata")
        with open(self.answers_file) as answers:
            return subprocess.Popen([self.tarnby, package_folder + "*" + os.path.join(self.run_folder, "app")],
                                    stdin=answers, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    cwd=self.run_folder, env=environment)

    def run(self, package_folder):
        """Runs the program to its end; its exit status and run log."""
        status = self.start(package_folder).wait()
        with open(os.path.join(self.data_folder, "import.log"), encoding="utf-8", errors="replace") as log:
            return status, log.read()

    def run_killed(self, delay):
        """Starts the import and kills it after `delay` seconds; None when it
        was killed, else its exit status and run log."""
        process = self.start(os.path.join(self.run_folder, "package"))
        try:
            status = process.wait(timeout=delay)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return None
        with open(os.path.join(self.data_folder, "import.log"), encoding="utf-8", errors="replace") as log:
            return status, log.read()

    def temporary_copies(self):
        """Half-made copies of Clients.imp, which no run removes (noted, not checked)."""
        return [name for name in os.listdir(self.data_folder) if re.fullmatch(r"\..*\.copy-\d+-\d+", name)]

    def keep(self, name):
        target = os.path.join(self.work, "failures", name)
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(self.run_folder, target, symlinks=True)
        return target


def move_new_clients_out_of_reach(package, data_folder):
    """The sample keeps the IDs of its clients that do not clash above those the
    application gives in one import; a round imports up to three times. Moved
    far above, they clash in no run, and every run asks the same questions."""
    with sqlite3.connect(os.path.join(data_folder, "csdb.qmr")) as app:
        app_ids = {row[0] for row in app.execute("SELECT ClientID FROM Clients")}
    database = os.path.join(package, "Clients.dat")
    mode = os.stat(database).st_mode
    os.chmod(database, mode | stat.S_IWUSR)
    with sqlite3.connect(database) as db:
        moving = [row[0] for row in db.execute("SELECT ClientID FROM Clients") if row[0] not in app_ids]
        for client_id in moving:
            for table in ("Clients", "Sessions"):
                db.execute(f"UPDATE {table} SET ClientID = ? WHERE ClientID = ?", (client_id + ID_OFFSET, client_id))
            if os.path.exists(os.path.join(package, str(client_id))):
                os.rename(os.path.join(package, str(client_id)), os.path.join(package, str(client_id + ID_OFFSET)))
    os.chmod(database, mode)


def where(finding, total):
    """Which part of a run a kill cut short."""
    done = finding.committed_new + finding.overwritten_new
    if finding.pending:
        return "with clients pending"
    if done == 0:
        return "before the first client"
    return "between clients" if done < total else "after the last client"


class Round:
    def __init__(self, machine, number, tally):
        self.machine = machine
        self.number = number
        self.tally = tally
        self.problems = []

    def judge(self, step, finding):
        if finding.problems:
            self.problems += [f"{step}: {problem}" for problem in finding.problems]
        return finding

    def kill(self, rng, duration, imports):
        machine = self.machine
        delay = rng.uniform(0, duration)
        ended = machine.run_killed(delay)
        killed = ended is None
        if not killed and ended != (0, ""):
            self.problems.append(f"a run that ended before its kill: exit {ended[0]}, log {ended[1]!r}")
        in_transaction = os.path.exists(os.path.join(machine.data_folder, "csdb.qmr-journal"))
        # Kept before the check, which lets SQLite roll back what the kill left.
        snapshot = machine.keep(f"round-{self.number}-kill-{imports}")
        finding = self.judge(f"after the kill at {delay:.2f} s",
                             import_check.check(machine.expect, machine.data_folder, imports, settled=not killed,
                                                complete=not killed))
        if not finding.problems:
            shutil.rmtree(snapshot)
        place = where(finding, len(machine.expect.package)) if killed else "ended before the kill"
        self.tally[place] = self.tally.get(place, 0) + 1
        for note, seen in (("with a transaction open", in_transaction),
                           ("left a temporary copy in the data folder", machine.temporary_copies())):
            if seen:
                self.tally[note] = self.tally.get(note, 0) + 1
        print(f"  kill at {delay:5.2f} s: {place}, "
              f"{finding.committed_new + finding.overwritten_new} clients done"
              + (f", {len(finding.pending)} clients pending" if finding.pending else ""))
        return killed

    def finish(self, imports):
        machine = self.machine
        status, log = machine.run(machine.empty + "/package")
        if status != 0 or log:
            self.problems.append(f"the run that only recovers: exit {status}, log {log!r}")
        self.judge("after the recovery", import_check.check(machine.expect, machine.data_folder, imports, True))
        status, log = machine.run(os.path.join(machine.run_folder, "package"))
        if status != 0 or log:
            self.problems.append(f"the following run: exit {status}, log {log!r}")
        self.judge("after the following run",
                   import_check.check(machine.expect, machine.data_folder, imports + 1, True, complete=True))


def calibrate(machine):
    """The duration of a whole import, which must itself check out."""
    machine.fresh_copy()
    started = time.monotonic()
    status, log = machine.run(os.path.join(machine.run_folder, "package"))
    duration = time.monotonic() - started
    finding = import_check.check(machine.expect, machine.data_folder, 1, True, complete=True)
    if status != 0 or log or finding.problems:
        sys.exit(f"a whole import without a kill fails: exit {status}, log {log!r}, {finding.problems}")
    return duration


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tarnby", required=True)
    parser.add_argument("--sample", required=True, help="the sample generator")
    parser.add_argument("--work", required=True, help="folder for the data of the runs")
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--clients", type=int, default=300, help="clients of the package and of the application")
    parser.add_argument("--seed", type=int, default=None, help="seed of the kill moments")
    parser.add_argument("--data-seed", type=int, default=1, help="seed of the sample data")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)

    machine = Machine(args)
    duration = calibrate(machine)
    print(f"{len(machine.expect.package)} package clients, {len(machine.expect.overwritten)} to overwrite; "
          f"a whole import takes {duration:.2f} s; kill seed {seed}")

    tally, kills, failed_rounds, number = {}, 0, [], 0
    started = time.monotonic()
    while kills < args.kills:
        number += 1
        print(f"round {number} (kills so far {kills})")
        machine.fresh_copy()
        one = Round(machine, number, tally)
        imports = 1
        kills += one.kill(rng, duration, imports)
        if number % 3 == 0 and kills < args.kills:
            imports += 1
            kills += one.kill(rng, duration, imports)
        one.finish(imports)
        if one.problems:
            kept = machine.keep(f"round-{number}-end")
            failed_rounds.append(number)
            print(f"  FAILED, data kept in {kept}:\n    " + "\n    ".join(one.problems))

    print(f"\n{kills} kills in {number} rounds, {(time.monotonic() - started) / 60:.1f} min, kill seed {seed}")
    for place, count in sorted(tally.items()):
        print(f"  {count:4d} {place}")
    if failed_rounds:
        print(f"FAILED rounds: {failed_rounds}")
        return 1
    print("every kill survived: no client lost, mixed up or left half imported, and every following run completed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
