/*
 * Holds the generic editors for the rows of gtrltprm, which are found by a type and a code. Each
 * function builds its window, gives RecordEditor callbacks that capture the widgets and local
 * state by reference, and blocks in Run until the editor ends, so those locals outlive the
 * callbacks' use. The list editors keep the row on display in `shown`: show sets it, and
 * write_back edits a copy, which preserves the columns not on screen. The matrix editor has no
 * such row; its grid holds the values until OK.
 */
#include "backoffice/params/param_editors_screen.h"

#include <string>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "shop/param_table.h"

namespace {

// The codes are shared by all the editors here. kDeferredOrNew is the "Deferred" box in the name
// table and the "New" button in the text-code editor, which never share a window.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kField = 3,
  kHelp = 4,
  kDeferredOrNew = 5,
  kGrid = 6,
};

// The text-code editor numbers its items by position, with a low nibble that is not a plain
// selection, so that every press writes the row shown.
constexpr int kTextCodeItemOffset = 6;
// The provisional code of an entry just added. While a row with it exists "New" does nothing, so
// the user renames that entry before adding another.
constexpr std::string_view kNewCode = "NV";
constexpr ButtonFace kTextCodeNewFace = ButtonFace{Icon::kNew};

// The editors ask nothing on Cancel.
RecordEditorOptions EditorOptions(HelpTopicNumber help) {
  return {.help_topic = help, .cancel_question = "", .ok = kOk, .cancel = kCancel, .help = kHelp};
}

// The window of the numbered lists: the codes first to last, a name and the three buttons.
struct NumberedListWindow {
  // Leaves rows free below the name box, where each editor adds its own widget before running the
  // window.
  NumberedListWindow(std::string_view title, int first, int last)
      : window({7, 11, 31, 22}, title),
        codes(window.Add<Lista>({1, 1, 7, 20}, "Code")),
        name(window.Add<TextBox>(
            {9, 1, 21}, "Name",
            TextBoxOptions{.code = kField, .max_length = kParamDescriptionLength})) {
    window.Add<HelpButton>({20, 8}, kHelp);
    window.Add<OkButton>({20, 15}, kOk);
    window.Add<CancelButton>({9, 15}, kCancel);
    for (int code = first; code <= last; ++code) {
      codes.AddItem(Format("%d", code), ListItemCode(code));
    }
  }

  // Must stay the first member: members are initialised in the order declared, and both references
  // come from window.Add.
  Window window;
  Lista& codes;
  TextBox& name;
};

// Printing zones 1 and 2 print the documents, and keep their names.
bool KeepsItsName(std::string_view type, int code) {
  return type == param::kPrintingZone && (code == 1 || code == 2);
}

}  // namespace

// One row per code, with the name in description and the deferred flag in text.
void EditParamCodeNameTable(HelpTopicNumber help, std::string_view title, std::string_view type,
                            int first, int last, int code_width, bool deferred_box) {
  NumberedListWindow list(title, first, last);
  Window& window = list.window;
  Lista& codes = list.codes;
  TextBox& name = list.name;
  // The box is created even when not asked for and merely hidden, so show and write_back can use
  // it without a test.
  CheckBox& deferred = window.Add<CheckBox>(CellSpan{9, 8, 10}, "Deferred", kDeferredOrNew);
  deferred.SetVisible(deferred_box);

  RecordEditor editor(window, EditorOptions(help), gtrltprm);
  ParamRow shown;
  editor.show = [&] {
    const int code = ListItemNumber(codes.SelectedCode());
    // The width comes from code_width: 3 and code 7 give "  7", while 0 gives "7".
    const std::string padded = Format("%*d", code_width, code);
    // Rows written with the plain code are found as well, and keep it.
    std::optional<ParamRow> stored = gtrltprm.FindByKey(type, padded);
    if (!stored) stored = gtrltprm.FindByKey(type, StrTrim(padded));
    // A new row takes the padded code. A found row keeps the code it was stored with, so saving
    // updates it instead of adding a second row for the same number.
    shown = stored.value_or(ParamRow{.param_type = std::string(type), .code = padded});
    name.SetText(stored ? stored->description : "");
    deferred.SetChecked(stored && ParseInt(stored->text) != 0);
    // A reserved name can still be read, but the box takes no typing.
    name.SetEditable(!KeepsItsName(type, code));
  };
  editor.write_back = [&](CommandCode) {
    if (StrIsBlank(name.text())) return;
    ParamRow row = shown;
    row.description = name.text().substr(0, kParamDescriptionLength);
    // Stored as "1" or "0", which show parses back as zero or not zero.
    row.text = Format("%d", deferred.checked() ? 1 : 0);
    row.param_value = 0;
    // An unchanged row is not written again. A new one always differs by now, since its
    // description was empty and a blank name has already returned.
    if (row != shown) gtrltprm.InsertOrUpdate(row);
  };
  editor.Run();
}

