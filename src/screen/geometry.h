/*
 * Points and rectangles in whole numbers, with the unit as a template tag that no member uses.
 * Cell and pixel versions are therefore unrelated types, and mixing them does not compile.
 * Rectangles are half-open: right() and bottom() lie just outside, and the other methods build on
 * that.
 */
#pragma once

#include <algorithm>

// Layouts are in cells of the 80 x 60 grid, drawing is in pixels; the types keep the two apart.
template <typename Unit>
struct BasicPoint {
  int x = 0;
  int y = 0;

  constexpr bool operator==(const BasicPoint&) const = default;
};

template <typename Unit>
struct BasicRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // From two opposite corners, both inside it.
  static constexpr BasicRect Spanning(BasicPoint<Unit> a, BasicPoint<Unit> b) {
    // The 1 added counts both end cells: corners (5, 2) and (3, 4) give x 3, y 2, width 3, height
    // 3.
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
  }

  // One past the last column and row.
  constexpr int right() const { return x + width; }
  constexpr int bottom() const { return y + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr BasicPoint<Unit> centre() const { return {x + width / 2, y + height / 2}; }

  constexpr bool Contains(BasicPoint<Unit> point) const {
    return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
  }
  constexpr BasicRect Moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  // Too large an inset gives a negative size, which empty() also accepts as empty: width 10 inset
  // by 6 becomes -2.
  constexpr BasicRect Inset(int dx, int dy) const {
    return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
  }
  constexpr BasicRect Intersection(const BasicRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    // Rectangles that do not meet would give a negative size; it is held at 0, so the result is
    // empty().
    return {left, top, std::max(0, std::min(right(), other.right()) - left),
            std::max(0, std::min(bottom(), other.bottom()) - top)};
  }

  constexpr bool operator==(const BasicRect&) const = default;
};

using CellPoint = BasicPoint<struct CellUnit>;
using CellRect = BasicRect<CellUnit>;
using PixelPoint = BasicPoint<struct PixelUnit>;
using PixelRect = BasicRect<PixelUnit>;
