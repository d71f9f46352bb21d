#include "checkers/checkers_bot/deadline.hpp"

#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#define CHECKERS_CYCLE_COUNTER 1
#endif

namespace checkers {

namespace {

// Margins that keep the counter's estimate of the deadline early even if the measured rate is
// off by a little or the clock and the counter drift apart.
constexpr double kRateMargin = 0.98;
constexpr double kFixedMarginNs = 1'000'000;
constexpr auto kCalibration = std::chrono::milliseconds(2);

}  // namespace

double Deadline::counter_ticks_per_ns() {
#if defined(CHECKERS_CYCLE_COUNTER)
  static const double rate = [] {
    const auto clock_start = Clock::now();
    const std::uint64_t counter_start = read_counter();
    Clock::time_point clock_end;
    do {
      clock_end = Clock::now();
    } while (clock_end - clock_start < kCalibration);
    const std::uint64_t counter_end = read_counter();
    const double ns = std::chrono::duration<double, std::nano>(clock_end - clock_start).count();
    return static_cast<double>(counter_end - counter_start) / ns;
  }();
  return rate;
#else
  return 0;
#endif
}

Deadline::Deadline(Clock::time_point at) : at_(at) {
  const double rate = counter_ticks_per_ns();
  if (rate <= 0) return;  // no counter: every check reads the clock
  if (at == Clock::time_point::max()) {
    near_counter_ = std::numeric_limits<std::uint64_t>::max();
    near_ = false;
    return;
  }
  const double remaining_ns =
      std::chrono::duration<double, std::nano>(at - Clock::now()).count() * kRateMargin -
      kFixedMarginNs;
  if (remaining_ns <= 0) return;
  near_counter_ = read_counter() + static_cast<std::uint64_t>(remaining_ns * rate);
  near_ = false;
}

}  // namespace checkers
