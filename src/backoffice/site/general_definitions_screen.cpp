/*
 * Edits the site-wide definitions: currency formats, request window sizes, language, quantity
 * limits, zone, exports and a long list of on/off options. GeneralDefinitionsScreen builds the
 * window, fills it from the configuration and hands four callbacks to a RecordEditor. The currency
 * formats travel through the shared Money object, which show loads and write_back changes and
 * saves, whereas the other fields wait for may_commit. The smaller windows, such as
 * WeeklyDayOffScreen, open from act and store their own values.
 */
#include "backoffice/site/general_definitions_screen.h"

#include <array>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/documents/doc_series_dialog.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/site/euro_configuration_screen.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "interfaces/external_modules_dialog.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kExportMark = 4,
  kExternalModules = 5,
  kEuro = 6,
  kDayOff = 7,
  // The code of controls that need no action of their own; act lets it fall through to its
  // default.
  kPlain = 8,
  kOptionMark = 10,
  kDocSeries = 13,
  kZone = 14,
  kEuroToggle = 15,
};

constexpr HelpTopicNumber kGeneralDefinitionsHelp = 5059;
constexpr std::string_view kEuroSign = "\x92";
// Seven digits on each side of the decimal point let the example show both the grouping and the
// chosen decimals: with groups of 3 and 2 decimals it shows 1, 234 and 567 as groups, then 12.
constexpr double kExampleAmount = 1234567.1234567;
// Lower zone numbers are raised to this one, both when the window is refreshed and when the zone
// is stored.
constexpr int kLowestZone = 2;
constexpr int kDayOffMaskInText = -1;

// Pairs a configuration key with the untranslated text shown for it; the label is translated when
// the list is filled.
struct KeyLabel {
  std::string_view key;
  std::string_view label;
};

constexpr std::array<KeyLabel, 7> kExports = {{{"EXPRT1", "Families"},
                                               {"EXPRT2", "Products"},
                                               {"EXPRT3", "Employees"},
                                               {"EXPRT4", "Clients"},
                                               {"EXPRT5", "Storages"},
                                               {"EXPRT6", "Parameters"},
                                               {"EXPRT8", "To modem"}}};

// The position in this array is also the position in the list, but only the key is stored. Entries
// can therefore be moved or inserted without changing the meaning of a site's saved options.
constexpr std::array<KeyLabel, 25> kOptions = {{
    {"GSFANU", "View deleted records"},
    {"CH_EMP", "Change name of empl."},
    {"CFOCUS", "Animated Cursor"},
    {"MCPBOT", "Show request code"},
    {"SHFRAC", "Show fractions ( 1/8, 1/4 )"},
    {"YEAR20", "Print DD/MM/YYYY format"},
    {"TRNSCT", "Don't save transactions to disk"},
    {"DOCARQ", "Creates a document archive"},
    {"REQSML", "Small font in request window"},
    {"NEMPTY", "Do not record empty transactions"},
    {"MNTTOT", "Maintenance mode allows free access"},
    {"DOCOPM", "Print documents using \"non base\" currency"},
    {"ADNUMD", "Print document numbers in daily report"},
    {"RND4DG", "Use 4 decimal places internally for money values"},
    {"VDZERO", "Allow zero valued receipts"},
    {"OFFLYT", "Disable offline loyalty processing"},
    {"CNLORG", "Cancelations recover the original pay methods"},
    {"MPDFCC", "Use client account as default method for identified clients"},
    {"PNTCVD", "Treat documents payed with points as normal receipts"},
    {"REGBTN", "Sort register screen buttons in alphabetical order"},
    {"MCONLY", "Select table using card only"},
    {"PRTRAN", "Print table transfer document"},
    {"ALLTBM", "Allow users to view all tables in the table map"},
    {"PAUTOR", "Print auto product requests"},
    {"ACLICH", "Ask to save changes made to client fiscal data"},
}};

// The order matters: bit 0 of the index means a blank between symbol and amount, bit 1 means the
// symbol comes after. Index 3 is thus "1.2 X". The show and write_back callbacks rely on it.
constexpr std::array<std::string_view, 4> kPositions = {"X1.2", "X 1.2", "1.2X", "1.2 X"};

// Expects an empty list, since item n must stand for keys[n] both here and in StoreKeyList.
template <std::size_t N>
void FillKeyList(Lista& list, const std::array<KeyLabel, N>& keys) {
  for (std::size_t n = 0; n < N; ++n) {
    list.AddItem(TranslateText(keys[n].label), ListItemCode(static_cast<int>(n)));
    list.SetMarked(static_cast<int>(n), IsConfigOn(keys[n].key));
  }
}

