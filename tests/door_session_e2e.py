#!/usr/bin/python3
"""End-to-end tests of a door call on a real game: vagame runs with the caller
on a pseudo-terminal (--stdio), on games made by vautil --new-game, with
reports filed by vamaint; what reached the disk is read back with vadump.

Usage: door_session_e2e.py BINDIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pexpect

BIN = ""
NOW = "2024-03-05T14:00"


def program(name):
    return os.path.join(BIN, name)


def run(name, *args, cwd, env_extra=None):
    env = dict(os.environ, VA_NOW=NOW, VA_SEED="42", VA_TOKEN_WAIT_MS="20")
    env.update(env_extra or {})
    done = subprocess.run([program(name), *args], cwd=cwd, env=env, capture_output=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError(f"{name} {' '.join(args)} failed:\n{done.stdout.decode('cp437')}")
    return done.stdout.decode("cp437")


class Dump:
    """One game file as vadump prints it: records by number, and chains."""

    def __init__(self, game, file):
        text = run("vadump", game, file, cwd=game)
        self.records = {}
        self.chains = {}
        record = None
        for line in text.splitlines():
            m = re.match(r"--- \S+ record (\d+) ---", line)
            if m:
                record = self.records.setdefault(int(m[1]), {})
                continue
            m = re.match(r"empire (\d+): (.*)$", line)
            if m:
                self.chains[int(m[1])] = [] if m[2] == "none" else [int(k) for k in m[2].split()]
                continue
            if record is not None and ": " in line:
                key, value = line.split(": ", 1)
                record[key] = value[1:-1].rstrip() if value.startswith('"') else value
        m = re.search(r"Broken chains: (\d+)", text)
        self.broken = int(m[1]) if m else -1

    def field(self, record, key):
        return self.records[record][key]

    def number(self, record, key):
        return int(self.records[record][key])


def write_door_sys(path, name):
    # Port 0 (a local call); --stdio puts the caller on the pseudo-terminal.
    lines = ["COM0:", "19200", "8", "1", "19200", "Y", "Y", "Y", "Y", name, "Somewhere", "555-0100",
             "555-0101", "secret", "100", "5", "01/01/90", "3600", "60"]
    lines += [""] * (52 - len(lines))
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


class Call:
    """One caller on one node, driven prompt by prompt."""

    def __init__(self, game, node, name, token_wait_ms=50):
        os.makedirs(node, exist_ok=True)
        door_file = os.path.join(node, "DOOR.SYS")
        write_door_sys(door_file, name)
        env = dict(os.environ, VA_NOW=NOW, VA_SEED="7", VA_TOKEN_WAIT_MS=str(token_wait_ms))
        self.child = pexpect.spawn(program("vagame"), ["--stdio", door_file], cwd=game, env=env,
                                   encoding="cp437", timeout=30, dimensions=(25, 80))
        self.seen = ""

    def expect(self, pattern):
        index = self.child.expect([pattern, pexpect.TIMEOUT, pexpect.EOF])
        self.seen += self.child.before + (self.child.after if index == 0 else "")
        if index != 0:
            raise AssertionError(f"no {pattern!r}; the caller last saw:\n{self.seen[-2000:]}")

    def answer(self, pattern, keys):
        self.expect(pattern)
        self.child.send(keys)

    def enter(self):
        self.answer("Display ANSI Colors", "n\r")
        self.answer(r"\(Press Return\)", "\r")

    def quit(self):
        self.answer("MAIN COMMAND", "Q\r")
        self.answer("Are you sure you want to quit", "y\r")

    def finish(self):
        index = self.child.expect([pexpect.EOF, pexpect.TIMEOUT])
        self.seen += self.child.before
        if index != 0:
            raise AssertionError(f"the door did not end; the caller last saw:\n{self.seen[-2000:]}")
        self.child.close()
        return self.child.exitstatus


class DoorSessionTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="va_door_e2e_")
        self.game = os.path.join(self.tmp, "game")
        os.makedirs(self.game)
        run("vautil", "--new-game", "4", "--dir", self.game, cwd=self.tmp)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def node(self, n):
        return os.path.join(self.tmp, f"node{n}")

    def join(self, name, empire_name, world_name, node=1, then_quit=True):
        call = Call(self.game, self.node(node), name)
        call.enter()
        call.answer(r"\(Press Return\)", "\r")  # credits
        call.answer(r"\(Press Return\)", "\r")  # introduction
        call.answer("FIRST TIME COMMAND", "J\r")
        call.answer("Would you like to join the current game", "y\r")
        call.answer("Enter the name of your empire", empire_name + "\r")
        call.answer("<- Is this correct", "\r")
        call.answer(r"\(Press Return\)", "\r")  # status screen
        call.answer("Name this world", world_name + "\r")
        call.answer("<- Is this correct", "y\r")
        if not then_quit:
            return call
        call.quit()
        self.assertEqual(call.finish(), 0)
        return call

    def need_vamaint(self):
        if not os.access(program("vamaint"), os.X_OK):
            self.skipTest("vamaint is not built")

    def maintenance(self, *switches):
        run("vamaint", "/I", *switches, cwd=self.game)

    def seed_reports(self, count):
        """Each restore after a run halted in its movement phase files one
        notice for every player: run, leave Move.Tok, run again."""
        for _ in range(count):
            self.maintenance()
            open(os.path.join(self.game, "move.tok"), "w").close()
            self.maintenance()

    def returning(self, name, node=1):
        call = Call(self.game, self.node(node), name)
        call.enter()
        call.expect("Welcome back to Vorathi Ascendra, Ver 1.11")
        call.answer(r"View Introduction\?", "n\r")
        call.answer(r"\(Press Return\)", "\r")  # status screen
        return call

    def game_file(self, name):
        with open(os.path.join(self.game, name), "rb") as f:
            return f.read()

    def test_newcomer_joins_and_names_empire_and_world(self):
        call = self.join("Jane Doe", "Star Kingdom", "Eden")
        self.assertIn("Jane, you are \"Star Kingdom\", (Empire #1)", call.seen)
        self.assertIn("Last year on: NEVER", call.seen)
        empires = Dump(self.game, "player.dat")
        self.assertEqual(empires.number(1, "ownership"), 1)
        self.assertEqual(empires.field(1, "player_name"), "JANE DOE")
        self.assertEqual(empires.field(1, "empire_name"), "Star Kingdom")
        self.assertEqual(empires.number(1, "tax_rate"), 50)
        self.assertEqual(empires.number(1, "last_played_year"), 3000)
        self.assertEqual(empires.number(2, "ownership"), 0)
        planets = Dump(self.game, "planets.dat")
        eden = [k for k, r in planets.records.items() if r["name"] == "Eden"]
        self.assertEqual(len(eden), 1)
        self.assertEqual(planets.number(eden[0], "owner"), 1)
        fleets = Dump(self.game, "fleets.dat")
        self.assertEqual(fleets.broken, 0)
        self.assertEqual(len(fleets.chains[1]), 4)

    def test_caller_with_a_one_word_name_is_greeted_by_it(self):
        call = self.join("Zorg", "Zorg Hegemony", "Zorgon")
        self.assertIn("Zorg, you are \"Zorg Hegemony\", (Empire #1)", call.seen)
        self.assertNotIn("\n, you are", call.seen.replace("\r", ""))

    def test_one_caller_joining_on_two_nodes_at_once_gets_one_empire(self):
        calls = []
        for node in (1, 2):
            call = Call(self.game, self.node(node), "Jane Doe")
            call.enter()
            call.answer(r"\(Press Return\)", "\r")  # credits
            call.answer(r"\(Press Return\)", "\r")  # introduction
            call.answer("FIRST TIME COMMAND", "J\r")
            call.answer("Would you like to join the current game", "y\r")
            call.expect("Enter the name of your empire")
            calls.append(call)
        first, second = calls
        first.child.send("Star Kingdom\r")
        first.answer("<- Is this correct", "\r")
        first.answer(r"\(Press Return\)", "\r")  # status screen
        first.answer("Name this world", "Eden\r")
        first.answer("<- Is this correct", "y\r")
        first.quit()
        self.assertEqual(first.finish(), 0)

        second.child.send("Iron League\r")
        second.answer("<- Is this correct", "\r")
        second.expect("Sorry, but you already rule empire #1, joined on another node.")
        second.answer("FIRST TIME COMMAND", "Q\r")
        second.answer("Are you sure you want to quit", "y\r")
        self.assertEqual(second.finish(), 0)

        empires = Dump(self.game, "player.dat")
        owned = [e for e, r in empires.records.items() if r["ownership"] != "0"]
        self.assertEqual(owned, [1])
        self.assertEqual(empires.field(1, "player_name"), "JANE DOE")
        self.assertEqual(empires.field(1, "empire_name"), "Star Kingdom")
        self.assertEqual([n for n in os.listdir(self.game) if n.lower().endswith(".tok")], [])

    def test_caller_who_hangs_up_at_the_menu_keeps_his_work(self):
        call = self.join("Jane Doe", "Star Kingdom", "Eden", then_quit=False)
        call.expect("MAIN COMMAND")
        # The line drops: the kernel hangs up the door's terminal (SIGHUP, then
        # EIO), and no other signal follows.
        os.close(call.child.child_fd)
        call.child.child_fd = -1
        call.child.closed = True
        status = None
        for _ in range(100):
            pid, status = os.waitpid(call.child.pid, os.WNOHANG)
            if pid:
                break
            status = None
            time.sleep(0.1)
        self.assertIsNotNone(status, "the door did not end after the hang-up")
        self.assertTrue(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, f"wait status {status}")
        self.assertEqual(Dump(self.game, "player.dat").number(1, "last_played_year"), 3000)
        planets = Dump(self.game, "planets.dat")
        self.assertEqual([r["owner"] for r in planets.records.values() if r["name"] == "Eden"], ["1"])
        self.assertEqual([f for f in os.listdir(self.game) if f.lower().endswith(".tok")], [])

    def test_returning_caller_reads_and_deletes_reports(self):
        self.need_vamaint()
        self.join("Jane Doe", "Star Kingdom", "Eden")
        self.seed_reports(3)
        first, middle, last = Dump(self.game, "results.dat").chains[1]

        call = self.returning("Jane Doe")
        call.answer(r"You have undeleted reports. View them\?", "\r")
        call.answer("Delete this report", "\r")
        call.answer(r"There are more reports. Continue\?", "\r")
        call.answer("Delete this report", "y\r")
        call.expect("Report deleted.")
        call.answer(r"There are more reports. Continue\?", "\r")
        call.answer("Delete this report", "\r")
        call.expect("All reports seen.")
        call.quit()
        self.assertEqual(call.finish(), 0)
        self.assertIn(" -> From Vorathi Ascendra Maintenance Program:", call.seen)
        reports = Dump(self.game, "results.dat")
        self.assertEqual(reports.chains[1], [first, last])
        self.assertEqual(reports.number(first, "next_link"), last)
        self.assertEqual(reports.number(last, "prev_link"), first)
        self.assertEqual(reports.broken, 0)
        empires = Dump(self.game, "player.dat")
        self.assertEqual(empires.number(1, "first_report"), first)
        self.assertEqual(empires.number(1, "last_report"), last)

        # The first of two, then the only one left.
        call = self.returning("Jane Doe")
        call.answer(r"You have undeleted reports. View them\?", "\r")
        call.answer("Delete this report", "y\r")
        call.answer(r"There are more reports. Continue\?", "\r")
        call.answer("Delete this report", "y\r")
        call.expect("Results deleted.")
        call.expect("All reports seen.")
        call.quit()
        self.assertEqual(call.finish(), 0)
        empires = Dump(self.game, "player.dat")
        self.assertEqual(empires.number(1, "first_report"), 0)
        self.assertEqual(empires.number(1, "last_report"), 0)
        self.assertEqual(Dump(self.game, "results.dat").chains[1], [])

    def test_leftover_fleets_token_at_exit_saves_nothing(self):
        self.need_vamaint()
        self.join("Jane Doe", "Star Kingdom", "Eden")
        self.maintenance()  # the year moves on, so a save would change player.dat
        before = {name: self.game_file(name) for name in ("player.dat", "planets.dat", "fleets.dat")}

        call = self.returning("Jane Doe")
        call.expect("MAIN COMMAND")
        with open(os.path.join(self.game, "fleets.tok"), "wb") as f:
            f.write(b"\0")  # a door on another node died holding it
        call.child.send("Q\r")
        call.answer("Are you sure you want to quit", "y\r")
        call.expect("Another player is accessing the database. Please wait...")
        call.expect("A timeout error has occured for deletion of token file \"Fleets.Tok\".")
        call.expect(r"Unable to access database\(s\)...")
        call.expect("Please tell your sysop to manually run maintenance with the /F switch.")
        self.assertEqual(call.finish(), 0)
        for name, data in before.items():
            self.assertEqual(self.game_file(name), data, name)
        log = self.game_file("errors.txt").decode("cp437")
        self.assertIn("Timeout error for deletion of token file \"Fleets.Tok\".", log)
        self.assertIn("Suggestion: Run maintenance manually with the \"/F\" switch:", log)
        self.assertIn("Syntax:    VAMaint /F (return)", log)
        leftovers = sorted(n for n in os.listdir(self.game) if n.endswith(".tok"))
        self.assertEqual(leftovers, ["fleets.tok"])

    def test_tokens_of_killed_doors_are_gone_after_maintenance(self):
        self.need_vamaint()
        self.join("Jane Doe", "Star Kingdom", "Eden")
        self.maintenance()  # year 3001: a save at exit writes it into player.dat
        # A door on another node died holding Player.Tok; this one waits for it
        # in its exit save, holding Fleets.Tok, Planets.Tok and Bases.Tok, and
        # is killed there.
        call = Call(self.game, self.node(1), "Jane Doe", token_wait_ms=3000)
        call.enter()
        call.answer(r"View Introduction\?", "n\r")
        call.answer(r"\(Press Return\)", "\r")
        call.expect("MAIN COMMAND")
        with open(os.path.join(self.game, "player.tok"), "wb") as f:
            f.write(b"\0")
        call.child.send("Q\r")
        call.answer("Are you sure you want to quit", "y\r")
        call.expect("Another player is accessing the database. Please wait...")
        call.child.kill(9)
        call.child.wait()
        left = sorted(n for n in os.listdir(self.game) if n.endswith(".tok"))
        self.assertIn("bases.tok", left)
        # Two more doors killed: one deleting messages, one loading IPBMs.
        for name in ("messages.tok", "ipbm.tok"):
            with open(os.path.join(self.game, name), "wb") as f:
                f.write(b"\0")

        run("vamaint", "/F", "/I", cwd=self.game)
        self.assertEqual([n for n in os.listdir(self.game) if n.lower().endswith(".tok")], [])
        log = self.game_file("errors.txt").decode("cp437") if os.path.exists(
            os.path.join(self.game, "errors.txt")) else ""
        self.assertNotIn("I/O error deleting token file", log)

        # The next call's exit save gets every token and is written.
        self.assertEqual(Dump(self.game, "player.dat").number(1, "last_played_year"), 3000)
        call = self.returning("Jane Doe")
        call.quit()
        self.assertEqual(call.finish(), 0)
        self.assertNotIn("A timeout error has occured", call.seen)
        self.assertEqual(Dump(self.game, "player.dat").number(1, "last_played_year"), 3001)

    def test_two_nodes_delete_and_save_at_once_keep_every_chain(self):
        self.need_vamaint()
        self.join("Jane Doe", "Star Kingdom", "Eden", node=1)
        self.join("Bob Smith", "Iron League", "Forge", node=2)
        self.seed_reports(3)
        reports = Dump(self.game, "results.dat")
        self.assertEqual(len(reports.chains[1]), 3)
        bobs = reports.chains[2]
        self.assertEqual(len(bobs), 3)
        year = Dump(self.game, "ascendra.dat").number(1, "year")

        jane = self.returning("Jane Doe", node=1)
        jane.answer(r"You have undeleted reports. View them\?", "\r")
        jane.expect("Delete this report")
        bob = self.returning("Bob Smith", node=2)
        bob.answer(r"You have undeleted reports. View them\?", "n\r")
        bob.quit()
        jane.child.send("y\r")  # Jane deletes while Bob's door saves
        jane.answer(r"There are more reports. Continue\?", "\r")
        jane.answer("Delete this report", "y\r")
        jane.answer(r"There are more reports. Continue\?", "\r")
        jane.answer("Delete this report", "y\r")
        jane.expect("Results deleted.")
        self.assertEqual(bob.finish(), 0)
        jane.quit()
        self.assertEqual(jane.finish(), 0)

        for name in ("results.dat", "fleets.dat", "messages.dat"):
            self.assertEqual(Dump(self.game, name).broken, 0, name)
        reports = Dump(self.game, "results.dat")
        self.assertEqual(reports.chains[1], [])
        self.assertEqual(reports.chains[2], bobs)
        empires = Dump(self.game, "player.dat")
        for e, name in ((1, "JANE DOE"), (2, "BOB SMITH")):
            self.assertEqual(empires.field(e, "player_name"), name)
            self.assertEqual(empires.number(e, "last_played_year"), year)
        self.assertEqual(empires.number(2, "first_report"), bobs[0])
        self.assertEqual(empires.number(2, "last_report"), bobs[-1])
        fleets = Dump(self.game, "fleets.dat")
        self.assertEqual(len(fleets.chains[1]), 4)
        self.assertEqual(len(fleets.chains[2]), 4)
        leftovers = [n for n in os.listdir(self.game) if n.endswith(".tok")]
        self.assertEqual(leftovers, [])


if __name__ == "__main__":
    BIN = sys.argv.pop(1)
    unittest.main(verbosity=2)
