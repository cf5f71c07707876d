#!/usr/bin/python3
"""End-to-end tests of the Planet Command Center, the Build menu and the
partial star map: vagame on a pseudo-terminal, the screen rendered by pyte,
on games made by vautil --new-game; the home world's stored points set with
va_planet_edit; what reached the disk read back with vadump; then vamaint
builds what was ordered.

Usage: planet_center_e2e.py BINDIR
"""
import math
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import door_session_e2e as session  # noqa: E402
from door_session_e2e import Dump, run, write_door_sys  # noqa: E402
from pty_caller import Caller, pump, spawn_on_pty, wait_exit  # noqa: E402

ANSI = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")
WAIT = 20.0


CALLS = []


class PtyCall:
    """One caller on a pseudo-terminal, read through a pyte screen."""

    def __init__(self, game, node, name):
        CALLS.append(self)
        os.makedirs(node, exist_ok=True)
        door_file = os.path.join(node, "DOOR.SYS")
        write_door_sys(door_file, name)
        env = dict(os.environ, VA_NOW=session.NOW, VA_SEED="7", VA_TOKEN_WAIT_MS="50")
        self.proc, self.fd = spawn_on_pty([session.program("vagame"), "--stdio", door_file], cwd=game, env=env)
        self.caller = Caller()
        self.mark = 0  # how much of the plain text the expectations have used

    def plain(self):
        return ANSI.sub("", self.caller.all_text())

    def expect(self, text):
        """Waits for text after what was matched before; returns what came
        between the last match and the end of this one."""
        def found(_):
            return self.plain().find(text, self.mark) >= 0
        if not pump(self.fd, self.caller, found, WAIT):
            raise AssertionError(f"no {text!r}; the caller last saw:\n{self.plain()[-2500:]}")
        at = self.plain().find(text, self.mark) + len(text)
        seen = self.plain()[self.mark:at]
        self.mark = at
        return seen

    def send(self, keys):
        # Enter as a telnet client sends it: CR NUL.
        os.write(self.fd, keys.replace("\r", "\r\0").encode("cp437"))

    def answer(self, text, keys):
        seen = self.expect(text)
        self.send(keys)
        return seen

    def settle(self):
        """Reads until the door has been quiet for a moment."""
        size = -1
        while size != len(self.caller.raw):
            size = len(self.caller.raw)
            pump(self.fd, self.caller, lambda c: len(c.raw) > size, 0.3)

    def finish(self):
        self.answer("MAIN COMMAND", "Q\r")
        self.answer("Are you sure you want to quit", "y\r")
        pump(self.fd, self.caller, lambda c: False, 1.0)
        status = wait_exit(self.proc, WAIT)
        os.close(self.fd)
        return status


def new_game(tmp, empires):
    game = os.path.join(tmp, f"game{empires}")
    os.makedirs(game)
    run("vautil", "--new-game", str(empires), "--dir", game, cwd=tmp)
    return game


def join(game, node, name, ansi):
    call = PtyCall(game, node, name)
    call.answer("Display ANSI Colors", "y\r" if ansi else "n\r")
    call.answer("(Press Return)", "\r")  # title
    call.answer("(Press Return)", "\r")  # credits
    call.answer("(Press Return)", "\r")  # introduction
    call.answer("FIRST TIME COMMAND", "J\r")
    call.answer("Would you like to join the current game", "y\r")
    call.answer("Enter the name of your empire", "Star Kingdom\r")
    call.answer("<- Is this correct", "\r")
    call.answer("(Press Return)", "\r")  # status screen
    call.answer("Name this world", "Eden\r")
    call.answer("<- Is this correct", "y\r")
    return call


def returning(game, node, name, ansi):
    call = PtyCall(game, node, name)
    call.answer("Display ANSI Colors", "y\r" if ansi else "n\r")
    call.answer("(Press Return)", "\r")  # title
    call.answer("View Introduction?", "n\r")
    call.answer("(Press Return)", "\r")  # status screen
    return call


