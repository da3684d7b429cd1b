#include "backoffice/documents/attributes_screen.h"

#include <array>

#include "backoffice/documents/document_attributes.h"
#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/bitmap.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kEditInterface = 3,
  kMarkValue = 4,
  kValue = 13,
  kAttributeName = 14,
  kActive = 15,
};

constexpr int kAttributeItem = 10;
constexpr int kValueItem = 11;
constexpr int kWideWindow = 45;
constexpr int kNarrowWindow = 23;
constexpr ButtonFace kMarkFace = {Icon::kAllWell};  // Marks the value: it is offered.
constexpr ButtonFace kInterfaceFace = ButtonFace{Icon::kEdit};

bool IsChoiceOf(CommandCode pressed, int item) { return pressed >= 0 && pressed % 16 == item; }

void FillValues(Lista& values, int attribute) {
  const ListPosition position = values.SavePosition();
  values.Clear();
  for (int v = 0; v < kAttributeValueCount; ++v) {
    const auto row = FindParamRow(AttributeValueType(attribute), v);
    if (row && !row->deleted) {
      values.AddItem({.text = row->description,
                      .code = ListItemCode(v, kValueItem),
                      .marked = row->param_value != 0});
    } else {
      values.AddItem(Format("(%d)", v), ListItemCode(v, kValueItem));
    }
  }
  values.RestorePosition(position);
}

}  // namespace

void AttributesScreen() {
  Window window({10, 8, kWideWindow, 30}, "Atributes");
  Lista& attributes = window.Add<Lista>({1, 7, 21, 12});
  TextBox& name = window.Add<TextBox>({1, 1, 21}, "Atribute",
                                      TextBoxOptions{.code = kAttributeName, .max_length = 20});
  CheckBox& active = window.Add<CheckBox>({1, 19, 21}, "Active Atribute", kActive);
  Lista& values = window.Add<Lista>({23, 7, 21, 15});
  Botao& mark = window.Add<Botao>({38, 1, 6, 6}, "", kMarkValue, kMarkFace);
  TextBox& value =
      window.Add<TextBox>({23, 1, 15}, "Value", TextBoxOptions{.code = kValue, .max_length = 20});
  window.Add<Botao>({31, 23, 13, 6}, "Edit\\Interface", kEditInterface, kInterfaceFace);
  window.Add<CancelButton>({1, 23}, kCancel);
  window.Add<OkButton>({12, 23}, kOk);
  values.AttachMarkButton(mark);

  RecordEditor editor(window, {.cancel_question = "", .help = kNoCommand}, gtrltprm);
  for (int n = 1; n <= kAttributeCount; ++n) {
    attributes.AddItem(GetAttributeName(n).name, ListItemCode(n, kAttributeItem));
  }
  int shown = 0;
  bool existed = false;
  editor.show = [&] {
    const int attribute = ListItemNumber(attributes.SelectedCode());
    if (attribute != shown) FillValues(values, attribute);
    shown = attribute;
    const auto row = FindParamRow(param::kAttribute, shown);
    existed = row && !row->deleted;
    active.SetChecked(existed && row->param_value != 0);
    name.SetText(attributes.SelectedItem()->text);
    window.Resize(active.checked() ? kWideWindow : kNarrowWindow, window.height());
    value.SetText(values.SelectedItem()->text);
    values.SyncMarkButton();
  };
  editor.write_back = [&](CommandCode pressed) {
    if (pressed == kAttributeName) attributes.SetSelectedText(name.text());
    if (pressed == kValue) values.SetSelectedText(value.text());
    if (pressed == kMarkValue) values.MarkFromButton();
    gtrltprm.InsertOrUpdate(ParamRow{.param_type = std::string(param::kAttribute),
                                     .code = Format("%d", shown),
                                     .description = name.text(),
                                     .param_value = active.checked() ? 1.0 : 0.0});
    const bool marked = values.IsMarked(values.selected_index());
    if (IsChoiceOf(pressed, kValueItem) || (!marked && !existed)) return;
    gtrltprm.InsertOrUpdate(ParamRow{.param_type = AttributeValueType(shown),
                                     .code = Format("%d", ListItemNumber(values.SelectedCode())),
                                     .description = value.text(),
                                     .param_value = marked ? 1.0 : 0.0});
  };
  editor.act = [&](CommandCode pressed) {
    if (pressed == kEditInterface) EditAttributeInterface();
  };
  editor.Run();
}

