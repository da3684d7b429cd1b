// The methods of widgets: those that every widget has, and those of each kind. A widget's Init
// builds it anew on its window with the values given.

#include <algorithm>
#include <cstdint>

#include "core/encoding.h"
#include "core/format.h"
#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "screen/bitmap.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"

namespace {

using namespace object_type;

// Cells beyond these lie off every screen; larger values would only overflow.
constexpr int kFarthestCell = 1000;
constexpr int kLargestGridSide = 1000;
constexpr int kLargestGridCells = 100000;
constexpr int kLongestItemText = 95;
constexpr std::size_t kMostColumnStops = 16;

int Cell(int value) { return std::clamp(value, -kFarthestCell, kFarthestCell); }
int Size(int value) { return std::clamp(value, 0, kFarthestCell); }
FontSize FontOf(int size) {
  return static_cast<FontSize>(std::clamp(size, 0, static_cast<int>(FontSize::kFixed)));
}
FieldFormat FormatOf(int format) {
  return static_cast<FieldFormat>(std::clamp(format, 0, static_cast<int>(FieldFormat::kTime)));
}

// The shown bitmap of a paint box, scaled onto it, or at its natural size in mask mode.
void PaintBoxDrawResource(const WServerResource& box, gtrl_bitmap& frame) {
  if (box.shown_bitmap == nullptr || !box.widget) return;
  const gtrl_bitmap& bitmap = *box.shown_bitmap->bitmap;
  const PixelRect area = box.widget->area();
  if (box.mask_mode) {
    frame.Blit({area.x, area.y}, bitmap, bitmap.bounds(), BlitMode::kColourKey);
  } else {
    frame.BlitStretch(area, bitmap, bitmap.bounds(), true);
  }
}

MethodAnswer InitWidget(MethodCall& call) {
  WServerResource& resource = *call.resource;
  MethodParameters& p = call.parameters;
  Window* window = WindowParameter(call, 0);
  if (window == nullptr) return MethodAnswer::Fail(kInvalidResource);
  const int left = Cell(p.ints[0]);
  const int top = Cell(p.ints[1]);
  std::unique_ptr<Grob> widget;
  switch (resource.type) {
    case kButton:
      widget = std::make_unique<Botao>(
          *window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])}, p.texts[0], p.ints[4],
          ButtonFace::FromValue(p.ints[5]), p.ints[6]);
      break;
    case kLabel:
      widget = std::make_unique<Texto>(*window, CellPoint{left, top}, p.texts[0],
                                       TextoOptions{.font = FontOf(p.ints[2]),
                                                    .colour = p.ints[3],
                                                    .background = p.ints[4],
                                                    .width = Size(p.ints[5])});
      break;
    case kListBox: {
      // A list made without a code answers -1 when pressed.
      const CommandCode code = p.ints[4] == 0 ? kNoCommand : p.ints[4];
      auto list = std::make_unique<Lista>(
          *window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])}, p.texts[0], code);
      // What was added before the list took its place stays in it.
      if (resource.widget) static_cast<Lista&>(*resource.widget).CopyItemsTo(*list);
      widget = std::move(list);
      break;
    }
    case kEdit:
      widget = std::make_unique<TextBox>(*window, CellSpan{left, top, Size(p.ints[2])}, p.texts[1],
                                         TextBoxOptions{.format = FormatOf(p.ints[3]),
                                                        .editable = p.ints[4] != 0,
                                                        .code = p.ints[5],
                                                        .hotkey = p.ints[6],
                                                        .max_length = std::max(p.ints[7], 0),
                                                        .masked = p.ints[8] != 0,
                                                        .caption_width = Size(p.ints[9]),
                                                        .text = p.texts[0]});
      break;
    case kBar: {
      auto bar = std::make_unique<Bar>(*window, CellSpan{left, top, Size(p.ints[2])}, p.texts[0],
                                       p.ints[4], p.ints[3]);
      bar->SetCode(p.ints[5]);
      widget = std::move(bar);
      break;
    }
    case kCheckBox:
      widget = std::make_unique<CheckBox>(*window, CellSpan{left, top, Size(p.ints[2])}, p.texts[0],
                                          p.ints[3], p.ints[4]);
      break;
    case kColorBox:
      widget = std::make_unique<ColorBox>(
          *window, CellPoint{left, top}, p.ints[2],
          ColorBoxOptions{
              .editable = p.ints[5] != 0, .code = p.ints[3], .height = Size(p.ints[4])});
      break;
    case kBevel:
      widget =
          std::make_unique<Relevo>(*window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])});
      break;
    case kMemo:
      widget = std::make_unique<Memo>(
          *window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])}, p.texts[0], p.ints[4]);
      break;
    case kGrid:
      widget = std::make_unique<Grid>(
          *window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])}, p.texts[0], p.ints[4]);
      break;
    case kPaintBox: {
      WServerResource* bitmap = ResourceParameter(call, 1, kBitmap);
      if (bitmap == nullptr) return MethodAnswer::Fail(kInvalidResource);
      resource.shown_bitmap = bitmap;
      const WServerResource* box = &resource;
      widget =
          std::make_unique<PaintBox>(*window, CellRect{left, top, Size(p.ints[2]), Size(p.ints[3])},
                                     PaintBoxHandlers{.draw = [box](gtrl_bitmap& frame, PixelRect) {
                                       PaintBoxDrawResource(*box, frame);
                                     }});
      break;
    }
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
  // The bevel and the colour box and grid build without the hold.
  if (resource.type != kBevel && resource.type != kColorBox && resource.type != kGrid) {
    HoldScreenUpdates();
  }
  ReplaceWidget(resource, std::move(widget));
  return {};
}

