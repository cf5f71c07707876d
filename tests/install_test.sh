#!/usr/bin/env bash
# The install as a sysop runs it: the five programs, a manual page for each
# (readable by man without warnings) and the docs; and a build configured
# without the tests needs no test framework.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/inst" >/dev/null
for p in vagame vamaint vautil vafix vadump; do
  [[ -x "$work/inst/bin/$p" ]] || { echo "missing program: bin/$p"; exit 1; }
  "$work/inst/bin/$p" --version | grep -q "Ver 1\." || { echo "$p --version"; exit 1; }
done
for page in man6/vagame.6 man6/vamaint.6 man6/vautil.6 man6/vafix.6 man1/vadump.1; do
  f="$work/inst/share/man/$page"
  [[ -f "$f" ]] || { echo "missing manual page: $page"; exit 1; }
  warnings="$(groff -man -Tutf8 -ww -z "$f" 2>&1 || true)"
  [[ -z "$warnings" ]] || { echo "$page: $warnings"; exit 1; }
  MANWIDTH=80 man -l "$f" 2>/dev/null | grep -q "EXIT STATUS" || { echo "$page has no exit status"; exit 1; }
done
[[ -f "$work/inst/share/doc/ascendra/README.md" && -f "$work/inst/share/doc/ascendra/sysop-guide.md" ]] ||
  { echo "missing docs"; exit 1; }

# Configuring to play: no GoogleTest is looked for.
cmake -S "$src" -B "$work/play" -G Ninja -DBUILD_TESTING=OFF -DGTest_DIR=/nonexistent \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
echo "install test passed"
