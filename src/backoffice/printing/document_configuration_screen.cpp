#include "backoffice/printing/document_configuration_screen.h"

#include <algorithm>

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/translation.h"
#include "printing/document_layout.h"
#include "printing/edit_templates_screen.h"
#include "screen/bitmap.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "tabledb/dictionary/printing.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kClear = 4,
  kTemplates = 5,
  kMark = 10,
  kChanged = 15,
};

constexpr HelpTopicNumber kDocumentConfigurationHelp = 5063;
constexpr int kLastLayout = 99;
constexpr int kLayoutRow = 0;
constexpr int kFieldItem = 14;
constexpr int kMostTemplateIndex = 9;
// Above this many columns a double-size field takes twice its width in the preview.
constexpr int kNarrowColumns = 30;
constexpr Colour kFieldColour = 86;
constexpr Colour kBoldFieldColour = 0;
constexpr Colour kFrameColour = colour::Cube(3, 3, 3);

constexpr CommandCode FieldItem(LayoutField field) {
  return ListItemCode(static_cast<int>(field), kFieldItem);
}

struct CheckedOption {
  CheckBox* box;
  LayoutOption option;
};

std::optional<LayoutFieldRow> Row(int type, int number, int field) {
  return gtrltcdc.FindByKey(type, number, field);
}

void DrawPreview(gtrl_bitmap& bitmap, PixelRect area, int type, int number) {
  bitmap.FillRect(area, Ink(colour::kWhite));
  bitmap.FrameRect(area, Ink(kFrameColour));
  const Font small(FontSize::kSmall);
  bitmap.DrawText({area.x + 4, area.y + 2}, small, Ink(colour::kBlack), Align::kTopLeft,
                  TranslateText("Introduction of Data"));
  const std::optional<LayoutFieldRow> layout = Row(type, number, kLayoutRow);
  if (!layout || layout->cd_col <= 0) return;
  const int columns = layout->cd_col;
  const PixelRect line = area.Inset(4, 0);
  const auto x_of = [&](int column) { return line.x + column * line.width / columns; };
  const int bottom = area.y + area.height - 3;
  for (int column = 0; column <= columns; ++column) {
    bitmap.VLine(x_of(column), bottom - 3, bottom, Ink(colour::kBlack));
  }
  const int top = area.y + TextHeight(small) + 4;
  const int height = std::max(bottom - 5 - top, 4);
  for (int number_of_field = 1; number_of_field <= kLayoutFieldCount; ++number_of_field) {
    const auto field = static_cast<LayoutField>(number_of_field);
    if (!IsLayoutFieldEnabled(static_cast<LayoutType>(type), field)) continue;
    const std::optional<LayoutFieldRow> row = Row(type, number, number_of_field);
    if (!row) continue;
    int width = std::max(row->cd_size, 1);
    if ((row->cd_flags & kFieldDoubleSize) != 0 && columns > kNarrowColumns) width *= 2;
    const int left = x_of(std::clamp(row->cd_col - 1, 0, columns));
    const int right = x_of(std::clamp(row->cd_col - 1 + width, 0, columns));
    const PixelRect box{left, top, std::max(right - left, 2), height};
    const Ink ink((row->cd_flags & kFieldBold) != 0 ? kBoldFieldColour : kFieldColour);
    bitmap.FrameRect(box, ink);
    const int alignment = row->cd_flags & kAlignmentMask;
    const Align align = alignment == kAlignLeft      ? Align::kLeft
                        : alignment == kAlignCentred ? Align::kCentre
                                                     : Align::kRight;
    const PixelPoint anchor = align == Align::kLeft ? PixelPoint{box.x + 2, box.y + height / 2}
                              : align == Align::kCentre
                                  ? PixelPoint{box.x + box.width / 2, box.y + height / 2}
                                  : PixelPoint{box.x + box.width - 2, box.y + height / 2};
    const std::string name = TranslateText(GetLayoutFieldInfo(field).name);
    Font font = small;
    while (font.pixels > 6 && TextWidth(font, name) > box.width - 4) --font.pixels;
    bitmap.PushClip(box.Inset(1, 1));
    bitmap.DrawText(anchor, font, ink, align, name);
    bitmap.PopClip();
  }
}

}  // namespace