MethodAnswer GrobMethod(MethodCall& call, Grob& widget) {
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kGrobSetEnableState: widget.SetEnabled(p.ints[0] != 0); return {};
    case kGrobIsEnabled: return {.integer = widget.enabled() ? 1 : 0};
    case kGrobSetVisibleState: widget.SetVisible(p.ints[0] != 0); return {};
    case kGrobIsVisible: return {.integer = widget.IsShownOnPage()};
    case kGrobSetDimensions:
      widget.SetGeometry({Cell(p.ints[0]), Cell(p.ints[1]), Size(p.ints[2]), Size(p.ints[3])});
      return {};
    case kGrobInvalidate: widget.Invalidate(); return {};
    case kGrobSetCode: widget.SetCode(p.ints[0]); return {};
    case kGrobGetCode: return {.integer = widget.code()};
    case kGrobGetCaption: return {.text = widget.caption()};
    case kGrobSetCaption: widget.SetCaption(p.texts[0]); return {};
    case kGrobSetLayer: widget.SetPage(p.ints[0]); return {};
    case kGrobGetLayer: return {.integer = widget.page()};
    case kGrobClick: {
      Window* window = widget.window();
      const CommandCode result = p.ints[2] != 0 || window == nullptr
                                     ? widget.Press()
                                     : widget.Click({p.ints[0], p.ints[1]});
      // The press may have run a dialog, in which the widget's window may have gone.
      if (Window* still = widget.window(); still != nullptr && still == window) {
        WServerNotifyWindowResult(*still, result);
      }
      return {.integer = result};
    }
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}

MethodAnswer ButtonMethod(MethodCall& call, Botao& button) {
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kButtonGetState: return {.integer = button.down()};
    case kButtonSetState: button.SetDown(p.ints[0] != 0); return {};
    case kButtonSetType: button.SetMode(Flags<ButtonMode>::FromBits(p.ints[0] & 0xF)); return {};
    case kButtonSetColor: button.SetColour(ButtonFace::FromValue(p.ints[0])); return {};
    case kButtonGetColor: return {.integer = button.face().value()};
    case kButtonSetTextSize: button.SetFont(FontOf(p.ints[0])); return {};
    case kButtonSetBitmap: {
      const gtrl_bitmap* bitmap = BitmapParameter(call, 0);
      if (bitmap == nullptr) return MethodAnswer::Fail(kInvalidResource);
      button.SetImage(bitmap);
      return {};
    }
    default: return GrobMethod(call, button);
  }
}

MethodAnswer LabelMethod(MethodCall& call, Texto& label) {
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kLabelSetCaption: label.SetText(p.texts[0]); return {};
    case kLabelGetCaption: return {.text = label.GetText()};
    case kLabelSetBoundBox:
      label.SetWrap(Size(p.ints[0]), Size(p.ints[1]),
                    static_cast<Justify>(std::clamp(p.ints[2], 0, 2)));
      return {};
    default: return GrobMethod(call, label);
  }
}

