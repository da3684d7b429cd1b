#include "screen/widgets/lista.h"

#include <algorithm>
#include <cstdint>

#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/window.h"

namespace {

// Longer texts are cut, as the stored lists always were.
constexpr std::size_t kMaxItemText = 95;
constexpr int kSelectorRows = 6;
constexpr int kIndentCells = 2;
constexpr int kDropDownRows = 8;

std::string CutText(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), kMaxItemText)));
}

// "@" and a character draws that glyph; the rest of the column is its text.
struct Column {
  Icon icon = Icon::kNone;
  std::string_view text;
};

Column ParseColumn(std::string_view text) {
  if (text.size() >= 2 && text[0] == '@') {
    return {IconOfGlyph(static_cast<unsigned char>(text[1])), text.substr(2)};
  }
  return {Icon::kNone, text};
}

std::string ReadColumn(std::string_view text) { return std::string(ParseColumn(text).text); }

}  // namespace

Lista::Lista() : ScrollView(nullptr, {}) {}

Lista::Lista(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code)
    : ScrollView(parent, place, caption, code) {}

void Lista::AddItem(std::string_view text, CommandCode code) {
  AddItem(ListItem{.text = std::string(text), .code = code});
}

void Lista::AddItem(ListItem item) {
  item.text = CutText(item.text);
  items_.push_back(std::move(item));
  ItemsChanged();
}

void Lista::AddIndented(int depth, std::string_view text, CommandCode code, Colour colour) {
  AddItem(ListItem{.text = std::string(text), .code = code, .colour = colour, .indent = depth});
}

void Lista::InsertSorted(std::string_view text, CommandCode code, Colour colour) {
  ListItem item{.text = CutText(text), .code = code, .colour = colour};
  const auto at = std::ranges::upper_bound(items_, item, [](const ListItem& a, const ListItem& b) {
    return CompareTextFolded(a.text, b.text) < 0;
  });
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, std::move(item));
  if (selected_ >= index) ++selected_;
  ItemsChanged();
}

void Lista::SetItem(int index, ListItem item) {
  if (index < 0 || index >= size()) return;
  item.text = CutText(item.text);
  items_[index] = std::move(item);
  Invalidate();
  if (index == selected_) SyncMarkButton();
}

void Lista::SetSelectedText(std::string_view text) {
  if (selected_ < 0) return;
  items_[selected_].text = CutText(text);
  Invalidate();
}

void Lista::RemoveAt(int index) {
  if (index < 0 || index >= size()) return;
  items_.erase(items_.begin() + index);
  if (selected_ > index || selected_ >= size()) --selected_;
  ItemsChanged();
}

void Lista::RemoveByCode(CommandCode code) { RemoveAt(IndexOfCode(code)); }

void Lista::Clear() {
  items_.clear();
  selected_ = -1;
  SetScrollOffset(0);
  ItemsChanged();
}

void Lista::TakeItems(Lista& other) {
  std::ranges::move(other.items_, std::back_inserter(items_));
  other.Clear();
  ItemsChanged();
}

void Lista::CopyItemsTo(Lista& other) const {
  other.items_ = items_;
  other.selected_ = -1;
  other.ItemsChanged();
}

void Lista::NumberCodes(CommandCode step, CommandCode start) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i].code = start + step * static_cast<CommandCode>(i);
  }
}

void Lista::Sort(const std::function<bool(const ListItem&, const ListItem&)>& before) {
  std::ranges::stable_sort(items_, before);
  Invalidate();
  SyncMarkButton();
}

void Lista::SortByText() {
  Sort([](const ListItem& a, const ListItem& b) { return CompareTextFolded(a.text, b.text) < 0; });
}

const ListItem* Lista::ItemAt(int index) const {
  return index >= 0 && index < size() ? &items_[index] : nullptr;
}

const ListItem* Lista::NextItem(const ListItem* item) const {
  if (!item || items_.empty() || item < items_.data() || item >= items_.data() + items_.size()) {
    return nullptr;
  }
  return ItemAt(static_cast<int>(item - items_.data()) + 1);
}