void ShowDocumentConfiguration() {
  Window window({4, 4, 55, 47}, "Document Configuration");
  Lista documents(window, {1, 1, 10, 22}, "Document");
  Lista types(window, {12, 1, 13, 6}, "Type\atype");
  TextBox template_index(window, {12, 9, 6}, "H/F",
                         {.format = FieldFormat::kInteger, .code = kChanged, .max_length = 1});
  Botao templates(window, {18, 9, 7, 6}, "", kTemplates, {.icon = Icon::kEdit});
  TextBox columns(window, {12, 17, 6}, "Columns",
                  {.format = FieldFormat::kInteger, .code = kChanged, .max_length = 2});
  Botao mark(window, {19, 17, 7, 6}, "", kMark, {.icon = Icon::kOk});
  Lista fields(window, {26, 1, 13, 22}, "Fields");
  TextBox column(window, {40, 1, 7}, "Column",
                 {.format = FieldFormat::kInteger, .code = kChanged, .max_length = 3});
  TextBox size(window, {47, 1, 7}, "Size",
               {.format = FieldFormat::kInteger, .code = kChanged, .max_length = 3});
  Lista alignment(window, {40, 7, 14, 6}, "Alignment");
  CheckBox double_size(window, {40, 14, 14}, "Double size", kChanged);
  CheckBox bold(window, {40, 17, 14}, "Bold / Red", kChanged);
  int shown_type = 0;
  int shown_number = 1;
  PaintBox preview(window, {1, 24, 53, 6}, {.draw = [&](gtrl_bitmap& bitmap, PixelRect area) {
                     DrawPreview(bitmap, area, shown_type, shown_number);
                   }});
  Texto extras(window, {1, 30}, "Print Extras", {.width = 24});
  CheckBox with_price(window, {1, 32, 12}, "with price", kChanged);
  CheckBox without_price(window, {13, 32, 12}, "without price", kChanged);
  CheckBox no_details(window, {25, 32, 22}, "Do not print details", kChanged);
  TextBox copies(window, {48, 33, 6}, "Copies",
                 {.format = FieldFormat::kInteger, .code = kChanged, .max_length = 2, .text = "1"});
  CheckBox no_price(window, {1, 36, 24}, "Do not print price", kChanged);
  CheckBox no_names(window, {25, 36, 22}, "Do not print field names", kChanged);
  Botao clear(window, {1, 40, 10, 6}, "Clear", kClear, {.icon = Icon::kRemove});
  HelpButton help(window, {22, 40}, kHelp);
  CancelButton cancel(window, {33, 40}, kCancel);
  OkButton ok(window, {44, 40}, kOk);

  for (int number = 1; number <= kLastLayout; ++number) {
    documents.AddItem(Format("%d", number), ListItemCode(number));
  }
  documents.SelectIndex(0);
  types.AddItem(TranslateText("Request"), ListItemCode(static_cast<int>(LayoutType::kRequest)));
  types.AddItem(TranslateText("Bill"), ListItemCode(static_cast<int>(LayoutType::kBill)));
  types.SelectIndex(0);
  alignment.AddItem(TranslateText("Left"), ListItemCode(kAlignLeft));
  alignment.AddItem(TranslateText("Centered"), ListItemCode(kAlignCentred));
  alignment.AddItem(TranslateText("Right"), ListItemCode(kAlignRight));
  fields.SetStyle(ListStyle::kMarks);
  fields.AttachMarkButton(mark);
  const std::vector<CheckedOption> options = {
      {&with_price, LayoutOption::kExtrasWithPrice},
      {&without_price, LayoutOption::kExtrasWithoutPrice},
      {&no_details, LayoutOption::kNoDetails},
      {&no_price, LayoutOption::kNoPrice},
      {&no_names, LayoutOption::kNoFieldNames},
  };

  RecordEditor editor(window, {.help_topic = kDocumentConfigurationHelp}, gtrltcdc);
  int shown_field = 0;  // The field whose settings the boxes hold; 0 for none.

  const auto fill_fields = [&](bool has_layout) {
    const CommandCode selected = fields.SelectedCode();
    fields.Clear();
    if (!has_layout) return;
    for (int number = 1; number <= kLayoutFieldCount; ++number) {
      const auto field = static_cast<LayoutField>(number);
      if (!IsLayoutFieldEnabled(static_cast<LayoutType>(shown_type), field)) continue;
      fields.AddItem(TranslateText(GetLayoutFieldInfo(field).name), FieldItem(field));
      fields.SetMarked(fields.size() - 1, Row(shown_type, shown_number, number).has_value());
    }
    if (!fields.SelectCode(selected)) fields.SelectIndex(0);
    fields.SyncMarkButton();
  };

  editor.show = [&] {
    shown_type = ListItemNumber(types.SelectedCode());
    shown_number = ListItemNumber(documents.SelectedCode());
    const std::optional<LayoutFieldRow> layout = Row(shown_type, shown_number, kLayoutRow);
    fill_fields(layout.has_value());
    preview.Invalidate();

    const Flags<LayoutOption> flags =
        layout ? Flags<LayoutOption>::FromBits(layout->cd_flags) : Flags<LayoutOption>();
    for (const CheckedOption& option : options) option.box->SetChecked(flags.Has(option.option));
    const bool bill = shown_type == static_cast<int>(LayoutType::kBill);
    for (CheckBox* box : {&with_price, &without_price, &no_price}) box->SetEnabled(bill);
    if (layout) {
      columns.SetInt(layout->cd_col);
      const bool copies_set = flags.Has(LayoutOption::kCopiesSet) && layout->cd_size >= 1;
      copies.SetInt(copies_set ? layout->cd_size : 1);
      const int index = layout->cd_flags & kTemplateIndexMask;
      template_index.SetInt(std::clamp(index == 0 ? 1 : index, 1, kMostTemplateIndex));
    } else {
      columns.SetText("");
      copies.SetText("");
      template_index.SetText("");
    }

    shown_field = fields.selected_index() >= 0 ? ListItemNumber(fields.SelectedCode()) : 0;
    const std::optional<LayoutFieldRow> row =
        shown_field != 0 && fields.IsMarked(fields.selected_index())
            ? Row(shown_type, shown_number, shown_field)
            : std::nullopt;
    if (row) {
      column.SetInt(row->cd_col);
      size.SetInt(row->cd_size);
      const int align = row->cd_flags & kAlignmentMask;
      alignment.SelectCode(
          ListItemCode(align == kAlignLeft || align == kAlignCentred ? align : kAlignRight));
      bold.SetChecked((row->cd_flags & kFieldBold) != 0);
      double_size.SetChecked((row->cd_flags & kFieldDoubleSize) != 0);
    } else {
      column.SetText("");
      size.SetText("");
      alignment.SelectIndex(0);
      bold.SetChecked(false);
      double_size.SetChecked(false);
    }
  };

  editor.write_back = [&](CommandCode pressed) {
    if (pressed == kMark) fields.MarkFromButton();
    const int width = columns.GetInt();
    if (width == 0) return;
    int flags = std::clamp(template_index.GetInt(), 0, kMostTemplateIndex) |
                static_cast<int>(LayoutOption::kCopiesSet);
    for (const CheckedOption& option : options) {
      if (option.box->checked()) flags |= static_cast<int>(option.option);
    }
    gtrltcdc.InsertOrUpdate({shown_type, shown_number, kLayoutRow, width, copies.GetInt(), flags});
    if (shown_field == 0) return;
    const int index = fields.IndexOfCode(FieldItem(static_cast<LayoutField>(shown_field)));
    if (index < 0) return;
    if (!fields.IsMarked(index)) {
      gtrltcdc.EraseByKey(shown_type, shown_number, shown_field);
      return;
    }
    const int first = std::clamp(column.GetInt(), 1, width);
    const int typed = size.text().empty() ? 0 : size.GetInt();
    const int wanted =
        typed != 0 ? typed
                   : GetLayoutFieldInfo(static_cast<LayoutField>(shown_field)).default_width;
    const int field_size = std::min(std::max(wanted, 1), width - first + 1);
    const int field_flags = ListItemNumber(alignment.SelectedCode()) |
                            (bold.checked() ? kFieldBold : 0) |
                            (double_size.checked() ? kFieldDoubleSize : 0);
    gtrltcdc.InsertOrUpdate(
        {shown_type, shown_number, shown_field, first, field_size, field_flags});
  };

  editor.act = [&](CommandCode pressed) {
    if (pressed == kTemplates) EditTemplatesWindow();
    if (pressed == kClear && AskConfirmation("Do you want to clear this type of document?")) {
      gtrltcdc.EraseByKey(shown_type, shown_number);
    }
  };
  editor.Run();
}