template <std::size_t N>
void StoreKeyList(const Lista& list, const std::array<KeyLabel, N>& keys) {
  // Each key is written, the unmarked ones as 0, so clearing a mark switches off an option that
  // was on before.
  for (std::size_t n = 0; n < N; ++n) {
    SetConfigInt(keys[n].key, list.IsMarked(static_cast<int>(n)) ? 1 : 0);
  }
}

// Both ends are included, and the item's code is the number itself rather than its position, so a
// list that starts at 1 needs no adjustment.
void FillNumbers(Lista& list, int first, int last) {
  for (int n = first; n <= last; ++n) list.AddItem(Format("%d", n), ListItemCode(n));
}

// A separator of 0 means there is none. It has to become an empty text, as a string built from it
// would hold one zero character.
std::string FirstCharacter(char c) { return c == 0 ? std::string() : std::string(1, c); }

// The options use a small font with the rows that fit the screen mode.
void SetOptionFont(Lista& options) {
  const ScreenMode mode = CurrentScreenSetup().mode;
  // The smallest mode keeps the list's own font and rows.
  if (mode == ScreenMode::k320x240) return;
  options.SetFont(FontSize::kSmall, mode == ScreenMode::k800x600 ? 15 : 13);
}

}  // namespace

// Edits the weekly days off as a bit mask with one bit for each weekday. The window has no cancel:
// closing it stores the marks as they stand.
void WeeklyDayOffScreen() {
  Window window({15, 10, 20, 23}, "Weekly Day-Off");
  Lista& days = window.Add<Lista>({1, 1, 18, 16});
  Botao& mark = window.Add<Botao>({1, 17, 18, 5}, "", kOk, ButtonFace{Icon::kUp});
  days.AttachMarkButton(mark);
  const int mask = WeeklyDayOffMask();
  for (int day = 0; day < kDaysPerWeek; ++day) {
    days.AddItem(WeekdayName(day), ListItemCode(day));
    // Bit n belongs to day n. The shift binds tighter than the &, so this tests that single bit.
    days.SetMarked(day, (mask >> day & 1) != 0);
  }
  days.SelectIndex(0);
  days.SyncMarkButton();
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Checked before the button is handled, so that a request to leave does not also change a
    // mark.
    if (ExitRequested()) break;
    if (pressed == kOk) days.MarkFromButton();
  }
  ClearExitRequest();
  int chosen = 0;
  // The mask is built anew from the marks: days 0 and 6 give 1 + 64 = 65.
  for (int day = 0; day < kDaysPerWeek; ++day) {
    if (days.IsMarked(day)) chosen |= 1 << day;
  }
  // The mask is stored as decimal text in dscr, with -1 as the number beside it. Inserting or
  // updating covers both a site that has no such row yet and one that has.
  gtrlsc01.InsertOrUpdate({.codigo = kWholeSite,
                           .tipo = "GDIAFG",
                           .dscr = Format("%d", chosen),
                           .valor = kDayOffMaskInText});
}

