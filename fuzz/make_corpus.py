#!/usr/bin/python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/TARGET/.
The game-file seeds come from a small game made by vautil.

Usage: make_corpus.py BINDIR
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_FILES = ["ascendra.dat", "setup.dat", "player.dat", "planets.dat", "fleets.dat", "bases.dat", "ipbm.dat",
              "messages.dat", "results.dat"]


def pieces(*parts):
    return b"".join(struct.pack("<H", len(p)) + p for p in parts)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def door_sys(name="Jane Doe", port="COM1:", minutes="60"):
    lines = [port, "19200", "8", "1", "19200", "Y", "Y", "Y", "Y", name, "Somewhere", "555-0100", "555-0101",
             "secret", "100", "5", "01/01/90", "3600", minutes]
    lines += [""] * (52 - len(lines))
    return ("\r\n".join(lines) + "\r\n").encode()


def main():
    bindir = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([os.path.join(bindir, "vautil"), "--new-game", "4", "--dir", tmp], check=True,
                       capture_output=True, env=dict(os.environ, VA_SEED="5"))
        files = {}
        for name in GAME_FILES:
            path = os.path.join(tmp, name)
            files[name] = open(path, "rb").read() if os.path.exists(path) else b""
    # Eight planets are enough to reach every reader; the whole file is large.
    files["planets.dat"] = files["planets.dat"][:97 * 8]
    setup = files["setup.dat"]
    records = [files[n] for n in GAME_FILES] + [b"\0" * 50]
    write("fuzz_records", "new_game", pieces(*records))
    looped = bytearray(files["fleets.dat"])
    if len(looped) >= 54 * 2:
        looped[0:2] = b"\x02\x00"  # record 1 points to 2 and 2 back: a circle
    write("fuzz_records", "fleet_circle", pieces(*(records[:4] + [bytes(looped)] + records[5:])))
    write("fuzz_game_files", "new_game", b"\0" + pieces(*[files[n] for n in GAME_FILES]))
    write("fuzz_game_files", "no_units", b"\x70" + pieces(*[files[n] for n in GAME_FILES]))
    write("fuzz_game_files", "short_player", b"\0" + pieces(files["ascendra.dat"], setup, files["player.dat"][:200]))

    write("fuzz_door_files", "door_sys", door_sys())
    write("fuzz_door_files", "door_sys_local", door_sys(port="COM0:", minutes="5"))
    write("fuzz_door_files", "dorinfo", b"BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJANE\r\nDOE\r\n"
                                        b"Town\r\n1\r\n100\r\n45\r\n\x1a")
    write("fuzz_door_files", "door32", b"2\n5\n38400\nBBS\n1\nJane Doe\nJane\n100\n45\n1\n1\n")
    write("fuzz_door_files", "chain", b"\n".join([b"1", b"JANE", b"Jane Doe"] + [b"0"] * 20) + b"\n")
    write("fuzz_door_files", "pcboard", b"-1 0-1 0 19200 Y-1 0" + b"Jane Doe".ljust(40) + b"\x00" * 68)

    write("fuzz_ansi", "colours", b"\x01" + pieces(b"1;33;44m", b"2J", b"10;20H", b"K", b"s", b"u", b"5B") +
          b"\x1b[0;37;40mHello\x1b[2J\x1b[24;80HEnd\x1b[1;31mRed\r\n")
    write("fuzz_ansi", "large_numbers", b"\x01" + pieces(b"99999;99999H", b"-1;0H", b"255;255;255m", b"9999B"))
    write("fuzz_ansi", "plain_call", b"\x00" + pieces(b"m") + b"\x1b[s\x1b[u\x1b[H\x1b[;H\x1b[" + b"9" * 40)

    arrows = b"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOP\x1b[15~\x1b[1;5A\xfe\x1b\xfeab"
    utf8 = "é±↑ß".encode("utf-8") + b"\xc3\xfe\xe2\x82"
    write("fuzz_keys", "arrows_then_lines", pieces(arrows) + b"\x01" + b"hello\r\x00y\r42\r\x7f\x7f9\rN\r")
    write("fuzz_keys", "utf8_and_numbers", pieces(utf8) + b"\x00" + b"99999999999\r-5\r \r\x1b[A\r" + b"x" * 300 + b"\r")

    enter = b"n\r\r"  # no ANSI colours, the title
    join = enter + b"\r\rJ\ry\rStar Kingdom\r\r\rEden\ry\r"
    write("fuzz_door_call", "join_and_quit", join + b"Q\ry\r")
    write("fuzz_door_call", "planet_center", join + b"P\rP\r\rD\r\rR\r\r\rT\r30\rV\r\r\rB\rH\r\rQ\rQ\rQ\ry\r")
    write("fuzz_door_call", "fleet_center", join + b"F\rB\r\rF\r\rR\r1\r\rO\r1\r\rC\r1\r3\rE\r1\r\rD\r1\r\r"
                                                   b"M\r1\r2\r\rS\rS\r\rQ\rQ\rQ\ry\r")
    write("fuzz_door_call", "first_time_menu", enter + b"\r\rH\r\rL\r\r\rV\r\r\rA\rQ\ry\r")


if __name__ == "__main__":
    main()
