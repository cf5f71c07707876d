#!/usr/bin/python3
"""The whole game as BBS callers and a sysop use it: scripted callers on
several nodes at once (each door on a pseudo-terminal) join, name their
empires and worlds, read and delete reports and messages, walk the command
centers and quit, while vamaint plays years between calls and sometimes
starts during one. Callers who rule an empire end their calls with a few
orders (tax rate, destroyers or armies built, the stardock's destroyers
commissioned, a fleet sent to another player's world, enemies and
neutrals, messages to other players). Afterwards every chain is whole (vadump exits 0); every save
reached the disk with the orders it held, or the door refused it with a
message; every message reached its addressee's mailbox; each caller was
shown every report and message his empire held; calls neither make nor
lose units; and across a year each player has what he had plus what his
worlds built, unless his reports tell of a battle, an assault or a colony.

Usage:
  whole_game_e2e.py BINDIR game YEARS CALLS_PER_YEAR [SEED]
  whole_game_e2e.py BINDIR kill KILLS [SEED]
  whole_game_e2e.py BINDIR load MAX_CALLERS
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pexpect

BIN = ""
NOW = "2024-03-05T14:00"
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what, flush=True)
    return condition


def program(name):
    return os.path.join(BIN, name)


def run(name, *args, cwd, keys=None, ok_codes=(0,)):
    env = dict(os.environ, VA_NOW=NOW, VA_SEED="42", VA_TOKEN_WAIT_MS="50")
    done = subprocess.run([program(name), *args], cwd=cwd, env=env, capture_output=True, timeout=600,
                          input=keys.encode() if keys else None)
    out = done.stdout.decode("cp437")
    if done.returncode not in ok_codes:
        raise AssertionError(f"{name} {' '.join(args)} exited {done.returncode}:\n{out[-3000:]}")
    return done.returncode, out


def write_door_sys(path, name, minutes=60):
    lines = ["COM0:", "19200", "8", "1", "19200", "Y", "Y", "Y", "Y", name, "Somewhere", "555-0100",
             "555-0101", "secret", "100", "5", "01/01/90", str(minutes * 60), str(minutes)]
    lines += [""] * (52 - len(lines))
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def unquote(value):
    """A value as vadump prints it, a text without its quotes and escapes."""
    value = value.strip()
    if len(value) >= 2 and value[0] == value[-1] == '"':
        value = re.sub(r'\\(x[0-9A-F]{2}|["\\])',
                       lambda m: bytes([int(m[1][1:], 16)]).decode("cp437") if m[1][0] == "x" else m[1], value[1:-1])
    return value.strip()


def dump_counts(game):
    """Per empire: fleets, ships and armies aboard, armies on planets, and the
    year each empire last saved; and the number of broken chains."""
    code, text = run("vadump", game, "player.dat", "planets.dat", "fleets.dat", "bases.dat", "results.dat",
                     "messages.dat", cwd=game, ok_codes=(0, 1))
    records = []
    current = None
    for line in text.splitlines():
        m = re.match(r"--- (\S+) record (\d+) ---", line)
        if m:
            current = {"_file": m[1]}
            records.append(current)
        elif current is not None and ": " in line and not line.startswith("empire "):
            key, value = line.split(": ", 1)
            current[key.strip()] = unquote(value)
    return code, records, text


class Caller(threading.Thread):
    """One call on one node, answering whatever the door asks by a plan; the
    transcript is kept for the checks."""

    SHIPS = ("destroyers", "cruisers", "battleships", "scouts", "transports", "armies")

    def __init__(self, game, node_dir, name, rng, empire_name, world_name, steps=6, token_wait_ms=300,
                 plan=()):
        super().__init__(daemon=True)
        # Orders given last in the call, so that the checks know what the
        # save must hold: ("tax", rate), ("enemy" | "neutral", empire),
        # ("message", empire, text). `orders` gets each one given, with
        # whether the door confirmed it.
        self.plan = list(plan)
        self.orders = []
        self.abandoned = []
        self.main_reached = False
        self.game, self.node_dir, self.name, self.rng = game, node_dir, name, rng
        self.empire_name, self.world_name, self.steps = empire_name, world_name, steps
        self.token_wait_ms = token_wait_ms
        self.seen = ""
        self.status = None
        self.error = None
        self.quit_sent = False
        self.timeouts = 0  # questions the script did not know
        self.unknown = []
        self.saved = False
        self.refused = False
        self.child = None
        self.started = threading.Event()
        self.quitting = threading.Event()  # set once the quit is confirmed: the save follows

    def run(self):
        try:
            self.call()
        except Exception as e:  # noqa: BLE001 - kept for the report
            self.error = f"{type(e).__name__}: {e}"

    def call(self):
        os.makedirs(self.node_dir, exist_ok=True)
        door_file = os.path.join(self.node_dir, "DOOR.SYS")
        write_door_sys(door_file, self.name)
        env = dict(os.environ, VA_NOW=NOW, VA_SEED=str(self.rng.randrange(1 << 30)))
        if self.token_wait_ms is not None:  # None: the door's own pause between tries
            env["VA_TOKEN_WAIT_MS"] = str(self.token_wait_ms)
        self.child = pexpect.spawn(program("vagame"), ["--stdio", door_file], cwd=self.game, env=env,
                                   encoding="cp437", timeout=60, dimensions=(25, 80))
        self.started.set()
        # Each question is matched up to the end of its line ("-> "), so
        # the general patterns below never see the tail of one already answered.
        questions = [
            "Display ANSI Colors", r"View Introduction\?", r"\(Press Return\)", "FIRST TIME COMMAND",
            "Would you like to join the current game", "Enter the name of your empire", r"<- Is this correct",
            "Name this world", r"View them\?", "Delete this report", r"Continue\?", "Delete Message",
            "MAIN COMMAND", "PLANET COMMAND", "FLEET COMMAND", "STARBASE COMMAND",
            "Are you sure you want to quit", "Would you like to rename your empire", pexpect.EOF,
            "COMMISSION COMMAND", "BUILD COMMAND", "GENERAL COMMAND", "MESSAGE COMMAND",
            r"\((\d+) - (\d+)\)", r"<A>bort", r"\[Y\]/N|Y/\[N\]|Y/N",
            pexpect.TIMEOUT, r"(which|ID number of)", r"Empire ID or <",
        ]
        prompts = [q if q in (pexpect.EOF, pexpect.TIMEOUT) or q == r"\(Press Return\)" else q + r"[^\r\n]*-> "
                   for q in questions]
        prompts.append(r"(^|\n) ?(\d+)->")  # a line of the message editor
        prompts.append(r"More\? \[Y\]es[^\r\n]*-> ")
        prompts.append(r"Map Command[^\r\n]*-> ")
        first_time_seen = 0
        steps = self.steps
        quiet = 0
        while True:
            i = self.child.expect(prompts, timeout=8)
            if i == 26:
                self.seen += self.child.before
                self.timeouts += 1
                self.unknown.append(self.seen[-160:])
                # A question this script does not know: Return, as a caller
                # who has run out of ideas would; a door that never asks
                # again has hung.
                quiet += 1
                if quiet > 6:
                    raise AssertionError("the door stopped answering")
                self.child.send("\r")
                continue
            quiet = 0
            self.seen += self.child.before + (self.child.after if isinstance(self.child.after, str) else "")
            if i == 18:
                break
            keys = "\r"
            if i == 0 or i == 1 or i == 17:
                keys = "n\r"
            elif i == 3:
                first_time_seen += 1
                # An empire taken on another node while this caller chose a
                # name: he tries again, as a player would.
                retry = first_time_seen <= 30 and "was taken while you were choosing" in self.seen
                keys = "J\r" if first_time_seen == 1 or retry else "Q\r"
            elif i == 4:
                keys = "y\r"
            elif i == 5:
                keys = self.empire_name + "\r"
            elif i == 6:
                keys = "y\r"
            elif i == 7:
                keys = self.world_name + "\r"
            elif i == 8:
                keys = "y\r"
            elif i in (9, 11):
                keys = self.rng.choice(["y\r", "\r"])
            elif i == 12:
                self.main_reached = True
                steps -= 1
                if steps <= 0 and self.plan:
                    self.give(self.plan.pop(0))
                    continue
                keys = "Q\r" if steps <= 0 else self.rng.choice(["P\r", "F\r", "G\r", "G\r", "B\r", "D\r", "X\r"])
            elif i in (13, 14, 15):
                steps -= 1
                menu = {13: "PDRTVBCLUCC", 14: "BFROCEDMSTLUDMD", 15: "SRVM"}[i]
                keys = "Q\r" if steps <= 0 or self.rng.random() < 0.15 else self.rng.choice(menu) + "\r"
            elif i == 16:
                keys = "y\r"
                self.quit_sent = True
                self.quitting.set()
            elif i in (19, 20, 21, 22):
                steps -= 1
                menu = {19: "VPRCNBFL", 20: "VPRCNIAL", 21: "SPCCCROE", 22: "LCSSSNRIDME"}[i]
                keys = "Q\r" if steps <= 0 or self.rng.random() < 0.15 else self.rng.choice(menu) + "\r"
            elif i == 23:
                low, high = int(self.child.match.group(1)), int(self.child.match.group(2))
                keys = "\r" if self.rng.random() < 0.4 else str(self.rng.randint(low, max(low, min(high, low + 20)))) + "\r"
            elif i == 24:
                keys = "A\r"
            elif i == 27:
                keys = self.rng.choice(["\r", "1\r", "2\r", "3\r", "4\r", "5\r", "6\r"])
            elif i == 28:
                keys = self.rng.choice(["1\r", "2\r", "3\r", "L\r", "\r"])
            elif i == 30:
                keys = self.rng.choice(["\r", "N\r", "NS\r"])
            elif i == 31:
                keys = "\r"
            elif i == 29:
                line_no = int(self.child.match.group(2))
                keys = "\r" if line_no > 3 or self.rng.random() < 0.3 else f"Greetings from {self.empire_name}\r"
            elif i == 25:
                keys = self.rng.choice(["y\r", "n\r", "\r"])
            self.child.send(keys)
        self.child.close()
        self.status = self.child.exitstatus
        self.refused = any(t in self.seen for t in ("Unable to access database", "Maintenance is still running",
                                                    "Sorry, but you already rule",
                                                    "The game was changed by maintenance")) or (
            "FIRST TIME COMMAND" in self.seen.rsplit("Are you sure you want to quit", 1)[0][-400:])

    def answer(self, pattern, keys, timeout=20):
        """Waits for `pattern` (a regular expression), then sends `keys`;
        returns what came before it."""
        i = self.child.expect([pattern, pexpect.TIMEOUT, pexpect.EOF], timeout=timeout)
        before = self.child.before
        self.seen += before + (self.child.after if i == 0 else "")
        if i != 0:
            raise AssertionError(f"no {pattern!r}: {self.seen[-300:]!r}")
        if keys is not None:
            self.child.send(keys)
        return before

    def give(self, order):
        """One order from the main menu, back to it. A door that is not
        quietly waiting at the menu (the walk above answered a question it
        did not know, so its keys may lag behind) gets no order."""
        try:
            self.child.expect(r"\S", timeout=1.0)
            self.seen += self.child.before + self.child.after
            self.abandoned.append(order)
            return
        except pexpect.TIMEOUT:
            pass
        try:
            self.give_order(order)
        except (AssertionError, pexpect.TIMEOUT, pexpect.EOF) as e:
            # EOF: the door ended the call (the game was changed under it,
            # which it says); the walk above sees the end too.
            if isinstance(self.child.before, str):
                self.seen += self.child.before
            self.abandoned.append(order)
            self.unknown.append(f"{order}: {type(e).__name__}"[:400])

    def give_order(self, order):
        kind = order[0]
        if kind == "tax":
            self.child.send("P\r")
            self.answer(r"PLANET COMMAND[^\r\n]*-> ", "T\r")
            self.answer(r"tax rate as an integer value \(0 - 100\): \[\d+\] -> ", f"{order[1]}\r")
            self.answer(r"\(Press Return\)", "\r")
            self.answer(r"PLANET COMMAND[^\r\n]*-> ", "Q\r")
            self.orders.append((order, True))
        elif kind == "build":
            # order[1] units of type order[2] (1 destroyers, 9 armies) on the
            # current world, when it can pay for one.
            _, count, unit = order
            word = {1: "destroyers", 9: "armies"}[unit]
            self.child.send("P\r")
            self.answer(r"PLANET COMMAND[^\r\n]*-> ", "B\r")
            self.answer(r"BUILD COMMAND[^\r\n]*-> ", "I\r")
            asked = self.child.expect([r"if done[^\r\n]*-> ", r"\(Press Return\)"], timeout=20)
            table = self.child.before
            self.seen += self.child.before + self.child.after
            if asked == 0 and f"<{unit}> {word.capitalize()}" in table:
                self.child.send(f"{unit}\r")
                self.answer(rf"How many new {word} do you wish to build[^\r\n]*\(0 - (\d+)\)[^\r\n]*-> ", None)
                count = min(count, int(self.child.match.group(1)))  # what the world can pay for
                self.child.send(f"{count}\r")
                self.orders.append((("build", count, unit), True))
                if self.child.expect([r"if done[^\r\n]*-> ", r"BUILD COMMAND[^\r\n]*-> "], timeout=20) == 0:
                    self.seen += self.child.before + self.child.after
                    self.child.send("0\r")
                    self.answer(r"BUILD COMMAND[^\r\n]*-> ", "Q\r")
                else:
                    self.seen += self.child.before + self.child.after
                    self.child.send("Q\r")
            else:
                self.child.send("0\r" if asked == 0 else "\r")
                self.answer(r"BUILD COMMAND[^\r\n]*-> ", "Q\r")
            self.answer(r"PLANET COMMAND[^\r\n]*-> ", "Q\r")
        elif kind == "commission":
            # The destroyers in the current world's stardock, as a new fleet.
            self.child.send("P\r")
            self.answer(r"PLANET COMMAND[^\r\n]*-> ", "C\r")
            start = len(self.seen)
            asked_unit = False
            for _ in range(30):
                self.child.expect([r"-> ", r"\(Press Return\) "], timeout=20)
                self.seen += self.child.before + self.child.after
                line = self.seen.rsplit("\n", 1)[-1]
                if "PLANET COMMAND" in line:
                    break
                if "COMMISSION COMMAND" in line:
                    offered = "F>leet, commission" in self.seen[start:] and "Commissioning the" not in self.seen[start:]
                    self.child.send("F\r" if offered and not asked_unit else "Q\r")
                elif "Enter the unit" in line:
                    self.child.send("0\r" if asked_unit or "<1>" not in self.seen[start:] else "1\r")
                    asked_unit = True
                else:
                    self.child.send("\r")
            else:
                raise AssertionError("commissioning did not end")
            self.orders.append((order, "Commissioning the" in self.seen[start:]))
            self.child.send("Q\r")
        elif kind == "move":
            # Fleet `order[1]` to sector (order[2], order[3]) at its top speed.
            _, fleet, x, y = order
            self.child.send("F\r")
            self.answer(r"FLEET COMMAND[^\r\n]*-> ", "O\r")
            replies = (("Give orders to which fleet", f"{fleet}\r"), ("corresponding to the mission", "1\r"),
                       ("Enter destination: X", f"{x}\r"), ("Enter destination: Y", f"{y}\r"))
            start = len(self.seen)
            for _ in range(30):
                self.child.expect([r"-> ", r"\(Press Return\) "], timeout=20)
                self.seen += self.child.before + self.child.after
                line = self.seen.rsplit("\n", 1)[-1]
                if "FLEET COMMAND" in line:
                    break
                self.child.send(next((k for p, k in replies if p in line), "\r"))
            else:
                raise AssertionError("the fleet orders did not end")
            self.orders.append((order, f"NEW ORDERS: Move to Sector ({x},{y})" in self.seen[start:]))
            self.child.send("Q\r")
        elif kind in ("enemy", "neutral"):
            self.child.send("G\r")
            self.answer(r"GENERAL COMMAND[^\r\n]*-> ", "E\r")
            self.answer(r"\[A\]bort\? -> ", "E\r" if kind == "enemy" else "N\r")
            self.answer(r"Empire ID or <L>\? \[0\] -> ", f"{order[1]}\r")
            done = self.child.expect([r"your ENEMY\.", r" neutral\.", r"\(Press Return\)"], timeout=20)
            self.seen += self.child.before + self.child.after
            self.orders.append((order, done == (0 if kind == "enemy" else 1)))
            if done != 2:
                self.answer(r"\(Press Return\)", "\r")
            else:
                self.child.send("\r")
            self.answer(r"GENERAL COMMAND[^\r\n]*-> ", "Q\r")
        elif kind == "message":
            self.child.send("G\r")
            self.answer(r"GENERAL COMMAND[^\r\n]*-> ", "C\r")
            # A message the caller began earlier in the call is dropped.
            if self.child.expect([r"Empire ID or <L>\? \[0\] -> ", r"continue with the same message\?[^\r\n]*-> "],
                                 timeout=20) == 1:
                self.seen += self.child.before + self.child.after
                self.child.send("n\r")
                self.answer(r"Empire ID or <L>\? \[0\] -> ", f"{order[1]}\r")
            else:
                self.seen += self.child.before + self.child.after
                self.child.send(f"{order[1]}\r")
            self.answer(r"(^|\n) 1->", order[2] + "\r")
            self.answer(r"(^|\n) 2->", "\r")
            self.answer(r"MESSAGE COMMAND[^\r\n]*-> ", "S\r")
            self.answer(r"Transmit message to [^\r\n]*\?[^\r\n]*-> ", "y\r")
            sent = self.child.expect([r"Transmission sent\.", r"\(Press Return\)"], timeout=30)
            self.seen += self.child.before + self.child.after
            self.orders.append((order, sent == 0))
            if sent == 0:
                self.answer(r"\(Press Return\)", "\r")
            else:
                self.child.send("\r")
            self.answer(r"MESSAGE COMMAND[^\r\n]*-> ", "Q\r")
            self.answer(r"Leave message in memory[^\r\n]*-> ", "n\r")
            self.answer(r"GENERAL COMMAND[^\r\n]*-> ", "Q\r")

    def kill(self):
        if self.child is not None and self.child.isalive():
            os.kill(self.child.pid, signal.SIGKILL)


def new_game(tmp, empires=9):
    game = os.path.join(tmp, "game")
    os.makedirs(game)
    run("vautil", "--new-game", str(empires), "--dir", game, cwd=tmp)
    return game


def token_files(game):
    return sorted(n for n in os.listdir(game) if n.lower().endswith(".tok"))


def chains_whole(game, when):
    code, _, text = dump_counts(game)
    broken = re.findall(r"BROKEN CHAIN:.*", text)
    return check(code == 0, f"{when}: vadump exit {code}: {broken[:5]}")


def maintenance_accepts(game, when):
    """vamaint /F /I on a copy: the integrity check passes; vafix on another
    copy, answered Y and Y, leaves no file larger than it was."""
    scratch = tempfile.mkdtemp(prefix="va_check_")
    try:
        a = os.path.join(scratch, "a")
        b = os.path.join(scratch, "b")
        shutil.copytree(game, a)
        shutil.copytree(game, b)
        code, out = run("vamaint", "/F", "/I", cwd=a, ok_codes=(0, 1, 2, 3, 4, 5, 6, 7, 8))
        ok = check(code == 0 and "failed integrity check" not in out,
                   f"{when}: vamaint /F /I exit {code}: {out[-800:]}")
        sizes = {n: os.path.getsize(os.path.join(b, n)) for n in os.listdir(b) if n.endswith(".dat")}
        code, out = run("vafix", b, cwd=scratch, keys="yy", ok_codes=(0, 1, 2, 3))
        grown = [n for n, s in sizes.items()
                 if os.path.exists(os.path.join(b, n)) and os.path.getsize(os.path.join(b, n)) > s]
        ok = check(not grown, f"{when}: vafix grew {grown}: {out[-800:]}") and ok
        return ok
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


CALLERS = [("Ann Archer", "Amber Reach", "Aster"), ("Bob Baker", "Basalt Union", "Brine"),
           ("Cid Cole", "Cobalt League", "Cinder"), ("Dee Dunn", "Dusk Throne", "Dune"),
           ("Eve Ellis", "Ember Pact", "Echo"), ("Fay Ford", "Flint Crown", "Fern"),
           ("Gus Gray", "Garnet Hold", "Glade"), ("Hal Hunt", "Helix Realm", "Haze"),
           ("Ivy Irwin", "Iron Circle", "Isle")]


# What the calls reached, for the summary line.
MILESTONES = ("PLANET COMMAND", "FLEET COMMAND", "STARBASE COMMAND", "COMMISSION COMMAND", "BUILD COMMAND",
              "GENERAL COMMAND", "MESSAGE COMMAND", "Commissioning", "Merging two fleets", "Creating the",
              "Transfer complete", "Report deleted", "Transmission sent.", "not available yet")


def units_of(records):
    """Per owner: every kind of starship in fleets, on stardocks and as
    starbases, and the armies on worlds and aboard transports. A call moves
    units between these places (commissioning, loading, detaching, merging)
    but never makes or destroys one."""
    totals = {}

    def add(owner, kind, n):
        t = totals.setdefault(owner, {})
        t[kind] = t.get(kind, 0) + n

    for r in records:
        owner = r.get("owner", "0")
        if owner == "0":
            continue
        if r["_file"] == "fleets.dat" and r.get("fleet_id", "0") != "0":
            for kind in ("destroyers", "cruisers", "battleships", "scouts", "etacs"):
                add(owner, kind, int(r.get(kind, "0")))
            add(owner, "transports", int(r.get("empty_transports", "0")) + int(r.get("loaded_transports", "0")))
            add(owner, "armies", int(r.get("loaded_transports", "0")))
        elif r["_file"] == "planets.dat":
            dock = [int(v) for v in r.get("stardock[1..8]", "0 0 0 0 0 0 0 0").split()]
            for kind, n in zip(("destroyers", "cruisers", "battleships", "scouts", "transports", "etacs",
                                "starbases"), dock):
                add(owner, kind, n)
            add(owner, "armies", int(r.get("armies", "0")))
        elif r["_file"] == "bases.dat":
            add(owner, "starbases", 1)
    return totals


def chains_of(text, file):
    """Per empire, the record numbers of its chain in `file` as vadump walked it."""
    chains = {}
    section = re.search(r"=== " + re.escape(file) + r" chains of the empires[^\n]*\n((?:empire \d+: [^\n]*\n?)*)", text)
    if section:
        for m in re.finditer(r"empire (\d+): ([^\n]*)", section[1]):
            chains[int(m[1])] = [] if m[2] == "none" else [int(k) for k in m[2].split()]
    return chains


def file_records(records, file):
    return [r for r in records if r["_file"] == file]


def item_lines(texts, chain):
    """The records of each report or message of a chain: its first record
    (which the chain links) and the lines that follow it."""
    lines = []
    for k in chain:
        count = int(texts[k - 1].get("line_count", "1")) if k <= len(texts) else 0
        lines += [texts[r - 1] for r in range(k, min(k + max(count, 1), len(texts) + 1))]
    return lines


def empire_of(records, name):
    """The number of the empire a caller rules, 0 when none."""
    for k, e in enumerate(file_records(records, "player.dat"), 1):
        if e.get("player_name", "").strip() == name.upper():
            return k
    return 0


def mailboxes(records, text):
    """Per empire: the lines of its reports and of its messages, as their readers show them."""
    lines = {}
    for file, form in (("results.dat", "report"), ("messages.dat", "message")):
        texts = file_records(records, file)
        for empire, chain in chains_of(text, file).items():
            lines.setdefault(empire, {"report": [], "message": []})[form] = [
                r.get("text", "") for r in item_lines(texts, chain)]
    return lines


# Texts of the reports that account for ships or armies gained or lost in a
# year: battles, assaults, bombing, captures and colonies.
ACCOUNTED = re.compile(r"lost|destroy|captur|conquor|invad|blitz|bomb|ambush|attacked|intercept|killed|"
                       r"terraform|taken", re.I)


def built_orders(records):
    """Per owner and kind: the units its worlds have ordered, which the year builds."""
    kinds = ("destroyers", "cruisers", "battleships", "scouts", "transports", "etacs", "starbases", None, "armies")
    built = {}
    for p in file_records(records, "planets.dat"):
        owner = p.get("owner", "0")
        orders = [int(v) for v in p.get("build[1..10]", "0 " * 10).split()]
        for kind, n in zip(kinds, orders):
            if kind and n:
                built.setdefault(owner, {})[kind] = built.setdefault(owner, {}).get(kind, 0) + n
    return built


def year_accounts(before, after, after_text, game_year, year):
    """A maintenance year: each player's ships and armies are what he had plus
    what his worlds built, unless his new reports (those of game year
    `game_year` on) tell of a battle, an assault or a colony."""
    units0, units1, built = units_of(before), units_of(after), built_orders(before)
    chains1 = chains_of(after_text, "results.dat")
    reports = file_records(after, "results.dat")
    empires0, empires1 = file_records(before, "player.dat"), file_records(after, "player.dat")
    for k, (e0, e1) in enumerate(zip(empires0, empires1), 1):
        # Rogues, empires in civil disorder and autopilots build by the rules' own orders.
        if any(e.get("ownership") != "1" or e.get("autopilot") != "0" for e in (e0, e1)):
            continue
        new = [r.get("text", "") for r in item_lines(reports, chains1.get(k, []))
               if int(r.get("year", "0")) >= game_year]
        told = any(ACCOUNTED.search(t) for t in new)
        owner = str(k)
        for kind in ("destroyers", "cruisers", "battleships", "scouts", "transports", "etacs", "starbases", "armies"):
            had = units0.get(owner, {}).get(kind, 0) + built.get(owner, {}).get(kind, 0)
            has = units1.get(owner, {}).get(kind, 0)
            check(has == had or told, f"year {year}: empire {k} has {has} {kind}, had {had} with its builds, "
                                      f"and no report tells why: {new}")


def plan_orders(rng, me, others, empire_name, tag, homes):
    """A few orders for a caller who rules empire `me`; `others` are the
    empires that have joined, `homes` the sectors of their first worlds."""
    plan = []
    for n in range(rng.randint(1, 3)):
        what = rng.choice(("tax", "enemy", "message", "message", "build", "build", "move", "commission"))
        if what == "commission":
            plan.append(("commission",))
        elif what == "move":
            if others:
                plan.append(("move", rng.randint(1, 4), *homes[rng.choice(others)]))
        elif what == "build":
            plan.append(("build", rng.randint(1, 3), rng.choice((1, 9))))
        elif what == "tax":
            plan.append(("tax", rng.randint(20, 70)))
        elif what == "enemy":
            plan.append((rng.choice(("enemy", "neutral")), rng.choice([e for e in range(1, 10) if e != me])))
        elif others:
            plan.append(("message", rng.choice(others), f"Order {tag}.{n} from {empire_name}"))
    return plan


def orders_reached(year, batch, ids, before, records, text):
    """Every order a caller gave is in the files, or the door refused it with a message."""
    empires = file_records(records, "player.dat")
    messages = file_records(records, "messages.dat")
    chains = chains_of(text, "messages.dat")
    shown = {ids.get(c.name): c.seen for c in batch}
    for c in batch:
        k = ids.get(c.name) or empire_of(records, c.name)
        saved = c.quit_sent and not c.refused and c.error is None and c.status == 0
        # The last of each kind of order stands.
        final = {}
        for order, confirmed in c.orders:
            if order[0] == "tax":
                final["tax"] = (order, confirmed)
            elif order[0] in ("enemy", "neutral"):
                final[("enemy", order[1])] = (order, confirmed)
            elif order[0] == "move":
                final[("move", order[1])] = (order, confirmed)
        for order, confirmed in c.orders:
            what = f"year {year}: {c.name} (empire {k}) gave {order}"
            if order[0] == "tax" and saved and final["tax"][0] is order:
                check(empires[k - 1].get("tax_rate") == str(order[1]),
                      f"{what}; tax_rate is {empires[k - 1].get('tax_rate')}")
            elif order[0] in ("enemy", "neutral") and saved and final[("enemy", order[1])][0] is order:
                flags = empires[k - 1].get("enemy[1..25]", "").split()
                check(confirmed and flags[order[1] - 1] == ("1" if order[0] == "enemy" else "0"),
                      f"{what}; confirmed {confirmed}, enemy flags {flags}")
            elif order[0] == "build" and saved:
                ordered = sum(int(p.get("build[1..10]", "0 " * 10).split()[order[2] - 1])
                              for p in file_records(records, "planets.dat") if p.get("owner") == str(k))
                check(ordered >= order[1], f"{what}; its worlds have {ordered} of them on order")
            elif order[0] == "commission" and saved and confirmed:
                docked = [sum(int(p.get("stardock[1..8]", "0 " * 8).split()[0])
                              for p in file_records(r, "planets.dat") if p.get("owner") == str(k))
                          for r in (before, records)]
                check(docked[1] < docked[0], f"{what}; its stardocks held {docked[0]} destroyers, now {docked[1]}")
            elif order[0] == "move" and saved and confirmed and final[("move", order[1])][0] is order:
                mine = [f for f in file_records(records, "fleets.dat")
                        if f.get("owner") == str(k) and f.get("fleet_id") == str(order[1])]
                check(any(f.get("mission") == "1" and (f.get("target_x"), f.get("target_y")) == tuple(map(str, order[2:]))
                          for f in mine), f"{what}; the fleet holds {[(f.get('mission'), f.get('target_x'), f.get('target_y')) for f in mine]}")
            elif order[0] == "message":
                if not confirmed:
                    check(any(t in c.seen for t in ("Message not saved", "aborted", "Timeout")),
                          f"{what}: neither sent nor refused: {c.seen[-600:]!r}")
                    continue
                # In the addressee's mailbox, or already read by him in this round of calls.
                held = any(messages[r - 1].get("text") == order[2] and messages[r - 1].get("sender") == str(k)
                           for r in chains.get(order[1], []) if r <= len(messages))
                check(held or "> " + order[2] in shown.get(order[1], ""),
                      f"{what}: not in empire {order[1]}'s messages {chains.get(order[1])}")


def mail_shown(year, batch, ids, boxes):
    """Each caller who came in was shown every report and message his
    empire held when the calls began."""
    for c in batch:
        k = ids.get(c.name)
        if not k or not c.main_reached or c.refused or c.error is not None:
            continue
        box = boxes.get(k, {"report": [], "message": []})
        for form, header, line in (("report", "Reports: Current game year is", " -> {}"),
                                   ("message", "Messages: Current game year is", "> {}")):
            lines = [t for t in box[form] if t.strip()]
            if not lines:
                continue
            missing = [t for t in lines if line.format(t) not in c.seen]
            check(header in c.seen and not missing,
                  f"year {year}: {c.name} (empire {k}) was not shown {len(missing)} of his {len(lines)} "
                  f"{form} lines, e.g. {missing[:3]}")


def play_game(years, calls_per_year, seed):
    rng = random.Random(seed)
    tmp = tempfile.mkdtemp(prefix="va_whole_")
    try:
        game = new_game(tmp)
        joined = set()
        calls = 0
        orders = abandoned = 0
        reached = {}
        for year in range(years):
            _, before, before_text = dump_counts(game)
            ids = {name: empire_of(before, name) for name, _, _ in CALLERS}
            ids = {name: k for name, k in ids.items() if k}
            boxes = mailboxes(before, before_text)
            homes = {}
            for p in file_records(before, "planets.dat"):
                homes.setdefault(int(p.get("owner", "0")), (int(p["x"]), int(p["y"])))
            batch = []
            nodes = rng.randint(2, 4)
            for n in range(min(calls_per_year, nodes * 2)):
                who = rng.randrange(len(CALLERS))
                if any(c.name == CALLERS[who][0] for c in batch):
                    continue
                name, empire, world = CALLERS[who]
                plan = plan_orders(rng, ids[name], [k for k in ids.values() if k != ids[name]], empire,
                                   f"{year}.{n}", homes) if name in ids else ()
                batch.append(Caller(game, os.path.join(tmp, f"node{len(batch) + 1}"), name, rng, empire, world,
                                    steps=rng.randint(3, 14), plan=plan))
            for c in batch:
                c.start()
                time.sleep(rng.random() * 0.3)
            during = rng.random() < 0.25
            if during:
                # The sysop's event starts while callers are on: the doors see
                # Main.Tok and either finish first or are refused with a message.
                time.sleep(rng.random() * 1.5)
                run("vamaint", "/I", cwd=game, ok_codes=(0, 1, 2, 3, 4, 5, 6, 7, 8))
            for c in batch:
                c.join(180)
                calls += 1
                orders += len(c.orders)
                abandoned += len(c.abandoned)
                check(not c.is_alive(), f"year {year}: {c.name}'s call did not end")
                check(c.error is None, f"year {year}: {c.name}: {c.error}\n{c.seen[-1500:]}")
                check(c.status == 0, f"year {year}: {c.name}'s door exited {c.status}")
                for what in MILESTONES:
                    reached[what] = reached.get(what, 0) + c.seen.count(what)
                if "you are \"" in c.seen:
                    joined.add(c.name)
            check(token_files(game) == [], f"year {year}: tokens left after the calls: {token_files(game)}")
            chains_whole(game, f"year {year} after calls")
            # Every caller who got past the quit question and was not refused has his save on disk.
            code, records, text = dump_counts(game)
            empires = file_records(records, "player.dat")
            for c in batch:
                if c.quit_sent and not c.refused and c.error is None and not during:
                    mine = [e for e in empires if e.get("player_name", "").strip() == c.name.upper()]
                    check(len(mine) == 1, f"year {year}: {c.name} owns {len(mine)} empires after saving: "
                                          f"{[e.get('player_name') for e in empires]}\n"
                                          f"{c.seen[-4000:-2200]}")
            if not during:
                # Calls neither build nor lose ships: the fleets hold what they held.
                check(units_of(before) == units_of(records), f"year {year}: ships changed during the calls")
                orders_reached(year, batch, ids, before, records, text)
                mail_shown(year, batch, ids, boxes)
                game_year = int(re.search(r"year: (\d+)", run("vadump", game, "ascendra.dat", cwd=game)[1])[1])
                run("vamaint", "/I", cwd=game, ok_codes=(0,))
                _, after, after_text = dump_counts(game)
                year_accounts(records, after, after_text, game_year, year)
            chains_whole(game, f"year {year} after maintenance")
        code, records, text = dump_counts(game)
        check(code == 0, "final chains")
        print(f"{years} years, {calls} calls, {orders} orders given ({abandoned} not: the door was busy), "
              f"{len(joined)} empires joined", flush=True)
        check(orders > abandoned, "most orders could not be given")
        print("reached: " + ", ".join(f"{k!r} {v}" for k, v in reached.items()), flush=True)
        for what in ("PLANET COMMAND", "FLEET COMMAND"):
            check(reached.get(what, 0) > 0, f"no call reached {what}")
        check(len(joined) >= min(len(CALLERS), 3), f"only {len(joined)} empires were joined")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def kill_test(kills, seed):
    rng = random.Random(seed)
    tmp = tempfile.mkdtemp(prefix="va_kill_")
    try:
        game = new_game(tmp)
        # Players with reports to read and delete.
        for name, empire, world in CALLERS[:4]:
            c = Caller(game, os.path.join(tmp, "node1"), name, rng, empire, world, steps=1)
            c.run()
            check(c.status == 0 and c.error is None, f"{name} could not join: {c.error}")
        for _ in range(3):
            run("vamaint", "/I", cwd=game)
        held = 0  # kills that left a token: the door died inside a file operation
        for k in range(kills):
            name, empire, world = CALLERS[rng.randrange(5)]  # the fifth one joins in a killed call
            c = Caller(game, os.path.join(tmp, "node1"), name, rng, empire, world, steps=rng.randint(2, 6))
            c.start()
            c.started.wait(10)
            how = rng.random()
            if how < 0.2:
                # A door on another node died holding Player.Tok: this one's
                # save takes its other tokens and waits for that one.
                c.quitting.wait(60)
                open(os.path.join(game, "player.tok"), "wb").close()
                time.sleep(rng.random() * 0.6)
            elif how < 0.5:
                # Into the save at the end of the call: the files are being written.
                c.quitting.wait(60)
                time.sleep(rng.random() * 0.01)
            else:
                time.sleep(rng.random() * 4)
            c.kill()
            c.join(60)
            held += bool(set(token_files(game)) - {"player.tok"})
            maintenance_accepts(game, f"kill {k + 1} ({name})")
            # The sysop's next event clears the killed door's tokens; every
            # few kills a year passes, filing new reports.
            run("vamaint", "/F", "/I", cwd=game, ok_codes=(0,))
            if k % 5 == 4:
                run("vamaint", "/I", cwd=game, ok_codes=(0,))
            check(token_files(game) == [], f"kill {k + 1}: tokens left after maintenance: {token_files(game)}")
        print(f"{kills} kills, {held} of them holding a token", flush=True)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def load_test(max_callers):
    """The most callers on separate nodes at once whose saves all land: each
    has joined on an earlier call; now all call together, walk the command
    centers and quit, saving, with the door's own token pauses (a door that
    cannot get a token within them reports a timeout and saves nothing)."""
    tmp = tempfile.mkdtemp(prefix="va_load_")
    best = 0
    try:
        game = new_game(tmp, empires=25)
        names = [(f"Caller{i:02d} Test", f"Realm {i:02d}", f"World {i:02d}") for i in range(max_callers)]
        for i, (nm, e, w) in enumerate(names):
            c = Caller(game, os.path.join(tmp, "node1"), nm, random.Random(i), e, w, steps=1)
            c.run()
            check(c.status == 0 and c.quit_sent and not c.refused, f"{nm} could not join: {c.error}")
        run("vamaint", "/I", cwd=game)  # a new year: every save changes player.dat
        for n in range(2, max_callers + 1):
            year = int(re.search(r"year: (\d+)", run("vadump", game, "ascendra.dat", cwd=game)[1])[1])
            rng = random.Random(n)
            callers = [Caller(game, os.path.join(tmp, f"node{i + 1}"), nm, rng, e, w, steps=4, token_wait_ms=None)
                       for i, (nm, e, w) in enumerate(names[:n])]
            start = time.time()
            for c in callers:
                c.start()
            for c in callers:
                c.join(600)
            took = time.time() - start
            empires = {r.get("player_name"): r for r in dump_counts(game)[1] if r["_file"] == "player.dat"}
            saved = [c for c in callers if c.status == 0 and c.error is None and c.quit_sent
                     and "A timeout error" not in c.seen
                     and empires.get(c.name.upper(), {}).get("last_played_year") == str(year)]
            ok = len(saved) == n and token_files(game) == []
            print(f"{n} callers at once: {len(saved)} saved in {took:.1f} s", flush=True)
            if not ok:
                for c in callers:
                    if c not in saved:
                        print(f"  {c.name}: exit {c.status}, error {c.error}:\n{c.seen[-600:]}")
                        break
                break
            best = n
            run("vamaint", "/I", cwd=game)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print(f"most callers at once that all saved: {best}")


def main():
    global BIN
    BIN = sys.argv[1]
    mode = sys.argv[2]
    if mode == "game":
        play_game(int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    elif mode == "kill":
        kill_test(int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    elif mode == "load":
        load_test(int(sys.argv[3]))
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