// Runs the main window. The callbacks hold references to the controls and locals declared here,
// which is sound because editor.Run ends before this function returns.
void GeneralDefinitionsScreen() {
  Window window({1, 0, 61, 56}, "General Definitions");
  window.Add<Relevo>({1, 2, 29, 35});
  window.Add<Texto>({2, 1}, "Money", TextoOptions{.font = FontSize::kSmall});
  TextBox& symbol = window.Add<TextBox>({2, 3, 13}, "Monetary Symbol",
                                        TextBoxOptions{.code = kPlain, .max_length = 6});
  Lista& position = window.Add<Lista>({16, 3, 13, 6}, "Position");
  TextBox& decimal_symbol = window.Add<TextBox>({2, 10, 13}, "Decimal Symbol",
                                                TextBoxOptions{.code = kPlain, .max_length = 1});
  Lista& decimal_digits = window.Add<Lista>({16, 10, 13, 6}, "Decimal Digits");
  TextBox& group_symbol = window.Add<TextBox>({2, 17, 13}, "Group Symbol",
                                              TextBoxOptions{.code = kPlain, .max_length = 1});
  Lista& group_digits = window.Add<Lista>({16, 17, 13, 6}, "Group Digits");
  TextBox& example = window.Add<TextBox>({2, 24, 27}, "Example", TextBoxOptions{.editable = false});
  // A toggle that picks which of the two currencies the money fields show; the same boxes serve
  // both, one at a time.
  Botao& euro_toggle =
      window.Add<Botao>({2, 30, 13, 6}, kEuroSign, kEuroToggle, ButtonFace{}, key::kF3);
  euro_toggle.SetMode(ButtonMode::kToggle);
  window.Add<Botao>({16, 30, 13, 6}, std::string(kEuroSign) + "uro", kEuro, ButtonFace{}, key::kF2);

  window.Add<Texto>({32, 1}, "Request Window Buttons", TextoOptions{.font = FontSize::kSmall});
  const TextBoxOptions two_digits{.format = FieldFormat::kInteger, .code = kPlain, .max_length = 2};
  TextBox& families = window.Add<TextBox>({32, 3, 9}, "Families", two_digits);
  TextBox& subfamilies = window.Add<TextBox>({42, 3, 9}, "Sub-families", two_digits);
  TextBox& zone = window.Add<TextBox>(
      {52, 3, 8}, "Zone",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kZone, .max_length = 3});
  Lista& language = window.Add<Lista>({32, 10, 28, 6}, "Language");
  TextBox& max_quantity = window.Add<TextBox>(
      {32, 17, 9}, "Maximum Qty",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kPlain, .max_length = 5});
  TextBox& max_weight = window.Add<TextBox>(
      {42, 17, 9}, "in weight",
      TextBoxOptions{.format = FieldFormat::kNumber, .code = kPlain, .max_length = 5});
  Botao& suggestions =
      window.Add<Botao>({52, 17, 8, 6}, "", kPlain, ButtonFace{Icon::kSuggestions});
  suggestions.SetMode(ButtonMode::kToggle);
  TextBox& import_interval =
      window.Add<TextBox>({32, 24, 28}, "Import files interval (s)",
                          TextBoxOptions{.format = FieldFormat::kInteger, .code = kPlain});
  window.Add<Botao>({32, 30, 9, 6}, "Weekly Day-Off", kDayOff);
  window.Add<Botao>({42, 30, 9, 6}, "Doc series", kDocSeries);
  // The button appears only when the MORV setting has a value; without it, no button sends
  // kExternalModules.
  if (!StrIsBlank(ProgramSettings.GetString("MORV"))) {
    window.Add<Botao>({52, 30, 8, 6}, "External\\Modules", kExternalModules, ButtonFace{},
                      key::kF10);
  }

  Lista& exports = window.Add<Lista>({1, 38, 16, 10}, "Files to export:");
  Botao& export_mark = window.Add<Botao>({18, 38, 4, 5}, "", kExportMark, ButtonFace{Icon::kLeft});
  exports.AttachMarkButton(export_mark);
  Lista& options = window.Add<Lista>({23, 38, 37, 18});
  Botao& option_mark = window.Add<Botao>({18, 44, 4, 5}, "", kOptionMark, ButtonFace{Icon::kRight});
  options.AttachMarkButton(option_mark);
  SetOptionFont(options);
  window.Add<Botao>({1, 49, 7, 6}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  window.Add<Botao>({8, 49, 7, 6}, "Cancel", kCancel, ButtonFace{Icon::kCancel}, key::kEscape);
  window.Add<Botao>({15, 49, 7, 6}, "Help", kHelp, ButtonFace{}, key::kF1);

  for (const std::string_view text : kPositions) {
    // The size before the item is added serves as its code, which gives 0 to 3 in the order of
    // kPositions.
    position.AddItem(text, ListItemCode(position.size()));
  }
  FillNumbers(decimal_digits, 0, 8);
  FillNumbers(group_digits, 1, 9);
  FillKeyList(exports, kExports);
  FillKeyList(options, kOptions);
  const std::vector<Language> languages = AvailableLanguages();
  // The code of an item is its index in languages, which may_commit uses to get back to the
  // language's code. The vector must not be reordered in between.
  for (std::size_t n = 0; n < languages.size(); ++n) {
    language.AddItem(languages[n].code + "\t" + languages[n].native_name,
                     ListItemCode(static_cast<int>(n)));
  }
  const std::string main_language = GetConfigText("MAINLG", kDefaultLanguage);
  // A stored language that is no longer available matches no item, so nothing is selected here.
  for (std::size_t n = 0; n < languages.size(); ++n) {
    if (languages[n].code == main_language) language.SelectIndex(static_cast<int>(n));
  }
  suggestions.SetDown(GetConfigInt("KEENPK", 1) != 0);
  families.SetInt(GetConfigInt("JPNBFM", 6));
  subfamilies.SetInt(GetConfigInt("JPNBSF", 6));
  zone.SetInt(GetStoreNumber());
  // An absent limit shows the one that applies, and stays absent unless it is changed.
  const std::string default_limit = FormatDoubleShort(kDefaultLineQuantityLimit);
  const std::optional<std::string> quantity_key = FindConfigText("QTMAXN");
  const std::optional<std::string> weight_key = FindConfigText("QTMAXP");
  max_quantity.SetText(quantity_key.value_or(default_limit));
  max_weight.SetText(weight_key.value_or(default_limit));
  const auto store_limit = [&](std::string_view key, const std::optional<std::string>& stored,
                               TextBox& box) {
    // The number is formatted again before it is compared, so another spelling of the default does
    // not count as a change. A key that was already stored is written even when it equals the
    // default.
    const std::string written = FormatDoubleShort(box.GetNumber());
    if (stored || written != default_limit) SetConfigText(key, written);
  };
  import_interval.SetText(GetConfigText("TIMIMP", "0"));

  RecordEditor editor(window, {.help_topic = kGeneralDefinitionsHelp}, gtrlsc01);
  // The currency whose format the boxes hold at the moment. The toggle cannot tell write_back
  // this, as it has already flipped when the operator presses it.
  Currency shown_currency = Currency::kNational;
  editor.show = [&] {
    if (zone.GetInt() < kLowestZone) zone.SetInt(kLowestZone);
    // Loads the formats over those in Money, so edits survive a refresh only because write_back
    // saves them first.
    LoadCurrencyFormats();
    // Follows the toggle only here, after the boxes have been written back to the currency they
    // showed before.
    shown_currency = euro_toggle.down() ? Currency::kEuro : Currency::kNational;
    const CurrencyFormat& format = Money.format(shown_currency);
    symbol.SetText(format.symbol);
    // Rebuilds the list index from the two flags: a blank between and the symbol after give 1 + 2
    // = 3, the last entry.
    position.SelectIndex((format.blank_between ? 1 : 0) + (format.symbol_after ? 2 : 0));
    decimal_symbol.SetText(FirstCharacter(format.decimal_separator));
    ShowListCode(decimal_digits, ListItemCode(format.decimals));
    group_symbol.SetText(FirstCharacter(format.grouping_separator));
    ShowListCode(group_digits, ListItemCode(format.group_size));
    example.SetText(format.Write(kExampleAmount));
    exports.SyncMarkButton();
    options.SyncMarkButton();
  };
  // Puts the boxes into the format of the currency shown and saves it. It has to run before the
  // next show, which would overwrite the edits. With the euro toggle just pressed, the national
  // boxes still go to the national format.
  editor.write_back = [&](CommandCode pressed) {
    if (pressed == kExportMark) exports.MarkFromButton();
    if (pressed == kOptionMark) options.MarkFromButton();
    CurrencyFormat& format = Money.format(shown_currency);
    format.symbol = symbol.text().substr(0, 6);
    // With nothing selected the index is raised to 0, as a negative one would set both flags
    // through its bits.
    const int where = std::max(position.selected_index(), 0);
    format.blank_between = (where & 1) != 0;
    format.symbol_after = (where & 2) != 0;
    const std::string decimal = decimal_symbol.text();
    // An emptied decimal box keeps the former separator, so decimals stay marked off. An emptied
    // group box, below, does mean no separator and is stored as 0.
    format.decimal_separator = decimal.empty() ? format.decimal_separator : decimal[0];
    // The present number of digits is passed as the fallback for a list that has no choice.
    format.decimals = ChosenNumber(decimal_digits, format.decimals);
    const std::string group = group_symbol.text();
    format.grouping_separator = group.empty() ? 0 : group[0];
    format.group_size = ChosenNumber(group_digits, format.group_size);
    SaveCurrencyFormats();
  };
  // Opens the window that belongs to a button. Other commands, among them the mark buttons and the
  // euro toggle, have their effect in write_back or show and need nothing here.
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kExternalModules: ExternalModulesDialog(); break;
      case kEuro: EuroConfigurationScreen(); break;
      case kDayOff: WeeklyDayOffScreen(); break;
      case kDocSeries: DocSeriesDialog(); break;
      default: break;
    }
  };
  // Stores the fields outside the currency formats and never refuses the commit. These keys are
  // written nowhere else in this function, so until this runs their edits exist only in the
  // controls.
  editor.may_commit = [&] {
    StoreKeyList(exports, kExports);
    StoreKeyList(options, kOptions);
    SetConfigInt("KEENPK", suggestions.down() ? 1 : 0);
    SetConfigInt("JPNBFM", families.GetInt());
    SetConfigInt("JPNBSF", subfamilies.GetInt());
    const CommandCode chosen = language.SelectedCode();
    // Without a selection MAINLG is left as it was, which also avoids indexing languages with no
    // valid position.
    if (chosen != kNoCommand) {
      SetConfigText("MAINLG", languages[static_cast<std::size_t>(ListItemNumber(chosen))].code);
    }
    // Written as text, with the value 0 that lets the text count: a number left in the value by
    // an older form would otherwise keep the store as it was.
    SetConfigText("ZONABO", Format("%d", std::max(zone.GetInt(), kLowestZone)));
    SetConfigInt("ZONABO", 0);
    store_limit("QTMAXN", quantity_key, max_quantity);
    store_limit("QTMAXP", weight_key, max_weight);
    SetConfigText("TIMIMP", Format("%d", import_interval.GetInt()));
    return true;
  };
  // If the editor ends without a commit, the formats are loaded again, because write_back has been
  // changing the Money object in place.
  if (!editor.Run()) LoadCurrencyFormats();
}
