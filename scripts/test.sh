#!/usr/bin/env bash
# Installs what building and testing need, then builds and runs every test area, in the release
# build and then under the sanitizers. Every area is named, so one that cannot be built stops
# the configure instead of being left out.
source "$(dirname "$0")/lib/common.sh"
bash scripts/setup.sh test
for preset in release sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -DCHECKERS_TEST_AREAS="$native_test_areas"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
