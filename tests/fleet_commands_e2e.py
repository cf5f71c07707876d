#!/usr/bin/python3
"""End-to-end tests of the Fleet Command Center: a caller on a pseudo-terminal
(pyte screen) gives orders, renames fleets, loads and unloads armies and lists
and reviews fleets on a vautil --new-game game; what reached fleets.dat is read
back with vadump, then vamaint and vafix run on it.

Usage: fleet_commands_e2e.py BINDIR
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import door_session_e2e as session  # noqa: E402
from door_session_e2e import Dump, write_door_sys  # noqa: E402
from pty_caller import Caller, pump, spawn_on_pty, wait_exit  # noqa: E402

ENTER = "\r\0"  # what a telnet client sends for Return
FLEET_SIZE = 54
# Offsets of the fleet record's fields that the tests set up.
MAX_SPEED, Z, ROE = 9, 25, 37
SHIPS = {"battleships": 38, "cruisers": 40, "destroyers": 42, "empty_transports": 44,
         "loaded_transports": 46, "etacs": 48, "scouts": 50}


def program(name):
    return session.program(name)


class Call:
    """One caller, answering the door's questions as they come."""

    def __init__(self, game, node, name="Jane Doe"):
        os.makedirs(node, exist_ok=True)
        door_file = os.path.join(node, "DOOR.SYS")
        write_door_sys(door_file, name)
        env = dict(os.environ, VA_NOW=session.NOW, VA_SEED="7", VA_TOKEN_WAIT_MS="50")
        self.proc, self.fd = spawn_on_pty([program("vagame"), "--stdio", door_file], cwd=game, env=env)
        self.caller = Caller()
        self.read = 0  # how much of the output the script has dealt with

    def text(self):
        return self.caller.all_text()

    def new(self):
        return self.text()[self.read:]

    def wait(self, pattern, timeout=10.0):
        """Waits for the pattern in what came after the last wait; returns the text up to it."""
        regex = re.compile(pattern)
        if not pump(self.fd, self.caller, lambda c: regex.search(self.new()), timeout):
            raise AssertionError(f"no {pattern!r}; the caller last saw:\n{self.text()[-2500:]}")
        m = regex.search(self.new())
        seen = self.new()[:m.end()]
        self.read += m.end()
        return seen

    def send(self, keys):
        os.write(self.fd, keys.replace("\r", ENTER).encode("cp437"))

    def answer(self, pattern, keys):
        seen = self.wait(pattern)
        self.send(keys)
        return seen

    def prompt(self, timeout=10.0):
        """Waits for the door to stop at a question; returns its last line."""
        def asking(c):
            tail = self.new()
            return tail.endswith("-> ") or tail.endswith("(Press Return) ")
        if not pump(self.fd, self.caller, asking, timeout):
            raise AssertionError(f"no question; the caller last saw:\n{self.text()[-2500:]}")
        tail = self.new()
        self.read = len(self.text())
        return tail.rsplit("\n", 1)[-1]

    def dialogue(self, replies, until):
        """Answers each question by the first reply whose key is in its line
        (Return for any other) until a line with `until` (a text or a tuple
        of texts) is asked, which is left unanswered. Returns everything seen."""
        start = self.read
        until = (until,) if isinstance(until, str) else until
        for _ in range(80):
            line = self.prompt()
            if any(u in line for u in until):
                return self.text()[start:]
            keys = next((k for p, k in replies if p in line), "\r")
            self.send(keys)
        raise AssertionError(f"no {until!r}; the caller last saw:\n{self.text()[-2500:]}")

    def to_main_menu(self):
        return self.dialogue([("Display ANSI Colors", "n\r"), ("View Introduction", "n\r"),
                              ("undeleted reports", "n\r")], "MAIN COMMAND")

    def menu(self, key):
        """From the main menu into the fleet (F) or planet (P) menu."""
        self.send(key + "\r")
        self.wait(r"COMMAND <-[^\n]*-> ")

    def command(self, key, replies):
        """Runs a command of the menu the caller is in, answering its questions,
        and returns what it showed up to its (Press Return)."""
        self.send(key + "\r")
        return self.finish_command(replies)

    def finish_command(self, replies=()):
        """Answers the rest of a command up to the menu prompt. The NUL of a
        telnet Return may already be waiting when the (Press Return) pause
        comes, which then does not stop."""
        seen = self.dialogue(list(replies), ("(Press Return)", "COMMAND <-"))
        if seen.endswith("(Press Return) "):
            self.send("\r")
            self.wait(r"COMMAND <-[^\n]*-> ")
        return seen

    def quit(self):
        """From the fleet or planet menu back to the main menu, and out."""
        self.send("Q\r")
        self.wait(r"MAIN COMMAND <-[^\n]*-> ")
        self.send("Q\r")
        self.answer("Are you sure you want to quit", "y\r")

    def finish(self):
        pump(self.fd, self.caller, lambda c: False, timeout=3.0)
        status = wait_exit(self.proc, timeout=10.0)
        os.close(self.fd)
        return status


class FleetCommandsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="va_fleet_e2e_")
        self.game = os.path.join(self.tmp, "game")
        os.makedirs(self.game)
        session.run("vautil", "--new-game", "4", "--dir", self.game, cwd=self.tmp)
        self.join()
        planets = Dump(self.game, "planets.dat")
        self.home = next(k for k, r in planets.records.items() if r["name"] == "Eden")
        self.hx = planets.number(self.home, "x")
        self.hy = planets.number(self.home, "y")
        self.sectors = {(planets.number(k, "x"), planets.number(k, "y")) for k in planets.records}

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def join(self):
        call = Call(self.game, os.path.join(self.tmp, "node1"))
        call.dialogue([("Display ANSI Colors", "n\r"), ("FIRST TIME COMMAND", "J\r"),
                       ("Would you like to join", "y\r"), ("Enter the name of your empire", "Star Kingdom\r"),
                       ("Name this world", "Eden\r"), ("Is this correct", "y\r")], "MAIN COMMAND")
        call.send("Q\r")
        call.answer("Are you sure you want to quit", "y\r")
        self.assertEqual(call.finish(), 0)

    def call(self):
        call = Call(self.game, os.path.join(self.tmp, "node1"))
        call.to_main_menu()
        return call

    def fleets_bytes(self):
        with open(os.path.join(self.game, "fleets.dat"), "rb") as f:
            return f.read()

    def set_fleet(self, record, z=None, **ships):
        """Gives a fleet of the new game other ships (and depth) before a call;
        one left without warships gets rules of engagement 0, as every
        writer keeps it."""
        data = bytearray(self.fleets_bytes())
        base = (record - 1) * FLEET_SIZE
        for name, count in ships.items():
            struct.pack_into("<H", data, base + SHIPS[name], count)
        speeds = {"battleships": 4, "cruisers": 5, "destroyers": 6, "empty_transports": 5,
                  "loaded_transports": 5, "etacs": 3, "scouts": 6}
        counts = {n: struct.unpack_from("<H", data, base + o)[0] for n, o in SHIPS.items()}
        data[base + MAX_SPEED] = min([7] + [speeds[n] for n, c in counts.items() if c])
        if not (counts["battleships"] or counts["cruisers"] or counts["destroyers"]):
            data[base + ROE] = 0
        if z is not None:
            assert z == 0.0
            data[base + Z:base + Z + 6] = bytes(6)
        with open(os.path.join(self.game, "fleets.dat"), "wb") as f:
            f.write(data)

    def empty_sector(self, dx):
        x = self.hx + dx if 1 <= self.hx + dx <= 18 else self.hx - dx
        for y in [self.hy] + list(range(1, 19)):
            if (x, y) not in self.sectors:
                return x, y
        raise AssertionError("no empty sector")

    def fleet(self, dump, fleet_id):
        return next(k for k, r in dump.records.items()
                    if r["owner"] == "1" and r["fleet_id"] == str(fleet_id))

    def test_move_order_shows_eta_reaches_the_file_and_maintenance_moves_it(self):
        x, y = self.empty_sector(1)
        call = self.call()
        call.menu("F")
        call.send("O\r")
        seen = call.dialogue([("Give orders to which fleet", "3\r"), ("corresponding to the mission", "1\r"),
                              ("Enter destination: X", f"{x}\r"), ("Enter destination: Y", f"{y}\r")],
                             "Proceed with orders")
        # From the centre of the home system to the near edge of the next
        # sector: out of the system (1) plus half a sector, at speed 6.
        distance = math.hypot(abs(x - self.hx) - 0.5, abs(y - self.hy) - 0.5 if y != self.hy else 0) + 1.0
        years = math.ceil(distance / 6)
        self.assertIn(f"Destination is Sector ({x},{y}). At maximum speed, travel", seen)
        self.assertIn(f"time would be {years} year{'s' if years != 1 else ''}. "
                      f"ETA would be year {3000 + years} A.D.", seen)
        self.assertIn("Enter current speed for this fleet (1 - 6): [6] -> ", seen)
        self.assertIn(f"NEW ORDERS: Move to Sector ({x},{y})", seen)
        call.send("\r")
        call.finish_command()
        call.quit()
        self.assertEqual(call.finish(), 0)

        fleets = Dump(self.game, "fleets.dat")
        k = self.fleet(fleets, 3)
        self.assertEqual(fleets.number(k, "mission"), 1)
        self.assertEqual((fleets.number(k, "target_x"), fleets.number(k, "target_y")), (x, y))
        self.assertEqual(fleets.number(k, "target_z"), 0)
        self.assertEqual(fleets.number(k, "speed"), 6)

        session.run("vamaint", "/I", cwd=self.game)
        fleets = Dump(self.game, "fleets.dat")
        k = self.fleet(fleets, 3)
        self.assertEqual((fleets.number(k, "x"), fleets.number(k, "y")), (x, y))
        self.assertEqual(float(fleets.field(k, "z")), 0.0)
        other = self.fleet(fleets, 4)
        self.assertEqual((fleets.number(other, "x"), fleets.number(other, "y")), (self.hx, self.hy))

    def test_rename_retargets_a_fleet_joining_it(self):
        call = self.call()
        call.menu("F")
        seen = call.command("O", [("Give orders to which fleet", "4\r"), ("corresponding to the mission", "13\r"),
                                  ("host fleet", "3\r"), ("merge them now", "n\r")])
        self.assertIn("These two fleets are already together.", seen)
        self.assertIn("NEW ORDERS: Join 3rd Fleet now in System", seen)
        seen = call.command("A", [("Alter which fleet", "3\r"), ("Enter the new ID", "7\r")])
        self.assertIn("Enter the new ID for this fleet or 0 to abort:  (0 - 500): [5] -> ", seen)
        self.assertIn("The 3rd Fleet has been renamed the 7th Fleet.", seen)
        call.quit()
        self.assertEqual(call.finish(), 0)
        fleets = Dump(self.game, "fleets.dat")
        self.assertEqual(sorted(int(r["fleet_id"]) for r in fleets.records.values() if r["owner"] == "1"),
                         [1, 2, 4, 7])
        joiner = self.fleet(fleets, 4)
        self.assertEqual(fleets.number(joiner, "mission"), 13)
        self.assertEqual(fleets.number(joiner, "target_id"), 7)
        self.assertEqual(fleets.broken, 0)

    def test_scouts_only_fleet_is_offered_only_its_missions(self):
        self.set_fleet(3, destroyers=0, scouts=2)
        before = self.fleets_bytes()
        call = self.call()
        call.menu("F")
        call.send("O\r")
        seen = call.dialogue([("Give orders to which fleet", "3\r")], "corresponding to the mission")
        menu = seen[seen.rindex("Possible missions for the 3rd Fleet:"):]
        offered = [int(n) for n in re.findall(r"<(\d+)>", menu)]
        self.assertEqual(sorted(offered), [0, 1, 2, 9, 10, 11, 13])
        self.assertEqual(len(re.findall(r"^ {5,6}<\d+>", menu, re.M)), 4)  # seven missions in four rows
        call.send("3\r")
        seen = call.finish_command([("corresponding to the mission", "A\r")])
        self.assertIn("Invalid Input - \"3\" is not possible for this fleet.", seen)
        self.assertIn("Orders aborted.", seen)
        call.quit()
        self.assertEqual(call.finish(), 0)
        self.assertEqual(self.fleets_bytes(), before)

    def test_armies_load_onto_transports_and_unload_back(self):
        self.set_fleet(3, empty_transports=4)
        armies = Dump(self.game, "planets.dat").number(self.home, "armies")
        self.assertGreaterEqual(armies, 2)
        call = self.call()
        call.menu("F")
        seen = call.command("L", [("number of armies to load", "2\r")])
        self.assertIn("Load armies onto which fleet (1 - 4) or <A>bort? [3] -> ", seen)
        self.assertIn(f"Enter the number of armies to load (0 - {min(4, armies)}): [{min(4, armies)}] -> ", seen)
        self.assertIn("Loaded: 2 armies onto transports of the 3rd Fleet.", seen)
        call.quit()
        self.assertEqual(call.finish(), 0)
        fleets = Dump(self.game, "fleets.dat")
        k = self.fleet(fleets, 3)
        self.assertEqual((fleets.number(k, "empty_transports"), fleets.number(k, "loaded_transports")), (2, 2))
        self.assertEqual(Dump(self.game, "planets.dat").number(self.home, "armies"), armies - 2)

        # Back through the planet menu.
        call = self.call()
        call.menu("P")
        seen = call.command("U", [("Unload armies from which fleet", "3\r")])
        self.assertIn("Enter the number of armies to unload (0 - 2): [2] -> ", seen)
        self.assertIn("Unloaded: 2 armies from the 3rd Fleet to planet \"Eden\".", seen)
        call.quit()
        self.assertEqual(call.finish(), 0)
        fleets = Dump(self.game, "fleets.dat")
        k = self.fleet(fleets, 3)
        self.assertEqual((fleets.number(k, "empty_transports"), fleets.number(k, "loaded_transports")), (4, 0))
        self.assertEqual(Dump(self.game, "planets.dat").number(self.home, "armies"), armies)

    def test_lists_in_four_orders_and_the_review(self):
        # The 2nd fleet is sent two sectors off, so that the destination and
        # mission orders differ from the ID order.
        x, y = self.empty_sector(-2)
        call = self.call()
        call.menu("F")
        call.command("O", [("Give orders to which fleet", "2\r"), ("corresponding to the mission", "1\r"),
                           ("Enter destination: X", f"{x}\r"), ("Enter destination: Y", f"{y}\r")])
        brief = {key: call.command("B", [("estination", key + "\r")]) for key in "ILDM"}
        detailed = call.command("F", [("estination", "\r")])
        review = call.command("R", [("Review which fleet", "1\r")])
        call.quit()
        self.assertEqual(call.finish(), 0)

        row = r"^ {0,4}(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\S+) (.*)$"
        orders = {key: [int(m[0]) for m in re.findall(row, text, re.M)] for key, text in brief.items()}
        self.assertEqual(orders["I"], [1, 2, 3, 4])
        self.assertEqual(orders["L"], [1, 2, 3, 4])
        self.assertEqual(orders["M"], [2, 1, 3, 4])  # move (1) before guard/blockade (5)
        self.assertEqual(orders["D"], [2, 1, 3, 4] if x < self.hx else [1, 3, 4, 2])
        for key, word in (("I", "ID"), ("L", "location"), ("D", "destination"), ("M", "mission")):
            self.assertIn(f"Listing fleets by {word}: (brief)", brief[key])
        # Each row shows the record's figures.
        dump = Dump(self.game, "fleets.dat")
        for fid in (1, 2, 3, 4):
            k = self.fleet(dump, fid)
            m = next(m for m in re.findall(row, brief["I"], re.M) if int(m[0]) == fid)
            speed, eta, armies, total, roe, place, mission = m[1:]
            self.assertEqual(int(speed), dump.number(k, "speed"))
            self.assertEqual(int(armies), dump.number(k, "loaded_transports"))
            self.assertEqual(int(total), sum(dump.number(k, n) for n in SHIPS))
            self.assertEqual(int(roe), dump.number(k, "roe"))
            self.assertEqual(place, f"Planet({dump.number(k, 'x')},{dump.number(k, 'y')})")
            self.assertIn(f"({dump.number(k, 'target_x')},{dump.number(k, 'target_y')})", mission)
            self.assertEqual(int(eta) > 0, fid == 2)
        self.assertIn("Listing fleets by ID: (detailed)", detailed)
        self.assertIn(f"1st Fleet;  Solar System at ({self.hx},{self.hy});  Speed: 0;  Maximum Speed: 3;  ROE: 6",
                      detailed)
        self.assertIn("   Contents:  CA=1  ET=1", detailed)
        for line in ("Fleet ID:      1st Fleet", "Maximum Speed: 3", "Composition:   1 Cruiser",
                     "               1 ETAC ship (Environmental Transformation and Colonization)",
                     f"Location:      Solar System at ({self.hx},{self.hy})",
                     f"Mission:       Guard/blockade world in System ({self.hx},{self.hy})",
                     "ETA:           Fleet has already begun mission.",
                     "ROE:           <6> Engage hostile fleets of equal or inferior strength."):
            self.assertIn(line, review)

    def test_orders_answered_no_leave_fleets_dat_byte_identical(self):
        before = self.fleets_bytes()
        x, y = self.empty_sector(1)
        call = self.call()
        call.menu("F")
        for fleet, mission, extra in (("3", "1", [("Enter destination: X", f"{x}\r"),
                                                  ("Enter destination: Y", f"{y}\r")]),
                                      ("1", "6", []), ("4", "13", [("merge them now", "n\r")]),
                                      ("2", "0", [("Confirm", "n\r")])):
            seen = call.command("O", [("Give orders to which fleet", fleet + "\r"),
                                      ("corresponding to the mission", mission + "\r"),
                                      ("Proceed with orders", "n\r")] + extra)
            self.assertIn("Orders aborted.", seen)
        call.quit()
        self.assertEqual(call.finish(), 0)
        self.assertEqual(self.fleets_bytes(), before)

    def test_every_offered_mission_survives_vafix(self):
        # Four fleets that can fly every mission, a starbase at home to guard;
        # the 4th waits in open space so that seeking home has somewhere to go.
        session.run("va_game_edit", self.game, "add-bases", "1", "1", str(self.hx), str(self.hy), cwd=self.game)
        for record in (1, 2, 3, 4):
            self.set_fleet(record, destroyers=1, loaded_transports=1, scouts=1, etacs=1,
                           z=0.0 if record == 4 else None)
        x, y = self.empty_sector(1)
        rounds = [(0, 1, 3, 2), (5, 6, 7, 8), (9, 10, 11, 12), (13, 13, 12, 13), (4, 13, 7, 4)]
        for n, missions in enumerate(rounds):
            if n == len(rounds) - 1:
                # An invasion by transports alone.
                self.set_fleet(3, destroyers=0, scouts=0, etacs=0)
            call = self.call()
            call.menu("F")
            for fleet, mission in zip((1, 2, 3, 4), missions):
                seen = call.command("O", [("Give orders to which fleet", f"{fleet}\r"),
                                          ("corresponding to the mission", f"{mission}\r"),
                                          ("Enter destination: X", f"{x}\r"), ("Enter destination: Y", f"{y}\r"),
                                          ("merge them now", "n\r"), ("Order fleet into the system", "n\r"),
                                          ("host fleet", f"{1 if fleet != 1 else 2}\r")])
                self.assertNotIn("Orders aborted.", seen, f"fleet {fleet} mission {mission}")
            call.quit()
            self.assertEqual(call.finish(), 0)
            ordered = Dump(self.game, "fleets.dat")
            bases = Dump(self.game, "bases.dat")
            for fleet, mission in zip((1, 2, 3, 4), missions):
                self.assertEqual(ordered.number(self.fleet(ordered, fleet), "mission"), mission)
            fix = subprocess.run([program("vafix"), self.game], input=b"YY", capture_output=True, timeout=60)
            self.assertIn(b"Replacing old files with regenerated files.", fix.stdout)
            fixed = Dump(self.game, "fleets.dat")
            for fleet in (1, 2, 3, 4):
                a, b = ordered.records[self.fleet(ordered, fleet)], fixed.records[self.fleet(fixed, fleet)]
                for field in ("mission", "target_x", "target_y", "target_z", "target_id", "roe", "speed"):
                    self.assertEqual(a[field], b[field], f"fleet {fleet} mission {a['mission']}: {field}")
            self.assertEqual(Dump(self.game, "bases.dat").records[1]["escort_fleet_id"],
                             bases.records[1]["escort_fleet_id"])
        # The guard order given at the base made the 1st fleet its escort.
        self.assertEqual(Dump(self.game, "bases.dat").number(1, "escort_fleet_id"), 1)


if __name__ == "__main__":
    session.BIN = sys.argv.pop(1)
    unittest.main(verbosity=2)
