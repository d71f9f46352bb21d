// How long the page has waited for its lost WebGL context. Only the time that the page was seen
// counts: a phone's browser takes the context of a page that it hides (another app in front, the
// screen off) and gives it back once the page is shown again, so a page that comes back after
// minutes in the background has not waited at all. Plain arithmetic on the browser's clock
// (milliseconds), tested natively.
#pragma once

namespace checkers {

class ContextWait {
 public:
  // The few seconds that a lost context is given, on a page being seen, to come back.
  static constexpr double kPatienceMs = 4000;

  explicit ContextWait(double patience_ms = kPatienceMs) : patience_ms_(patience_ms) {}

  // The context was lost at `now`, on a page that was `seen` then: the wait starts afresh.
  void lost(double now, bool seen);
  // The page was shown (`seen`) or hidden or frozen (not) at `now`; a repeat changes nothing.
  void seen(double now, bool seen);
  // The context is back: nothing is waited for.
  void restored();

  // Whether a context is lost and was waited for all of the patience, counting the time seen.
  [[nodiscard]] bool run_out(double now) const;

 private:
  double patience_ms_;
  bool waiting_ = false;
  bool seen_ = false;
  double seen_since_ = 0;  // while waiting and seen
  double waited_ms_ = 0;   // seen time before `seen_since_`
};

}  // namespace checkers