// Works like the name table, but with plain unpadded codes and the second field kept in
// param_value.
void EditParamCodeNameValues(HelpTopicNumber help, std::string_view title, std::string_view type,
                             int first, int last, bool amount) {
  NumberedListWindow list(title, first, last);
  Window& window = list.window;
  Lista& codes = list.codes;
  TextBox& name = list.name;
  TextBox& value = window.Add<TextBox>(
      {9, 7, 10}, amount ? "Cost" : "Value",
      TextBoxOptions{.format = amount ? FieldFormat::kAmount : FieldFormat::kNumber,
                     .code = kField,
                     .max_length = 10});

  RecordEditor editor(window, EditorOptions(help), gtrltprm);
  ParamRow shown;
  editor.show = [&] {
    const std::string code = Format("%d", ListItemNumber(codes.SelectedCode()));
    const std::optional<ParamRow> stored = gtrltprm.FindByKey(type, code);
    shown = stored.value_or(ParamRow{.param_type = std::string(type), .code = code});
    // A deleted row is shown as empty, yet it stays in `shown`, so a name typed here revives that
    // row and keeps its remaining columns.
    if (!stored || stored->deleted) {
      name.SetText("");
      value.SetText("");
      return;
    }
    name.SetText(stored->description);
    value.SetNumber(stored->param_value);
  };
  editor.write_back = [&](CommandCode) {
    if (StrIsBlank(name.text())) return;
    ParamRow row = shown;
    row.description = name.text().substr(0, kParamDescriptionLength);
    row.param_value = value.GetNumber();
    // An entry typed over a deleted one is live again, or it would vanish from every list.
    row.deleted = false;
    row.deleted_date = 0;
    gtrltprm.InsertOrUpdate(row);
  };
  editor.Run();
}

namespace {

// An item's number is its position within the type, not its code, since the codes are text. The
// third row has n = 2 and item code 16 x 2 + 6 = 38. The loop stops at the first position without
// a row. Adding or renaming an entry can shift positions, so the list has to be refilled after
// either.
void FillTextCodes(Lista& codes, std::string_view type) {
  codes.Clear();
  for (int n = 0; const auto row = FindParamRowByType(type, n); ++n) {
    codes.AddItem(row->code, ListItemCode(n, kTextCodeItemOffset));
  }
}

// Finds the entry again by its code after a refill. A negative index means no such row, and the
// selection is left alone.
void SelectTextCode(Lista& codes, std::string_view type, std::string_view code) {
  const int index = FindParamRowIndex(type, code);
  if (index >= 0) codes.SelectCode(ListItemCode(index, kTextCodeItemOffset));
}

}  // namespace

