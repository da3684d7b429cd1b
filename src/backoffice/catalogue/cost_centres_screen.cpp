#include "backoffice/catalogue/cost_centres_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kEdit = 4,
  kName = 5,
  kLocation = 15,
};

constexpr HelpTopicNumber kStorageFileHelp = 5017;
constexpr HelpTopicNumber kCostCentresHelp = 5072;
constexpr int kLastStorage = 999;
constexpr int kStorageCodeOffset = 4;
constexpr int kNoLocation = 1;  // Stored for a pair while no location is named.
constexpr std::size_t kNameLength = 20;

void FillLocations(Lista& list) {
  const CommandCode selected = list.SelectedCode();
  list.Clear();
  for (const StorageRow& storage : gtrlmarm) {
    if (!storage.deleted) list.AddItem(storage.name, storage.code);
  }
  if (!list.SelectCode(selected)) list.SelectIndex(0);
}

}  // namespace

void StorageFileScreen() {
  Window window({15, 16, 31, 21}, "Storage File");
  Lista& codes = window.Add<Lista>({1, 1, 7, 19}, "Code");
  TextBox& name = window.Add<TextBox>({9, 1, 21}, "Name",
                                      TextBoxOptions{.code = kName, .max_length = kNameLength});
  window.Add<HelpButton>({20, 7}, kHelp);
  window.Add<CancelButton>({9, 14}, kCancel);
  window.Add<OkButton>({20, 14}, kOk);
  for (int code = 1; code <= kLastStorage; ++code) {
    codes.AddItem(Format("%d", code), ListItemCode(code, kStorageCodeOffset));
  }

  RecordEditor editor(window, {.help_topic = kStorageFileHelp, .export_flag = "EXPRT5"}, gtrlmarm);
  int shown = 0;
  editor.show = [&] {
    shown = ListItemNumber(codes.SelectedCode());
    name.SetText(gtrlmarm.RowOrEmpty(shown).name);
  };
  editor.write_back = [&](CommandCode) {
    const std::string text = name.text().substr(0, kNameLength);
    if (auto storage = gtrlmarm.FindByKey(shown)) {
      storage->name = text;
      gtrlmarm.Update(*storage);
    } else if (!StrIsBlank(text)) {
      gtrlmarm.Insert(StorageRow{.code = shown, .name = text});
    }
  };
  editor.Run();
}

void CostCentresScreen() {
  Window window({7, 10, 51, 22}, "Cost Centers Distibution");
  Lista& areas = window.Add<Lista>({1, 1, 12, 20}, "Locals");
  Lista& zones = window.Add<Lista>({14, 1, 12, 20}, "Zones");
  Lista& locations = window.Add<Lista>({27, 1, 12, 13}, "Cost Centers", kLocation);
  window.Add<Botao>({27, 15, 12, 6}, "Edit", kEdit, ButtonFace{}, key::kF2);
  window.Add<OkButton>({40, 1}, kOk);
  window.Add<CancelButton>({40, 8}, kCancel);
  window.Add<HelpButton>({40, 15}, kHelp);
  for (const AreaRow& area : gtrltloc) areas.AddItem(area.description, ListItemCode(area.code));
  FillParamList(zones, param::kPrintingZone);
  FillLocations(locations);

  RecordEditor editor(window, {.help_topic = kCostCentresHelp}, gtrltzar);
  StorageAssignmentRow shown;
  editor.show = [&] {
    shown.local_code = ListItemNumber(areas.SelectedCode());
    shown.zone_code = ListItemNumber(zones.SelectedCode());
    const auto stored = gtrltzar.FindByKey(shown.local_code, shown.zone_code);
    if (!stored || !locations.SelectCode(stored->warehouse_code)) locations.SelectIndex(0);
  };
  editor.write_back = [&](CommandCode) {
    // A pair that was only looked at is stored as well, with the location it showed: the table
    // service reads the stored row before its own default.
    if (areas.empty() || zones.empty()) return;
    shown.warehouse_code =
        locations.empty() ? kNoLocation : static_cast<int>(locations.SelectedCode());
    gtrltzar.InsertOrUpdate(shown);
  };
  editor.act = [&](CommandCode pressed) {
    if (pressed != kEdit) return;
    StorageFileScreen();
    FillLocations(locations);
  };
  editor.Run();
}
