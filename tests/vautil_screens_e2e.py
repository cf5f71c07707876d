#!/usr/bin/python3
"""End-to-end test of the sysop utility's screens in a real terminal (tmux,
80 x 25): from an empty directory the sysop sets the options (F4), creates a
4-empire game with one reserved empire (F1), changes the schedule (F2) and
hands an empire to a player (F3). Meanwhile vamaint /I plays a year and a
message is sent (va_send_message stands for the door). The files must hold
what the screens showed, equal a vautil --new-game 4 game of the same seed
except for those changes, and keep what maintenance and the message wrote.

Usage: vautil_screens_e2e.py BIN_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import check, summary  # noqa: E402

SEED = "77"
NOW = "2024-03-05T14:00"
ENV = dict(os.environ, VA_NOW=NOW, VA_SEED=SEED, VA_TOKEN_WAIT_MS="10")
EMPIRE_SIZE = 110


class Tmux:
    """One tmux server of this run's own, one session at 80 x 25."""

    def __init__(self, name):
        self.socket = "va_vautil_e2e_%d_%s" % (os.getpid(), name)

    def run(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), capture_output=True, text=True)

    def start(self, command):
        self.run("new-session", "-d", "-s", "s", "-x", "80", "-y", "25", command)

    def screen(self):
        lines = self.run("capture-pane", "-p", "-t", "s").stdout.split("\n")
        return (lines + [""] * 25)[:25]

    def keys(self, *keys):
        for k in keys:
            self.run("send-keys", "-t", "s", k)
            time.sleep(0.12)

    def raw(self, *sequences):
        """Bytes as a terminal sends them (xterm, VT220, Linux console)."""
        for s in sequences:
            self.run("send-keys", "-t", "s", "-l", s)
            time.sleep(0.12)

    def text(self, words):
        self.run("send-keys", "-t", "s", "-l", words)
        time.sleep(0.12)

    def wait_for(self, what, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if what in "\n".join(self.screen()):
                return True
            time.sleep(0.1)
        return what in "\n".join(self.screen())

    def stop(self):
        self.run("kill-server")


def row(screen, n, col=1, length=80):
    """Row n (from 1) of a captured screen, from column col."""
    return screen[n - 1].ljust(80)[col - 1:col - 1 + length]


def empires(path):
    data = open(os.path.join(path, "player.dat"), "rb").read()
    return [data[i:i + EMPIRE_SIZE] for i in range(0, len(data), EMPIRE_SIZE)]


def owner_fields(record):
    """ownership, player_name, empire_name of an empire record."""
    n = record[27]
    return record[0], record[1:26].decode("cp437"), record[28:28 + n].decode("cp437")


def without_owner(record):
    """The record with ownership, player_name and empire_name blanked."""
    return b"\0" + b" " * 25 + record[26:27] + b"\0" * 21 + record[48:]


def header(path):
    data = open(os.path.join(path, "ascendra.dat"), "rb").read()
    year, count = struct.unpack_from("<HB", data)
    return year, count, list(data[3:10])


def setup_options(path):
    data = open(os.path.join(path, "setup.dat"), "rb").read()
    snoop, keystroke, remote, local, minimum, purge, autopilot = struct.unpack_from("<BHBBBHH", data, 512)
    return dict(signature=data[:5], irq=list(data[5:9]), flow=list(data[9:13]), snoop=snoop,
                keystroke=keystroke, remote=remote, local=local, minimum=minimum, purge=purge,
                autopilot=autopilot)


def check_main_menu(screen, with_setup, with_game, what):
    check(screen[0].startswith("┌") and screen[0].endswith("┐") and len(screen[0]) == 80,
          what + ": the menu box's top, in box characters")
    check(row(screen, 5).startswith("└") and row(screen, 5).rstrip().endswith("┘"), what + ": the box's bottom")
    check(row(screen, 2, 24, 32) == "Vorathi Ascendra Sysop's Utility", what + ": the title centred on row 2")
    check(row(screen, 4, 24, 33).strip() == "MAIN MENU", what + ": MAIN MENU on row 4")
    lines = [("F1    " if with_setup else "      ") + "Initialize a New Game",
             ("F2    " if with_game else "      ") + "Change Maintenance Days",
             ("F3    " if with_game else "      ") + "Change Empire Ownership",
             "F4    " + ("Modify Program Options" if with_setup else "Set Program Options"),
             "F5    Change Modem/Com Port Configuration",
             "F10   Exit to DOS"]
    for i, text in enumerate(lines):
        check(row(screen, 9 + 2 * i, 25).rstrip() == text.rstrip(), "%s: row %d reads %r" % (what, 9 + 2 * i, text))
    check(row(screen, 23).strip() == "Vorathi Ascendra Sysop's Utility - Ver 1.11", what + ": version on row 23")


def run_utility(bin_dir, game, other):
    vautil = os.path.join(bin_dir, "vautil")
    rc_file = os.path.join(game, "rc.txt")
    t = Tmux("screens")
    t.start("cd %s && VA_NOW=%s VA_SEED=%s %s; echo $? > %s; sleep 60" % (game, NOW, SEED, vautil, rc_file))
    try:
        check(t.wait_for("MAIN MENU"), "the main menu appears")
        check_main_menu(t.screen(), False, False, "first menu")

        # F4 (sent as SS3 S): purge after 12 turns, snoop off, keystrokes 300
        # refused then 15; save.
        t.raw("\x1bOS")
        check(t.wait_for("SETUP THE PROGRAMS"), "F4: the options screen")
        t.keys("a")
        t.text("12")
        t.keys("Enter", "c", "f")
        t.text("300")
        t.keys("Enter")
        t.text("15")
        t.keys("Enter", "x")
        check(t.wait_for("Save these settings? [Y]/N"), "F4: the question to save")
        shown = t.screen()
        check(row(shown, 7, 5, 43) == "A     Purge messages & reports after:      ", "F4: option A's text")
        check(row(shown, 7, 48).rstrip() == "12 turns", "F4: A shows 12 turns")
        check(row(shown, 9, 48).rstrip() == "DISABLED", "F4: B shows DISABLED")
        check(row(shown, 11, 48).rstrip() == "No", "F4: C shows No")
        check(row(shown, 17, 48).rstrip() == "15 minutes", "F4: F shows 15 minutes")
        check(row(shown, 21, 5).rstrip() == "X     Exit Setup.", "F4: the exit line")
        t.keys("Enter")
        check(t.wait_for("F4    Modify Program Options"), "F4: back at the menu, setup exists")
        check_main_menu(t.screen(), True, False, "menu after F4")
        opts = setup_options(game)
        check(opts["signature"] == b"VA111" and opts["purge"] == 12 and opts["snoop"] == 0 and
              opts["keystroke"] == 15 and opts["remote"] == 1 and opts["local"] == 0 and opts["minimum"] == 0 and
              opts["autopilot"] == 0 and opts["irq"] == [4, 3, 4, 3] and opts["flow"] == [1, 1, 1, 1],
              "F4: setup.dat holds what the screen showed: %r" % opts)

        # F1: confirm, 4 players, reserve empire 2 for jsmith, Sunday off.
        t.keys("F1")
        check(t.wait_for("This option will initialize a new game of Vorathi Ascendra. Continue? [Y]/N:"),
              "F1: the confirmation")
        t.keys("Enter")
        check(t.wait_for("INITIALIZE A GAME: GAME SIZE"), "F1: the size screen")
        shown = t.screen()
        check(row(shown, 9, 25).rstrip() == "A   ->   4 players" and row(shown, 15, 25).rstrip() == "D   ->  25 players",
              "F1: the four sizes")
        t.keys("a")
        check(t.wait_for("DO YOU WISH TO RESERVE ANY EMPIRES FOR USERS? Y/[N]"), "F1: the reservation question")
        t.keys("y")
        check(t.wait_for("PRESS: ENTER to change empires or ESC to cancel:"), "F1: the ownership explanation")
        t.keys("Enter")
        check(t.wait_for(" No.  NAME                        OWNER"), "F1: the empire list")
        shown = t.screen()
        check(row(shown, 8).rstrip() == '  1  "In Civil Disorder"          UNOWNED', "F1: the first list line")
        check(row(shown, 11).rstrip() == '  4  "In Civil Disorder"          UNOWNED', "F1: the fourth list line")
        t.raw("\x1bOB")  # Down, application mode
        t.keys("Enter")
        check(t.wait_for("CHANGE EMPIRE #2:"), "F1: the choices for empire 2")
        t.keys("p")
        check(t.wait_for(" Player's full log-on name:"), "F1: the log-on name question")
        t.text("jsmith")
        t.keys("Enter")
        t.text("Smithia")
        t.keys("Enter")
        check(t.wait_for('"JSMITH                   "'), "F1: empire 2 shows JSMITH")
        t.keys("Escape")
        check(t.wait_for("MAINTENANCE SCHEDULE"), "F1: the schedule editor")
        shown = t.screen()
        check(row(shown, 19, 3, 7) == "Sundays" and row(shown, 19, 34, 10) == "Wednesdays" and
              row(shown, 19, 69, 9) == "Saturdays", "F1: the day names on row 19")
        check(all(row(shown, 20, c, 3) == "YES" for c in (5, 15, 26, 38, 50, 61, 72)), "F1: every day YES")
        t.keys("Space")
        check(t.wait_for("No "), "F1: Sunday turned off")
        check(row(t.screen(), 20, 5, 3) == "No ", "F1: Sunday shows No")
        t.keys("Enter")
        check(t.wait_for("F2    Change Maintenance Days"), "F1: back at the menu, a game exists")
        check_main_menu(t.screen(), True, True, "menu after F1")

        # The same game from the command line with the same seed.
        subprocess.run([vautil, "--new-game", "4"], cwd=other, env=ENV, check=True, stdout=subprocess.DEVNULL)
        for name in ("planets.dat", "fleets.dat", "galaxy.map", "bases.dat", "ipbm.dat", "messages.dat",
                     "results.dat"):
            check(open(os.path.join(game, name), "rb").read() == open(os.path.join(other, name), "rb").read(),
                  "F1: %s equals the command-line game's" % name)
        ours, theirs = empires(game), empires(other)
        check(len(ours) == 4, "F1: four empires")
        check(owner_fields(ours[1]) == (1, "JSMITH" + " " * 19, "Smithia"), "F1: empire 2 reserved for JSMITH")
        check(all(ours[k] == theirs[k] for k in (0, 2, 3)), "F1: the other empires equal the command-line game's")
        check(without_owner(ours[1]) == without_owner(theirs[1]), "F1: empire 2 differs only in its owner")
        check(header(game) == (3000, 4, [0, 1, 1, 1, 1, 1, 1]), "F1: the header with Sunday off")
        check(header(other)[:2] == (3000, 4), "command-line game: year 3000, 4 empires")

        # Maintenance plays a year while the utility is open; then a door's message.
        maint = subprocess.run([os.path.join(bin_dir, "vamaint"), "/I"], cwd=game, env=ENV, capture_output=True)
        check(maint.returncode == 0, "vamaint /I ran")
        check(header(game)[0] == 3001, "vamaint /I made it 3001")
        sent = subprocess.run([os.path.join(bin_dir, "va_send_message"), game, "1", "2", "Hello from empire 1."],
                              capture_output=True, text=True)
        check(sent.returncode == 0, "a message sent to empire 2: " + sent.stderr)
        before_f3 = empires(game)
        check(struct.unpack_from("<i", before_f3[1], 48)[0] != 0, "empire 2 has a message chain")

        # F2 (VT220 form): the editor shows the schedule on disk; Monday off.
        t.raw("\x1b[12~")
        check(t.wait_for("MAINTENANCE SCHEDULE"), "F2: the schedule editor")
        shown = t.screen()
        check(row(shown, 20, 5, 3) == "NO " and row(shown, 20, 15, 3) == "YES", "F2: starts from the stored days")
        t.keys("Right", "Space")
        check(t.wait_for("No "), "F2: Monday turned off")
        t.keys("Enter")
        check(t.wait_for("MAIN MENU"), "F2: back at the menu")
        check(header(game) == (3001, 4, [0, 0, 1, 1, 1, 1, 1]), "F2: the year of maintenance kept, Monday off")

        # F3 (Linux console form): empire 3 to ann lee, named Annex; save.
        t.raw("\x1b[[C")
        check(t.wait_for("CHANGING EMPIRE OWNERSHIP: You can change the ownership"), "F3: the explanation")
        t.keys("Enter")
        check(t.wait_for(" No.  NAME"), "F3: the list")
        t.keys("Down", "Down", "Enter", "p")
        check(t.wait_for("ASSIGN EMPIRE #3 TO A NEW PLAYER"), "F3: the assignment page")
        t.text("jsmith")  # held by empire 2: refused
        t.keys("Enter")
        check(t.wait_for("That log-on name already owns empire #2."), "F3: a log-on name held elsewhere is refused")
        t.keys("Space")
        t.text("ann lee")
        t.keys("Enter")
        t.text("Annex")
        t.keys("Enter")
        check(t.wait_for('"ANN LEE                  "'), "F3: empire 3 shows ANN LEE")
        t.keys("Escape")
        check(t.wait_for("Save Changes? [Y]/N"), "F3: the question to save")
        t.keys("Enter")
        check(t.wait_for("MAIN MENU"), "F3: back at the menu")
        after = empires(game)
        check(owner_fields(after[2]) == (1, "ANN LEE" + " " * 18, "Annex"), "F3: empire 3 belongs to ANN LEE")
        check(after[0] == before_f3[0] and after[1] == before_f3[1] and after[3] == before_f3[3],
              "F3: the other empires as maintenance and the door left them (the message kept)")
        check(without_owner(after[2]) == without_owner(before_f3[2]), "F3: empire 3 changed only in its owner")

        # The list shows what is stored.
        t.raw("\x1b[[C")
        t.keys("Enter")
        check(t.wait_for(" No.  NAME"), "F3 again: the list")
        shown = t.screen()
        for k in range(4):
            own, player, name = owner_fields(after[k])
            owner = {0: "UNOWNED", 255: "COMPUTER CONTROLLED"}.get(own, '"%s"' % player)
            expected = "%2d  %s  %s" % (k + 1, ('"%s"' % name) + " " * (25 - len(name)), owner)
            check(row(shown, 8 + k, 2).rstrip() == expected.rstrip(), "F3 again: line %d is %r" % (k + 1, expected))
        t.keys("Escape")
        check(t.wait_for("MAIN MENU"), "F3 again: nothing changed, no question")

        # F10 (VT220 form): the farewell stays on the terminal.
        t.raw("\x1b[21~")
        end = time.time() + 10
        while time.time() < end and not (os.path.exists(rc_file) and open(rc_file).read().strip()):
            time.sleep(0.1)
        time.sleep(0.2)
        check(os.path.exists(rc_file) and open(rc_file).read().strip() == "0", "F10: exit code 0")
        check("Thanks for supporting Vorathi Ascendra." in "\n".join(t.screen()), "F10: the farewell stays")
    finally:
        t.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not shutil.which("tmux"):
        check(False, "tmux is installed")
        return summary()
    bin_dir = os.path.abspath(sys.argv[1])
    game = tempfile.mkdtemp(prefix="va_vautil_e2e_")
    other = tempfile.mkdtemp(prefix="va_vautil_e2e_cmd_")
    try:
        run_utility(bin_dir, game, other)
    finally:
        shutil.rmtree(game, ignore_errors=True)
        shutil.rmtree(other, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