namespace {

enum InterfaceCommand : CommandCode { kInterfaceOk = 1, kInterfaceCancel = 2, kField = 15 };

// Calm greys for the grid, so that the rectangles and their names stand out.
constexpr Colour kGridLine = colour::Cube(4, 4, 4);
constexpr Colour kFifthLine = colour::Cube(3, 3, 3);
constexpr Colour kLineNumber = colour::Cube(1, 1, 2);
constexpr Colour kGridDot = colour::Cube(2, 2, 2);
constexpr Colour kRectangleFill = colour::Cube(5, 5, 5);
constexpr Colour kRectangleFrame = colour::Cube(1, 2, 4);
constexpr Colour kSelectedFill = colour::Cube(3, 4, 5);
constexpr Colour kName = colour::Cube(0, 0, 1);

struct Preview {
  AttributeArea area;
  std::array<AttributeLayout, kAttributeCount + 1> layouts;  // The reserved area first.
};

void PaintAttributeLayoutPreview(const Preview& preview, gtrl_bitmap& bitmap, PixelRect box) {
  bitmap.DrawFrame3D(box, true);
  // One cell of the payment window is half a grid cell.
  const int cell_x = std::max(1, CellWidth() / 2);
  const int cell_y = std::max(1, CellHeight() / 2);
  const PixelPoint origin{box.x + 2 * CellWidth(), box.y + 2 * CellHeight()};
  const Font small(FontSize::kTiny);
  for (int column = 0; column <= preview.area.width; ++column) {
    const int x = origin.x + column * cell_x;
    const bool fifth = column % 5 == 0;
    bitmap.DrawLine({x, origin.y}, {x, origin.y + preview.area.height * cell_y},
                    fifth ? kFifthLine : kGridLine);
    if (fifth) {
      bitmap.DrawText({x, origin.y - 1}, small, kLineNumber, Align::kBottom, Format("%d", column));
    }
  }
  for (int row = 0; row <= preview.area.height; ++row) {
    const int y = origin.y + row * cell_y;
    const bool fifth = row % 5 == 0;
    bitmap.DrawLine({origin.x, y}, {origin.x + preview.area.width * cell_x, y},
                    fifth ? kFifthLine : kGridLine);
    if (fifth) {
      bitmap.DrawText({origin.x - 2, y}, small, kLineNumber, Align::kRight, Format("%d", row));
    }
  }
  for (int row = 0; row <= preview.area.height; ++row) {
    for (int column = 0; column <= preview.area.width; ++column) {
      bitmap.FillRect({origin.x + column * cell_x, origin.y + row * cell_y, 1, 1}, kGridDot);
    }
  }
  for (const AttributeLayout& layout : preview.layouts) {
    if (layout.type == AttributeLook::kInactive) continue;
    const PixelRect place{origin.x + layout.left * cell_x, origin.y + layout.top * cell_y,
                          layout.width * cell_x, layout.height * cell_y};
    bitmap.FillRect(place, layout.selected ? kSelectedFill : kRectangleFill);
    bitmap.FrameRect(place, kRectangleFrame, 2);
    bitmap.DrawText(place.centre(), Font(FontSize::kSmall), kName, Align::kCentre, layout.name);
  }
}

}  // namespace