int Lista::IndexOfCode(CommandCode code) const {
  const auto found = std::ranges::find(items_, code, &ListItem::code);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void Lista::SelectNone() {
  if (selected_ < 0) return;
  selected_ = -1;
  Invalidate();
  SyncMarkButton();
}

CommandCode Lista::SelectedCode() const {
  return selected_ >= 0 ? items_[selected_].code : kNoCommand;
}

bool Lista::SelectIndex(int index) {
  if (index < 0 || index >= size()) return false;
  if (index != selected_) {
    selected_ = index;
    Invalidate();
    SyncMarkButton();
  }
  // Into view.
  const int row = LineHeight();
  const int top = index * row;
  if (window() && !IsSelector()) {
    const int height = Viewport().height;
    if (top < scroll_offset()) SetScrollOffset(top);
    if (top + row > scroll_offset() + height) SetScrollOffset(top + row - height);
  }
  return true;
}

bool Lista::SelectCode(CommandCode code) { return SelectIndex(IndexOfCode(code)); }

bool Lista::SelectByText(std::string_view text) {
  const std::string wanted = FoldText(text);
  int begins = -1;
  for (int i = 0; i < size(); ++i) {
    const std::string folded = FoldText(ReadColumn(items_[i].text));
    if (folded == wanted) return SelectIndex(i);
    if (begins < 0 && folded.starts_with(wanted)) begins = i;
  }
  return SelectIndex(begins);
}

void Lista::MoveSelection(int delta) {
  if (empty()) return;
  // Wide, as a step may come from outside the program and be of any size.
  const std::int64_t target = std::int64_t{std::max(selected_, 0)} + delta;
  SelectIndex(static_cast<int>(std::clamp<std::int64_t>(target, 0, size() - 1)));
}

CommandCode Lista::Choose(int index) {
  const bool changed = index != selected_;
  if (!SelectIndex(index)) return kNoCommand;
  return changed || code_on_no_change_ ? Answer() : kNoCommand;
}

CommandCode Lista::Answer() const { return code() != kNoCommand ? code() : SelectedCode(); }

int Lista::TopRow() const { return scroll_offset() / std::max(1, LineHeight()); }

void Lista::SetTopRow(int row) {
  const std::int64_t pixels = std::int64_t{row} * LineHeight();
  SetScrollOffset(static_cast<int>(std::clamp<std::int64_t>(pixels, 0, INT32_MAX)));
}

ListPosition Lista::SavePosition() const { return {TopRow(), selected_, SelectedCode()}; }

void Lista::RestorePosition(const ListPosition& position) {
  SetTopRow(position.top_row);
  if (!SelectCode(position.code)) SelectIndex(std::min(position.index, size() - 1));
}

void Lista::AttachMarkButton(Botao& button) {
  Flags<ListStyle> style = style_;
  style.Set(ListStyle::kMarks);
  SetStyle(style);
  mark_button_ = &button;
  button.SetMode(ButtonMode::kToggle);
  SyncMarkButton();
}

Botao* Lista::MarkButton() const {
  if (!mark_button_ || !window()) return nullptr;
  // The button may have gone since.
  const std::vector<Grob*>& widgets = window()->widgets();
  return std::ranges::count(widgets, mark_button_) > 0 ? mark_button_ : nullptr;
}

void Lista::MarkFromButton() {
  if (Botao* button = MarkButton()) SetMarked(selected_, button->down());
}

void Lista::SyncMarkButton() {
  if (Botao* button = MarkButton()) button->SetDown(IsMarked(selected_));
}

void Lista::SetMarked(int index, bool marked) {
  if (index < 0 || index >= size() || items_[index].marked == marked) return;
  items_[index].marked = marked;
  Invalidate();
  if (index == selected_) SyncMarkButton();
}

void Lista::SetMarkedByCode(CommandCode code, bool marked) { SetMarked(IndexOfCode(code), marked); }

bool Lista::ToggleSelectedMark() {
  if (selected_ < 0) return false;
  SetMarked(selected_, !items_[selected_].marked);
  return items_[selected_].marked;
}

void Lista::MarkAll(bool marked) {
  for (ListItem& item : items_) item.marked = marked;
  Invalidate();
  SyncMarkButton();
}

bool Lista::IsMarked(int index) const {
  return index >= 0 && index < size() && items_[index].marked;
}

bool Lista::IsMarkedByCode(CommandCode code) const { return IsMarked(IndexOfCode(code)); }

int Lista::CountMarked() const {
  return static_cast<int>(std::ranges::count(items_, true, &ListItem::marked));
}

void Lista::SetColumns(std::vector<ListColumn> columns) {
  columns_ = std::move(columns);
  Invalidate();
}

void Lista::SetFont(FontSize font, int row_height) {
  font_ = font;
  row_height_ = row_height;
  Invalidate();
}

void Lista::SetRowPainter(RowPainter painter) {
  row_painter_ = std::move(painter);
  Invalidate();
}

bool Lista::IsSelector() const {
  return window() && !drop_down_choices_ && place().height <= kSelectorRows;
}

int Lista::LineHeight() const {
  if (row_height_ > 0) return std::max(1, row_height_ * CellHeight() / 8);
  const int text = TextHeight(Font(font_));
  return std::max(text * 3 / 2, 2 * CellHeight());
}

int Lista::ContentHeight() const { return IsSelector() ? 0 : size() * LineHeight(); }

PixelRect Lista::RowArea(int index) const {
  const PixelRect viewport = Viewport();
  const int row = LineHeight();
  return {viewport.x, viewport.y + index * row - scroll_offset(), viewport.width, row};
}

CommandCode Lista::Press() {
  if (IsSelector()) return DropDown();
  // Nothing changed, so there is nothing to answer unless the screen asked for it.
  return code_on_no_change_ && selected_ >= 0 ? Answer() : kNoCommand;
}

CommandCode Lista::DropDown() {
  if (empty() || !window()) return kNoCommand;
  const PixelRect shown = area();
  const CellRect cells = PixelsToCells(shown);
  const int rows = std::min(kDropDownRows, size()) * LineHeight() / CellHeight() + 2;
  Window popup({cells.x, cells.bottom(), std::max(cells.width, 16), rows}, {}, WindowStyle::kPopup);
  // The list answers a code of its own, so that an item is chosen by its place whatever its
  // code: none, or one that other items share.
  constexpr CommandCode kChosen = 1;
  Lista choices(popup, {0, 0, popup.width(), popup.height()}, {}, kChosen);
  choices.drop_down_choices_ = true;
  choices.items_ = items_;
  choices.font_ = font_;
  choices.style_ = style_;
  choices.style_.Clear(ListStyle::kMarks);
  choices.columns_ = columns_;
  choices.code_on_no_change_ = true;
  choices.selected_ = -1;
  choices.SelectIndex(std::max(selected_, 0));
  choices.selected_ = -1;
  // A refresh that was due (a table stored, a rotation's redraw) ends a wait without an answer:
  // the list stays open until an item is tapped or the operator leaves it.
  int index = -1;
  do {
    if (popup.Run({.exitable = true}) == kChosen) index = choices.selected_index();
  } while (index < 0 && !ExitRequested() && popup.shown());
  ClearEscape();
  popup.hide();
  return index < 0 ? kNoCommand : Choose(index);
}

void Lista::ItemsChanged() {
  if (selected_ < 0 && !items_.empty()) selected_ = 0;
  if (selected_ >= size()) selected_ = size() - 1;
  Invalidate();
  SyncMarkButton();
}

std::string Lista::RowText(const ListItem& item) const {
  std::vector<std::string> columns;
  for (const std::string& column : Split(item.text, '\t')) columns.push_back(ReadColumn(column));
  while (!columns.empty() && columns.front().empty()) columns.erase(columns.begin());
  std::string text = Join(columns, "\t");
  if (style_.Has(ListStyle::kAmounts)) {
    text += "\t" + (item.amount_shown ? FormatMoney(item.amount) : std::string());
  }
  return text;
}

std::string Lista::ShownText() const {
  std::string shown;
  if (!caption().empty()) shown = ReplaceAll(CaptionAsRead(caption()), "\t", " ");
  const auto add = [&](int index) {
    if (!shown.empty()) shown += "\n";
    shown += RowText(items_[index]);
  };
  if (IsSelector() || !window()) {
    if (selected_ >= 0) add(selected_);
    return shown;
  }
  const int first = TopRow();
  const int last = std::min(size(), first + Viewport().height / std::max(1, LineHeight()) + 1);
  for (int i = first; i < last; ++i) add(i);
  return shown;
}

void Lista::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  if (!IsSelector()) return ScrollView::Draw(bitmap, area);
  // A selector looks like a field that drops down.
  const Theme& theme = CurrentTheme();
  PixelRect box = area;
  if (!caption().empty()) {
    const PixelRect strip = theme.CaptionStrip(area);
    theme.PaintCaption(bitmap, strip.Inset(theme.Gap(), 0), CaptionAsRead(caption()), enabled());
    box = {area.x, strip.bottom(), area.width, area.bottom() - strip.bottom()};
  }
  box = box.Inset(theme.Gap(), theme.Gap());
  theme.PaintWell(bitmap, box, background_,
                  {.enabled = enabled(), .held = held(), .focused = focused()});
  const int arrow = std::min(box.height, 3 * CellWidth());
  const PixelRect chevron = {box.right() - arrow, box.y, arrow, box.height};
  bitmap.DrawIcon(chevron.centre(), arrow * 2 / 3, theme.MutedText(), Align::kCentre,
                  Icon::kChevronDown);
  if (selected_ < 0) return;
  const int pad = std::max(2, theme.Unit() / 2);
  const PixelRect row = {box.x + pad, box.y, chevron.x - box.x - pad, box.height};
  const ClipScope clip(bitmap, row);
  DrawColumns(bitmap, row, items_[selected_].text, Font(font_),
              theme.Row(items_[selected_].colour).ink);
}

