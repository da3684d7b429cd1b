/*
 * Edits the configuration keys that steer the euro change-over: its date, the base currency, the
 * rounding, the precision bands and, for each price, its source and whether it is converted. The
 * keys fill the controls first; then a loop shows one price at a time and stores its pair after
 * each run of the window. Escape ends the loop and stores everything else, while an exit request
 * returns with only the price pairs written. Nothing is converted here: LoadEuroConversionSettings
 * and ApplyEuroChangeoverIfDue read most of these keys later.
 */
#include "backoffice/site/euro_configuration_screen.h"

#include <array>

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/file.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::string_view kInitialDate = "01/01/2002";
constexpr std::string_view kDocumentConfig = "config\\gtrlsc00.799";
constexpr int kStoredTextLength = 20;

// No selection counts as 0, which is the national currency in the base list and plain rounding in
// the method list.
int ChosenValue(const Lista& list) {
  return list.SelectedCode() == kNoCommand ? 0 : ListItemNumber(list.SelectedCode());
}

// Item 0 is the lower limit, 1 the upper limit and 2 the precision, so the precision of band 1 is
// in EURP12. LoadEuroConversionSettings builds the same names.
std::string BandKey(int band, int item) { return Format("EURP%d%d", band, item); }

}  // namespace

void EuroConfigurationScreen() {
  Window window({6, 9, 55, 33}, TranslateText("Euro Configuration"));
  TextBox& date = window.Add<TextBox>(
      CellSpan{1, 1, 13}, TranslateText("Execution Date"),
      TextBoxOptions{
          .format = FieldFormat::kDate, .max_length = 127, .text = std::string(kInitialDate)});
  Lista& base = window.Add<Lista>(CellRect{15, 1, 15, 6}, TranslateText("Current Base Currency"));
  base.AddItem(TranslateText("National"), ListItemCode(0));
  base.AddItem("Euro", ListItemCode(1));
  CheckBox& base_only =
      window.Add<CheckBox>(CellSpan{1, 7, 29}, TranslateText("Use only use base currency"));
  TextBox& document =
      window.Add<TextBox>(CellSpan{1, 11, 29}, TranslateText("Document Configuration File"),
                          TextBoxOptions{.max_length = kStoredTextLength});
  window.Add<Texto>(CellPoint{1, 17}, TranslateText("Price Change"));
  window.Add<Relevo>(CellRect{1, 19, 29, 13});
  Lista& price = window.Add<Lista>(CellRect{2, 20, 13, 11}, TranslateText("Price"));
  Lista& copy = window.Add<Lista>(CellRect{16, 20, 13, 6}, TranslateText("Copy Price"));
  CheckBox& convert = window.Add<CheckBox>(CellSpan{16, 27, 13}, TranslateText("Apply conversion"));
  window.Add<Texto>(CellPoint{31, 1}, TranslateText("Round\aLEN 20"));
  window.Add<Relevo>(CellRect{31, 3, 23, 29});
  TextBox& precision = window.Add<TextBox>(
      CellSpan{32, 4, 21}, TranslateText("Default precision"),
      TextBoxOptions{
          .format = FieldFormat::kNumber, .max_length = 8, .caption_width = 14, .text = "0.01"});
  window.Add<Texto>(CellPoint{34, 8}, ">=");
  window.Add<Texto>(CellPoint{42, 8}, "<");
  window.Add<Texto>(CellPoint{47, 8}, TranslateText("Precision"));
  std::array<std::array<TextBox*, 3>, 3> bands{};
  for (int band = 0; band < 3; ++band) {
    // One row for each band and one column for each item: the upper limit of band 2 stands at
    // column 32 + 7 = 39, row 10 + 8 = 18.
    for (int item = 0; item < 3; ++item) {
      bands[band][item] =
          &window.Add<TextBox>(CellSpan{32 + 7 * item, 10 + 4 * band, 7}, "",
                               TextBoxOptions{.format = FieldFormat::kNumber,
                                              .max_length = 10,
                                              .text = GetConfigText(BandKey(band, item))});
    }
  }
  Lista& method = window.Add<Lista>(CellRect{32, 24, 21, 6}, TranslateText("Method"));
  method.AddItem(TranslateText("round"), ListItemCode(0));
  method.AddItem(TranslateText("floor\arounding"), ListItemCode(1));
  method.AddItem(TranslateText("ceil\arounding"), ListItemCode(2));
  FillParamList(price, param::kPriceType);
  FillParamList(copy, param::kPriceType);
  if (!price.empty()) price.SelectIndex(0);

  base_only.SetChecked(GetConfigInt("EURACT", 1) != 0);
  if (const std::optional<std::string> file = FindConfigText("EURFCD")) document.SetText(*file);
  const std::optional<std::string> stored_date = FindConfigText("EURDAT");
  if (stored_date) date.SetText(*stored_date);
  // Read back from the box after any stored date is set, so that the comparison at the end sets
  // the box's own text against itself and tells whether the operator changed it.
  const std::string shown_date = date.text();
  if (const std::optional<std::string> stored = FindConfigText("EURRV0")) {
    precision.SetNumber(ParseDouble(*stored));
  }
  method.SelectCode(ListItemCode(GetConfigInt("EURRND")));
  base.SelectCode(ListItemCode(GetConfigInt("BASCUR")));

  for (;;) {
    // Fixed before the window runs, because the operator may pick another price during Run while
    // the two controls beside it still describe this one.
    const int edited = ChosenValue(price);
    // Absent keys show what the conversion assumes for them: the price is its own source and is
    // converted.
    copy.SelectCode(ListItemCode(FindConfigInt(Format("EURPV%d", edited)).value_or(edited)));
    convert.SetChecked(FindConfigInt(Format("EURPT%d", edited)).value_or(1) != 0);
    window.Run({.exitable = true});
    // What the price showed is kept before another price is shown.
    SetConfigText(Format("EURPV%d", edited), "");
    SetConfigInt(Format("EURPV%d", edited), ChosenValue(copy));
    SetConfigInt(Format("EURPT%d", edited), convert.checked() ? 1 : 0);
    // Escape is tested before the exit request, since it is the way out that goes on to store the
    // remaining fields.
    if (ToolbarResult == ToolbarChoice::kEscape) break;
    if (ExitRequested()) return;
  }
  ClearEscape();

  const std::string file = StrTrim(document.text());
  const std::string path = Format("config\\%s", file);
  // A copy is offered only for a name that is given and has no file yet. Declining, or a copy that
  // fails, does not stop the name from being stored below.
  if (!file.empty() && !NetFileExists(path) &&
      AskOkCancel(TranslateText("The file %s does not exist. Do you want to create a new one with "
                                "that name with the current configuration?",
                                path)) &&
      !CopyFile(kDocumentConfig, path)) {
    ShowWarningDialog(TranslateText("Invalid File"));
  }
  SetConfigInt("EURRND", ChosenValue(method));
  // This choice decides whether a conversion is still to come. With the euro recorded as base,
  // ApplyEuroChangeoverIfDue does nothing; with the national currency, a start on or after EURDAT
  // converts.
  SetConfigInt("BASCUR", ChosenValue(base));
  SetConfigInt("EURACT", base_only.checked() ? 1 : 0);
  SetConfigText("EURRV0", Format("%.2f", precision.GetNumber()));
  SetConfigInt("EURRV0", 0);
  SetConfigText("EURFCD", file.substr(0, kStoredTextLength));
  // A site that never had a change-over date gets one only when the operator gave it: the
  // initial date shown would make the next start convert every price at once.
  if (stored_date || date.text() != shown_date) {
    SetConfigText("EURDAT", date.text().substr(0, kStoredTextLength));
  }
  for (int band = 0; band < 3; ++band) {
    bool complete = true;
    // A band is stored as a whole or not at all: one empty field leaves its three keys as they
    // were. To turn a band off, enter 0 for both limits, which the loading of the settings takes
    // as disabled.
    for (const TextBox* field : bands[band]) complete &= !StrTrim(field->text()).empty();
    if (!complete) continue;
    for (int item = 0; item < 3; ++item) {
      SetConfigText(BandKey(band, item), StrTrim(bands[band][item]->text()));
    }
  }
}
