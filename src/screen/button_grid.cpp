#include "screen/button_grid.h"

#include <cmath>

namespace {

// In 1024ths of a cell, so that the shapes compare without rounding to whole cells.
constexpr int kFraction = 1024;
constexpr double kWantedShape = 1.5;

int CeilDivide(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::vector<CellRect> LayoutButtonGrid(int count, int width, int height, int left, int top,
                                       int gap) {
  std::vector<CellRect> cells;
  if (count <= 0) return cells;
  const int spaced_width = width + gap;
  const int spaced_height = height + gap;
  double best = -1e9;
  int rows = 0;
  for (int i = 1; i <= count; ++i) {
    const int r = CeilDivide(count, i);
    const int columns = CeilDivide(count, r);
    const int cell_width = (spaced_width - columns * gap) * kFraction / columns;
    const int cell_height = (spaced_height - r * gap) * kFraction / r;
    const double score = -std::abs(kWantedShape - static_cast<double>(cell_width) /
                                                      static_cast<double>(cell_height));
    if (score > best) {
      best = score;
      rows = r;
    }
  }
  int remaining = count;
  for (int row = 0; row < rows; ++row) {
    const int in_row = CeilDivide(remaining, rows - row);
    remaining -= in_row;
    const int y = row * spaced_height / rows;
    const int h = (row + 1) * spaced_height / rows - y - gap;
    for (int q = 0; q < in_row; ++q) {
      const int x = q * spaced_width / in_row;
      const int w = (q + 1) * spaced_width / in_row - x - gap;
      cells.push_back({x + left, y + top, w, h});
    }
  }
  return cells;
}