void Lista::DrawHeading(gtrl_bitmap& bitmap, PixelRect heading) const {
  const Theme& theme = CurrentTheme();
  if (caption().find('\t') == std::string::npos) return ScrollView::DrawHeading(bitmap, heading);
  const PixelRect viewport = Viewport();
  const int inset = MarkWidth() > 0 ? MarkWidth() : std::max(2, theme.Unit() * 3 / 4);
  const PixelRect row = {viewport.x + inset, heading.y, viewport.width - inset, heading.height};
  DrawColumns(bitmap, row, TranslateText(caption()),
              Font(Typeface::kBold, Font(FontSize::kSmall).pixels), theme.MutedText());
}

int Lista::MarkWidth() const { return style_.Has(ListStyle::kMarks) ? 5 * CellWidth() / 2 : 0; }

void Lista::DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const {
  const int row = LineHeight();
  const int first = std::max(0, (viewport.y - origin.y) / row);
  const int last = std::min(size(), (viewport.bottom() - origin.y + row - 1) / row);
  for (int index = first; index < last; ++index) {
    DrawRow(bitmap, {viewport.x, origin.y + index * row, viewport.width, row}, index);
  }
}

void Lista::DrawRow(gtrl_bitmap& bitmap, PixelRect row, int index) const {
  const Theme& theme = CurrentTheme();
  const ListItem& item = items_[index];
  const bool selected = index == selected_ && shows_selection_;
  const RowColours colours = theme.Row(item.colour);
  if (colours.tint) bitmap.FillRect(row, *colours.tint);
  if (selected) theme.PaintSelection(bitmap, row, enabled());
  if (row_painter_) return row_painter_(bitmap, row, item, selected);
  if (index + 1 < size() && !selected) {
    bitmap.HLine(row.x + theme.Unit(), row.right() - 1, row.bottom() - 1, Ink(theme.Divider(), 60));
  }
  PixelRect text = row.Inset(std::max(2, theme.Unit() * 3 / 4), 0);
  if (style_.Has(ListStyle::kMarks)) {
    const int side = std::min(row.height - 2 * theme.Gap(), 3 * theme.Unit() / 2);
    theme.PaintMark(bitmap, {text.x, row.centre().y - side / 2, side, side}, item.marked,
                    colours.ink);
    text = {row.x + MarkWidth(), row.y, row.right() - row.x - MarkWidth(), row.height};
  }
  const int indent = item.indent * kIndentCells * CellWidth();
  text = {text.x + indent, text.y, text.width - indent, text.height};
  const Font font(font_);
  if (style_.Has(ListStyle::kAmounts) && item.amount_shown) {
    const std::string amount = FormatMoney(item.amount);
    const int width = TextWidth(font, amount);
    bitmap.DrawText({text.right(), row.centre().y}, font, colours.ink, Align::kRight, amount);
    text.width -= width + theme.Unit();
  }
  const ClipScope clip(bitmap, text);
  DrawColumns(bitmap, text, item.text, font, colours.ink);
}

