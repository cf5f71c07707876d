"""Shared pieces of the end-to-end scripts that play a caller: a terminal
emulator (pyte) fed the door's bytes decoded as CP437, as a BBS terminal
would, the door started on a pseudo-terminal, and the list of failed checks.
"""
import os
import pty
import select
import subprocess
import tempfile
import time

import pyte

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)
    return condition


def summary():
    """The script's exit code, after a line that sums up the checks."""
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


def strip_telnet(data):
    """What a telnet client shows: negotiation removed, IAC IAC as 0xFF.
    Returns the text and the unfinished sequence at the end, if any."""
    out = bytearray()
    i = 0
    while i < len(data):
        b = data[i]
        if b != 0xFF:
            out.append(b)
            i += 1
            continue
        if i + 1 >= len(data):
            return bytes(out), data[i:]
        verb = data[i + 1]
        if verb == 0xFF:
            out.append(0xFF)
            i += 2
        elif 0xFB <= verb <= 0xFE:
            if i + 2 >= len(data):
                return bytes(out), data[i:]
            i += 3
        else:
            i += 2
    return bytes(out), b""


class Caller:
    """A caller's terminal: bytes in, a pyte screen out."""

    def __init__(self, telnet=False, rows=25):
        self.screen = pyte.Screen(80, rows)
        self.stream = pyte.Stream(self.screen)
        self.raw = b""
        self.telnet = telnet
        self.held = b""

    def feed(self, data):
        self.raw += data
        if self.telnet:
            # A sequence split between two reads waits for its rest.
            data, self.held = strip_telnet(self.held + data)
        self.stream.feed(data.decode("cp437"))

    def text(self):
        return "\n".join(self.screen.display)

    def all_text(self):
        """Everything received so far, including what scrolled off."""
        data = strip_telnet(self.raw)[0] if self.telnet else self.raw
        return data.decode("cp437")


def pump(read_fd, caller, until, timeout=5.0):
    """Reads from read_fd into caller until until(caller) holds or time runs out."""
    end = time.time() + timeout
    while time.time() < end:
        if until(caller):
            return True
        ready, _, _ = select.select([read_fd], [], [], 0.05)
        if ready:
            try:
                data = os.read(read_fd, 4096)
            except OSError:
                break
            if not data:
                break
            caller.feed(data)
    return until(caller)


def wait_exit(proc, timeout=5.0):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None


def spawn_on_pty(argv, **popen_args):
    """Starts argv with a pseudo-terminal as its standard input and output, in
    a session of its own; returns the process and the caller's end."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                            close_fds=True, start_new_session=True, **popen_args)
    os.close(slave)
    return proc, master


def new_owned_game(vautil, env, prefix, player=b"FAY WRAY"):
    """A new 4-empire game whose empire 1 belongs to `player` (ownership 1 and
    the name in capitals, as the door matches it)."""
    game = tempfile.mkdtemp(prefix=prefix)
    subprocess.run([vautil, "--new-game", "4"], cwd=game, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(game, "player.dat"), "r+b") as f:
        record = bytearray(f.read(110))
        record[0] = 1
        record[1:26] = player.ljust(25)
        f.seek(0)
        f.write(record)
    return game
