#pragma once

#include <cstddef>
#include <cstdint>

// What one query may cost. Queries arrive from other programs over the network, so none of them
// may exhaust the memory or hold the terminal for long.
struct QueryLimits {
  std::size_t text_size = 256 * 1024;
  // Nested calls, and parameters replaced within parameters.
  int depth = 64;
  int fields = 512;
  // Of one table that an operation makes.
  std::size_t result_bytes = 64 << 20;
  // Of all the tables that one query makes.
  std::size_t total_bytes = 256 << 20;
  // Rows read and written by all the operations of one query.
  std::int64_t rows_handled = 50'000'000;
  // Tables and words read, parameters and stored queries counted each time they are named.
  std::int64_t steps = 1'000'000;
};

inline constexpr QueryLimits kQueryLimits;
