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

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev python3 python3-pyte python3-pexpect tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}"
    echo "Install them with: sudo apt-get install ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_flags[@]}"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 900
