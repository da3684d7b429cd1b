#include "backoffice/printing/printing_zone_config_screen.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_editors_screen.h"
#include "backoffice/printing/origin_config_screen.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "printing/printing_zones.h"
#include "printing/request_origins.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kZones = 4,
  kOrigins = 5,
  kMark = 6,
  kSelect = 7
};

constexpr HelpTopicNumber kPrintingZoneHelp = 5035;
constexpr HelpTopicNumber kZoneNamesHelp = 5033;
constexpr int kLastZone = 99;
// Zones are stored right-aligned in two characters.
constexpr int kZoneCodeWidth = 2;
constexpr int kRequestLayouts = 0;
constexpr int kBillLayouts = 1;

constexpr std::string_view kGroupingNames[] = {"Individual", "Per Product", "Grouped",
                                               "Individual+Grouped", "Per Product+Grouped"};

void FillZones(Lista& zones) {
  const CommandCode selected = zones.SelectedCode();
  zones.Clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kPrintingZone))) {
    if (row.deleted) continue;
    zones.AddItem(row.description, ListItemCode(std::atoi(row.code.c_str())));
  }
  if (!zones.SelectCode(selected)) zones.SelectIndex(0);
}

void FillOrigins(Lista& origins) {
  origins.Clear();
  for (int code = 1; code <= kLastZone; ++code) {
    if (const std::optional<RequestOrigin> origin = FindRequestOrigin(code)) {
      origins.AddItem(origin->name, ListItemCode(code));
    }
  }
  const bool any = !origins.empty();
  origins.AddItem(TranslateText("Others"), ListItemCode(kOthersOrigin));
  origins.SelectCode(ListItemCode(kOthersOrigin));
  origins.SetVisible(any);
}

// "Request %d" or "SubTotal %d" for each layout number of the type, in text order.
void FillLayouts(Lista& list, int layout_type, std::string_view caption, bool with_normal) {
  if (with_normal) list.AddItem(TranslateText("Normal"), ListItemCode(0));
  std::set<int> numbers;
  for (const LayoutFieldRow& row : gtrltcdc.RowsWithKey(layout_type)) numbers.insert(row.cd_doc);
  std::vector<std::pair<std::string, int>> names;
  for (const int number : numbers)
    names.emplace_back(Format(TranslateText(caption), number), number);
  std::ranges::sort(names);
  for (const auto& [name, number] : names) list.AddItem(name, ListItemCode(number));
}

void FillGroupings(Lista& list, bool per_printer) {
  if (per_printer) list.AddItem(TranslateText("Normal"), ListItemCode(0));
  for (int mode = 1; mode <= 5; ++mode) {
    list.AddItem(TranslateText(kGroupingNames[mode - 1]), ListItemCode(mode));
  }
  if (!per_printer) return;
  list.AddItem(TranslateText("Zone Grouping"),
               ListItemCode(static_cast<int>(ZoneGrouping::kZoneGrouping)));
  list.AddItem(TranslateText("Join All"), ListItemCode(static_cast<int>(ZoneGrouping::kJoinAll)));
}

int Selected(const Lista& list) { return ListItemNumber(list.SelectedCode()); }

// A list shows a setting; one whose stored value it does not offer leaves it alone.
struct SettingList {
  Lista* list;
  ZoneSetting setting;
  int shown_key = 0;
  bool offered = false;

  void Show(int key) {
    shown_key = key;
    offered = list->SelectCode(ListItemCode(GetZoneSetting(setting, key)));
  }
  void WriteBack() const {
    if (offered) PutZoneSetting(ZoneSettingRow(setting, shown_key, Selected(*list)));
  }
};

std::vector<ZonePrinterMark> Marks(const Lista& printers) {
  std::vector<ZonePrinterMark> marks;
  for (int i = 0; i < printers.size(); ++i) {
    marks.push_back({ListItemNumber(printers.ItemAt(i)->code), printers.IsMarked(i)});
  }
  return marks;
}

void ShowMarks(Lista& printers, int key, int zone) {
  std::vector<ZonePrinterMark> marks = Marks(printers);
  LoadZonePrinters(key, zone, marks);
  for (int i = 0; i < printers.size(); ++i) printers.SetMarked(i, marks[i].marked);
}

}  // namespace

