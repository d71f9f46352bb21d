#include "checkers/checkers_bot/transposition_table.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace checkers {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

TranspositionTable::TranspositionTable(std::uint64_t size_mib)
    : size_(slot_count(size_mib)), entries_(allocate(size_)) {}

std::uint64_t TranspositionTable::slot_count(std::uint64_t size_mib) {
  // The budget in bytes over 16 bytes a slot, in 64-bit arithmetic with the top 4 bits cleared.
  const std::uint64_t wanted = (size_mib << 16) & (~std::uint64_t{0} >> 4);
  std::uint64_t slots = 1;
  while (slots * 2 <= wanted) slots *= 2;
  return slots;
}

TranspositionTable::Entries TranspositionTable::allocate(std::uint64_t slots) {
  // Counted in 64 bits (slots are below 2^60), so that a 32-bit size_t cannot wrap it to a small
  // number; no object may be larger than the largest pointer difference.
  const std::uint64_t wanted = slots * sizeof(TableEntry);
  check(wanted <= static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()),
        "the transposition table does not fit the address space");
  const auto bytes = static_cast<std::size_t>(wanted);
  // Large tables sit on huge pages where the system has them: a probe then rarely misses the TLB.
  const std::size_t alignment = bytes >= kHugePage ? kHugePage : alignof(TableEntry);
  void* memory = ::operator new (bytes, std::align_val_t{alignment}, std::nothrow);
  check(memory != nullptr, "the transposition table cannot be allocated");
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugePage) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  auto* entries = static_cast<TableEntry*>(memory);
  // Every slot starts as a copy of the first; copying in doubling blocks fills 64 MiB many times
  // faster than a slot-by-slot loop.
  std::construct_at(entries, TableEntry{});
  for (std::uint64_t filled = 1; filled < slots;) {
    const std::uint64_t block = std::min(filled, slots - filled);
    std::memcpy(static_cast<void*>(entries + filled), entries, block * sizeof(TableEntry));
    filled += block;
  }
  return Entries(entries, Release{alignment});
}

void TranspositionTable::Release::operator()(TableEntry* entries) const {
  ::operator delete (entries, std::align_val_t{alignment});
}

}  // namespace checkers
