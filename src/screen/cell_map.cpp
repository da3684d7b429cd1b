#include "screen/cell_map.h"

CellMap::Row CellMap::ColumnsOf(CellRect cells) {
  return ~Row() >> (kSide - cells.width) << cells.x;
}

void CellMap::Set(CellRect cells, bool marked) {
  cells = cells.Intersection({0, 0, kSide, kSide});
  if (cells.empty()) return;
  const Row columns = ColumnsOf(cells);
  for (int y = cells.y; y < cells.bottom(); ++y) {
    count_ -= rows_[y].count();
    rows_[y] = marked ? rows_[y] | columns : rows_[y] & ~columns;
    count_ += rows_[y].count();
  }
}

std::optional<CellRect> CellMap::FirstRectangle() const {
  if (empty()) return std::nullopt;
  CellRect cells;
  while (rows_[cells.y].none()) ++cells.y;
  const Row& row = rows_[cells.y];
  while (!row[cells.x]) ++cells.x;
  while (cells.right() < kSide && row[cells.right()]) ++cells.width;
  const Row columns = ColumnsOf(cells);
  while (cells.bottom() < kSide && (rows_[cells.bottom()] & columns) == columns) ++cells.height;
  return cells;
}
