#include "checkers/checkers_bot/deadline.hpp"

#include <cmath>
#include <limits>

namespace checkers {

namespace {

// Margins that keep the counter's estimate of the deadline early even if the measured rate is
// off by a little or the clock and the counter drift apart.
constexpr double kRateMargin = 0.98;
constexpr double kFixedMarginNs = 1'000'000;
// Counters tick at most a few times per nanosecond; a faster reading is a broken one.
constexpr double kFastestRate = 100;

constexpr bool has_counter() {
#if defined(CHECKERS_CYCLE_COUNTER)
  return true;
#else
  return false;
#endif
}

}  // namespace

double Deadline::rate_of(std::uint64_t counter_start, std::uint64_t counter_end, double ns) {
  if (counter_end <= counter_start || !(ns > 0)) return 0;
  const double rate = static_cast<double>(counter_end - counter_start) / ns;
  return std::isfinite(rate) && rate <= kFastestRate ? rate : 0;
}

std::uint64_t Deadline::counter_after(std::uint64_t counter_now, double ns, double ticks_per_ns) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const double ticks = ns * ticks_per_ns;
  if (!(ticks > 0)) return counter_now;
  const std::uint64_t room = kMax - counter_now;
  // A double below 2^64 converts to an integer in range; the sum is saturated as well, since
  // `room` may round up on its way to a double.
  if (ticks >= static_cast<double>(room)) return kMax;
  const auto add = static_cast<std::uint64_t>(ticks);
  return add >= room ? kMax : counter_now + add;
}

double Deadline::counter_ticks_per_ns() {
  if (!has_counter()) return 0;
  static const double rate = calibrate([] { return Clock::now(); }, [] { return read_counter(); });
  return rate;
}

Deadline::Deadline(Clock::time_point at) : Deadline(at, counter_ticks_per_ns()) {}

Deadline::Deadline(Clock::time_point at, double ticks_per_ns) : at_(at) {
  if (!(ticks_per_ns > 0) || !std::isfinite(ticks_per_ns)) {
    // No counter: it never says the deadline is near, and the stride alone spaces the readings.
    // A deadline already due is still seen at the first check.
    clock_every_ = kClockEveryWithoutCounter;
    if (due(Clock::now(), at)) return;
    near_counter_ = std::numeric_limits<std::uint64_t>::max();
    near_ = false;
    return;
  }
  if (at == Clock::time_point::max()) {
    near_counter_ = std::numeric_limits<std::uint64_t>::max();
    near_ = false;
    return;
  }
  const auto now = Clock::now();
  if (due(now, at)) return;
  const double remaining_ns =
      std::chrono::duration<double, std::nano>(at - now).count() * kRateMargin - kFixedMarginNs;
  if (remaining_ns <= 0) return;
  near_counter_ = counter_after(read_counter(), remaining_ns, ticks_per_ns);
  near_ = false;
}

}  // namespace checkers
