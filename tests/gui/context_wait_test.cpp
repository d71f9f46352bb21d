// The lost context's wait: only the time that the page is seen counts, from the loss or from the
// page's return, whichever is later, and a context that is back is no longer waited for.
#include "context_wait.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace checkers {
namespace {

// One thing that happens to the page at `at` ms, or a look at the wait then.
struct Step {
  enum Kind { lost_seen, lost_hidden, shown, hidden, restored, look } kind;
  double at;
  bool run_out = false;  // what a look expects
};

struct WaitCase {
  const char* what;
  std::vector<Step> steps;
};

TEST(ContextWait, CountsOnlyTheTimeThePageIsSeen) {
  using S = Step;
  const WaitCase kCases[] = {
      {"nothing lost", {{S::look, 0}, {S::look, 1e9}}},
      {"lost on a page being seen",
       {{S::lost_seen, 1000}, {S::look, 4999}, {S::look, 5000, true}, {S::look, 90000, true}}},
      {"lost on a hidden page: nothing counts until it is shown",
       {{S::lost_hidden, 1000},
        {S::look, 600000},
        {S::shown, 600000},
        {S::look, 603999},
        {S::look, 604000, true}}},
      {"seen, hidden for minutes, seen again: the two seen stretches add up",
       {{S::lost_seen, 0},
        {S::hidden, 3000},
        {S::look, 300000},
        {S::shown, 300000},
        {S::look, 300999},
        {S::look, 301000, true}}},
      {"a repeated report of the same visibility changes nothing",
       {{S::lost_seen, 0},
        {S::shown, 2000},
        {S::look, 3999},
        {S::look, 4000, true},
        {S::hidden, 5000},
        {S::hidden, 9000},
        {S::look, 9000, true}}},
      {"back before the patience ran out: no longer waited for",
       {{S::lost_seen, 0}, {S::restored, 3000}, {S::look, 10000}}},
      {"a second loss waits afresh, whatever the first one waited",
       {{S::lost_seen, 0},
        {S::restored, 3900},
        {S::lost_seen, 10000},
        {S::look, 13999},
        {S::look, 14000, true}}},
      {"hidden and shown while nothing is lost: a later loss starts the count",
       {{S::hidden, 0},
        {S::shown, 500},
        {S::lost_seen, 1000},
        {S::look, 4999},
        {S::look, 5000, true}}},
      {"a clock that stepped back counts nothing, not less than nothing",
       {{S::lost_seen, 1000},
        {S::hidden, 900},
        {S::shown, 2000},
        {S::look, 5999},
        {S::look, 6000, true}}},
  };
  for (const WaitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ContextWait wait;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case S::lost_seen:
          wait.lost(step.at, true);
          break;
        case S::lost_hidden:
          wait.lost(step.at, false);
          break;
        case S::shown:
          wait.seen(step.at, true);
          break;
        case S::hidden:
          wait.seen(step.at, false);
          break;
        case S::restored:
          wait.restored();
          break;
        case S::look:
          EXPECT_EQ(wait.run_out(step.at), step.run_out) << "at " << step.at << " ms";
          break;
      }
    }
  }
}

}  // namespace
}  // namespace checkers