MethodAnswer ListMethod(MethodCall& call, Lista& list) {
  MethodParameters& p = call.parameters;
  const std::string& text = p.texts[0];
  switch (call.method.code) {
    case kListBoxAdd: list.AddItem(text, p.ints[0]); return {};
    case kListBoxAddComplete:
      list.AddItem(
          ListItem{.text = text, .code = p.ints[0], .amount = p.doubles[0], .colour = p.ints[1]});
      return {};
    case kListBoxAddInOrder: list.InsertSorted(text, p.ints[0], p.ints[1]); return {};
    case kListBoxAddFrom: {
      WServerResource* source = ResourceParameter(call, 0, kListBox);
      if (source == nullptr) return MethodAnswer::Fail(kInvalidResource);
      if (source->widget.get() != &list) list.TakeItems(static_cast<Lista&>(*source->widget));
      return {};
    }
    case kListBoxRemoveIndex: list.RemoveAt(p.ints[0]); return {};
    case kListBoxRemove: list.RemoveByCode(p.ints[0]); return {};
    case kListBoxOrder: list.SortByText(); return {};
    case kListBoxOrderCodes: list.NumberCodes(p.ints[0], p.ints[1]); return {};
    case kListBoxClear:
      HoldScreenUpdates();
      list.Clear();
      return {};
    case kListBoxSelectedCode: return {.integer = list.SelectedCode()};
    case kListBoxSelectedIndex: return {.integer = list.selected_index()};
    case kListBoxIndexFromCode: return {.integer = list.IndexOfCode(p.ints[0])};
    case kListBoxGetScrPos: return {.integer = list.TopRow()};
    case kListBoxMoveRel: list.MoveSelection(p.ints[0]); return {};
    case kListBoxSize: return {.integer = list.size()};
    case kListBoxGetType: return {.integer = static_cast<int>(list.style().bits())};
    case kListBoxSetSelected: list.SelectCode(p.ints[0]); return {};
    case kListBoxSetSelectedIndex: return {.integer = list.SelectIndex(p.ints[0])};
    case kListBoxSetSelectedName: return {.integer = list.SelectByText(text)};
    case kListBoxSelectLast: list.SelectIndex(list.size() - 1); return {};
    case kListBoxSelectFirst: list.SelectIndex(0); return {};
    case kListBoxSetAllMarks: list.MarkAll(p.ints[0] != 0); return {};
    case kListBoxSetMarkByCode: list.SetMarkedByCode(p.ints[0], p.ints[1] != 0); return {};
    case kListBoxGetMarkByCode: return {.integer = list.IsMarkedByCode(p.ints[0])};
    case kListBoxCountMarks: return {.integer = list.CountMarked()};
    case kListBoxSetButton: list.SyncMarkButton(); return {};
    case kListBoxButtonPressed: list.MarkFromButton(); return {};
    case kListBoxToggleCheck: return {.integer = list.ToggleSelectedMark()};
    case kListBoxMakeTableList: list.SetStyle(ListStyle::kAmounts); return {};
    case kListBoxMakeCheckList: {
      WServerResource* button = ResourceParameter(call, 0, kButton);
      if (button == nullptr) return MethodAnswer::Fail(kInvalidResource);
      list.AttachMarkButton(static_cast<Botao&>(*button->widget));
      return {};
    }
    case kListBoxMakeTreeList: list.SetStyle(ListStyle::kTabColumns); return {};
    case kListBoxSetType: list.SetStyle(Flags<ListStyle>::FromBits(p.ints[0] & 7)); return {};
    case kListBoxSetStyle:
      list.SetFont(FontOf(p.ints[0]), std::clamp(p.ints[1], 0, 8 * kFarthestCell));
      return {};
    case kListBoxSetBackColor: list.SetColourTable(p.ints[0]); return {};
    case kListBoxGetBackColor: return {.integer = list.colour_table()};
    case kListBoxSetShowSelection: list.SetScrollArrows(p.ints[0] != 0); return {};
    case kListBoxSetCodeOnNoChange: list.SetCodeOnNoChange(p.ints[0] != 0); return {};
    case kListBoxSetTextSelected: list.SetSelectedText(text); return {};
    case kListBoxGetTextSelected: {
      const ListItem* item = list.SelectedItem();
      return {.text = item ? item->text : std::string()};
    }
    case kListBoxGetTextFromIndex: {
      const ListItem* item = list.ItemAt(p.ints[0]);
      return {.text = item ? item->text : std::string()};
    }
    case kListBoxSetTabs: {
      const std::optional<Bytes> bytes = HexTextToBytes(p.texts[0], kMostColumnStops * 4);
      if (!bytes) return {};
      std::vector<ListColumn> columns;
      ByteReader reader(*bytes);
      for (int i = 0; i < p.ints[0] && reader.remaining() >= 4; ++i) {
        columns.push_back(ListColumn::FromValue(reader.I32()));
      }
      list.SetColumns(std::move(columns));
      return {};
    }
    case kListBoxCodeFromIndex: {
      const ListItem* item = list.ItemAt(p.ints[0]);
      return {.integer = item ? item->code : kNoCommand};
    }
    case kListBoxSetScrPos: list.SetTopRow(p.ints[0]); return {};
    case kListBoxSetSelectedData: {
      const int index = list.selected_index();
      const ListItem* item = list.SelectedItem();
      if (item == nullptr) return {};
      ListItem changed = *item;
      changed.text = p.texts[0].substr(0, kLongestItemText);
      changed.code = p.ints[0];
      changed.colour = p.ints[1];
      list.SetItem(index, std::move(changed));
      return {};
    }
    default: return GrobMethod(call, list);
  }
}

