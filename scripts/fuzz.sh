#!/bin/sh
# Long libFuzzer session of one target: WORKERS processes share one working
# corpus (seeded from fuzz/corpus/TARGET) and together make RUNS executions.
# Each worker's log ends with "Done N runs"; the total is printed at the end.
#   scripts/fuzz.sh TARGET RUNS [WORKERS] [OUT]
# Needs the libFuzzer build: cmake -S . -B build-fuzz -G Ninja \
#   -DCMAKE_CXX_COMPILER=clang++ -DVA_FUZZ=ON -DBUILD_TESTING=OFF
set -eu
target=${1:?target}
runs=${2:?runs}
workers=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${4:-$root/build-fuzz/run/$target}
bin=$root/build-fuzz/bin/$target
[ -x "$bin" ] || { echo "no $bin: build with -DVA_FUZZ=ON first" >&2; exit 2; }

mkdir -p "$out/corpus" "$out/artifacts"
cp -n "$root/fuzz/corpus/$target/"* "$out/corpus/" 2>/dev/null || true
per=$(( (runs + workers - 1) / workers ))
i=1
while [ "$i" -le "$workers" ]; do
  mkdir -p "$out/w$i"
  # Each worker in its own directory: a target may leave files in its cwd.
  (cd "$out/w$i" && exec "$bin" -runs="$per" -seed="$i" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/" "$out/corpus" >"$out/w$i.log" 2>&1) &
  i=$((i + 1))
done
status=0
wait || status=$?
total=0
for log in "$out"/w*.log; do
  n=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
  [ -n "$n" ] || { echo "$log: no final count (crash or hang?)" >&2; status=1; n=0; }
  total=$((total + n))
done
echo "$target: $total executions by $workers workers; artifacts: $(ls "$out/artifacts" | wc -l)"
exit $status