def home_world(game):
    planets = Dump(game, "planets.dat")
    return next(k for k, r in planets.records.items() if r["name"] == "Eden"), planets


class PlanetCenterTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="va_planet_e2e_")

    def tearDown(self):
        for call in CALLS:
            if call.proc.poll() is None:
                call.proc.kill()
                call.proc.wait()
        CALLS.clear()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_review_builds_tax_and_scorch_reach_the_files_and_maintenance_builds(self):
        game = new_game(self.tmp, 4)
        call = join(game, os.path.join(self.tmp, "node1"), "Jane Doe", ansi=False)
        self.assertEqual(call.finish(), 0)
        home, planets = home_world(game)
        run("va_planet_edit", game, str(home), "stored_points=100", cwd=game)
        world = Dump(game, "planets.dat").records[home]
        production = float(world["production"])
        potential = int(world["potential"])
        x, y = int(world["x"]), int(world["y"])
        armies, batteries = int(world["armies"]), int(world["ground_batteries"])
        available = min(100, math.trunc(production))

        call = returning(game, os.path.join(self.tmp, "node1"), "Jane Doe", ansi=False)
        call.answer("MAIN COMMAND", "P\r")
        # One planet: the review picks it without asking for coordinates.
        call.answer("PLANET COMMAND", "R\r")
        review = call.expect("(Press Return)")
        self.assertNotIn("coordinate", review)
        coords = f"({x},{y})"
        for line in (
            "Planet Name       : " + "Eden".ljust(21) + f"Current Production  : {round(production)}",
            "Location          : " + coords.ljust(21) + f"Potential Production: {potential}",
            "Possible Armies   : " + str(math.trunc(production * 10)).ljust(21) + "Points Spent        : 0",
            "Possible Batteries: " + str(math.trunc(production)).ljust(21) + "Points Available    : 100",
            f"Surface Forces: {armies:4d} armies",
            f"{batteries:4d} ground batteries",
            "Building:          Nothing",
            f"Efficiency:      {100.0 * production / potential:.1f}%",
            f"Expected revenue (50.0% tax rate): {math.trunc(production * 50 / 100)} points",
            "Status: Regular planet - factories fully functional",
        ):
            self.assertIn(line, review)
        call.send("\r")

        # Build: battleships offered up to what 100 points pay for.
        call.answer("PLANET COMMAND", "B\r")
        header = call.expect("BUILD COMMAND")
        self.assertIn(f"There are no starbases orbiting planet \"Eden\".", header)
        self.assertIn(f"You have spent 0 out of {available} points.  You have {available} points left to spend.",
                      header)
        self.assertIn(f"BUILD ON CURRENT PLANET: \"Eden\" IN SYSTEM {coords}: ", header)
        call.send("I\r")
        table = call.answer("if done", "3\r")
        self.assertIn(" <3> Battleships        45    (0)", table)
        self.assertIn(" <0> DONE", table)
        most = available // 45
        call.answer(f"How many new battleships do you wish to build  (0 - {most}): [{most}] -> ", "\r")
        left = available - most * 45
        table = call.expect("if done")
        self.assertIn(f"You have {left} point", table)
        self.assertIn(f"     Battleships        45    ({most})", table)  # no longer offered
        call.send("9\r")
        call.answer(f"How many new armies do you wish to build  (0 - {left // 2}): [{left // 2}] -> ", "3\r")
        call.answer("if done", "0\r")
        listed = call.answer("BUILD COMMAND", "L\r")
        listed = call.expect("(Press Return)")
        self.assertIn(f"    {most:<5d}battleships", listed)
        self.assertIn("    3    armies", listed)
        call.send("\r")
        call.answer("BUILD COMMAND", "Q\r")

        # Tax rate and scorch-earth.
        call.answer("PLANET COMMAND", "T\r")
        warning = call.answer("Enter your empire's tax rate as an integer value (0 - 100): [50] -> ", "70\r")
        self.assertIn("Taxes in excess of 65% may actually REDUCE your planets' productivities!", warning)
        call.answer("(Press Return)", "\r")
        call.answer("PLANET COMMAND", "S\r")
        call.answer("Order planet \"Eden\" to Scorch-Earth now? Y/[N] -> ", "y\r")
        call.expect("Planet \"Eden\" now ordered to Scorch-Earth.")
        call.answer("(Press Return)", "\r")
        call.answer("PLANET COMMAND", "Q\r")
        self.assertEqual(call.finish(), 0)

        world = Dump(game, "planets.dat").records[home]
        self.assertEqual(world["build[1..10]"].split(), ["0", "0", str(most), "0", "0", "0", "0", "0", "3", "0"])
        self.assertEqual(world["scorch_earth"], "1")
        empires = Dump(game, "player.dat")
        owner = int(world["owner"])
        self.assertEqual(empires.number(owner, "tax_rate"), 70)

        # Maintenance builds the orders and pays for them.
        run("vamaint", "/I", cwd=game)
        world = Dump(game, "planets.dat").records[home]
        self.assertEqual(world["build[1..10]"].split(), ["0"] * 10)
        self.assertEqual(world["stardock[1..8]"].split()[2], str(most))
        self.assertEqual(int(world["armies"]), armies + 3)
        paid = 100 - most * 45 - 3 * 2
        # A scorch-earth year keeps the smaller of a tenth and the root.
        self.assertAlmostEqual(float(world["stored_points"]), min(0.1 * paid, math.sqrt(paid)), places=1)

    def test_star_map_centres_scrolls_clamps_and_leaves_in_a_nine_empire_galaxy(self):
        game = new_game(self.tmp, 9)
        call = join(game, os.path.join(self.tmp, "node1"), "Jane Doe", ansi=True)
        call.answer("MAIN COMMAND", "P\r")
        call.answer("PLANET COMMAND", "V\r")
        call.answer("Enter X coordinate for center of partial map", "1\r")
        call.answer("Enter Y coordinate for center of partial map", "1\r")
        call.expect("Map Command:")
        call.settle()
        screen = call.caller.screen

        def rows():
            return screen.display

        def map_row(y):
            return next(i for i, line in enumerate(rows()) if line.startswith(f"{y:2d} "))

        def labels():
            ones = next(line for line in reversed(rows()[:-1]) if line.startswith("     ") and line.strip())
            tens = rows()[rows().index(ones) - 1]
            return [int((t + o).strip()) for t, o in zip(tens[7::3], ones[7::3]) if o.strip()]

        self.assertIn("Map Center at Sector (8,8)", "\n".join(rows()))
        self.assertEqual(labels(), list(range(1, 16)))
        self.assertIn("Row: 1, Col: 1 in red", rows()[map_row(15)])
        # The red cross stays on row 1 and column 1 of the map.
        bottom = map_row(1)
        self.assertEqual(screen.buffer[bottom][10].bg, "red")
        self.assertEqual(screen.buffer[map_row(9)][7].bg, "red")
        self.assertNotEqual(screen.buffer[map_row(9)][10].bg, "red")

        # 9 steps up and right by 7; twice more reaches the far corner, clamped.
        for key, centre, first in (("9", (15, 15), 8), ("9", (20, 20), 13), ("9", (20, 20), 13),
                                   ("1", (13, 13), 6), ("5", (8, 8), 1)):
            call.send(key + "\r")
            call.expect(f"Map Center at Sector ({centre[0]},{centre[1]})")
            call.expect("Map Command:")
            call.settle()
            self.assertEqual(labels(), list(range(first, first + 15)), key)
            top = map_row(centre[1] + 7)
            self.assertEqual(map_row(centre[1] - 7) - top, 14)
        self.assertEqual(map_row(1) - map_row(15), 14)
        self.assertNotIn("28 ", [line[:3] for line in rows()])

        # Q typed at the map leaves it and quits the planet menu.
        call.send("q\r")
        call.expect("MAIN MENU:")
        self.assertEqual(call.finish(), 0)


if __name__ == "__main__":
    session.BIN = sys.argv.pop(1)
    unittest.main(verbosity=2)
