#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/flags.h"
#include "screen/colour.h"
#include "screen/font.h"
#include "screen/icon.h"
#include "screen/text_layout.h"
#include "screen/widgets/scroll_view.h"

class Botao;

struct ListItem {
  std::string text;  // Tabs part the columns; GlyphMark() puts an icon at the start of one.
  CommandCode code = 0;
  double amount = 0;
  bool amount_shown = true;  // Off for a row whose amount is counted in the row it belongs to.
  Colour colour = colour::kNormalRow;
  bool marked = false;
  int indent = 0;
};

enum class ListStyle {
  kAmounts = 1,     // Each item's amount shows as money at the right.
  kMarks = 2,       // Each item has a box that a touch ticks.
  kTabColumns = 4,  // Without column stops, every leading tab indents.
};

struct ListColumn {
  int stop = 0;  // In eighths of a cell: the column's left edge, its middle or its right edge.
  Justify justify = Justify::kLeft;

  // As outside programs send it: the stop in the low 16 bits, the alignment above.
  static constexpr ListColumn FromValue(int value) {
    return {value & 0xffff, static_cast<Justify>((value >> 16) & 0xff)};
  }
};

struct ListPosition {
  int top_row = 0;
  int index = -1;
  CommandCode code = kNoCommand;
};

// A list. A list that has items always has one selected, at first the first. A press that changes
// the selection answers the list's code, or the item's when the list has none. Six rows high or
// less, it shows only the selected item and drops down when pressed.
class Lista : public ScrollView {
 public:
  using Place = CellRect;
  using RowPainter = std::function<void(gtrl_bitmap&, PixelRect, const ListItem&, bool selected)>;

  Lista();  // On no window: a store of items.
  Lista(ParentWindow parent, CellRect place, std::string_view caption = {},
        CommandCode code = kNoCommand);

  void AddItem(std::string_view text, CommandCode code);
  void AddItem(ListItem item);
  void AddIndented(int depth, std::string_view text, CommandCode code,
                   Colour colour = colour::kNormalRow);
  void InsertSorted(std::string_view text, CommandCode code, Colour colour = colour::kNormalRow);
  void SetItem(int index, ListItem item);
  void SetSelectedText(std::string_view text);
  void RemoveAt(int index);
  void RemoveByCode(CommandCode code);
  void Clear();
  // Moves the other list's items to the end of this one.
  void TakeItems(Lista& other);
  void CopyItemsTo(Lista& other) const;
  // Item i gets the code start + step x i.
  void NumberCodes(CommandCode step, CommandCode start);
  // Stable. The selection stays at its index.
  void Sort(const std::function<bool(const ListItem&, const ListItem&)>& before);
  void SortByText();

  // Pointers and spans hold until the items change.
  std::span<const ListItem> items() const { return items_; }
  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const ListItem* ItemAt(int index) const;
  // A walk over the items in order: null after the last.
  const ListItem* FirstItem() const { return ItemAt(0); }
  const ListItem* NextItem(const ListItem* item) const;
  int IndexOfCode(CommandCode code) const;  // -1 when no item has it.

  int selected_index() const { return selected_; }  // -1 in an empty list.
  const ListItem* SelectedItem() const { return ItemAt(selected_); }
  CommandCode SelectedCode() const;  // kNoCommand in an empty list.
  // These scroll the item into view. When there is none they give false and change nothing.
  bool SelectIndex(int index);
  bool SelectCode(CommandCode code);
  // Selects no item, for a value that the list has no item for, until the next touch or refill.
  void SelectNone();
  // The first item that begins so, ignoring case and accents; an exact match comes before it.
  bool SelectByText(std::string_view text);
  void MoveSelection(int delta);
  // Selects as a press does, and gives the code to answer.
  CommandCode Choose(int index);

  int TopRow() const;
  void SetTopRow(int row);
  // To keep the place across a refill: by code, else by index.
  ListPosition SavePosition() const;
  void RestorePosition(const ListPosition& position);

  // Gives the list marks, and makes `button` a toggle that shows the selected item's. The button
  // must be on the list's window; when it answers, call MarkFromButton.
  void AttachMarkButton(Botao& button);
  void MarkFromButton();
  void SyncMarkButton();
  void SetMarked(int index, bool marked);
  void SetMarkedByCode(CommandCode code, bool marked);
  bool ToggleSelectedMark();
  void MarkAll(bool marked);
  bool IsMarked(int index) const;
  bool IsMarkedByCode(CommandCode code) const;
  int CountMarked() const;

  void SetStyle(Flags<ListStyle> style) { Change(style_, style); }
  // The caption's tabs follow the same stops. A column that starts past the edge is not shown.
  void SetColumns(std::vector<ListColumn> columns);
  // The height is in eighths of a cell; 0 suits the font.
  void SetFont(FontSize font, int row_height = 0);
  void SetColourTable(Colour background) { Change(background_, background); }
  // Off for the one of two lists that is not in use: it shows no selection.
  void SetScrollArrows(bool shown) { Change(shows_selection_, shown); }
  // Answers also when the selected item is pressed again.
  void SetCodeOnNoChange(bool answers) { code_on_no_change_ = answers; }
  void SetRowPainter(RowPainter painter);

  Flags<ListStyle> style() const { return style_; }
  Colour colour_table() const { return background_; }
  bool IsSelector() const;
  // Where the row is on the screen, in view or not.
  PixelRect RowArea(int index) const;

  CommandCode Press() override;
  std::string ShownText() const override;
  // One row as it is read: its columns, and its amount, parted by tabs.
  std::string RowText(const ListItem& item) const;

 private:
  Role role() const override { return IsSelector() ? Role::kControl : Role::kMainControl; }
  int ContentHeight() const override;
  int LineHeight() const override;
  Colour WellColour() const override { return background_; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  void DrawHeading(gtrl_bitmap& bitmap, PixelRect heading) const override;
  void DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const override;
  void DrawRow(gtrl_bitmap& bitmap, PixelRect row, int index) const;
  void DrawColumns(gtrl_bitmap& bitmap, PixelRect row, std::string_view text, Font font,
                   Rgb ink) const;
  void PointerDown(PixelPoint point) override;
  std::optional<CommandCode> PointerUp(PixelPoint point) override;
  std::optional<CommandCode> Tap(int content_y) override;
  bool WantsKey(KeyEvent key) const override;
  std::optional<CommandCode> HandleKey(KeyEvent key) override;

  int MarkWidth() const;
  CommandCode Answer() const;
  CommandCode DropDown();
  Botao* MarkButton() const;
  void ItemsChanged();

  std::vector<ListItem> items_;
  int selected_ = -1;
  Flags<ListStyle> style_;
  std::vector<ListColumn> columns_;
  FontSize font_ = FontSize::kNormal;
  int row_height_ = 0;
  Colour background_ = colour::kDefault;
  bool shows_selection_ = true;
  bool code_on_no_change_ = false;
  // The choices of a drop-down: however few, a touch chooses one and drops nothing down.
  bool drop_down_choices_ = false;
  bool touched_mark_ = false;
  Botao* mark_button_ = nullptr;
  RowPainter row_painter_;
};
