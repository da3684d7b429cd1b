#include "cash/listing_columns_dialog.h"

#include <optional>

#include "cash/listings.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "tabledb/edit_session.h"

namespace {

// The field list answers its items' codes, whose low four bits are 15; the other widgets answer
// their own.
enum Command : CommandCode { kOk = 1, kCancel = 2, kAlignment = 3 };
constexpr CommandCode kRowStep = 16;
constexpr CommandCode kRowPart = 15;
constexpr std::size_t kLongestName = 20;

char YesNo(bool value) { return value ? 'S' : 'N'; }

char AlignmentLetter(ListingAlignment alignment) {
  switch (alignment) {
    case ListingAlignment::kCentred: return 'C';
    case ListingAlignment::kRight: return 'D';
    case ListingAlignment::kLeft: break;
  }
  return 'E';
}

void FillListingColumnList(Lista& list, const tabela& table, int listing) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (int field = 0; field < table.field_count(); ++field) {
    const std::string name = table.GetFieldShortName(field);
    const std::optional<ListingColumnRow> column = gtrllscp.FindByKey(listing, field);
    const std::string text =
        column
            ? Format("%s\t%d\t%d\t%c\t%s\t%s\t%c\t%d\t%c\t%c\t%.2f\t%.2f", name, column->lscp_col,
                     column->lscp_tam, YesNo(column->lscp_limi), column->lscp_inf, column->lscp_sup,
                     YesNo(column->lscp_ord), column->lscp_pri, AlignmentLetter(column->lscp_just),
                     YesNo(column->lscp_tot), column->lscp_facA, column->lscp_facB)
            : name;
    list.AddItem(text, field * kRowStep + kRowPart);
  }
  list.RestorePosition(position);
}

// The widgets of the selected field's column.
struct ColumnWidgets {
  CheckBox& print;
  TextBox& column;
  TextBox& size;
  CheckBox& limits;
  TextBox& lower;
  TextBox& upper;
  CheckBox& order;
  TextBox& priority;
  Lista& alignment;
  CheckBox& totalize;
  TextBox& multiply;
  TextBox& add;

  void Show(const std::optional<ListingColumnRow>& row) {
    const ListingColumnRow shown = row.value_or(ListingColumnRow{});
    print.SetChecked(row.has_value());
    // A field that is not printed shows empty boxes.
    const auto whole = [&](TextBox& box, int value) { row ? box.SetInt(value) : box.SetText(""); };
    const auto decimal = [&](TextBox& box, double value) {
      row ? box.SetNumber(value, 3) : box.SetText("");
    };
    whole(column, shown.lscp_col);
    whole(size, shown.lscp_tam);
    limits.SetChecked(shown.lscp_limi);
    lower.SetText(shown.lscp_inf);
    upper.SetText(shown.lscp_sup);
    order.SetChecked(shown.lscp_ord);
    whole(priority, shown.lscp_pri);
    alignment.SelectIndex(static_cast<int>(shown.lscp_just));
    totalize.SetChecked(shown.lscp_tot);
    decimal(multiply, shown.lscp_facA);
    decimal(add, shown.lscp_facB);
  }

  void Apply(ListingColumnRow& row) const {
    row.lscp_col = column.GetInt();
    row.lscp_tam = size.GetInt();
    row.lscp_limi = limits.checked();
    row.lscp_inf = lower.text();
    row.lscp_sup = upper.text();
    row.lscp_ord = order.checked();
    row.lscp_pri = priority.GetInt();
    row.lscp_just = static_cast<ListingAlignment>(std::max(alignment.selected_index(), 0));
    row.lscp_tot = totalize.checked();
    row.lscp_facA = multiply.GetNumber();
    row.lscp_facB = add.GetNumber();
  }
};

// What the widgets say of the field becomes its column: changed, removed, or added.
void ApplyToField(const ColumnWidgets& widgets, int listing, int field) {
  std::optional<ListingColumnRow> row = gtrllscp.FindByKey(listing, field);
  if (row && widgets.print.checked()) {
    ListingColumnRow changed = *row;
    widgets.Apply(changed);
    if (changed != *row) static_cast<void>(gtrllscp.Update(changed));
  } else if (row) {
    static_cast<void>(gtrllscp.Erase(*row));
  } else if (widgets.print.checked()) {
    // What was typed beside the new mark is kept (the column was added with every value 0, losing
    // it); a factor left empty is 1.
    ListingColumnRow added{.lscp_doc = listing, .lscp_codg = field};
    widgets.Apply(added);
    if (StrTrim(widgets.multiply.text()).empty()) added.lscp_facA = 1;
    static_cast<void>(gtrllscp.Insert(added));
  }
}

}  // namespace

