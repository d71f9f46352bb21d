// The search's deadline, checked after every child search. Reading the system clock costs about
// as much as searching a leaf, so the check first reads the processor's cycle counter and only
// consults the clock once the counter says the deadline may be near; the clock alone decides.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace checkers {

using Clock = std::chrono::steady_clock;

class Deadline {
 public:
  explicit Deadline(Clock::time_point at);

  // Whether the clock reads at or past the deadline.
  bool passed() {
    if (!near_) {
      // The clock is still read now and then, so that a counter that misbehaves cannot hold the
      // search past its deadline for long.
      if (read_counter() < near_counter_ && (++unchecked_ & kClockEvery) != 0) return false;
      near_ = true;
    }
    if (Clock::now() >= at_) return true;
    near_ = read_counter() >= near_counter_;
    return false;
  }

  // Measures the cycle counter's rate once per process; cheap after the first call.
  static double counter_ticks_per_ns();

 private:
  static constexpr std::uint32_t kClockEvery = 4095;

  static std::uint64_t read_counter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
  }

  Clock::time_point at_;
  std::uint64_t near_counter_ = 0;  // a counter value safely before `at_`
  std::uint32_t unchecked_ = 0;
  bool near_ = true;
};

}  // namespace checkers
