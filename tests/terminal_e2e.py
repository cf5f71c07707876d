#!/usr/bin/python3
"""End-to-end test of the door's terminal layer: runs vaecho with the caller
on a pseudo-terminal (standard input and output) and over a TCP socket, and
reads what the caller receives with a real terminal emulator (pyte), fed the
bytes decoded as CP437 as a BBS terminal would.

Usage: terminal_e2e.py PATH/TO/vaecho
"""
import os
import pty
import select
import socket
import subprocess
import sys
import time

import pyte

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


class Caller:
    """A caller's terminal: bytes in, a pyte screen out."""

    def __init__(self, telnet=False):
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.screen)
        self.raw = b""
        self.telnet = telnet
        self.held = b""

    def feed(self, data):
        self.raw += data
        if self.telnet:
            data = self.strip_telnet(self.held + data)
        self.stream.feed(data.decode("cp437"))

    def strip_telnet(self, data):
        """What a telnet client shows: negotiation removed, IAC IAC as 0xFF."""
        out = bytearray()
        i = 0
        self.held = b""
        while i < len(data):
            b = data[i]
            if b != 0xFF:
                out.append(b)
                i += 1
                continue
            if i + 1 >= len(data):
                self.held = data[i:]
                break
            verb = data[i + 1]
            if verb == 0xFF:
                out.append(0xFF)
                i += 2
            elif 0xFB <= verb <= 0xFE:
                if i + 2 >= len(data):
                    self.held = data[i:]
                    break
                i += 3
            else:
                i += 2
        return bytes(out)

    def text(self):
        return "\n".join(self.screen.display)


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


def common_checks(kind, caller):
    text = caller.text()
    check("Terminal echo test" in text, kind + ": greeting box shown")
    # Box characters arrive as CP437 and show as the PC's glyphs.
    check("\u250c" + "\u2500" * 30 + "\u2510" in text, kind + ": box top drawn")
    check(caller.screen.buffer[0][1].bg == "blue", kind + ": panel colour reaches the caller")
    check(caller.screen.buffer[0][1].bold, kind + ": panel is bright")


def test_pty(binary):
    master, slave = pty.openpty()
    proc = subprocess.Popen([binary, "--stdio", "--ansi", "--minutes", "30"],
                            stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                            close_fds=True, start_new_session=True)
    os.close(slave)
    caller = Caller()
    check(pump(master, caller, lambda c: "> " in c.text()), "pty: prompt appears")
    common_checks("pty", caller)
    os.write(master, b"hello\rworld\x7f\x08!")
    check(pump(master, caller, lambda c: "> worl!" in c.text()),
          "pty: typed text echoed, CR starts a new prompt, backspace erases")
    lines = caller.screen.display
    row = next((i for i, line in enumerate(lines) if line.startswith("> hello")), None)
    check(row is not None and lines[row + 1].startswith("> worl!"),
          "pty: the echo moved down a line on CR (no ICRNL, LF added by the door)")
    # Ctrl-C is data for the door, not a signal: the line is raw.
    os.write(master, b"\x03x")
    check(pump(master, caller, lambda c: "> worl!x" in c.text()), "pty: Ctrl-C did not kill the door")
    os.write(master, b"\x04")
    check(pump(master, caller, lambda c: "Goodbye." in c.text()), "pty: Ctrl-D ends with a goodbye")
    check(wait_exit(proc) == 0, "pty: exit code 0")
    os.close(master)

    # Hang-up: the caller's side goes away; the door exits normally.
    master, slave = pty.openpty()
    proc = subprocess.Popen([binary, "--stdio"], stdin=slave, stdout=slave,
                            stderr=subprocess.DEVNULL, close_fds=True, start_new_session=True)
    os.close(slave)
    caller = Caller()
    pump(master, caller, lambda c: "> " in c.text())
    os.close(master)
    check(wait_exit(proc) == 0, "pty: hang-up ends the door with exit code 0")

    # SIGHUP counts as carrier loss, not death.
    master, slave = pty.openpty()
    proc = subprocess.Popen([binary, "--stdio"], stdin=slave, stdout=slave,
                            stderr=subprocess.DEVNULL, close_fds=True, start_new_session=True)
    os.close(slave)
    pump(master, Caller(), lambda c: "> " in c.text())
    proc.send_signal(1)
    check(wait_exit(proc) == 0, "pty: SIGHUP ends the door with exit code 0")
    os.close(master)


def test_socket(binary):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    port = server.getsockname()[1]
    proc = subprocess.Popen([binary, "--tcp", "127.0.0.1:%d" % port, "--ansi"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    server.settimeout(5)
    conn, _ = server.accept()
    server.close()
    fd = conn.fileno()
    caller = Caller(telnet=True)
    check(pump(fd, caller, lambda c: "> " in c.text()), "socket: prompt appears")
    common_checks("socket", caller)
    caller.raw = b""
    # DO ECHO is answered with WILL ECHO; IAC sequences never reach the screen.
    conn.sendall(b"\xff\xfd\x01ab\xff\xfb\x1fc\r\x00d")
    check(pump(fd, caller, lambda c: b"\xff\xfb\x01" in c.raw), "socket: DO ECHO answered")
    check(pump(fd, caller, lambda c: "> d" in c.text()), "socket: text after IAC sequences echoed")
    check("> abc" in caller.text(), "socket: telnet bytes stripped from the data")
    check(b"\x00" not in caller.raw.replace(b"\xff\xfb\x01", b""), "socket: CR NUL taken as CR")
    conn.close()
    check(wait_exit(proc) == 0, "socket: caller gone ends the door with exit code 0")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    test_pty(binary)
    test_socket(binary)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
