// The search's deadline, checked after every child search. Reading the system clock costs about
// as much as searching a leaf (in a browser, a call out to JavaScript costs more), so the check
// first reads the processor's cycle counter and only consults the clock once the counter says the
// deadline may be near. Without a counter it consults the clock once every so many checks. The
// clock alone decides.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define CHECKERS_CYCLE_COUNTER 1
#endif

namespace checkers {

using Clock = std::chrono::steady_clock;

class Deadline {
 public:
  // The clock reads at or past the deadline: the one comparison behind every check.
  static constexpr bool due(Clock::time_point now, Clock::time_point at) { return now >= at; }

  // With the counter's rate measured once per process.
  explicit Deadline(Clock::time_point at);
  // With a given rate in counter ticks per nanosecond; 0 (or no counter) leaves the counter out
  // and reads the clock every kClockEveryWithoutCounter + 1 checks.
  Deadline(Clock::time_point at, double ticks_per_ns);

  // Whether the clock reads at or past the deadline.
  bool passed() {
    if (!near_) {
      // The clock is still read now and then, so that a counter that misbehaves, or a rate that
      // is far off, cannot hold the search past its deadline for long.
      if (read_counter() < near_counter_ && (++unchecked_ & clock_every_) != 0) return false;
      near_ = true;
    }
    if (due(Clock::now(), at_)) return true;
    near_ = read_counter() >= near_counter_;
    return false;
  }

  // At most this many checks in a row go by without reading the clock, where the counter watches
  // for the deadline.
  static constexpr std::uint32_t kClockEvery = 4095;
  // The same without the counter, where nothing else watches: the checks between two readings
  // take under 0.1 ms at the slowest rate measured (WebAssembly in Chromium, some 6 million nodes
  // a second at 0.57 checks a node), so a deadline is seen that soon after it passes, and the
  // clock's cost is spread over them. One less than a power of two, as kClockEvery.
  static constexpr std::uint32_t kClockEveryWithoutCounter = 255;

  // Measures the cycle counter's rate once per process (0 when there is no usable counter);
  // cheap after the first call.
  static double counter_ticks_per_ns();

  // How long one calibration watches the clock and the counter.
  static constexpr auto kCalibration = std::chrono::milliseconds(2);

  // One calibration from the given readers of the clock and the counter, as rate_of gives it.
  // Both counter readings fall between the first and the last clock reading, so a delay at any
  // point (a preempted thread, a slow reading) can only lower the measured rate, which moves the
  // counter's estimate of a deadline earlier and never past it.
  template <class ReadClock, class ReadCounter>
  static double calibrate(ReadClock read_clock, ReadCounter read_counter) {
    const Clock::time_point clock_start = read_clock();
    const std::uint64_t counter_start = read_counter();
    std::uint64_t counter_end = 0;
    Clock::time_point clock_end;
    do {
      counter_end = read_counter();
      clock_end = read_clock();
    } while (clock_end - clock_start < kCalibration);
    return rate_of(counter_start, counter_end,
                   std::chrono::duration<double, std::nano>(clock_end - clock_start).count());
  }

  // The rate from one calibration: counter ticks over clock nanoseconds, or 0 when the reading is
  // unusable (the counter stood still or stepped back, or the rate is beyond any processor's).
  static double rate_of(std::uint64_t counter_start, std::uint64_t counter_end, double ns);

  // The counter value `ns` nanoseconds after `counter_now` at `ticks_per_ns`, saturated at the
  // largest value.
  static std::uint64_t counter_after(std::uint64_t counter_now, double ns, double ticks_per_ns);

 private:
  static std::uint64_t read_counter() {
#if defined(CHECKERS_CYCLE_COUNTER)
    return __rdtsc();
#else
    return 0;
#endif
  }

  Clock::time_point at_;
  std::uint64_t near_counter_ = 0;  // a counter value safely before `at_`
  std::uint32_t unchecked_ = 0;
  std::uint32_t clock_every_ = kClockEvery;
  bool near_ = true;
};

}  // namespace checkers
