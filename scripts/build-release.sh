#!/bin/bash
# Builds the programs to install, optimised by profile: a first build runs
# maintenance years of two generated games (one peaceful, one at war) and
# records where the time goes; the second build, with link-time
# optimisation, is laid out for that. About twice as long as a plain build.
#   scripts/build-release.sh [BUILD_DIR]        (default: build-release)
# then: cmake --install BUILD_DIR --prefix /usr/local
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-release}")
configure() {
  cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DVA_PROFILE="$1" >/dev/null
}

# A profile from an earlier source would not fit.
[ -d "$build" ] && find "$build" -name '*.gcda' -delete
configure GENERATE
cmake --build "$build" --target vamaint maint_bench

train=$(mktemp -d "${TMPDIR:-/tmp}/va-train.XXXXXX")
trap 'rm -rf "$train"' EXIT
# Smaller than the benchmark games and from other seeds.
games=("peace 16 8000 41" "war 9 2000 42")
for game in "${games[@]}"; do
  set -- $game
  mkdir "$train/$1"
  "$build/bin/maint_bench" --write "$train/$1" "$@"
done
# Only the maintenance years count, not the writing of the games.
find "$build" -name '*.gcda' -delete
for game in "${games[@]}"; do
  set -- $game
  (cd "$train/$1" && VA_SEED=$4 VA_NOW=2024-03-05T14:00 "$build/bin/vamaint" /I /Y=2 >/dev/null)
done

configure USE
cmake --build "$build"
