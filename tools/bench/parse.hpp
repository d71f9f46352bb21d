// Command-line number parsing for checkers-bench.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace checkers::bench {

// A whole number in [low, high], or nullopt.
inline std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t low,
                                                   std::uint64_t high) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace checkers::bench
