// A growable list that keeps its first N elements inside the object, so the usual case never
// touches the heap. The rules bound every move list (12 pieces with at most 4 moves each), so the
// heap path exists only to keep the list honest about growing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>

#include "checkers/check.hpp"

namespace checkers {

template <class T, std::size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied as plain bytes");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  InlineList() = default;
  InlineList(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }
  InlineList(const InlineList& other) { *this = other; }
  InlineList(InlineList&& other) noexcept { *this = std::move(other); }
  ~InlineList() = default;

  InlineList& operator=(const InlineList& other) {
    if (this != &other) {
      clear();
      reserve(other.size_);
      std::copy_n(other.data(), other.size_, data());
      size_ = other.size_;
    }
    return *this;
  }

  InlineList& operator=(InlineList&& other) noexcept {
    if (this != &other) {
      if (other.heap_) {
        heap_ = std::move(other.heap_);
        capacity_ = other.capacity_;
      } else {
        heap_.reset();
        capacity_ = N;
        std::copy_n(other.inline_.items, other.size_, inline_.items);
      }
      size_ = other.size_;
      other.size_ = 0;
      other.capacity_ = N;
    }
    return *this;
  }

  void push_back(const T& item) {
    if (size_ == capacity_) [[unlikely]] {
      reserve(capacity_ * 2);
    }
    data()[size_++] = item;
  }

  // Makes room for `count` more elements and returns where they go; the caller writes them all.
  T* append(std::size_t count) {
    if (size_ + count > capacity_) [[unlikely]] {
      reserve(std::max(size_ + count, capacity_ * 2));
    }
    T* slots = data() + size_;
    size_ += count;
    return slots;
  }

  // Drops the elements from `size` on (size <= size()).
  void truncate(std::size_t size) { size_ = size; }

  void clear() { size_ = 0; }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] std::size_t capacity() const { return capacity_; }
  [[nodiscard]] bool on_heap() const { return heap_ != nullptr; }

  T* data() { return heap_ ? heap_.get() : inline_.items; }
  [[nodiscard]] const T* data() const { return heap_ ? heap_.get() : inline_.items; }

  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }

  // Bounds-checked access, reporting the caller's location.
  const T& at(std::size_t i, SourceLocation where = SourceLocation::current()) const {
    check_index(i, size_, where);
    return data()[i];
  }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  [[nodiscard]] const_iterator begin() const { return data(); }
  [[nodiscard]] const_iterator end() const { return data() + size_; }

  friend bool operator==(const InlineList& a, const InlineList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    auto grown = std::make_unique<T[]>(wanted);
    std::copy_n(data(), size_, grown.get());
    heap_ = std::move(grown);
    capacity_ = wanted;
  }

  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  std::unique_ptr<T[]> heap_;
  // Left unset: only the first size_ elements are ever read, and a list is made at every node.
  union Storage {
    Storage() {}  // NOLINT(modernize-use-equals-default): = default would initialise the items
    T items[N];
  } inline_;
};

}  // namespace checkers
