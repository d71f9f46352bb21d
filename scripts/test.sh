#!/usr/bin/env bash
# Installs what building and testing need, then builds and runs every test area, in the release
# build and then under the sanitizers. Every area is named, so one that cannot be built stops
# the configure instead of being left out.
#   test.sh                  both builds (the README's test command)
#   test.sh release|sanitize that build alone (CI runs the sanitizer build once, on the machine,
#                            and the release build alone in its Debian 13 root)
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  "") presets=(release sanitize) ;;
  release | sanitize) presets=("$1") ;;
  *)
    echo "usage: test.sh [release|sanitize]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh test
for preset in "${presets[@]}"; do
  echo "== $preset build"
  cmake --preset "$preset" -DCHECKERS_TEST_AREAS="$native_test_areas"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
