#include "context_wait.hpp"

#include <algorithm>

namespace checkers {

void ContextWait::lost(double now, bool seen) {
  waiting_ = true;
  waited_ms_ = 0;
  seen_ = seen;
  seen_since_ = now;
}

void ContextWait::seen(double now, bool seen) {
  if (!waiting_) return;
  if (seen_) waited_ms_ += std::max(0.0, now - seen_since_);
  seen_ = seen;
  seen_since_ = now;
}

void ContextWait::restored() { waiting_ = false; }

bool ContextWait::run_out(double now) const {
  if (!waiting_) return false;
  const double waited = waited_ms_ + (seen_ ? std::max(0.0, now - seen_since_) : 0.0);
  return waited >= patience_ms_;
}

}  // namespace checkers
