#!/usr/bin/python3
"""End-to-end tests of the General Command Center and the message editor: a
caller on a pseudo-terminal (vagame --stdio) writes, edits, lists and sends a
message, its addressee reads and deletes it on the next call; control codes
typed into a message never reach the file; autopilot and enemies reach
player.dat; the rankings show the records' figures; the galaxy map of a
16-empire game arrives in pages. What reached the disk is read back with
vadump; a caller's screen is rendered by a terminal emulator (pyte).

Usage: door_general_e2e.py BINDIR
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import door_session_e2e as door  # noqa: E402
from pty_caller import Caller  # noqa: E402

ENTER = "\r\0"  # what a telnet client sends for Enter
MESSAGE_SIZE = 85
EMPIRE_SIZE = 110


class GeneralCommandsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="va_general_e2e_")
        self.game = os.path.join(self.tmp, "game")
        os.makedirs(self.game)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def new_game(self, empires):
        door.run("vautil", "--new-game", str(empires), "--dir", self.game, cwd=self.tmp)

    def node(self, n):
        return os.path.join(self.tmp, f"node{n}")

    def join(self, name, empire_name, world_name, node=1):
        call = door.Call(self.game, self.node(node), name)
        call.enter()
        call.answer(r"\(Press Return\)", ENTER)  # credits
        call.answer(r"\(Press Return\)", ENTER)  # introduction
        call.answer("FIRST TIME COMMAND", "J" + ENTER)
        call.answer("Would you like to join the current game", "y" + ENTER)
        call.answer("Enter the name of your empire", empire_name + ENTER)
        call.answer("<- Is this correct", ENTER)
        call.answer(r"\(Press Return\)", ENTER)  # status screen
        call.answer("Name this world", world_name + ENTER)
        call.answer("<- Is this correct", "y" + ENTER)
        self.quit(call)

    def returning(self, name, node=1):
        call = door.Call(self.game, self.node(node), name)
        call.enter()
        call.expect("Welcome back to Vorathi Ascendra")
        call.answer(r"View Introduction\?", ENTER)
        call.answer(r"\(Press Return\)", ENTER)  # status screen
        return call

    def quit(self, call):
        call.answer("MAIN COMMAND <-", "Q" + ENTER)
        call.answer("Are you sure you want to quit", "y" + ENTER)
        self.assertEqual(call.finish(), 0)

    def general(self, call):
        call.answer("MAIN COMMAND <-", "G" + ENTER)

    def players(self):
        self.new_game(4)
        self.join("Jane Doe", "Star Kingdom", "Eden", node=1)
        self.join("Bob Smith", "Iron League", "Forge", node=2)

    def message_texts(self):
        with open(os.path.join(self.game, "messages.dat"), "rb") as f:
            data = f.read()
        texts = []
        for k in range(len(data) // MESSAGE_SIZE):
            record = data[k * MESSAGE_SIZE:(k + 1) * MESSAGE_SIZE]
            texts.append(record[1:1 + min(record[0], 72)])
        return texts

    def test_message_written_edited_listed_sent_and_read(self):
        self.players()
        year = door.Dump(self.game, "ascendra.dat").number(1, "year")

        jane = self.returning("Jane Doe")
        self.general(jane)
        jane.answer("GENERAL COMMAND <-", "C" + ENTER)
        jane.answer(r"Empire ID or <L>\? \[0\] -> ", "2" + ENTER)
        jane.expect("Message is addressed to Iron League.")
        jane.expect(" 1->")
        jane.child.send("Hello Bob, the cat is here" + ENTER)
        jane.answer(" 2->", "Second line" + ENTER)
        jane.answer(" 3->", ENTER)
        jane.answer("MESSAGE COMMAND <-", "E" + ENTER)
        jane.answer(r"Edit which line \(0 aborts\)\? \[0\] -> ", "1" + ENTER)
        jane.answer(r"Search for\? -> ", "cat" + ENTER)
        jane.answer(r"Replace with\? -> ", "dog" + ENTER)
        jane.answer(r"Ignore Case\?", ENTER)
        marked = " 1->Hello Bob, the cat is here\r\n" + " " * (4 + len("Hello Bob, the ")) + "^^^\r\n"
        jane.expect(re.escape(marked))
        jane.answer(r"<Y>es <N>o or <D>one\? \[N\] -> ", "y" + ENTER)
        jane.expect("Edit completed.")
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("MESSAGE COMMAND <-", "L" + ENTER)
        jane.answer(r"List Message - Starting line number\? \[1\] -> ", ENTER)
        jane.expect(re.escape(" 1->Hello Bob, the dog is here\r\n 2->Second line"))
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("MESSAGE COMMAND <-", "S" + ENTER)
        jane.answer(r"Transmit message to Iron League\?", "y" + ENTER)
        jane.expect("Transmission sent.")
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("MESSAGE COMMAND <-", "Q" + ENTER)
        jane.answer("Leave message in memory for further editing later", ENTER)
        jane.answer("GENERAL COMMAND <-", "Q" + ENTER)
        self.quit(jane)

        messages = door.Dump(self.game, "messages.dat")
        self.assertEqual(sorted(messages.records), [1, 2])
        for k, text in ((1, "Hello Bob, the dog is here"), (2, "Second line")):
            self.assertEqual(messages.field(k, "text"), text)
            self.assertEqual(messages.number(k, "prev_link"), 0)
            self.assertEqual(messages.number(k, "next_link"), 0)
            self.assertEqual(messages.number(k, "year"), year)
            self.assertEqual(messages.number(k, "line_count"), 2)
            self.assertEqual(messages.number(k, "sender"), 1)
        self.assertEqual(messages.chains[2], [1])
        self.assertEqual(messages.broken, 0)
        empires = door.Dump(self.game, "player.dat")
        self.assertEqual(empires.number(2, "first_message"), 1)
        self.assertEqual(empires.number(2, "last_message"), 1)
        self.assertEqual(empires.number(1, "first_message"), 0)

        bob = self.returning("Bob Smith", node=2)
        bob.answer(r"You have undeleted messages. View them\?", ENTER)
        bob.answer(r"Delete Message\?", "y" + ENTER)
        bob.expect("Message deleted.")
        bob.expect("All messages seen.")
        seen = bob.seen
        self.quit(bob)
        self.assertIn(f"From Star Kingdom, Empire ID #1, game year: {year} A.D.", seen)
        screen = Caller()
        screen.feed(seen.encode("cp437"))
        self.assertIn("  1> Hello Bob, the dog is here", screen.all_text())
        self.assertIn("  2> Second line", screen.all_text())
        empires = door.Dump(self.game, "player.dat")
        self.assertEqual(empires.number(2, "first_message"), 0)
        self.assertEqual(empires.number(2, "last_message"), 0)
        self.assertEqual(door.Dump(self.game, "messages.dat").chains[2], [])

    def test_control_codes_and_the_end_of_the_message_area(self):
        self.players()
        jane = self.returning("Jane Doe")
        self.general(jane)
        jane.answer("GENERAL COMMAND <-", "C" + ENTER)
        jane.answer(r"Empire ID or <L>\? \[0\] -> ", "2" + ENTER)
        jane.expect(" 1->")
        # Colour and cursor sequences, a bell, Ctrl-A, NUL, and DEL erasing the D.
        jane.child.send("A\x1b[31mB\x07C\x01D\x7fE\x1b[AF\x1b[2J\0G" + ENTER)
        jane.answer(" 2->", ENTER)
        jane.answer("MESSAGE COMMAND <-", "S" + ENTER)
        jane.answer(r"Transmit message to Iron League\?", "y" + ENTER)
        jane.expect("Transmission sent.")
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("MESSAGE COMMAND <-", "Q" + ENTER)
        jane.answer("Leave message in memory for further editing later", "n" + ENTER)

        # Twenty lines fill the message area.
        jane.answer("GENERAL COMMAND <-", "C" + ENTER)
        jane.answer(r"Empire ID or <L>\? \[0\] -> ", "2" + ENTER)
        for n in range(1, 21):
            jane.answer(f"{n:2d}->", f"line {n}" + ENTER)
            if n == 18:
                jane.expect(re.escape("line 18\r\nTwo lines left...\r\n"))
        jane.expect(re.escape("line 20\r\nMessage area full.\r\n"))
        jane.answer("MESSAGE COMMAND <-", "Q" + ENTER)
        jane.answer("Leave message in memory for further editing later", "n" + ENTER)
        jane.answer("GENERAL COMMAND <-", "Q" + ENTER)
        seen = jane.seen
        self.quit(jane)
        self.assertEqual(seen.count("Two lines left..."), 1)
        self.assertNotIn("21->", seen)

        texts = self.message_texts()
        self.assertEqual(texts, [b"ABCEFG"])
        for text in texts:
            self.assertFalse([b for b in text if b < 32 or b == 127], text)

    def set_standing(self, empire, planets, production):
        """Gives an empire other figures, as a few years of play would."""
        with open(os.path.join(self.game, "player.dat"), "r+b") as f:
            f.seek((empire - 1) * EMPIRE_SIZE + 80)
            f.write(bytes([planets]))
            f.seek((empire - 1) * EMPIRE_SIZE + 82)
            f.write(production.to_bytes(2, "little"))

    def test_autopilot_enemies_and_rankings_reach_the_records(self):
        self.players()
        self.set_standing(1, 2, 120)
        self.set_standing(2, 5, 250)
        jane = self.returning("Jane Doe")
        self.general(jane)
        jane.answer("GENERAL COMMAND <-", "A" + ENTER)
        jane.expect("Autopilot ON.")
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("GENERAL COMMAND <-", "E" + ENTER)
        jane.answer(r"<L>ist enemies, or \[A\]bort\? -> ", "L" + ENTER)
        jane.expect("You have declared no enemies.")
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("GENERAL COMMAND <-", "E" + ENTER)
        jane.answer(r"<L>ist enemies, or \[A\]bort\? -> ", "E" + ENTER)
        jane.answer(r"Empire ID or <L>\? \[0\] -> ", "2" + ENTER)
        jane.expect(re.escape("Your fleets will now consider \"Iron League\", (Empire #2) your ENEMY."))
        jane.answer(r"\(Press Return\)", ENTER)
        jane.answer("GENERAL COMMAND <-", "E" + ENTER)
        jane.answer(r"<L>ist enemies, or \[A\]bort\? -> ", "L" + ENTER)
        jane.expect(r"Iron League +2 +5 +250 +ENEMY")  # the figures of its record
        jane.answer(r"\(Press Return\)", ENTER)
        listings = {}
        for key in ("I", "P", "N"):
            jane.answer("GENERAL COMMAND <-", "O" + ENTER)
            jane.answer(r"umber of planets or <A>bort\? \[I\] -> ", key + ENTER)
            start = len(jane.seen)
            jane.answer(r"\(Press Return\)", ENTER)
            listings[key] = jane.seen[start:]
        jane.answer("GENERAL COMMAND <-", "Q" + ENTER)
        self.quit(jane)

        empires = door.Dump(self.game, "player.dat")
        self.assertEqual(empires.number(1, "autopilot"), 1)
        self.assertEqual(empires.field(1, "enemy[1..25]").split()[:4], ["0", "1", "0", "0"])
        self.assertEqual(empires.number(2, "autopilot"), 0)
        rows = {}
        for e in (1, 2):
            rows[e] = (empires.field(e, "empire_name"), empires.number(e, "planet_count"),
                       empires.number(e, "total_production"))
        for key, text in listings.items():
            shown = re.findall(r"^(.{24}) *(\d+) +(\d+) +(\d+) ", text, re.M)
            got = [(name.strip(), int(k), int(planets), int(production)) for name, k, planets, production in shown]
            want = [(rows[e][0], e, rows[e][1], rows[e][2]) for e in {"I": (1, 2), "P": (2, 1), "N": (2, 1)}[key]]
            self.assertEqual(got, want, key)

    def test_galaxy_map_of_sixteen_empires_comes_in_four_pages(self):
        self.new_game(16)
        self.join("Jane Doe", "Star Kingdom", "Eden")
        jane = self.returning("Jane Doe")
        self.general(jane)
        jane.answer("GENERAL COMMAND <-", "M" + ENTER)
        jane.answer(r"Confirm: Display map\?", "y" + ENTER)
        start = len(jane.seen)
        jane.answer(r"\(Press Return\)", ENTER)
        shown = jane.seen[start:]
        jane.answer("GENERAL COMMAND <-", "Q" + ENTER)
        self.quit(jane)

        pages = shown.split("\f")
        self.assertEqual(len(pages), 6, "a form feed before the map and after each of its four pages")
        bands = [("1", "18", "36", "7"), ("1", "18", "6", "1"), ("19", "36", "36", "7"), ("19", "36", "6", "1")]
        stars = 0
        for page, (first, last, top, bottom) in zip(pages[1:5], bands):
            lines = [line for line in page.split("\r\n") if line]
            self.assertEqual(lines[0], " -|" + "---|" * 18)
            rows = [line for line in lines if re.match(r"^\d", line)]
            self.assertEqual(len(rows), int(top) - int(bottom) + 1)
            self.assertEqual(rows[0][:3], top.ljust(2) + "|")
            self.assertEqual(rows[-1][:3], bottom.ljust(2) + "|")
            footer = lines[-1].split()
            self.assertEqual((footer[0], footer[-1]), (first, last))
            stars += sum(row.count("*") for row in rows)
        planets = door.Dump(self.game, "planets.dat")
        sectors = {(r["x"], r["y"]) for r in planets.records.values()}
        self.assertEqual(stars, len(sectors))


if __name__ == "__main__":
    door.BIN = sys.argv.pop(1)
    unittest.main(verbosity=2)
