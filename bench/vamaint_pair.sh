#!/bin/bash
# Times the real vamaint of two builds side by side on one core: each run on
# a fresh copy of GAME (a directory from `maint_bench --write`), A and B in
# turn, RUNS times; prints the medians of wall and processor time, the
# fastest wall time, and the median of B's wall time over A's run by run
# (which holds when the machine's speed drifts between runs). A second "--" gives B switches of its own (one program
# against itself: the year against its /F /I).
#   bench/vamaint_pair.sh A_VAMAINT B_VAMAINT GAME [RUNS] [CPU] -- SWITCHES... [-- B_SWITCHES...]
set -eu
a=$(realpath "$1") b=$(realpath "$2") game=$(realpath "$3")
shift 3
runs=5 cpu=0
[ "${1:-}" != "--" ] && { runs=$1; shift; }
[ "${1:-}" != "--" ] && { cpu=$1; shift; }
[ "${1:-}" = "--" ] && shift
a_switches=() b_switches=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do a_switches+=("$1"); shift; done
if [ "${1:-}" = "--" ]; then shift; b_switches=("$@"); else b_switches=("${a_switches[@]}"); fi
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
  one "$a" "${a_switches[@]}" >>"$scratch/a"
  one "$b" "${b_switches[@]}" >>"$scratch/b"
done
for side in a b; do
  bin=$a switches=${a_switches[*]}
  [ $side = b ] && bin=$b switches=${b_switches[*]}
  echo "$side: $bin $switches: wall $(cut -d' ' -f1 "$scratch/$side" | median) ms" \
       "(fastest $(cut -d' ' -f1 "$scratch/$side" | fastest) ms)," \
       "cpu $(cut -d' ' -f2 "$scratch/$side" | median) ms (median of $runs)"
done
ratio=$(paste -d' ' "$scratch/a" "$scratch/b" | awk '$1 > 0 {printf "%.3f\n", $3 / $1}' | median)
echo "b/a: wall $ratio (median of the $runs pairs)"
