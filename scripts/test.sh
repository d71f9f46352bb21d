#!/usr/bin/env bash
# Installs what building and testing need, then builds and runs every test area, in the release
# build and then under the sanitizers. Every area is named, so one that cannot be built stops
# the configure instead of being left out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc 2>/dev/null || echo 2)
areas="rules;engine;images;make_images;gui;e2e;packaging"
for preset in release sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -DCHECKERS_TEST_AREAS="$areas"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
