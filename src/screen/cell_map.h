#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "screen/geometry.h"

// A set of cells of the screen grid, in either orientation, given back as rectangles.
class CellMap {
 public:
  static constexpr int kSide = 80;

  // What lies outside the map is ignored.
  void Mark(CellRect cells) { Set(cells, true); }
  void Unmark(CellRect cells) { Set(cells, false); }
  bool empty() const { return count_ == 0; }

  // Starts at the first marked cell in reading order, and reaches as far right and then as far down
  // as all its cells are marked.
  std::optional<CellRect> FirstRectangle() const;

 private:
  using Row = std::bitset<kSide>;

  static Row ColumnsOf(CellRect cells);
  void Set(CellRect cells, bool marked);

  std::array<Row, kSide> rows_;
  int count_ = 0;
};
