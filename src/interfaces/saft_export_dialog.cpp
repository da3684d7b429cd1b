// The window that writes the audit file of a period to the working folder.

#include <algorithm>

#include "core/company.h"
#include "core/dates.h"
#include "core/file.h"
#include "core/format.h"
#include "core/translation.h"
#include "interfaces/saft.h"
#include "screen/message_dialog.h"
#include "screen/widgets/bar.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/shared_values.h"

namespace {

enum Command : CommandCode {
  kExport = 1,
  kCancel = 2,
  kOutputPath = 3,
  kNewPassword = 4,
  kDate = 5,
  kRegion = 15
};

constexpr int kPasswordLength = 20;

struct RateField {
  int class_index;
  int row;
  const char* caption;
};
// Exempt, reduced, intermediate, normal and other, top to bottom.
constexpr std::array<RateField, kSaftTaxClasses> kRateFields = {{{3, 8, "Taxa Isenta (%)"},
                                                                 {2, 12, "Taxa Reduzida (%)"},
                                                                 {0, 16, "Taxa Intermedia (%)"},
                                                                 {1, 20, "Taxa Normal (%)"},
                                                                 {4, 24, "Outras (%)"}}};

constexpr std::array<std::string_view, 3> kRegions = {"PT", "PT-MA", "PT-AC"};

std::string SharedRateName(int class_index) { return Format("SAFT_VAT_%d", class_index); }

std::string SaftFileName(DayNumber start, DayNumber end, bool gzip) {
  std::string taxpayer = Company.taxpayer_number;
  std::ranges::replace(taxpayer, ' ', '_');
  return Format("saftpt-%s-%03d-%s-%s.xml%s", taxpayer, GetStoreNumber(), DateToYymmdd(start),
                DateToYymmdd(end), gzip ? ".gz" : "");
}

}  // namespace

void SaftExportDialog(TSaft& saft) {
  Window window({12, 0, 40, 56}, TranslateText("SAFT file export"));
  const PackedDate today = DayNumberToDate(GetLogicDate());
  const DayNumber this_month = DateToDayNumber({today.year, today.month, 1});
  const PackedDate last_month = DayNumberToDate(this_month - 1);
  TextBox& start = window.Add<TextBox>(CellSpan{1, 1, 19}, TranslateText("Start date"),
                                       TextBoxOptions{.format = FieldFormat::kDate, .code = kDate});
  TextBox& end = window.Add<TextBox>(CellSpan{21, 1, 18}, TranslateText("End date"),
                                     TextBoxOptions{.format = FieldFormat::kDate, .code = kDate});
  start.SetDate(DateToDayNumber({last_month.year, last_month.month, 1}));
  end.SetDate(this_month - 1);
  window.Add<Botao>(CellRect{24, 15, 14, 6}, TranslateText("Export"), kExport, ButtonFace{},
                    key::kEnter);
  window.Add<Botao>(CellRect{24, 22, 14, 6}, TranslateText("Cancel"), kCancel, ButtonFace{},
                    key::kEscape);
  Lista& region = window.Add<Lista>(CellRect{23, 8, 16, 6}, TranslateText("Fiscal Region"));
  region.AddItem("Continente", 0);
  region.AddItem("Madeira", 1);
  region.AddItem("A\x87ores", 2);
  region.SelectIndex(0);
  std::array<TextBox*, kSaftTaxClasses> rates{};
  for (const RateField& field : kRateFields) {
    TextBox& box =
        window.Add<TextBox>(CellSpan{1, field.row, 21}, field.caption,
                            TextBoxOptions{.format = FieldFormat::kNumber, .caption_width = 14});
    const double stored = GetSharedDouble(SharedRateName(field.class_index));
    box.SetNumber(stored != 0 ? stored : SaftTaxClassOf(field.class_index).default_rate);
    rates[field.class_index] = &box;
  }
  window.Add<Botao>(CellRect{24, 29, 14, 6}, TranslateText("Generate\\New Password"), kNewPassword);
  // The stored password is kept from view: it protects the downloaded file.
  TextBox& password = window.Add<TextBox>(
      CellSpan{1, 29, 21}, TranslateText("HTTP ZIP Password"),
      TextBoxOptions{
          .max_length = kPasswordLength, .masked = true, .text = GetConfigText("ZIPPWD")});
  CheckBox& simple = window.Add<CheckBox>(CellSpan{1, 35, 38}, TranslateText("Simple Version"));
  simple.SetChecked(true);
  CheckBox& gzip = window.Add<CheckBox>(CellSpan{1, 38, 38}, TranslateText("Compact file (gzip)"));
  Lista& output = window.Add<Lista>(CellRect{1, 41, 38, 6}, TranslateText("Output path"));
  output.AddItem(TranslateText("Base directory"), kOutputPath);
  output.SelectIndex(0);
  Bar& progress = window.Add<Bar>(CellSpan{1, 47, 38}, TranslateText("Processing days ..."), 100);
  window.Add<TextBox>(
      CellSpan{1, 53, 38}, "",
      TextBoxOptions{.editable = false,
                     .text = TranslateText("Warning: File output can take several minutes")});

  for (;;) {
    const CommandCode command = window.Run();
    if (end.GetDate() < start.GetDate()) end.SetDate(start.GetDate());
    if (command == kNewPassword) {
      const std::string generated = GenerateZipPassword();
      password.SetText(generated);
      // Shown this once, so that it can be noted for the download.
      ShowWarningDialog(generated);
      continue;
    }
    if (command != kExport && command != kCancel) continue;
    SetConfigText("ZIPPWD", password.text());
    if (command == kCancel) return;
    const DayNumber first = start.GetDate();
    const DayNumber last = end.GetDate();
    const std::string path = SaftFileName(first, last, gzip.checked());
    saft.ClearTaxMap();
    for (int index = 0; index < kSaftTaxClasses; ++index) {
      const double rate = rates[index]->GetNumber();
      SetSharedDouble(SharedRateName(index), rate, Broadcast::kYes);
      saft.MapTaxRate(index, rate);
    }
    saft.SpreadTaxMap();
    saft.SetPeriod(first, last);
    const int chosen = std::clamp(region.selected_index(), 0, 2);
    saft.SetRegion(kRegions[chosen]);
    saft.SetSimple(simple.checked());
    saft.SetProgress([&progress](int value) { progress.SetValue(value); });
    if (saft.WriteToFile(path, gzip.checked()) != 0) {
      NetRemoveFile(path);
      ShowWarningDialog(TranslateText("Error creating SAFT file - verify free space on device"));
    } else {
      ShowWarningDialog(TranslateText("SAFT file created with success"));
    }
    saft.SetProgress({});
    return;
  }
}

void RunSaftExport() {
  TSaft saft;
  SaftExportDialog(saft);
}
