#!/usr/bin/env bash
# Builds everything and runs every test, on a fresh Debian machine too:
# missing Debian packages are installed first (as root; otherwise they are
# named and the script stops).
#   scripts/test.sh              build in ./build and run all tests
#   scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan, in ./build-asan
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_flags=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir=build-asan
  cmake_flags+=(-DVA_SANITIZE=ON)
fi

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev python3 python3-pyte python3-pexpect tmux man-db)
source scripts/ensure-packages.sh

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${cmake_flags[@]}"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 900
