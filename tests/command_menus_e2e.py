#!/usr/bin/python3
"""End-to-end test of the command menus as a caller sees them: vagame on a
game made by vautil --new-game 4, the caller on a pseudo-terminal in an
80 x 24 window read by a terminal emulator (pyte), Enter sent as a telnet
CR NUL. From the main menu: the planet, fleet and starbase menus with their
boxes, prompts and help, stacked commands, and the way back.

Usage: command_menus_e2e.py PATH/TO/vagame PATH/TO/vautil
"""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import Caller, check, new_owned_game, pump, spawn_on_pty, summary, wait_exit  # noqa: E402

ENV = dict(os.environ, VA_NOW="2024-03-05T14:00", VA_SEED="11", VA_TOKEN_WAIT_MS="10")
WAIT = 10.0
ENTER = b"\r\x00"

PLANET_BOX = [
    "PLANET COMMAND CENTER:     B>UILD MENU...",
    "  H>elp with commands      C>OMMISSION SHIPS MENU..  T>ax rate (all planets)",
    "  Q>uit to main menu       D>etailed Planet List     S>corch planet ON/OFF",
    "  X>pert mode ON/OFF       P>lanets, Brief List      L>oad Armies to Transports",
    "  V>iew partial starmap    R>eview a Planet          U>nload Armies from Transp",
]
FLEET_BOX = [
    "FLEET COMMAND CENTER:    B>rief List of Fleets     E>TA calculation",
    "  H>elp with commands    F>leets/Detailed List     D>etach a Fleet",
    "  Q>uit to main menu     R>eview a Fleet           M>erge a Fleet",
    "  X>pert mode ON/OFF     O>rder fleet on mission   T>ransfer (reassign) ships",
    "  S>TARBASE MENU...      C>hange a fleet's ROE     L>oad Armies to Transports",
    "  V>iew partial Starmap  A>lter a fleet's ID       U>nload Armies from Transprt",
]
STARBASE_BOX = [
    "STARBASE CONTROL:            X>pert mode ON/OFF",
    "  H>elp with commands        S>tarbases-List        V>iew Partial Star Map",
    "  Q>uit to Fleet Command     R>eview a Starbase     M>ove/Halt Starbase",
]
PLANET_PROMPT = "PLANET COMMAND <-H Q X V B C D P R T S L U->"
FLEET_PROMPT = "FLEET COMMAND <-H Q X S V B F R O C A E D M T L U->"
STARBASE_PROMPT = "STARBASE COMMAND <-H Q X S R V M ->"
MAIN_PROMPT = "MAIN COMMAND <-H Q X G P F A B D->"


