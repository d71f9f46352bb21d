#include "checkers/checkers_bot/deadline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace checkers {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(Deadline, IsDueAtTheTimePointAndNotBefore) {
  const Clock::time_point at = Clock::now();
  EXPECT_FALSE(Deadline::due(at - nanoseconds(1), at));
  EXPECT_TRUE(Deadline::due(at, at)) << "a reading on the deadline's own tick is past it";
  EXPECT_TRUE(Deadline::due(at + nanoseconds(1), at));
}

// The rates a deadline may be given: the measured one, none (the clock at every check), and
// rates far too high or too low, as a broken calibration would give.
std::vector<double> rates() {
  const double measured = Deadline::counter_ticks_per_ns();
  return {measured, 0.0, measured * 1000 + 1000, measured / 1000};
}

TEST(Deadline, ADeadlineAlreadyDuePassesAtOnce) {
  for (const double rate : rates()) {
    SCOPED_TRACE(rate);
    Deadline d(Clock::now(), rate);
    EXPECT_TRUE(d.passed());
    Deadline long_gone(Clock::now() - std::chrono::seconds(1), rate);
    EXPECT_TRUE(long_gone.passed());
  }
}

// Checked in a loop as the search checks it: never true before the time point, and once the
// clock has reached it, at most one clock-free stretch of checks still says no, whatever the
// rate; without the counter (rate 0) the shorter stretch of the stride. At the search's speed
// either stretch is a fraction of a millisecond.
TEST(Deadline, PassesAtTheTimePointWhateverTheRate) {
  for (const double rate : rates()) {
    SCOPED_TRACE(rate);
    const Clock::time_point at = Clock::now() + milliseconds(3);
    Deadline d(at, rate);
    std::uint64_t late = 0;
    for (;;) {
      const Clock::time_point before = Clock::now();
      const bool passed = d.passed();
      const Clock::time_point after = Clock::now();
      if (passed) {
        EXPECT_GE(after, at) << "passed before the deadline";
        break;
      }
      if (before >= at) ++late;
    }
    EXPECT_LE(late, rate == 0 ? Deadline::kClockEveryWithoutCounter : Deadline::kClockEvery);
  }
}

// Without the counter, as in WebAssembly or on arm64, the clock is read once a stride: a deadline
// that passed while no check ran is seen at the stride's last check, not at its first (the clock
// at every check is what made the browser's search slow), and from then on at every check, so
// that each node above the one that saw it sees it too.
TEST(Deadline, WithoutTheCounterTheClockIsReadOnceAStride) {
  constexpr std::uint32_t kStride = Deadline::kClockEveryWithoutCounter + 1;
  static_assert((kStride & (kStride - 1)) == 0, "the stride is a mask's length");
  std::optional<Deadline> d;
  Clock::time_point at;
  // A thread held off the processor past the time point while the deadline was made would have
  // had it seen as due at once; that one is made again.
  do {
    at = Clock::now() + milliseconds(50);
    d.emplace(at, 0.0);
  } while (Clock::now() >= at);
  // A sleep may end early by this clock (mingw's measures another clock, seen under Wine).
  while (Clock::now() < at) std::this_thread::sleep_until(at);
  std::uint32_t checks = 1;
  while (!d->passed()) ++checks;
  EXPECT_EQ(checks, kStride);
  for (std::uint32_t i = 0; i < kStride + 1; ++i) {
    ASSERT_TRUE(d->passed()) << "a deadline seen is seen at every later check (" << i << ")";
  }
}

TEST(Deadline, CalibrationRejectsUnusableReadings) {
  struct Case {
    const char* name;
    std::uint64_t start;
    std::uint64_t end;
    double ns;
    double rate;
  };
  const Case cases[] = {
      {"three ticks a nanosecond", 1000, 3'001'000, 1e6, 3.0},
      {"a counter that stepped back", 5'000'000, 1000, 2e6, 0},
      {"a counter that stood still", 7, 7, 2e6, 0},
      {"no time went by", 0, 1000, 0, 0},
      {"faster than any processor", 0, kMax / 2, 2e6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Deadline::rate_of(c.start, c.end, c.ns), c.rate) << c.name;
  }
}

// A calibration against a simulated clock and counter, the counter ticking 3 times a nanosecond
// and every reading of either taking 1 µs. Whichever reading the thread stalls after, for
// 100 µs as a preempted thread might, the rate comes out low rather than high: a high rate would
// put the counter's estimate of every later deadline past the deadline itself.
TEST(Deadline, ACalibrationStalledAfterAnyReadingUnderestimatesTheRate) {
  constexpr double kTicksPerNs = 3;
  struct World {
    std::int64_t ns = 1'000'000'000;
    std::uint64_t readings = 0;
    std::uint64_t stall_after = 0;  // 0: no stall
    void advance() {
      ns += 1000;
      if (++readings == stall_after) ns += 100'000;
    }
  };
  const auto calibrate = [](World& world) {
    return Deadline::calibrate(
        [&world] {
          const Clock::time_point now{nanoseconds(world.ns)};
          world.advance();
          return now;
        },
        [&world] {
          const auto ticks =
              static_cast<std::uint64_t>(static_cast<double>(world.ns) * kTicksPerNs);
          world.advance();
          return ticks;
        });
  };
  World calm;
  const double calm_rate = calibrate(calm);
  EXPECT_LE(calm_rate, kTicksPerNs);
  EXPECT_GT(calm_rate, kTicksPerNs * 0.99) << "without a stall the rate is close";
  ASSERT_GT(calm.readings, 10U);
  for (std::uint64_t stall_after = 1; stall_after <= calm.readings; ++stall_after) {
    SCOPED_TRACE(stall_after);
    World world;
    world.stall_after = stall_after;
    const double rate = calibrate(world);
    EXPECT_GT(rate, 0);
    EXPECT_LE(rate, kTicksPerNs);
  }
}

TEST(Deadline, CounterTargetsSaturateInsteadOfOverflowing) {
  struct Case {
    const char* name;
    std::uint64_t now;
    double ns;
    double rate;
    std::uint64_t target;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"in range", 100, 1000, 2.0, 2100},
      {"past the top", kMax - 10, 1e9, 3.0, kMax},
      {"far past the top", 5, 1e30, 100, kMax},
      {"an infinite product", 5, inf, 1, kMax},
      {"just below the top", kMax - 4096, 1024, 2.0, kMax - 2048},
      {"nothing left", 42, 0, 3.0, 42},
      {"a negative time", 42, -1e6, 3.0, 42},
      {"not a number", 42, nan, 3.0, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Deadline::counter_after(c.now, c.ns, c.rate), c.target) << c.name;
  }
}

}  // namespace
}  // namespace checkers
