#include "screen/widgets/grid.h"

#include <algorithm>

#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

constexpr int kMaxSide = 10000;

const GridCell& EmptyCell() {
  static const GridCell empty;
  return empty;
}

}  // namespace

void GridCell::WriteSml(SMLnode& node) const {
  node.AddText("data", text);
  node.AddInt("backcolor", backcolor);
  node.AddInt("fontcolor", fontcolor);
  node.AddInt("fontsize", static_cast<int>(fontsize));
  node.AddInt("align", static_cast<int>(align));
  node.AddInt("keyboard", keyboard);
  node.AddInt("editable", editable);
}

void GridCell::ReadSml(const SMLnode& node) {
  text = node.GetText("data", text);
  backcolor = ColourToPaletteIndex(node.GetInt("backcolor", backcolor));
  fontcolor = ColourToPaletteIndex(node.GetInt("fontcolor", fontcolor));
  fontsize = static_cast<FontSize>(std::clamp(node.GetInt("fontsize", static_cast<int>(fontsize)),
                                              0, static_cast<int>(FontSize::kFixed)));
  align = static_cast<Justify>(std::clamp(node.GetInt("align", static_cast<int>(align)), 0, 2));
  keyboard = node.GetInt("keyboard", keyboard) != 0;
  editable = node.GetInt("editable", editable) != 0;
}

Grid::Grid(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code)
    : ScrollView(parent, place, caption, code) {}

void Grid::Resize(int rows, int columns) {
  rows = std::clamp(rows, 0, kMaxSide);
  columns_ = std::clamp(columns, 0, kMaxSide);
  cells_.resize(rows);
  for (std::vector<GridCell>& row : cells_) row.resize(columns_);
  column_widths_.resize(columns_);
  if (current_row_ >= rows) current_row_ = rows - 1;
  if (current_column_ >= columns_) current_column_ = columns_ - 1;
  Invalidate();
}

void Grid::InsertRow(int index) {
  if (rows() >= kMaxSide) return;
  index = std::clamp(index, 0, rows());
  cells_.insert(cells_.begin() + index, std::vector<GridCell>(columns_));
  Invalidate();
}

void Grid::RemoveRow(int index) {
  if (index < 0 || index >= rows()) return;
  cells_.erase(cells_.begin() + index);
  current_row_ = std::min(current_row_, rows() - 1);
  Invalidate();
}

void Grid::InsertColumn(int index) {
  if (columns_ >= kMaxSide) return;
  index = std::clamp(index, 0, columns_);
  for (std::vector<GridCell>& row : cells_) row.insert(row.begin() + index, GridCell{});
  column_widths_.insert(column_widths_.begin() + index, 0);
  ++columns_;
  Invalidate();
}

void Grid::RemoveColumn(int index) {
  if (index < 0 || index >= columns_) return;
  for (std::vector<GridCell>& row : cells_) row.erase(row.begin() + index);
  column_widths_.erase(column_widths_.begin() + index);
  --columns_;
  current_column_ = std::min(current_column_, columns_ - 1);
  Invalidate();
}

const GridCell& Grid::Cell(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) return EmptyCell();
  return cells_[row][column];
}

void Grid::SetCell(int row, int column, GridCell cell) {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) return;
  cells_[row][column] = std::move(cell);
  Invalidate();
}

void Grid::ClearCells() {
  for (std::vector<GridCell>& row : cells_) std::ranges::fill(row, GridCell{});
  Invalidate();
}

void Grid::SetRowHeight(int eighths) { Change(row_height_, std::max(0, eighths)); }

void Grid::SetColumnWidth(int column, int eighths) {
  if (column < 0 || column >= columns_) return;
  column_widths_[column] = std::max(0, eighths);
  Invalidate();
}

void Grid::SetFixedRows(int rows) { Change(fixed_rows_, std::max(0, rows)); }

void Grid::SetFixedColumns(int columns) { Change(fixed_columns_, std::max(0, columns)); }

int Grid::LineHeight() const {
  if (row_height_ > 0) return std::max(1, row_height_ * CellHeight() / 8);
  return std::max(TextHeight(Font(FontSize::kNormal)) * 3 / 2, 2 * CellHeight());
}

int Grid::FixedHeight() const { return std::min(fixed_rows_, rows()) * LineHeight(); }

int Grid::ContentHeight() const { return rows() * LineHeight(); }