void Lista::DrawColumns(gtrl_bitmap& bitmap, PixelRect row, std::string_view text, Font font,
                        Rgb ink) const {
  std::vector<std::string> pieces = Split(text, '\t');
  if (pieces.empty()) return;
  // Where each column lies, and how it is justified.
  struct Place {
    int left;
    int right;
    Justify justify;
  };
  std::vector<Place> places;
  if (!columns_.empty()) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const int stop = row.x + columns_[i].stop * CellWidth() / 8;
      const int next =
          i + 1 < columns_.size() ? row.x + columns_[i + 1].stop * CellWidth() / 8 : row.right();
      switch (columns_[i].justify) {
        case Justify::kLeft: places.push_back({stop, next, Justify::kLeft}); break;
        case Justify::kCentre:
          places.push_back({stop - (next - stop), next, Justify::kCentre});
          break;
        case Justify::kRight:
          // After a left column the two share its room: a name, then its number at the right.
          if (places.empty()) {
            places.push_back({row.x, stop, Justify::kRight});
          } else if (places.back().justify == Justify::kLeft) {
            places.push_back({places.back().left, stop, Justify::kRight});
          } else {
            places.push_back({places.back().right, stop, Justify::kRight});
          }
          break;
      }
    }
  } else if (style_.Has(ListStyle::kTabColumns)) {
    std::size_t leading = 0;
    while (leading < pieces.size() && pieces[leading].empty()) ++leading;
    std::vector<std::string> rest(pieces.begin() + static_cast<long>(leading), pieces.end());
    pieces = {Join(rest, "  ")};
    const int indent = static_cast<int>(leading) * kIndentCells * CellWidth();
    places.push_back({row.x + indent, row.right(), Justify::kLeft});
  } else {
    const int width = row.width / static_cast<int>(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      places.push_back({row.x + static_cast<int>(i) * width,
                        row.x + static_cast<int>(i + 1) * width, Justify::kLeft});
    }
  }
  const int gap = std::max(2, CellWidth() / 2);
  for (std::size_t i = 0; i < pieces.size() && i < places.size(); ++i) {
    const Place place = places[i];
    if (place.left >= row.right()) break;
    const Column column = ParseColumn(pieces[i]);
    int left = place.left;
    const int right = std::min(place.right, row.right()) - (i + 1 < pieces.size() ? gap : 0);
    if (column.icon != Icon::kNone) {
      const int side = std::min(row.height * 3 / 4, 2 * CurrentTheme().Unit());
      bitmap.DrawIcon({left, row.centre().y}, side, ink, Align::kLeft, column.icon);
      left += side + gap / 2;
    }
    if (right <= left || column.text.empty()) continue;
    const FittedText fitted = FitLine(column.text, font, right - left);
    const PixelRect box = {left, row.y, right - left, row.height};
    CurrentTheme().PaintText(bitmap, box, fitted, place.justify, true, ink);
  }
}

