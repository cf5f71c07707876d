#!/usr/bin/env bash
# Plays a local call of the door in this terminal, on a demo game.
#   scripts/play-local.sh              play as $USER
#   scripts/play-local.sh Jane Doe     play as "Jane Doe"
# Builds every program into ./build-play when needed (no tests, so no test
# framework is needed), creates
# ./demo with a new game of 4 empires when it holds none, writes a DOOR.SYS
# for a local call (port 0) naming the player, and runs the door there.
# The game stays in ./demo between calls; remove the directory to start over.
# VA_DEMO_DIR names another game directory instead of ./demo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-play"
demo="${VA_DEMO_DIR:-$root/demo}"

name="${*:-${USER:-}}"
name="${name:-Player}"

packages=(cmake ninja-build g++)
source "$root/scripts/ensure-packages.sh"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF
fi
cmake --build "$build" -j "$(nproc)"

mkdir -p "$demo"
if [[ ! -f "$demo/ascendra.dat" ]]; then
  "$build/bin/vautil" --new-game 4 --dir "$demo"
fi

# DOOR.SYS: line 1 the port (COM0: = local), line 5 the speed, line 10 the
# caller's name, line 19 the minutes left; the door needs 37 lines at least.
{
  printf 'COM0:\r\n19200\r\n8\r\n1\r\n19200\r\nY\r\nY\r\nY\r\nY\r\n'
  printf '%s\r\n' "$name"
  printf 'Local\r\n000-0000\r\n000-0000\r\n\r\n100\r\n0\r\n01/01/90\r\n3600\r\n60\r\n'
  for _ in $(seq 20 52); do printf '\r\n'; done
} >"$demo/DOOR.SYS"

cd "$demo"
exec "$build/bin/vagame" DOOR.SYS