int Grid::ColumnLeft(int column, PixelRect viewport) const {
  int fixed = 0;
  int shared = 0;
  for (int width : column_widths_) {
    if (width > 0)
      fixed += width * CellWidth() / 8;
    else
      ++shared;
  }
  const int share = shared == 0 ? 0 : std::max(0, viewport.width - fixed) / shared;
  int x = viewport.x;
  for (int c = 0; c < column && c < columns_; ++c) {
    x += column_widths_[c] > 0 ? column_widths_[c] * CellWidth() / 8 : share;
  }
  return x;
}

void Grid::DrawRow(gtrl_bitmap& bitmap, int row, int y, PixelRect viewport) const {
  const Theme& theme = CurrentTheme();
  const int height = LineHeight();
  for (int column = 0; column < columns_; ++column) {
    const int left = ColumnLeft(column, viewport);
    const int right = column + 1 < columns_ ? ColumnLeft(column + 1, viewport) : viewport.right();
    const PixelRect box = {left, y, right - left, height};
    const GridCell& cell = cells_[row][column];
    const bool heading = row < fixed_rows_ || column < fixed_columns_;
    Rgb fill = cell.backcolor != colour::kDefault ? Theme::Shown(cell.backcolor)
               : heading                          ? Mix(theme.Surface(), theme.Divider(), 40)
                                                  : Rgb{255, 255, 255};
    if (row == current_row_ && column == current_column_) fill = Mix(fill, theme.Accent(), 18);
    bitmap.FillRect(box, fill);
    bitmap.FrameRect({box.x, box.y, box.width + 1, box.height + 1}, theme.Divider());
    const Rgb ink =
        cell.fontcolor != colour::kDefault ? Theme::Shown(cell.fontcolor) : Theme::TextOn(fill);
    const int pad = std::max(2, theme.Unit() / 2);
    const PixelRect text = box.Inset(pad, 0);
    const Font font =
        heading ? Font(Typeface::kBold, Font(cell.fontsize).pixels) : Font(cell.fontsize);
    const ClipScope clip(bitmap, box);
    theme.PaintText(bitmap, text, FitLine(cell.text, font, text.width), cell.align, true, ink);
  }
}

void Grid::DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const {
  const int height = LineHeight();
  const int fixed = FixedHeight();
  // The rows under the fixed ones scroll; the fixed ones are drawn last, over them.
  {
    const ClipScope below(
        bitmap, {viewport.x, viewport.y + fixed, viewport.width, viewport.height - fixed});
    const int first = std::max(fixed_rows_, (viewport.y - origin.y) / height);
    for (int row = first; row < rows(); ++row) {
      const int y = origin.y + row * height;
      if (y >= viewport.bottom()) break;
      DrawRow(bitmap, row, y, viewport);
    }
  }
  for (int row = 0; row < std::min(fixed_rows_, rows()); ++row) {
    DrawRow(bitmap, row, viewport.y + row * height, viewport);
  }
}

void Grid::PointerDown(PixelPoint point) {
  touched_x_ = point.x;
  ScrollView::PointerDown(point);
}

std::optional<CommandCode> Grid::Tap(int content_y) {
  const PixelRect viewport = Viewport();
  const int height = LineHeight();
  const int screen_y = content_y - scroll_offset();
  const int row = screen_y < FixedHeight() ? screen_y / height : content_y / height;
  int column = -1;
  for (int c = 0; c < columns_; ++c) {
    if (touched_x_ >= ColumnLeft(c, viewport)) column = c;
  }
  if (row < 0 || row >= rows() || column < 0) return std::nullopt;
  if (row != current_row_ || column != current_column_) {
    current_row_ = row;
    current_column_ = column;
    Invalidate();
  }
  return Press();
}

CommandCode Grid::Press() {
  if (current_row_ < 0 || current_column_ < 0) return code();
  GridCell& cell = cells_[current_row_][current_column_];
  if (!cell.editable) return code();
  const std::optional<std::string> typed =
      RunEntryDialog({.title = caption(), .text = cell.text, .format = cell.entry});
  if (!typed) return kNoCommand;
  cell.text = *typed;
  Invalidate();
  return code();
}

std::string Grid::ShownText() const {
  std::string text = caption().empty() ? "" : CaptionAsRead(caption());
  for (const std::vector<GridCell>& row : cells_) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += (c ? "\t" : "") + row[c].text;
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}
