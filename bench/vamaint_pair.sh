#!/bin/bash
# Times the real vamaint of two builds side by side on one core: each run on
# a fresh copy of GAME (a directory from `maint_bench --write`), A and B in
# turn, RUNS times; prints the medians of wall and processor time and the
# fastest wall time.
#   bench/vamaint_pair.sh A_VAMAINT B_VAMAINT GAME [RUNS] [CPU] -- SWITCHES...
set -eu
a=$(realpath "$1") b=$(realpath "$2") game=$(realpath "$3")
shift 3
runs=5 cpu=0
[ "${1:-}" != "--" ] && { runs=$1; shift; }
[ "${1:-}" != "--" ] && { cpu=$1; shift; }
[ "${1:-}" = "--" ] && shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vamaint_pair.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
TIMEFORMAT='%3R %3U %3S'

one() {  # one BIN SWITCHES...: prints "wall cpu" in ms
  local bin=$1 t
  shift
  rm -rf "$scratch/game" && cp -a "$game" "$scratch/game"
  t=$( { time (cd "$scratch/game" && VA_SEED=1 VA_NOW=2024-03-05T14:00 \
          taskset -c "$cpu" "$bin" "$@" >/dev/null 2>&1); } 2>&1 )
  awk '{printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000}' <<<"$t"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
fastest() { sort -n | head -n 1; }

: >"$scratch/a" && : >"$scratch/b"
for ((i = 0; i < runs; i++)); do
  one "$a" "$@" >>"$scratch/a"
  one "$b" "$@" >>"$scratch/b"
done
for side in a b; do
  bin=$a; [ $side = b ] && bin=$b
  echo "$side: $bin $*: wall $(cut -d' ' -f1 "$scratch/$side" | median) ms" \
       "(fastest $(cut -d' ' -f1 "$scratch/$side" | fastest) ms)," \
       "cpu $(cut -d' ' -f2 "$scratch/$side" | median) ms (median of $runs)"
done
