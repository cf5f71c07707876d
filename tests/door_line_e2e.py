#!/usr/bin/python3
"""End-to-end tests of what callers and sysops meet at the door's line: the
real vagame on a game made by vautil, the caller on a pseudo-terminal whose
screen is read by a terminal emulator (pyte, which like xterm does not home
the cursor on a clear), typing as today's terminals do: arrow and function
keys as escape sequences, CR NUL for Enter. Also the door started with no
terminal for a local call, and both vagame and vamaint in a game directory
their user may not write.

Usage: door_line_e2e.py BINDIR
"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import Caller, check, pump, spawn_on_pty, summary, wait_exit, write_door_sys  # noqa: E402

ENV = dict(os.environ, VA_NOW="2024-03-05T14:00", VA_SEED="11", VA_TOKEN_WAIT_MS="10")
WAIT = 10.0
ENTER = b"\r\0"  # what a telnet client sends for Enter


def make_game(bindir, root):
    game = os.path.join(root, "game")
    os.makedirs(game)
    subprocess.run([os.path.join(bindir, "vautil"), "--new-game", "4"], cwd=game, env=ENV, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return game


def row_of(caller, text):
    for i, line in enumerate(caller.screen.display):
        if text in line:
            return i
    return None


def empire_name(bindir, game, record):
    out = subprocess.run([os.path.join(bindir, "vadump"), game, "player.dat"], cwd=game, env=ENV,
                         capture_output=True, check=True).stdout.decode("cp437")
    current = None
    for line in out.splitlines():
        if line.startswith("--- ") and " record " in line:
            current = int(line.split(" record ")[1].split()[0])
        elif current == record and line.startswith("empire_name: "):
            return line.split(": ", 1)[1].strip('"').rstrip()
    return None


def test_newcomer_on_a_modern_terminal(bindir, root):
    """A newcomer joins with ANSI on, Enter as CR NUL, and cursor keys pressed
    while typing the empire's name."""
    game = make_game(bindir, os.path.join(root, "modern"))
    write_door_sys(os.path.join(game, "door.sys"), 0)
    proc, master = spawn_on_pty([os.path.join(bindir, "vagame"), "--stdio", "door.sys"], cwd=game, env=ENV)
    caller = Caller()

    def until(cond, timeout=WAIT):
        return pump(master, caller, lambda c: cond(c.text()), timeout)

    def send(data):
        os.write(master, data)

    try:
        check(until(lambda t: "Display ANSI Colors" in t), "modern: ANSI question")
        send(b"y" + ENTER)
        check(until(lambda t: "Ver 1.11" in t and "(Press Return)" in t), "modern: title")
        send(ENTER)
        # CR NUL is one Enter: the credits wait for their own.
        check(until(lambda t: "Halvarsoft" in t and "(Press Return)" in t), "modern: credits shown")
        pump(master, caller, lambda c: False, 0.7)
        check("Somewhere between Andromeda" not in caller.all_text(),
              "modern: the NUL after CR did not pass the credits' (Press Return)")
        send(ENTER)
        check(until(lambda t: "Somewhere between Andromeda" in t and "(Press Return)" in t),
              "modern: introduction shown")
        pump(master, caller, lambda c: False, 0.7)
        check("FIRST TIME COMMAND" not in caller.all_text(),
              "modern: the NUL after CR did not pass the introduction's (Press Return)")
        send(ENTER)
        check(until(lambda t: "FIRST TIME COMMAND" in t), "modern: first-time menu")
        # The menu follows a clear screen: it must start at the top, not where
        # the cursor was.
        row = row_of(caller, "FIRST TIME MENU")
        check(row is not None and row <= 3, "modern: the menu after a clear is drawn at the top (row %s)" % row)
        send(b"J" + ENTER)
        check(until(lambda t: "Would you like to join the current game" in t), "modern: join question")
        send(b"y" + ENTER)
        check(until(lambda t: "Enter the name of your empire" in t), "modern: name prompt")
        for part in (b"A", b"b", b"\x1b[D", b"c", b"\x1bOA", b"d", b"\x1b[1~", b"e", b"\x1b[15~", b"f"):
            send(part)
            time.sleep(0.05)
        send(ENTER)
        check(until(lambda t: "<- Is this correct" in t), "modern: name confirmation")
        check('"Abcdef" <- Is this correct' in caller.text(),
              "modern: the name holds no part of the escape sequences")
        send(ENTER)
        check(until(lambda t: "(Press Return)" in t), "modern: status screen")
        check("Fay, you are \"Abcdef\", (Empire #1)" in caller.all_text(), "modern: status line")
        send(ENTER)
        check(until(lambda t: "Name this world" in t), "modern: world name prompt")
        send(b"Terra" + ENTER)
        check(until(lambda t: "<- Is this correct" in t), "modern: world confirmation")
        send(b"y" + ENTER)
        check(until(lambda t: "MAIN COMMAND" in t), "modern: main menu")
        row = row_of(caller, "MAIN MENU")
        check(row is not None and row <= 3, "modern: the main menu is drawn at the top (row %s)" % row)
        send(b"Q" + ENTER)
        check(until(lambda t: "Are you sure you want to quit" in t), "modern: quit question")
        send(b"y" + ENTER)
        check(wait_exit(proc, WAIT) == 0, "modern: exit code 0")
        check(empire_name(bindir, game, 1) == "Abcdef", "modern: player.dat holds the typed name")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(master)