void Lista::PointerDown(PixelPoint point) {
  touched_mark_ =
      style_.Has(ListStyle::kMarks) && !IsSelector() && point.x < Viewport().x + MarkWidth();
  if (!IsSelector()) ScrollView::PointerDown(point);
}

std::optional<CommandCode> Lista::PointerUp(PixelPoint point) {
  if (IsSelector()) return area().Contains(point) ? std::optional(DropDown()) : std::nullopt;
  return ScrollView::PointerUp(point);
}

std::optional<CommandCode> Lista::Tap(int content_y) {
  const int index = content_y / std::max(1, LineHeight());
  if (index < 0 || index >= size()) return std::nullopt;
  if (touched_mark_) {
    SetMarked(index, !items_[index].marked);
    if (index != selected_) return Choose(index);
    return kNoCommand;
  }
  return Choose(index);
}

bool Lista::WantsKey(KeyEvent key) const {
  if (IsSelector())
    return key.code == key::kSpace || key.code == key::kUp || key.code == key::kDown;
  return ScrollView::WantsKey(key) || (key.code == key::kSpace && style_.Has(ListStyle::kMarks));
}

std::optional<CommandCode> Lista::HandleKey(KeyEvent key) {
  const int page = std::max(1, Viewport().height / std::max(1, LineHeight()));
  int target = selected_;
  switch (key.code) {
    case key::kSpace:
      if (IsSelector()) return DropDown();
      ToggleSelectedMark();
      return kNoCommand;
    case key::kUp: target = selected_ - 1; break;
    case key::kDown: target = selected_ + 1; break;
    case key::kPageUp: target = selected_ - page; break;
    case key::kPageDown: target = selected_ + page; break;
    case key::kHome: target = 0; break;
    case key::kEnd: target = size() - 1; break;
    default: return std::nullopt;
  }
  if (empty()) return std::nullopt;
  return Choose(std::clamp(target, 0, size() - 1));
}