// Entries are added with "New" and renamed by typing another code over the old one.
void EditParamTextCodeTable(HelpTopicNumber help, std::string_view title, std::string_view type,
                            int code_length, int name_length) {
  Window window({7, 11, 36, 22}, title);
  Lista& codes = window.Add<Lista>({1, 1, 7, 20}, "Code");
  TextBox& code =
      window.Add<TextBox>({9, 1, 7}, "Code", TextBoxOptions{.code = kField, .max_length = 4});
  TextBox& name = window.Add<TextBox>(
      {17, 1, 18}, "Name", TextBoxOptions{.code = kField, .max_length = kParamDescriptionLength});
  window.Add<HelpButton>({25, 8}, kHelp);
  window.Add<Botao>({14, 8, 10, 6}, "New", kDeferredOrNew, kTextCodeNewFace, key::kF2);
  window.Add<OkButton>({25, 15}, kOk);
  window.Add<CancelButton>({14, 15}, kCancel);
  FillTextCodes(codes, type);

  RecordEditor editor(window, EditorOptions(help), gtrltprm);
  std::optional<ParamRow> shown;
  editor.show = [&] {
    // An empty list has no position to look up, so nothing is shown and write_back returns at
    // once.
    shown = codes.empty() ? std::nullopt
                          : FindParamRowByType(type, ListItemNumber(codes.SelectedCode()));
    code.SetText(shown ? shown->code : "");
    name.SetText(shown ? shown->description : "");
  };
  editor.write_back = [&](CommandCode) {
    if (!shown) return;
    // Cut first and trimmed afterwards: with a code_length of 2, "KGS" becomes "KG". The stored
    // code is trimmed as well, so padding alone does not count as a rename.
    const std::string typed = StrTrim(code.text().substr(0, code_length));
    if (typed != StrTrim(shown->code)) {
      // A code that another entry has, or none, would lose one of them: the old code stays.
      if (typed.empty() || gtrltprm.ExistsByKey(type, typed)) return;
      ParamRow renamed = *shown;
      renamed.code = typed;
      // The code is part of the key, so writing the renamed row without erasing the old one would
      // leave both in the table.
      gtrltprm.Erase(*shown);
      gtrltprm.InsertOrUpdate(renamed);
      FillTextCodes(codes, type);
      SelectTextCode(codes, type, typed);
      return;
    }
    if (StrIsBlank(name.text())) return;
    ParamRow row = *shown;
    row.description = name.text().substr(0, name_length);
    if (row != *shown) gtrltprm.InsertOrUpdate(row);
  };
  editor.act = [&](CommandCode pressed) {
    if (pressed != kDeferredOrNew || gtrltprm.ExistsByKey(type, kNewCode)) return;
    const ParamRow added{.param_type = std::string(type),
                         .code = std::string(kNewCode),
                         .description = TranslateText("New").substr(0, name_length)};
    // When the insert fails, the list and its selection stay as they are.
    if (!gtrltprm.Insert(added)) return;
    FillTextCodes(codes, type);
    SelectTextCode(codes, type, kNewCode);
  };
  editor.Run();
}

namespace {

// One heading of the matrix: the code forms part of the cell codes, the name is what the grid
// shows.
struct MatrixEntry {
  int code = 0;
  std::string name;
};

// Looks up each code from 0 to 99 in turn, which gives the entries in numeric order, 9 before 10,
// and skips the numbers without a row. Codes above 99 or stored with padding are not found this
// way.
std::vector<MatrixEntry> MatrixEntries(std::string_view type) {
  constexpr int kLastCode = 99;
  std::vector<MatrixEntry> entries;
  for (int code = 0; code <= kLastCode; ++code) {
    if (const auto row = gtrltprm.FindByKey(type, Format("%d", code))) {
      entries.push_back({code, row->description});
    }
  }
  return entries;
}

constexpr Colour kHeadingBackground = 86;
constexpr Colour kHeadingText = 215;
constexpr Colour kCellBackground = 215;
constexpr int kHeadingRowEighths = 3 * 8;
constexpr int kHeadingColumnEighths = 15 * 8;

GridCell HeadingCell(std::string_view text, Justify align) {
  return {.text = std::string(text),
          .backcolor = kHeadingBackground,
          .fontcolor = kHeadingText,
          .fontsize = FontSize::kNormal,
          .align = align};
}

// Between loading and OK the value lives in this text alone, so the format also sets what is
// saved: 2.5 becomes "2.50", with two decimals.
GridCell ValueCell(double value) {
  return {.text = Format("%.2f", value),
          .backcolor = kCellBackground,
          .fontsize = FontSize::kNormal,
          .align = Justify::kRight,
          .keyboard = true,
          .editable = true,
          .entry = FieldFormat::kNumber};
}

}  // namespace