def test_local_call_without_a_terminal(bindir, root):
    """A door file for a local call, standard input a pipe or /dev/null and no
    --stdio: the door must say why and end, not poll for keys forever."""
    for what, stdin in (("/dev/null", subprocess.DEVNULL), ("a pipe", subprocess.PIPE)):
        game = make_game(bindir, os.path.join(root, "local-" + what.replace("/", "")))
        write_door_sys(os.path.join(game, "DOOR.SYS"), 0)
        proc = subprocess.Popen([os.path.join(bindir, "vagame"), "DOOR.SYS"], cwd=game, env=ENV, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        try:
            _, err = proc.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            check(False, "local call on %s: the door ended" % what)
            continue
        check(proc.returncode == 0, "local call on %s: exit code 0" % what)
        check(b"no terminal" in err, "local call on %s: standard error says why" % what)
        log = os.path.join(game, "errors.txt")
        text = open(log, encoding="cp437").read() if os.path.exists(log) else ""
        check("no terminal" in text, "local call on %s: Errors.Txt says why" % what)
        check(not [n for n in os.listdir(game) if n.lower().endswith(".tok")], "local call on %s: no tokens" % what)


def as_other_user():
    """preexec_fn and a description for running a program as a user who may
    not write the game directory: nobody when this runs as root (who may
    write anywhere), else this user with the directory made read-only."""
    if os.geteuid() != 0:
        return None, "this user"
    nobody = pwd.getpwnam("nobody")

    def drop():
        os.setgroups([])
        os.setgid(nobody.pw_gid)
        os.setuid(nobody.pw_uid)
    return drop, "nobody"


def test_game_directory_without_write_access(bindir, root):
    base = os.path.join(root, "readonly")
    game = make_game(bindir, base)
    write_door_sys(os.path.join(game, "door.sys"), 0)
    # The programs where the other user may run them.
    progs = os.path.join(base, "bin")
    os.makedirs(progs)
    for name in ("vagame", "vamaint"):
        shutil.copy2(os.path.join(bindir, name), os.path.join(progs, name))
        os.chmod(os.path.join(progs, name), 0o755)
    for d in (root, base, progs):
        os.chmod(d, 0o755)
    drop, who = as_other_user()
    os.chmod(game, 0o755 if drop else 0o555)
    try:
        proc, master = spawn_on_pty([os.path.join(progs, "vagame"), "--stdio", "door.sys"], cwd=game, env=ENV,
                                    preexec_fn=drop)
        caller = Caller()
        line = "Cannot create token file setup.tok: Permission denied"
        check(pump(master, caller, lambda c: line in c.all_text(), WAIT),
              "read-only directory (%s): the caller is told why" % who)
        check(wait_exit(proc, WAIT) == 0, "read-only directory: the door ends with code 0")
        os.close(master)

        done = subprocess.run([os.path.join(progs, "vamaint"), "/I"], cwd=game, env=ENV, capture_output=True,
                              timeout=60, preexec_fn=drop)
        out = done.stdout.decode("cp437")
        check(done.returncode == 1, "read-only directory: vamaint exits 1 (got %d)" % done.returncode)
        check("Cannot create token file ascendra.tok: Permission denied" in out,
              "read-only directory: vamaint says which token and why")
        check(b"Cannot create token file ascendra.tok: Permission denied" in done.stderr,
              "read-only directory: vamaint says it on standard error")
        check("Waiting for token file" not in out and "halted prematurely" not in out,
              "read-only directory: vamaint neither waits nor takes it for a crash")
    finally:
        os.chmod(game, 0o755)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    bindir = sys.argv[1]
    root = tempfile.mkdtemp(prefix="va_line_e2e_")
    try:
        test_newcomer_on_a_modern_terminal(bindir, root)
        test_local_call_without_a_terminal(bindir, root)
        test_game_directory_without_write_access(bindir, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