void ShowPrintingZoneConfig() {
  Window window({1, 2, 61, 51}, "Printing zone");
  Lista& zones = window.Add<Lista>({1, 1, 19, 16}, "Zone", kSelect);
  window.Add<Botao>({1, 18, 19, 5}, "Create\\Zones", kZones);
  Lista& areas = window.Add<Lista>({1, 24, 19, 12}, "Areas", kSelect);
  Lista& origins = window.Add<Lista>({1, 37, 19, 6}, "Origin", kSelect);
  Lista& grouping = window.Add<Lista>({21, 1, 19, 8}, "Grouping", kSelect);
  Lista& request_type = window.Add<Lista>({21, 10, 19, 6}, "Request Type", kSelect);
  CheckBox& secondary = window.Add<CheckBox>({21, 17, 19}, "Secondary", kSelect);
  Lista& secondary_type = window.Add<Lista>({41, 1, 19, 6}, "Secondary Type", kSelect);
  Lista& add_on_type = window.Add<Lista>({41, 8, 19, 8}, "Doc.Type for add-ins", kSelect);
  Lista& subtotal_type = window.Add<Lista>({21, 24, 19, 6}, "Subtotal Type", kSelect);
  Lista& receipt_type = window.Add<Lista>({41, 24, 19, 6}, "Receipt Type", kSelect);
  Lista& printers = window.Add<Lista>({21, 31, 19, 12}, "Printers", kSelect);
  Lista& printer_grouping = window.Add<Lista>({41, 31, 19, 6}, "Groupings", kSelect);
  Lista& printer_request_type = window.Add<Lista>({41, 38, 19, 5}, "Request Type", kSelect);
  window.Add<HelpButton>({1, 44}, kHelp);
  window.Add<Botao>({12, 44, 14, 6}, "Create\\Origins", kOrigins);
  Botao& mark = window.Add<Botao>({27, 44, 10, 6}, "Mark", kMark);
  window.Add<CancelButton>({38, 44}, kCancel);
  window.Add<OkButton>({49, 44}, kOk);

  FillZones(zones);
  for (const AreaRow& area : gtrltloc) areas.AddItem(area.description, ListItemCode(area.code));
  areas.SelectIndex(0);
  FillOrigins(origins);
  FillGroupings(grouping, false);
  FillGroupings(printer_grouping, true);
  for (Lista* list : {&request_type, &secondary_type, &add_on_type}) {
    FillLayouts(*list, kRequestLayouts, "Request %d", false);
  }
  FillLayouts(printer_request_type, kRequestLayouts, "Request %d", true);
  FillLayouts(subtotal_type, kBillLayouts, "SubTotal %d", false);
  FillLayouts(receipt_type, kBillLayouts, "SubTotal %d", false);
  printers.SetStyle(ListStyle::kMarks);
  for (const ListedDevice& printer : ListDevicePrinters(PrinterListing::kAll)) {
    printers.AddItem(printer.name, ListItemCode(printer.number));
  }
  printers.SelectIndex(0);
  printers.AttachMarkButton(mark);

  RecordEditor editor(window, {.help_topic = kPrintingZoneHelp, .cancel_question = ""}, gtrltzon);
  std::vector<SettingList> zone_settings = {{&grouping, ZoneSetting::kGrouping},
                                            {&request_type, ZoneSetting::kRequestType},
                                            {&secondary_type, ZoneSetting::kSecondaryType},
                                            {&add_on_type, ZoneSetting::kAddOnType}};
  std::vector<SettingList> area_settings = {{&subtotal_type, ZoneSetting::kSubtotalType},
                                            {&receipt_type, ZoneSetting::kReceiptType}};
  std::vector<SettingList> printer_settings = {
      {&printer_grouping, ZoneSetting::kPrinterGrouping},
      {&printer_request_type, ZoneSetting::kPrinterRequestType}};
  int shown_area = Selected(areas);
  int shown_key = AreaOriginKey(shown_area, kOthersOrigin);
  int shown_zone = Selected(zones);
  ShowMarks(printers, shown_key, shown_zone);

  editor.show = [&] {
    shown_area = Selected(areas);
    shown_key = AreaOriginKey(shown_area, Selected(origins));
    shown_zone = Selected(zones);
    for (SettingList& list : zone_settings) list.Show(shown_zone);
    secondary.SetChecked(GetZoneSetting(ZoneSetting::kSecondary, shown_zone) != 0);
    for (SettingList& list : area_settings) list.Show(shown_key);
    const int printer_key = PrinterSettingKey(shown_area, Selected(printers), shown_zone);
    for (SettingList& list : printer_settings) list.Show(printer_key);
  };
  editor.write_back = [&](CommandCode pressed) {
    for (const SettingList& list : zone_settings) list.WriteBack();
    PutZoneSetting(
        ZoneSettingRow(ZoneSetting::kSecondary, shown_zone, secondary.checked() ? 1 : 0));
    for (const SettingList& list : area_settings) list.WriteBack();
    for (const SettingList& list : printer_settings) list.WriteBack();
    const int key = AreaOriginKey(Selected(areas), Selected(origins));
    const int zone = Selected(zones);
    const bool moved = key != shown_key || zone != shown_zone;
    // The zone and origin editors reload their lists, and with them the marks shown: store the
    // marks first, or the printers just marked are lost.
    const bool reloads = pressed == kZones || pressed == kOrigins;
    if (moved || reloads || pressed == kOk || pressed == kCancel) {
      SaveZonePrinters(shown_key, shown_zone, Marks(printers));
    }
    if (moved) ShowMarks(printers, key, zone);
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kMark: printers.MarkFromButton(); break;
      case kZones:
        EditParamCodeNameTable(kZoneNamesHelp, "Requests Printing Zone", param::kPrintingZone, 1,
                               kLastZone, kZoneCodeWidth);
        FillZones(zones);
        ShowMarks(printers, AreaOriginKey(Selected(areas), Selected(origins)), Selected(zones));
        break;
      case kOrigins: {
        ShowOriginConfig();
        FillOrigins(origins);
        // The origin list starts again at Others: show its printers.
        ShowMarks(printers, AreaOriginKey(Selected(areas), Selected(origins)), Selected(zones));
        break;
      }
      default: break;
    }
  };
  editor.Run();
}