MethodAnswer EditMethod(MethodCall& call, TextBox& edit) {
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kEditSetText:
      if (edit.format() == FieldFormat::kAmount) {
        edit.SetNumber(std::strtod(p.texts[0].c_str(), nullptr));
      } else {
        edit.SetText(p.texts[0]);
      }
      return {};
    case kEditGetText:
      if (edit.format() == FieldFormat::kAmount) return {.text = Format("%.6f", edit.GetNumber())};
      return {.text = edit.text()};
    case kEditSetBig: edit.SetTall(); return {};
    case kEditSetPrecision:
      edit.SetNumber(edit.GetNumber(), std::clamp(p.ints[0], 0, 8));
      return {};
    case kEditSetEdit: edit.SetEditable(p.ints[0] != 0); return {};
    case kEditCanEdit: return {.integer = edit.editable()};
    case kEditSetSideText: edit.SetCaptionWidth(Size(p.ints[0])); return {};
    case kEditSetType: edit.SetFormat(FormatOf(p.ints[0])); return {};
    default: return GrobMethod(call, edit);
  }
}

MethodAnswer GridMethod(MethodCall& call, Grid& grid) {
  MethodParameters& p = call.parameters;
  const auto fits = [](int rows, int columns) {
    return rows >= 0 && columns >= 0 && rows <= kLargestGridSide && columns <= kLargestGridSide &&
           rows * columns <= kLargestGridCells;
  };
  // The cells that a new size adds count against the server's bound before they are made.
  const auto room = [&](int rows, int columns) {
    const std::int64_t added =
        std::int64_t{rows} * columns - std::int64_t{grid.rows()} * grid.columns();
    return ContentFits(*call.resource, call.resource->content + std::max<std::int64_t>(added, 0) *
                                                                    std::int64_t{sizeof(GridCell)});
  };
  switch (call.method.code) {
    case kGridGetCell: grid.Cell(p.ints[0], p.ints[1]).WriteSml(*call.result); return {};
    case kGridSetCell: {
      GridCell cell = grid.Cell(p.ints[0], p.ints[1]);
      cell.ReadSml(*p.trees[0]);
      grid.SetCell(p.ints[0], p.ints[1], std::move(cell));
      return {};
    }
    case kGridClearRange: {
      // The ends are worked out wide, so that a range of any size reaches the grid's edge.
      const auto end = [](int first, int count, int size) {
        return static_cast<int>(
            std::min<std::int64_t>(size, std::int64_t{first} + std::max<std::int64_t>(count, 0)));
      };
      const int last_row = end(p.ints[0], p.ints[3], grid.rows());
      const int last_column = end(p.ints[1], p.ints[2], grid.columns());
      for (int row = std::max(p.ints[0], 0); row < last_row; ++row) {
        for (int column = std::max(p.ints[1], 0); column < last_column; ++column) {
          grid.SetCell(row, column, GridCell{});
        }
      }
      return {};
    }
    case kGridInsertCol:
      if (!fits(grid.rows(), grid.columns() + 1)) return {};
      if (!room(grid.rows(), grid.columns() + 1)) return MethodAnswer::Fail(kNotEnoughMemory);
      grid.InsertColumn(p.ints[0]);
      return {};
    case kGridDeleteCol: grid.RemoveColumn(p.ints[0]); return {};
    case kGridInsertRow:
      if (!fits(grid.rows() + 1, grid.columns())) return {};
      if (!room(grid.rows() + 1, grid.columns())) return MethodAnswer::Fail(kNotEnoughMemory);
      grid.InsertRow(p.ints[0]);
      return {};
    case kGridDeleteRow: grid.RemoveRow(p.ints[0]); return {};
    case kGridSetSize:
      if (!fits(p.ints[0], p.ints[1])) return {};
      if (!room(p.ints[0], p.ints[1])) return MethodAnswer::Fail(kNotEnoughMemory);
      grid.Resize(p.ints[0], p.ints[1]);
      return {};
    case kGridSetFixedRows:
      grid.SetFixedRows(std::clamp(p.ints[0], 0, kLargestGridSide));
      return {};
    case kGridSetFixedCols:
      grid.SetFixedColumns(std::clamp(p.ints[0], 0, kLargestGridSide));
      return {};
    case kGridSetRowHeight:
      grid.SetRowHeight(
          static_cast<int>(std::clamp(static_cast<float>(p.doubles[0]), 0.0f, 100.0f) * 8));
      return {};
    case kGridSetColWidth:
      grid.SetColumnWidth(
          p.ints[0],
          static_cast<int>(std::clamp(static_cast<float>(p.doubles[0]), 0.0f, 100.0f) * 8));
      return {};
    case kGridGetCursorRow: return {.integer = grid.current_row()};
    case kGridGetCursorCol: return {.integer = grid.current_column()};
    case kGridSetSBVisible: grid.SetScrollButtons(p.ints[0] != 0 || p.ints[1] != 0); return {};
    case kGridGetRowCount: return {.integer = grid.rows()};
    case kGridGetColCount: return {.integer = grid.columns()};
    default: return GrobMethod(call, grid);
  }
}