def make_game(vautil):
    game = new_owned_game(vautil, ENV, "va_menus_e2e_")
    lines = ["-"] * 37
    lines[0] = "COM0:"
    lines[4] = "38400"
    lines[9] = "Fay Wray"
    lines[18] = "60"
    with open(os.path.join(game, "DOOR.SYS"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return game


class Session:
    def __init__(self, vagame, game):
        self.proc, self.fd = spawn_on_pty([vagame, "--stdio", "door.sys"], cwd=game, env=ENV)
        self.caller = Caller(rows=24)
        self.mark = 0

    def plain(self):
        """Everything received, without the colour and cursor sequences."""
        return re.sub(r"\x1b\[[0-9;]*[A-Za-z]", "", self.caller.all_text())

    def send(self, text):
        """Types a line: the text, then Enter; remembers where its answer starts."""
        self.mark = len(self.plain())
        os.write(self.fd, text.encode("cp437") + ENTER)

    def since(self):
        """Everything received since the last line was typed."""
        return self.plain()[self.mark:]

    def wait_for(self, text, timeout=WAIT):
        return pump(self.fd, self.caller, lambda c: text in self.since(), timeout)

    def rows(self):
        return [line.rstrip() for line in self.caller.screen.display]

    def box_shown(self, box):
        """The box's lines stand on consecutive screen rows."""
        rows = self.rows()
        for i in range(len(rows) - len(box) + 1):
            if rows[i:i + len(box)] == box:
                return True
        return False


def reach_main_menu(s):
    check(s.wait_for("Display ANSI Colors"), "ANSI question shown")
    s.send("y")
    for _ in range(15):
        if pump(s.fd, s.caller, lambda c: MAIN_PROMPT in s.since(), 1.5):
            return True
        last = [l for l in s.rows() if l.strip() and "Minutes Left" not in l]
        prompt = last[-1] if last else ""
        s.send("Terra" if "Name this world" in prompt else "y" if "Is this correct?" in prompt else "")
    return MAIN_PROMPT in s.since()


def menu(s, typed, prompt, box, name):
    s.send(typed)
    if check(s.wait_for(prompt), name + ": prompt shown"):
        check(s.box_shown(box), name + ": box laid out row by row")


def main():
    vagame, vautil = sys.argv[1], sys.argv[2]
    game = make_game(vautil)
    try:
        s = Session(vagame, game)
        if not check(reach_main_menu(s), "main menu reached"):
            return summary()

        # Planet menu, its help with the pause, back to the main menu.
        menu(s, "p", PLANET_PROMPT, PLANET_BOX, "planet")
        s.send("h")
        check(s.wait_for("(Press Return)"), "planet help pauses")
        check("Help - Planet Command Center command descriptions:" in s.since(), "planet help title")
        check("<U> - unloads one or more armies from a fleet to a planet" in s.since(), "planet help lines")
        s.send("")
        check(s.wait_for(PLANET_PROMPT), "planet menu after the help")
        menu(s, "q", MAIN_PROMPT, ["MAIN MENU:"], "back to main from planet")

        # Fleet menu, starbase menu and its help, back to the fleet menu.
        menu(s, "f", FLEET_PROMPT, FLEET_BOX, "fleet")
        menu(s, "s", STARBASE_PROMPT, STARBASE_BOX, "starbase")
        s.send("h")
        check(s.wait_for("(Press Return)"), "starbase help pauses")
        check("<Q> - quits the Starbase Control menu & returns you to the Fleet Command Center" in s.since(),
              "starbase help lines")
        s.send("")
        check(s.wait_for(STARBASE_PROMPT), "starbase menu after the help")
        menu(s, "q", FLEET_PROMPT, FLEET_BOX, "back to fleet from starbase")
        s.send("h")
        check(s.wait_for("(Press Return)"), "fleet help pauses")
        check("<A>" not in s.since() and "<X> - hide/show menus" in s.since(), "fleet help has no line for A")
        s.send("")
        check(s.wait_for(FLEET_PROMPT), "fleet menu after the help")
        s.send("z")
        check(s.wait_for("(Press Return)"), "unknown fleet letter pauses")
        check('"z" is not an option' in s.since(), "unknown fleet letter answered")
        s.send("")
        menu(s, "q", MAIN_PROMPT, ["MAIN MENU:"], "back to main from fleet")

        # Stacked commands: F, S, H and the way back, without their boxes.
        s.send("f s h q q")
        check(s.wait_for(MAIN_PROMPT), "stacked line runs back to the main menu")
        seen = s.since()
        check("Help - Starbase Control command descriptions:" in seen, "stacked: starbase help shown")
        check("FLEET COMMAND CENTER:" not in seen and "STARBASE CONTROL:" not in seen,
              "stacked: no boxes while commands wait")
        check(seen.find(FLEET_PROMPT) < seen.find(STARBASE_PROMPT) < seen.find(MAIN_PROMPT),
              "stacked: fleet, starbase, then main prompt")
        check("(Press Return)" not in seen, "stacked: no pause while commands wait")

        # One word of two letters is refused.
        s.send("fs")
        check(s.wait_for("(Press Return)"), "illegal stacked word pauses")
        check("Illegal stacked commands. Try <H> for help with commands." in s.since(),
              "illegal stacked word answered")
        s.send("")
        check(s.wait_for(MAIN_PROMPT), "main menu after the illegal word")

        s.send("q")
        check(s.wait_for("Are you sure you want to quit?"), "quit confirmation")
        s.send("y")
        check(s.wait_for("Returning you back to"), "goodbye line")
        check(wait_exit(s.proc, WAIT) == 0, "exit code 0")
        os.close(s.fd)
    finally:
        shutil.rmtree(game, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
