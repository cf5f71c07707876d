#!/usr/bin/python3
"""End-to-end test of the door's start-up: vagame on a game made by vautil,
as a local call in a terminal (tmux), as a --stdio door on a pseudo-terminal
and as a DOOR32.SYS socket door, with the caller's screen read by a terminal
emulator (pyte) fed the bytes decoded as CP437, as a BBS terminal would.

Usage: door_startup_e2e.py PATH/TO/vagame PATH/TO/vautil
"""
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import Caller, check, new_owned_game, pump, spawn_on_pty, summary, wait_exit  # noqa: E402

ENV = dict(os.environ, VA_NOW="2024-03-05T14:00", VA_SEED="11", VA_TOKEN_WAIT_MS="10")
WAIT = 10.0  # the door reads its game files before it answers


def make_game(vautil):
    game = new_owned_game(vautil, ENV, "va_door_e2e_")
    return game


def door_sys(game, port):
    lines = ["-"] * 37
    lines[0] = "COM%d:" % port
    lines[4] = "38400"
    lines[9] = "Fay Wray"
    lines[18] = "60"
    with open(os.path.join(game, "DOOR.SYS"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def last_prompt(screen_text):
    lines = [l for l in screen_text.splitlines() if l.strip() and "Minutes Left" not in l]
    return lines[-1] if lines else ""


def answer_for(screen_text):
    """What a caller types at player entry's questions."""
    prompt = last_prompt(screen_text)
    if "Name this world" in prompt:
        return b"Terra\r"
    if "Is this correct?" in prompt:
        return b"y\r"
    return b"\r"


def to_main_menu(send, read_until, shown):
    """Answers whatever entry asks until the main menu's prompt appears."""
    for _ in range(15):
        if read_until(lambda: "MAIN COMMAND" in shown(), 1.5):
            return True
        send(answer_for(shown()))
    return "MAIN COMMAND" in shown()


def caller_session(kind, fd, caller, write):
    """The call as a caller sees it: ANSI question, title, menu, quit."""
    def read_until(cond, timeout=WAIT):
        return pump(fd, caller, lambda c: cond(), timeout)

    check(read_until(lambda: "Display ANSI Colors" in caller.text()), kind + ": ANSI question shown")
    write(b"y\r")
    check(read_until(lambda: "Ver 1.11" in caller.text() and "(Press Return)" in caller.text()),
          kind + ": title shown with the version")
    check("#######" in caller.all_text(), kind + ": title banner drawn")
    write(b"\r")
    check(to_main_menu(write, read_until, caller.text), kind + ": main menu prompt reached")
    text = caller.text()
    check("MAIN MENU:" in text, kind + ": main menu box shown")
    row = next((i for i, line in enumerate(caller.screen.display) if "H>elp with commands" in line), None)
    if check(row is not None, kind + ": menu items shown"):
        cell = caller.screen.buffer[row][caller.screen.display[row].index("H>elp")]
        check(cell.bg == "blue" and cell.bold, kind + ": command letters highlighted on the panel colour")
    write(b"q\r")
    check(read_until(lambda: "Are you sure you want to quit?" in caller.text()), kind + ": quit confirmation")
    write(b"y\r")
    check(read_until(lambda: "Returning you back to" in caller.text()), kind + ": goodbye line")


def test_stdio(vagame, game):
    door_sys(game, 0)  # --stdio makes it remote whatever the port says
    proc, master = spawn_on_pty([vagame, "--stdio", "door.sys"], cwd=game, env=ENV)
    caller = Caller()
    caller_session("stdio", master, caller, lambda b: os.write(master, b))
    check(wait_exit(proc, WAIT) == 0, "stdio: exit code 0")
    os.close(master)


def test_door32_socket(vagame, game):
    door_end, caller_end = socket.socketpair()
    fd = door_end.fileno()
    lines = ["2", str(fd), "38400", "Test BBS", "1", "", "Fay Wray", "1", "60", "1", "1"]
    with open(os.path.join(game, "door32.sys"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    proc = subprocess.Popen([vagame, os.path.join(game, "door32.sys")], cwd=game, env=ENV,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            pass_fds=(fd,), start_new_session=True)
    door_end.close()
    caller = Caller(telnet=True)
    caller_session("door32", caller_end.fileno(), caller, caller_end.sendall)
    check(wait_exit(proc, WAIT) == 0, "door32: exit code 0")
    caller_end.close()


def test_maintenance_refusal(vagame, game):
    open(os.path.join(game, "main.tok"), "wb").close()
    try:
        proc, master = spawn_on_pty([vagame, "--stdio", game], cwd=game, env=ENV)
        caller = Caller()
        check(pump(master, caller, lambda c: "closing door..." in c.text(), WAIT),
              "Main.Tok: refusal shown to the caller")
        check("Maintenance is still running or was halted prematurely - closing door..." in caller.text(),
              "Main.Tok: the refusal line")
        check("Display ANSI Colors" not in caller.text(), "Main.Tok: nothing asked")
        check(wait_exit(proc, WAIT) == 0, "Main.Tok: exit code 0")
        os.close(master)
    finally:
        os.remove(os.path.join(game, "main.tok"))


def tmux(server, *args):
    """A tmux command to a server of this run's own. Each test starts its own
    server: a new session sent to one that kill-server is still taking down
    dies with it."""
    socket_name = "va_door_e2e_%d_%s" % (os.getpid(), server)
    return subprocess.run(["tmux", "-L", socket_name] + list(args), capture_output=True, text=True)


def test_tmux_local(vagame, game):
    if not shutil.which("tmux"):
        check(False, "local: tmux is installed")
        return
    door_sys(game, 0)
    rc_file = os.path.join(game, "rc.txt")
    command = "cd %s && VA_NOW=2024-03-05T14:00 VA_SEED=11 %s DOOR.SYS; echo $? > %s; sleep 30" % (
        game, vagame, rc_file)
    tmux("door", "new-session", "-d", "-s", "door", "-x", "80", "-y", "25", command)
    try:
        def screen():
            return tmux("door", "capture-pane", "-p", "-t", "door").stdout

        def wait_for(cond, timeout=10.0):
            end = time.time() + timeout
            while time.time() < end:
                if cond():
                    return True
                time.sleep(0.1)
            return cond()

        def keys(*k):
            tmux("door", "send-keys", "-t", "door", *k)

        check(wait_for(lambda: "Display ANSI Colors" in screen()), "local: ANSI question shown")
        check(wait_for(lambda: "FAY WRAY" in screen().splitlines()[-1]), "local: status line shows the caller")
        keys("n", "Enter")
        check(wait_for(lambda: "Ver 1.11" in screen()), "local: title shown")
        keys("Enter")
        reached = False
        for _ in range(15):
            if wait_for(lambda: "MAIN COMMAND" in screen(), 1.5):
                reached = True
                break
            answer = answer_for(screen()).decode().rstrip("\r")
            if answer:
                keys(answer)
            keys("Enter")
        if not check(reached, "local: main menu prompt reached"):
            print(screen())
        check("MAIN MENU:" in screen() or "MAIN COMMAND" in screen(), "local: main menu shown")
        keys("q", "Enter")
        check(wait_for(lambda: "Are you sure you want to quit?" in screen()), "local: quit confirmation")
        keys("y", "Enter")
        check(wait_for(lambda: os.path.exists(rc_file) and open(rc_file).read().strip() != ""),
              "local: the door ended")
        check(os.path.exists(rc_file) and open(rc_file).read().strip() == "0", "local: exit code 0")
    finally:
        tmux("door", "kill-server")


def test_tmux_refusal_stays_readable(vagame, game):
    """A sysop who starts the door with a bad door file still reads why once
    the door has given the terminal back."""
    rc_file = os.path.join(game, "rc_refused.txt")
    command = "cd %s && %s NOPE.SYS; echo $? > %s; sleep 30" % (game, vagame, rc_file)
    tmux("refused", "new-session", "-d", "-s", "refused", "-x", "80", "-y", "25", command)
    try:
        end = time.time() + 10
        while time.time() < end and not (os.path.exists(rc_file) and open(rc_file).read().strip()):
            time.sleep(0.1)
        time.sleep(0.2)
        shown = tmux("refused", "capture-pane", "-p", "-t", "refused").stdout
        check(os.path.exists(rc_file) and open(rc_file).read().strip() == "0", "refused: exit code 0")
        check("PROBLEM: Door File: ./NOPE.SYS" in shown and "was not found in the directory" in shown,
              "refused: the problem is still on the terminal after the exit")
    finally:
        tmux("refused", "kill-server")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    vagame, vautil = sys.argv[1], sys.argv[2]
    game = make_game(vautil)
    try:
        test_tmux_local(vagame, game)
        test_tmux_refusal_stays_readable(vagame, game)
        test_stdio(vagame, game)
        test_door32_socket(vagame, game)
        test_maintenance_refusal(vagame, game)
    finally:
        shutil.rmtree(game, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