MethodAnswer OtherWidgetMethod(MethodCall& call, Grob& widget) {
  WServerResource& resource = *call.resource;
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kBarSetValue: static_cast<Bar&>(widget).SetValue(p.ints[0]); return {};
    case kBarGetValue: return {.integer = static_cast<Bar&>(widget).value()};
    case kCheckBoxSetState: static_cast<CheckBox&>(widget).SetChecked(p.ints[0] != 0); return {};
    case kCheckBoxGetState: return {.integer = static_cast<CheckBox&>(widget).checked()};
    case kCheckBoxSetColor: static_cast<CheckBox&>(widget).SetColour(p.ints[0]); return {};
    case kCheckBoxGetColor: return {.integer = static_cast<CheckBox&>(widget).colour()};
    case kColorBoxSetColor: static_cast<ColorBox&>(widget).SetColour(p.ints[0]); return {};
    case kColorBoxGetColor: return {.integer = static_cast<ColorBox&>(widget).colour()};
    case kMemoSetText: static_cast<Memo&>(widget).SetText(p.texts[0]); return {};
    case kMemoGetText: return {.text = static_cast<Memo&>(widget).text()};
    case kMemoSetReadOnly: static_cast<Memo&>(widget).SetReadOnly(p.ints[0] != 0); return {};
    case kMemoIsReadOnly: return {.integer = static_cast<Memo&>(widget).read_only()};
    case kMemoSetDefaults:
      static_cast<Memo&>(widget).SetFont(FontOf(p.ints[0]), p.ints[1]);
      return {};
    case kMemoClear: static_cast<Memo&>(widget).Clear(); return {};
    case kPaintBoxSetBitmap: {
      WServerResource* bitmap = ResourceParameter(call, 0, kBitmap);
      if (bitmap == nullptr) return MethodAnswer::Fail(kInvalidResource);
      resource.shown_bitmap = bitmap;
      widget.Invalidate();
      return {};
    }
    case kPaintBoxReleaseBitmap:
      resource.shown_bitmap = nullptr;
      widget.Invalidate();
      return {};
    case kPaintBoxMaskMode:
      resource.mask_mode = p.ints[0] != 0;
      widget.Invalidate();
      return {};
    default: return GrobMethod(call, widget);
  }
}

}  // namespace

Lista* ListParameter(const MethodCall& call, int index) {
  WServerResource* list = ResourceParameter(call, index, kListBox);
  return list ? static_cast<Lista*>(list->widget.get()) : nullptr;
}

MethodAnswer InvokeWidgetMethod(MethodCall& call) {
  WServerResource& resource = *call.resource;
  if ((call.method.code & 0xFF) == 0x01 && call.method.code != kGrobSetEnableState) {
    return InitWidget(call);
  }
  Grob& widget = *resource.widget;
  switch (resource.type) {
    case kButton: return ButtonMethod(call, static_cast<Botao&>(widget));
    case kLabel: return LabelMethod(call, static_cast<Texto&>(widget));
    case kListBox: return ListMethod(call, static_cast<Lista&>(widget));
    case kEdit: return EditMethod(call, static_cast<TextBox&>(widget));
    case kGrid: return GridMethod(call, static_cast<Grid&>(widget));
    default: return OtherWidgetMethod(call, widget);
  }
}
