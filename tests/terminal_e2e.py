#!/usr/bin/python3
"""End-to-end test of the door's terminal layer: runs vaecho with the caller
on a pseudo-terminal (standard input and output) and over a TCP socket, and
reads what the caller receives with a real terminal emulator (pyte), fed the
bytes decoded as CP437 as a BBS terminal would.

Usage: terminal_e2e.py PATH/TO/vaecho
"""
import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_caller import Caller, check, pump, spawn_on_pty, summary, wait_exit  # noqa: E402


def common_checks(kind, caller):
    text = caller.text()
    check("Terminal echo test" in text, kind + ": greeting box shown")
    # Box characters arrive as CP437 and show as the PC's glyphs.
    check("\u250c" + "\u2500" * 30 + "\u2510" in text, kind + ": box top drawn")
    check(caller.screen.buffer[0][1].bg == "blue", kind + ": panel colour reaches the caller")
    check(caller.screen.buffer[0][1].bold, kind + ": panel is bright")


def test_pty(binary):
    proc, master = spawn_on_pty([binary, "--stdio", "--ansi", "--minutes", "30"])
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
    proc, master = spawn_on_pty([binary, "--stdio"])
    caller = Caller()
    pump(master, caller, lambda c: "> " in c.text())
    os.close(master)
    check(wait_exit(proc) == 0, "pty: hang-up ends the door with exit code 0")

    # SIGHUP counts as carrier loss, not death.
    proc, master = spawn_on_pty([binary, "--stdio"])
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
    return summary()


if __name__ == "__main__":
    sys.exit(main())
