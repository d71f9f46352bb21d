#!/usr/bin/env bash
# The rules and the engine on Linux for 64-bit Arm, which has no x86 cycle counter:
# cross-built with Debian's aarch64 g++ (the arm64 preset) and run here under qemu-user.
#   - GoogleTest for arm64 (scripts/lib/googletest.sh), kept in build/arm64-googletest;
#   - the rules and engine tests, under QEMU;
#   - checkers-bench's signature under QEMU against tools/bench/signature.txt.
# QEMU translates every instruction, so nothing here says how fast an Arm processor is: no speed
# figure is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh arm64
# Each stage's heading says how long the script has run, for the CI's time budget.
stage() { echo "== $* (at $SECONDS s)"; }
jobs=$(nproc 2>/dev/null || echo 2)

stage "GoogleTest for arm64"
bash scripts/lib/googletest.sh build/arm64-googletest \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"

stage "arm64 build"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"

stage "arm64 tests (under QEMU)"
ctest --preset arm64 -j "$jobs"

stage "the bench signature, under QEMU"
expected="Nodes searched: $(cat tools/bench/signature.txt)"
found=$(qemu-aarch64 -L /usr/aarch64-linux-gnu build/arm64/tools/checkers-bench bench |
  grep '^Nodes searched:' || true)
echo "QEMU: ${found:-no node count}"
if [ "$found" != "$expected" ]; then
  echo "test-arm64: the engine searches differently on arm64 (expected \"$expected\")" >&2
  exit 1
fi
echo "test-arm64: done in $SECONDS s"
