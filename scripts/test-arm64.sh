#!/usr/bin/env bash
# The rules and the engine on Linux for 64-bit Arm, which has no x86 cycle counter:
# cross-built with Debian's aarch64 g++ (the arm64 preset) and run here under qemu-user.
#   - GoogleTest for arm64 (scripts/lib/googletest.sh), kept in build/arm64-googletest;
#   - the rules and engine tests, under QEMU;
#   - checkers-bench's signature under QEMU against tools/bench/signature.txt.
# QEMU translates every instruction, so nothing here says how fast an Arm processor is: no speed
# figure is printed.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh arm64

stage "GoogleTest for arm64"
bash scripts/lib/googletest.sh build/arm64-googletest \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"

stage "arm64 build"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"

stage "arm64 tests (under QEMU)"
ctest --preset arm64 -j "$jobs"

stage "the bench signature, under QEMU"
check_signature "QEMU" "$(qemu-aarch64 -L /usr/aarch64-linux-gnu build/arm64/tools/checkers-bench bench)"
echo "test-arm64: done in $SECONDS s"