void EditAttributeInterface() {
  Preview preview;
  preview.layouts[0] = ReservedAttributeArea();
  bool any_active = false;
  for (int n = 1; n <= kAttributeCount; ++n) {
    AttributeLayout& layout = preview.layouts[n];
    LoadAttributeLayout(layout, n);
    if (!GetAttributeName(n).active) {
      layout.type = AttributeLook::kInactive;
    } else if (layout.type == AttributeLook::kInactive) {
      layout.type = AttributeLook::kHorizontalButtons;
    }
    any_active = any_active || GetAttributeName(n).active;
  }
  preview.area = LoadAttributeArea();
  if (!any_active) return;

  Window window({7, 5, 54, 40}, "Edit Interface");
  window.Add<PaintBox>({1, 1, 39, 31},
                       PaintBoxHandlers{.draw = [&](gtrl_bitmap& bitmap, PixelRect box) {
                         PaintAttributeLayoutPreview(preview, bitmap, box);
                       }});
  window.Add<Texto>({41, 1}, "Atribute", TextoOptions{.font = FontSize::kNormal});
  window.Add<Texto>({41, 20}, "Window", TextoOptions{.font = FontSize::kNormal});
  const auto field = [&](int row, std::string_view caption) -> TextBox& {
    return window.Add<TextBox>(
        {41, row, 12}, caption,
        TextBoxOptions{
            .format = FieldFormat::kInteger, .code = kField, .max_length = 2, .caption_width = 7});
  };
  TextBox& left = field(3, "Left");
  TextBox& top = field(7, "Top");
  TextBox& width = field(11, "Width");
  TextBox& height = field(15, "Height");
  TextBox& area_width = field(22, "Width");
  TextBox& area_height = field(26, "Height");
  Lista& type = window.Add<Lista>({1, 33, 15, 6}, "Type");
  Lista& attribute = window.Add<Lista>({17, 33, 14, 6}, "Atribute");
  window.Add<CancelButton>({32, 33}, kInterfaceCancel);
  window.Add<OkButton>({43, 33}, kInterfaceOk);
  type.AddItem(TranslateText("Horizontal Buttons"), ListItemCode(0));
  type.AddItem(TranslateText("Vertical Buttons"), ListItemCode(1));
  type.AddItem(TranslateText("List"), ListItemCode(2));
  for (int n = 1; n <= kAttributeCount; ++n) {
    if (preview.layouts[n].type != AttributeLook::kInactive) {
      attribute.AddItem(preview.layouts[n].name, ListItemCode(n));
    }
  }

  RecordEditor editor(window, {.cancel_question = "", .help = kNoCommand}, gtrlsc01);
  int shown = 0;
  editor.show = [&] {
    shown = ListItemNumber(attribute.SelectedCode());
    for (int n = 1; n <= kAttributeCount; ++n) preview.layouts[n].selected = n == shown;
    const AttributeLayout& layout = preview.layouts[shown];
    left.SetInt(layout.left);
    top.SetInt(layout.top);
    width.SetInt(layout.width);
    height.SetInt(layout.height);
    type.SelectCode(ListItemCode(static_cast<int>(layout.type)));
    area_width.SetInt(preview.area.width);
    area_height.SetInt(preview.area.height);
    window.Invalidate();
  };
  editor.write_back = [&](CommandCode pressed) {
    AttributeLayout& layout = preview.layouts[shown];
    layout.left = left.GetInt();
    layout.top = top.GetInt();
    layout.width = width.GetInt();
    layout.height = height.GetInt();
    layout.type = static_cast<AttributeLook>(ListItemNumber(type.SelectedCode()));
    preview.area = {std::min(area_width.GetInt(), kLargestAttributeArea.width),
                    std::min(area_height.GetInt(), kLargestAttributeArea.height)};
    if (pressed != kInterfaceOk) return;
    for (int n = 1; n <= kAttributeCount; ++n) SaveAttributeLayout(preview.layouts[n], n);
    SaveAttributeArea(preview.area);
  };
  editor.Run();
}
