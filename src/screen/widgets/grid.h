#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/sml.h"
#include "screen/colour.h"
#include "screen/entry_dialog.h"
#include "screen/font.h"
#include "screen/text_layout.h"
#include "screen/widgets/scroll_view.h"

// One cell of a grid, as outside programs send and keep it.
struct GridCell {
  std::string text;
  Colour backcolor = colour::kDefault;
  Colour fontcolor = colour::kDefault;
  FontSize fontsize = FontSize::kNormal;
  Justify align = Justify::kLeft;
  bool keyboard = false;  // Edited with the keys on the screen.
  bool editable = false;
  // How an edit is typed; a cell that outside programs send is text.
  FieldFormat entry = FieldFormat::kText;

  // Under the keys "data", "backcolor", "fontcolor", "fontsize", "align", "keyboard", "editable".
  void WriteSml(SMLnode& node) const;
  // Keys that are missing keep their value.
  void ReadSml(const SMLnode& node);

  bool operator==(const GridCell&) const = default;
};

// Rows of cells. The fixed rows stay at the top as the others scroll, and the fixed columns are
// drawn as headings. A press on a cell makes it the current one; an editable cell then opens the
// entry dialog over itself, and the grid answers its code after an edit.
class Grid : public ScrollView {
 public:
  using Place = CellRect;

  Grid(ParentWindow parent, CellRect place, std::string_view caption = {},
       CommandCode code = kNoCommand);

  void Resize(int rows, int columns);
  void InsertRow(int index);
  void RemoveRow(int index);
  void InsertColumn(int index);
  void RemoveColumn(int index);
  // A cell outside the grid reads as an empty one, and is not set.
  const GridCell& Cell(int row, int column) const;
  void SetCell(int row, int column, GridCell cell);
  void ClearCells();
  // In eighths of a cell, as the layouts give them.
  void SetRowHeight(int eighths);
  void SetColumnWidth(int column, int eighths);
  void SetFixedRows(int rows);
  void SetFixedColumns(int columns);
  void SetScrollButtons(bool shown) { Change(scroll_buttons_, shown); }

  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return columns_; }
  int current_row() const { return current_row_; }
  int current_column() const { return current_column_; }

  CommandCode Press() override;
  std::string ShownText() const override;

 private:
  int ContentHeight() const override;
  int LineHeight() const override;
  bool ShowsScrollBar() const override { return scroll_buttons_; }
  void DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const override;
  std::optional<CommandCode> Tap(int content_y) override;
  void PointerDown(PixelPoint point) override;
  void DrawRow(gtrl_bitmap& bitmap, int row, int y, PixelRect viewport) const;
  int ColumnLeft(int column, PixelRect viewport) const;
  int FixedHeight() const;

  std::vector<std::vector<GridCell>> cells_;
  int columns_ = 0;
  std::vector<int> column_widths_;  // Eighths of a cell; 0 shares the room left.
  int row_height_ = 0;
  int fixed_rows_ = 0;
  int fixed_columns_ = 0;
  bool scroll_buttons_ = true;
  int current_row_ = -1;
  int current_column_ = -1;
  int touched_x_ = 0;
};
