// Included first in every test file of a build without death tests (WebAssembly has no fork()):
// a death test is reported as skipped there instead of failing to compile. The fatal check itself
// is tested on every target by running a program (tests/fatal_check/fatal_probe.cpp).
#pragma once

#define EXPECT_DEATH(statement, pattern) GTEST_SKIP() << "no death tests on this target"
#define ASSERT_DEATH(statement, pattern) GTEST_SKIP() << "no death tests on this target"
