#!/usr/bin/python3
"""End-to-end tests of the commission, fleet and starbase commands: vagame
runs with the caller on a pseudo-terminal (--stdio) rendered by pyte, on a
game made by vautil --new-game whose stardocks and units are set through the
game-file code (va_game_edit). After each call the game is checked twice, on
copies: vamaint /F /I must find it consistent, and vafix answered Y, Y must
keep every fleet with its ships.

Usage: door_fleet_e2e.py BINDIR
"""
import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import Caller, pump, spawn_on_pty, wait_exit  # noqa: E402
import door_session_e2e as session  # noqa: E402


def program(name):
    return os.path.join(session.BIN, name)


def edit(game, *args):
    session.run("va_game_edit", game, *[str(a) for a in args], cwd=game)


class Door:
    """One caller on one node, on an 80 x 24 terminal; Enter is CR NUL, as a
    telnet client sends it."""

    def __init__(self, game, node, name):
        os.makedirs(node, exist_ok=True)
        door_file = os.path.join(node, "DOOR.SYS")
        session.write_door_sys(door_file, name)
        env = dict(os.environ, VA_NOW=session.NOW, VA_SEED="7", VA_TOKEN_WAIT_MS="50")
        self.proc, self.fd = spawn_on_pty([program("vagame"), "--stdio", door_file], cwd=game, env=env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.caller = Caller()
        self.pos = 0

    def expect(self, pattern, timeout=20):
        rx = re.compile(pattern)
        pump(self.fd, self.caller, lambda c: rx.search(c.all_text(), self.pos) is not None, timeout)
        text = self.caller.all_text()
        m = rx.search(text, self.pos)
        if not m:
            raise AssertionError(f"no {pattern!r}; the caller last saw:\n{text[-2500:]}")
        self.pos = m.end()
        return m

    def send(self, keys):
        os.write(self.fd, keys.replace("\r", "\r\0").encode("cp437"))

    def answer(self, pattern, keys):
        m = self.expect(pattern)
        self.send(keys)
        return m

    def since(self, mark):
        return self.caller.all_text()[mark:self.pos]

    def quit(self):
        self.answer("MAIN COMMAND <-", "Q\r")
        self.answer(r"Are you sure you want to quit\?", "y\r")
        status = wait_exit(self.proc, 20)
        os.close(self.fd)
        return status


class DoorFleetTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="va_fleet_e2e_")
        self.game = os.path.join(self.tmp, "game")
        os.makedirs(self.game)
        session.run("vautil", "--new-game", "4", "--dir", self.game, cwd=self.tmp)
        call = Door(self.game, self.node(1), "Jane Doe")
        call.answer("Display ANSI Colors", "n\r")
        for _ in range(3):  # welcome, credits, introduction
            call.answer(r"\(Press Return\)", "\r")
        call.answer("FIRST TIME COMMAND", "J\r")
        call.answer("Would you like to join the current game", "y\r")
        call.answer("Enter the name of your empire", "Star Kingdom\r")
        call.answer("<- Is this correct", "\r")
        call.answer(r"\(Press Return\)", "\r")
        call.answer("Name this world", "Eden\r")
        call.answer("<- Is this correct", "y\r")
        self.assertEqual(call.quit(), 0)
        planets = session.Dump(self.game, "planets.dat")
        self.home = [k for k, r in planets.records.items() if r["name"] == "Eden"][0]
        self.hx = planets.number(self.home, "x")
        self.hy = planets.number(self.home, "y")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def node(self, n):
        return os.path.join(self.tmp, f"node{n}")

    def returning(self):
        call = Door(self.game, self.node(1), "Jane Doe")
        call.answer("Display ANSI Colors", "n\r")
        call.answer(r"\(Press Return\)", "\r")
        call.answer(r"View Introduction\?", "n\r")
        call.answer(r"\(Press Return\)", "\r")
        return call

    def fleets(self, game=None):
        """{empire: {fleet_id: (record, ships)}} along the chains."""
        dump = session.Dump(game or self.game, "fleets.dat")
        self.assertEqual(dump.broken, 0)
        kinds = ["battleships", "cruisers", "destroyers", "empty_transports", "loaded_transports", "etacs",
                 "scouts"]
        out = {}
        for empire, records in dump.chains.items():
            out[empire] = {dump.number(k, "fleet_id"): (k, tuple(dump.number(k, s) for s in kinds)) for k in records}
        return out, dump

    def check_consistent(self):
        """vamaint /F /I and vafix on copies of the game keep every fleet."""
        before, _ = self.fleets()
        ships = {e: {i: s for i, (_, s) in f.items()} for e, f in before.items()}
        for tool in ("vamaint", "vafix"):
            copy = os.path.join(self.tmp, tool)
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(self.game, copy)
            if tool == "vamaint":
                out = session.run("vamaint", "/F", "/I", cwd=copy)
                self.assertNotIn("restore", out.lower(), out)
                self.assertNotIn("failed integrity", out, out)
                self.assertIn("Backing up fleet database...", out)
            else:
                env = dict(os.environ, VA_NOW=session.NOW)
                done = subprocess.run([program("vafix"), copy], cwd=self.tmp, input=b"YY", env=env,
                                      capture_output=True, timeout=300)
                self.assertEqual(done.returncode, 0, done.stdout.decode("cp437"))
            after, _ = self.fleets(copy)
            self.assertEqual({e: {i: s for i, (_, s) in f.items()} for e, f in after.items()}, ships, tool)
        return before

    def test_commissioning_three_destroyers_and_two_starbases(self):
        edit(self.game, "stardock", self.home, 1, 3)
        edit(self.game, "stardock", self.home, 7, 2)
        count_before = session.Dump(self.game, "fleets.dat").records.keys().__len__()
        call = self.returning()
        call.answer("MAIN COMMAND <-", "P\r")
        call.answer("PLANET COMMAND <-", "C\r")
        call.expect(f'COMMISSION FROM CURRENT PLANET: "Eden" IN SYSTEM \\({self.hx},{self.hy}\\): ')
        call.expect(r"B>ases, commission")
        call.expect(r"F>leet, commission")
        call.answer(re.escape("COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,B,F,L-> "), "F\r")
        call.expect(r"<1>      Destroyers           \(3 in storage\)")
        call.answer(r'Enter the unit.s number or "0" if done \(0 - 1\): \[0\] -> ', "1\r")
        call.answer(r"How many new destroyers do wish to order commissioned  \(0 - 3\): \[3\] -> ", "\r")
        call.expect(r"Commissioning the 5th Fleet\.\.\.")
        # Its slot in fleets.dat is taken at once, as a placeholder.
        dump = session.Dump(self.game, "fleets.dat")
        slot = count_before + 1
        self.assertIn(slot, dump.records)
        self.assertEqual(dump.number(slot, "fleet_id"), 0)
        self.assertEqual(len(dump.chains[1]), 4)
        call.answer(r"Enter the number that indicates the ROE for this fleet \(0 - 10\): \[6\] -> ", "\r")
        call.answer(r"\(Press Return\)", "\r")
        # Another node commissions a fleet for empire 2 meanwhile.
        edit(self.game, "add-fleet", 2, 5, 9, 9, 0.0, 2, 0)
        call.answer(re.escape("COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,B,L-> "), "B\r")
        call.answer(r"Enter the number of starbases you wish to commission \(0 - 2\): \[2\] -> ", "\r")
        call.expect(r"Commissioning Starbase 1\.\.\.\r?\nCommissioning Starbase 2\.\.\.")
        call.answer(r"\(Press Return\)", "\r")
        call.expect("All of your stardocks are now empty.")
        call.answer("PLANET COMMAND <-", "Q\r")
        self.assertEqual(call.quit(), 0)

        fleets, dump = self.fleets()
        self.assertEqual(sorted(fleets[1]), [1, 2, 3, 4, 5])
        record, ships = fleets[1][5]
        self.assertEqual(record, slot)
        self.assertEqual(ships, (0, 0, 3, 0, 0, 0, 0))
        for key, value in (("owner", 1), ("x", self.hx), ("y", self.hy), ("target_x", self.hx),
                           ("target_y", self.hy), ("target_z", 1), ("mission", 0), ("target_id", 0),
                           ("roe", 6), ("speed", 0), ("max_speed", 6)):
            self.assertEqual(dump.number(record, key), value, key)
        self.assertEqual(dump.field(record, "z"), "1.0")
        self.assertEqual(dump.field(record, "frac_x"), "0.5")
        self.assertEqual(sorted(fleets[2]), [1, 2, 3, 4, 5])
        self.assertEqual(fleets[2][5][1], (0, 0, 2, 0, 0, 0, 0))
        bases = session.Dump(self.game, "bases.dat")
        self.assertEqual(bases.broken, 0)
        self.assertEqual([bases.number(k, "base_id") for k in bases.chains[1]], [1, 2])
        for k in bases.chains[1]:
            self.assertEqual((bases.number(k, "x"), bases.number(k, "y")), (self.hx, self.hy))
            self.assertEqual(bases.number(k, "assignment"), 1)
        planets = session.Dump(self.game, "planets.dat")
        self.assertEqual(planets.field(self.home, "stardock[1..8]"), "0 0 0 0 0 0 0 0")
        self.check_consistent()

    def test_detaching_merging_and_transferring(self):
        edit(self.game, "add-fleet", 1, 5, self.hx, self.hy, 1.0, 2, 1)
        edit(self.game, "add-fleet", 1, 7, self.hx, self.hy, 1.0, 1, 0)
        call = self.returning()
        call.answer("MAIN COMMAND <-", "F\r")
        call.answer("FLEET COMMAND <-", "D\r")
        call.answer(r"Detach ships from which fleet\?.*-> ", "5\r")
        call.answer(r"Enter the number of destroyers to be detached  \(0 - 2\): \[0\] -> ", "\r")
        call.answer(r"Enter the number of ETAC ships to be detached  \(0 - 1\): \[0\] -> ", "1\r")
        call.expect(r"Creating the 6th Fleet\.\r?\n")
        # Another node appends a fleet behind the detached fleet's slot.
        edit(self.game, "add-fleet", 3, 5, 9, 9, 0.0, 1, 0)
        call.answer(r"\(Press Return\)", "\r")

        call.answer("FLEET COMMAND <-", "M\r")
        call.answer(r"Enter the ID number of the merging fleet:.*-> ", "6\r")
        call.expect("Merging two fleets:")
        # The nearest fleet is offered: the lowest-placed one at the same place.
        call.answer(r"Enter the ID number of the host fleet:.*\[1\] -> ", "5\r")
        call.expect(r"Deleting the 6th Fleet\.\.\.")
        call.answer(r"\(Press Return\)", "\r")

        call.answer("FLEET COMMAND <-", "T\r")
        call.answer(r"Enter the ID number of the donor fleet:.*-> ", "5\r")
        call.answer(r"Enter the ID number of the host fleet:.*-> ", "7\r")
        call.answer(r"Enter the number of destroyers to transfer:  \(0 - 2\): \[0\] -> ", "2\r")
        call.answer(r"Enter the number of ETAC ships to transfer:  \(0 - 1\): \[0\] -> ", "1\r")
        call.expect(r"Deleting the 5th Fleet\.\.\.\r?\nThe 7th Fleet's speed is now 3\.\r?\nTransfer complete\.")
        call.answer(r"\(Press Return\)", "\r")
        call.answer("FLEET COMMAND <-", "Q\r")
        self.assertEqual(call.quit(), 0)

        fleets, dump = self.fleets()
        self.assertEqual(sorted(fleets[1]), [1, 2, 3, 4, 7])
        self.assertEqual(fleets[1][7][1], (0, 0, 3, 0, 0, 1, 0))
        self.assertEqual(sorted(fleets[3]), [1, 2, 3, 4, 5])
        self.assertEqual(fleets[3][5][1], (0, 0, 1, 0, 0, 0, 0))
        # The removed fleets' records are dead: number 0, no ships.
        chained = {k for ks in dump.chains.values() for k in ks}
        for k, r in dump.records.items():
            if k not in chained:
                self.assertEqual(int(r["fleet_id"]), 0, k)
                self.assertEqual(sum(int(r[s]) for s in ("destroyers", "etacs")), 0, k)
        self.check_consistent()

    def test_moving_a_starbase_shows_travel_time_and_eta(self):
        edit(self.game, "add-bases", 1, 1, self.hx, self.hy)
        tx = self.hx + 2 if self.hx <= 16 else self.hx - 2
        call = self.returning()
        call.answer("MAIN COMMAND <-", "F\r")
        call.answer("FLEET COMMAND <-", "S\r")
        call.answer(re.escape("STARBASE COMMAND <-H,Q,X,S,R,V,M -> "), "M\r")
        call.answer(r"Move or halt which starbase\?.*\[1\] -> ", "\r")
        call.answer(r"Enter starbase's destination: X coordinate or <A>bort: .*-> ", f"{tx}\r")
        call.answer(r"Enter starbase's destination: Y coordinate or <A>bort: .*-> ", "\r")
        # 1.5 sectors to the near edge, out of one system: 2.5, so 3 years.
        call.expect(re.escape(f"Destination is Sector ({tx},{self.hy}). Travel time is 3 years."))
        call.expect(re.escape("ETA is year 3003 A.D."))
        call.expect(r"Proceed with orders\? \[Y\]/N -> ")
        # As the caller's screen shows it.
        screen = call.caller.text().splitlines()
        self.assertIn(f"Destination is Sector ({tx},{self.hy}). Travel time is 3 years.", [r.rstrip() for r in screen])
        self.assertIn("ETA is year 3003 A.D.", [r.rstrip() for r in screen])
        call.send("\r")
        m = call.expect(r"Continue with starbase movement\?|\(Press Return\)")
        call.send("\r")
        if m.group(0).startswith("Continue"):
            call.answer(r"\(Press Return\)", "\r")
        call.answer("STARBASE COMMAND <-", "R\r")
        call.answer(r"Review which starbase.*-> ", "\r")
        call.expect(re.escape(f"Destination: Sector ({tx},{self.hy})"))
        call.expect("Operation:   None: Starbase is being moved")
        call.expect(re.escape("ETA:         Year 3003 A.D.  (3 years from now.)"))
        call.answer(r"\(Press Return\)", "\r")
        call.answer("STARBASE COMMAND <-", "Q\r")
        call.answer("FLEET COMMAND <-", "Q\r")
        self.assertEqual(call.quit(), 0)
        bases = session.Dump(self.game, "bases.dat")
        k = bases.chains[1][0]
        self.assertEqual(bases.number(k, "in_transit"), 1)
        self.assertEqual((bases.number(k, "target_x"), bases.number(k, "target_y")), (tx, self.hy))
        self.assertEqual(bases.number(k, "assignment"), 0)
        self.check_consistent()

    def test_one_more_unit_at_499_and_the_refusal_at_500(self):
        edit(self.game, "add-bases", 1, 495, self.hx, self.hy)  # with 4 fleets: 499
        edit(self.game, "stardock", self.home, 7, 3)
        call = self.returning()
        call.answer("MAIN COMMAND <-", "P\r")
        call.answer("PLANET COMMAND <-", "C\r")
        call.answer("COMMISSION COMMAND <-", "B\r")
        call.answer(r"Enter the number of starbases you wish to commission \(0 - 1\): \[1\] -> ", "\r")
        call.expect(r"Commissioning Starbase 496\.\.\.")
        call.answer(r"\(Press Return\)", "\r")
        call.answer("PLANET COMMAND <-", "C\r")
        call.expect("You already have 500 fleets and starbases in play and cannot commission any")
        call.expect("starbase in combat.")
        call.answer(r"\(Press Return\)", "\r")
        call.answer("PLANET COMMAND <-", "Q\r")
        self.assertEqual(call.quit(), 0)
        bases = session.Dump(self.game, "bases.dat")
        self.assertEqual(bases.broken, 0)
        self.assertEqual(len(bases.chains[1]), 496)
        planets = session.Dump(self.game, "planets.dat")
        self.assertEqual(planets.field(self.home, "stardock[1..8]"), "0 0 0 0 0 0 2 0")
        self.check_consistent()


if __name__ == "__main__":
    session.BIN = sys.argv.pop(1)
    unittest.main()