void ListingColumnsEditor(const tabela& table, int listing) {
  if (!gtrllsdc.ExistsByKey(listing)) return;
  Window window({0, 0, 63, 54}, TranslateText("Report Configuration - %s", ListedTableName(table)));
  window.Centre();
  TextBox name(window, {1, 1, 30}, "Name", {.max_length = static_cast<int>(kLongestName)});
  TextBox columns(window, {32, 1, 10}, "Columns",
                  {.format = FieldFormat::kInteger, .max_length = 3});
  Lista fields(window, {1, 8, 61, 24},
               "Name\tCol\tSiz\tL\tInferior\tSuperior\tBegin\tJ\tT\tMult\tAdd");
  // The flag and the priority of the order share the heading "Begin".
  fields.SetColumns({{0, Justify::kLeft},
                     {120, Justify::kRight},
                     {150, Justify::kRight},
                     {165, Justify::kLeft},
                     {178, Justify::kLeft},
                     {232, Justify::kLeft},
                     {286, Justify::kLeft},
                     {326, Justify::kLeft},
                     {346, Justify::kLeft},
                     {366, Justify::kLeft},
                     {418, Justify::kRight},
                     {462, Justify::kRight}});
  CheckBox print(window, {1, 34, 14}, "Print");
  TextBox column(window, {16, 33, 8}, "Column", {.format = FieldFormat::kInteger, .max_length = 3});
  TextBox size(window, {25, 33, 8}, "Size", {.format = FieldFormat::kInteger, .max_length = 2});
  Lista alignment(window, {34, 33, 14, 6}, "Alignment", kAlignment);
  alignment.AddItem("Left", 0);
  alignment.AddItem("Centered", 1);
  alignment.AddItem("Right", 2);
  CheckBox totalize(window, {49, 34, 13}, "Totalize");
  CheckBox limits(window, {1, 41, 14}, "Limits");
  TextBox lower(window, {16, 40, 22}, "Inferior L.", {.max_length = 15});
  TextBox upper(window, {39, 40, 23}, "Superior L.", {.max_length = 15});
  CheckBox order(window, {1, 48, 10}, "Order");
  TextBox priority(window, {12, 47, 8}, "Priority",
                   {.format = FieldFormat::kInteger, .max_length = 2});
  TextBox multiply(window, {21, 47, 10}, "Multiply",
                   {.format = FieldFormat::kNumber, .decimals = 3});
  TextBox add(window, {32, 47, 10}, "Add", {.format = FieldFormat::kNumber, .decimals = 3});
  OkButton ok(window, {43, 47}, kOk);
  CancelButton cancel(window, {53, 47}, kCancel);
  ColumnWidgets widgets{print, column,   size,      limits,   lower,    upper,
                        order, priority, alignment, totalize, multiply, add};

  EditSession edit(gtrllsdc, gtrllscp);
  const ListingDefinitionRow stored = gtrllsdc.RowOrEmpty(listing);
  name.SetText(stored.lst_nome);
  columns.SetInt(stored.lst_cols);
  for (;;) {
    FillListingColumnList(fields, table, listing);
    const int field =
        fields.SelectedItem() ? static_cast<int>(fields.SelectedCode() / kRowStep) : -1;
    widgets.Show(field >= 0 ? gtrllscp.FindByKey(listing, field) : std::nullopt);
    const CommandCode pressed = window.Run();
    if (field >= 0) ApplyToField(widgets, listing, field);
    ListingDefinitionRow definition = gtrllsdc.RowOrEmpty(listing);
    const ListingDefinitionRow before = definition;
    definition.lst_nome = name.text().substr(0, kLongestName);
    definition.lst_cols = columns.GetInt();
    if (definition != before) static_cast<void>(gtrllsdc.Update(definition));
    if (pressed == kOk && edit.Commit()) return;
    if (pressed == kCancel &&
        (!edit.HasUnsavedEdits() ||
         AskOkCancel("Changes were made. Are you sure you want to clear all changes?"))) {
      return;
    }
  }
}
