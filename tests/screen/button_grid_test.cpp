#include "screen/button_grid.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonGrid, CellsComeNearestThreeToTwoAndFillTheArea) {
  struct Case {
    int count;
    std::vector<CellRect> cells;
  };
  const Case cases[] = {
      {0, {}},
      {1, {{1, 1, 54, 26}}},
      {4, {{1, 1, 26, 12}, {28, 1, 27, 12}, {1, 14, 26, 13}, {28, 14, 27, 13}}},
      // Two rows come nearer 3:2 than one or three; the top row takes the odd cell.
      {5, {{1, 1, 17, 12}, {19, 1, 17, 12}, {37, 1, 18, 12}, {1, 14, 26, 13}, {28, 14, 27, 13}}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(LayoutButtonGrid(test.count, 54, 26, 1, 1, 1), test.cells) << test.count;
  }
}

TEST(ButtonGrid, FifteenButtonsStayInsideTheirArea) {
  const std::vector<CellRect> cells = LayoutButtonGrid(15, 54, 26, 1, 1, 1);
  ASSERT_EQ(cells.size(), 15u);
  for (const CellRect& cell : cells) {
    EXPECT_GE(cell.x, 1);
    EXPECT_GE(cell.y, 1);
    EXPECT_LE(cell.x + cell.width, 55);
    EXPECT_LE(cell.y + cell.height, 27);
    EXPECT_GT(cell.width, cell.height);
  }
}

}  // namespace