// Needs at least one entry in each of the two types, because the grid takes its headings from
// them.
void EditParamMatrix(HelpTopicNumber help, std::string_view title, std::string_view matrix_type,
                     std::string_view column_type, std::string_view row_type) {
  const std::vector<MatrixEntry> columns = MatrixEntries(column_type);
  const std::vector<MatrixEntry> rows = MatrixEntries(row_type);
  if (columns.empty() || rows.empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "Incomplete Data.");
    return;
  }

  Window window({4, 3, 55, 49}, title);
  Grid& grid = window.Add<Grid>(CellRect{1, 1, 53, 40}, std::string_view{}, kGrid);
  window.Add<HelpButton>({22, 42}, kHelp);
  window.Add<CancelButton>({33, 42}, kCancel);
  window.Add<OkButton>({44, 42}, kOk);
  // The extra row and column hold the headings: 4 row entries and 3 column entries give a grid of
  // 5 by 4. Entry r is therefore in grid row r + 1 and entry k in grid column k + 1, both here and
  // when saving.
  grid.Resize(static_cast<int>(rows.size()) + 1, static_cast<int>(columns.size()) + 1);
  grid.SetFixedRows(1);
  grid.SetFixedColumns(1);
  grid.SetRowHeight(kHeadingRowEighths);
  grid.SetColumnWidth(0, kHeadingColumnEighths);
  grid.SetCell(0, 0, HeadingCell("", Justify::kLeft));
  for (std::size_t k = 0; k < columns.size(); ++k) {
    grid.SetCell(0, static_cast<int>(k) + 1, HeadingCell(columns[k].name, Justify::kCentre));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int grid_row = static_cast<int>(r) + 1;
    grid.SetCell(grid_row, 0, HeadingCell(rows[r].name, Justify::kLeft));
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const auto stored =
          gtrltprm.FindByKey(matrix_type, FormatMatrixCellCode(rows[r].code, columns[k].code));
      // A combination without a stored row shows as 0.00, and OK then creates a row for it too.
      grid.SetCell(grid_row, static_cast<int>(k) + 1, ValueCell(stored ? stored->param_value : 0));
    }
  }

  RecordEditor editor(window, EditorOptions(help), gtrltprm);
  // Nothing is written before OK, which writes every cell.
  editor.write_back = [&](CommandCode pressed) {
    if (pressed != kOk) return;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t k = 0; k < columns.size(); ++k) {
        // `rows` and `columns` do not change while the window is open, so the same indexes lead
        // back to the codes each cell was loaded with.
        const GridCell& cell = grid.Cell(static_cast<int>(r) + 1, static_cast<int>(k) + 1);
        gtrltprm.InsertOrUpdate({.param_type = std::string(matrix_type),
                                 .code = FormatMatrixCellCode(rows[r].code, columns[k].code),
                                 .param_value = ParseDouble(cell.text)});
      }
    }
  };
  // A typed value shows as the stored ones do.
  editor.act = [&](CommandCode pressed) {
    if (pressed != kGrid) return;
    const int row = grid.current_row();
    const int column = grid.current_column();
    // Row 0 and column 0 are headings; without this test a press there would turn a heading into
    // an editable number. Elsewhere a typed "7" becomes "7.00".
    if (row > 0 && column > 0)
      grid.SetCell(row, column, ValueCell(ParseDouble(grid.Cell(row, column).text)));
  };
  editor.Run();
}
