// The move list keeps up to 48 moves inside itself and only then moves to the heap; copies and
// moves keep the contents either way.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "moves.hpp"
#include "support/abort_report.hpp"

namespace checkers {
namespace {

Move numbered(std::uint64_t i) { return Move{i, i + 1, i + 2, i + 3, i % 2 == 0, i % 3 == 0}; }

MoveList list_of(std::size_t n) {
  MoveList list;
  for (std::size_t i = 0; i < n; ++i) list.push_back(numbered(i));
  return list;
}

// The storage a list claims is the storage it has: the inline elements unless it is on the heap.
void expect_consistent(const MoveList& list) {
  EXPECT_GE(list.capacity(), list.size());
  if (!list.on_heap()) {
    EXPECT_EQ(list.capacity(), kMaxMoves);
  }
}

void expect_numbered(const MoveList& list, std::size_t n) {
  expect_consistent(list);
  ASSERT_EQ(list.size(), n);
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(list[i], numbered(i)) << "at " << i;
}

TEST(InlineList, StaysInlineUpToItsCapacity) {
  MoveList list = list_of(kMaxMoves);
  EXPECT_FALSE(list.on_heap());
  EXPECT_EQ(list.capacity(), kMaxMoves);
  expect_numbered(list, kMaxMoves);
}

TEST(InlineList, GrowingPastTheCapacityMovesToTheHeapAndKeepsTheElements) {
  MoveList list = list_of(kMaxMoves);
  list.push_back(numbered(kMaxMoves));
  EXPECT_TRUE(list.on_heap());
  EXPECT_GT(list.capacity(), kMaxMoves);
  expect_numbered(list, kMaxMoves + 1);
  // Several more doublings.
  for (std::size_t i = kMaxMoves + 1; i < 500; ++i) list.push_back(numbered(i));
  expect_numbered(list, 500);
  EXPECT_GE(list.capacity(), 500U);
}

TEST(InlineList, AppendMakesRoomKeepingTheElementsAndTruncateDropsTheTail) {
  MoveList list = list_of(30);
  Move* slots = list.append(18);  // exactly fills the inline storage
  for (std::size_t i = 0; i < 18; ++i) slots[i] = numbered(30 + i);
  EXPECT_FALSE(list.on_heap());
  expect_numbered(list, kMaxMoves);

  list.truncate(40);
  slots = list.append(25);  // past it
  for (std::size_t i = 0; i < 25; ++i) slots[i] = numbered(40 + i);
  EXPECT_TRUE(list.on_heap());
  expect_numbered(list, 65);
  list.truncate(50);
  list.push_back(numbered(50));
  expect_numbered(list, 51);
}

TEST(InlineList, CopiesAreIndependentAndKeepTheContents) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{5}, kMaxMoves, std::size_t{200}}) {
    SCOPED_TRACE(::testing::Message() << n << " elements");
    const MoveList original = list_of(n);
    MoveList copy = original;
    expect_numbered(copy, n);
    copy.push_back(numbered(999));
    if (n > 0) copy[0] = numbered(777);
    expect_numbered(original, n);

    MoveList assigned = list_of(300);  // on the heap before the assignment
    assigned = original;
    expect_numbered(assigned, n);
    MoveList small = list_of(3);
    small = original;
    expect_numbered(small, n);
    const MoveList& same = assigned;  // through a reference: clang warns on `x = x`
    assigned = same;                  // self-assignment
    expect_numbered(assigned, n);
  }
}

TEST(InlineList, MovesKeepTheContentsAndLeaveAnEmptyUsableList) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{5}, kMaxMoves, std::size_t{200}}) {
    SCOPED_TRACE(::testing::Message() << n << " elements");
    MoveList source = list_of(n);
    MoveList moved(std::move(source));
    expect_numbered(moved, n);
    EXPECT_EQ(moved.on_heap(), n > kMaxMoves);
    expect_consistent(source);
    source.clear();  // a moved-from list is reusable
    source.push_back(numbered(0));
    expect_numbered(source, 1);

    MoveList target = list_of(300);
    target = std::move(moved);
    expect_numbered(target, n);
    expect_consistent(moved);
    moved.clear();
    for (std::size_t i = 0; i < 60; ++i) moved.push_back(numbered(i));
    expect_numbered(moved, 60);
  }
}

TEST(InlineListDeathTest, AtChecksTheIndex) {
  MoveList list = list_of(100);
  list.clear();
  list.push_back(numbered(7));
  EXPECT_EQ(list.at(0), numbered(7));
  const std::string report = testing::stderr_of_abort([&] { (void)list.at(1); });
  if (IsSkipped()) return;
  EXPECT_NE(report.find("index out of bounds: the len is 1 but the index is 1\nat "),
            std::string::npos)
      << report;
}

}  // namespace
}  // namespace checkers
