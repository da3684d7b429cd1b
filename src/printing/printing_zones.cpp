#include "printing/printing_zones.h"

#include <algorithm>

namespace {

constexpr int kOriginFactor = 1000;

int DefaultValue(ZoneSetting setting) {
  switch (setting) {
    case ZoneSetting::kGrouping: return static_cast<int>(ZoneGrouping::kGrouped);
    case ZoneSetting::kRequestType:
    case ZoneSetting::kSecondaryType:
    case ZoneSetting::kAddOnType:
    case ZoneSetting::kSubtotalType:
    case ZoneSetting::kReceiptType: return 1;
    case ZoneSetting::kSecondary:
    case ZoneSetting::kPrinterGrouping:
    case ZoneSetting::kPrinterRequestType: return 0;
  }
  return 0;
}

}  // namespace

int AreaOriginKey(int area, int origin) { return area + kOriginFactor * origin; }

int PrinterSettingKey(int area, int printer, int zone) {
  return area % 100 * 100 + printer * 10000 + zone;
}

PrintingZoneRow ZoneSettingRow(ZoneSetting setting, int location_key, int value) {
  return {static_cast<int>(setting), location_key, value};
}

int GetZoneSetting(ZoneSetting setting, int location_key) {
  const std::optional<PrintingZoneRow> row =
      gtrltzon.FindByKey(static_cast<int>(setting), location_key);
  return row ? row->zimp_cimp : DefaultValue(setting);
}

bool PutZoneSetting(const PrintingZoneRow& row) {
  const std::optional<PrintingZoneRow> old = gtrltzon.FindByKey(row.zimp_czon, row.zimp_cloc);
  if (old && old->zimp_cimp == row.zimp_cimp) return true;
  if (old) gtrltzon.Erase(*old);
  return gtrltzon.Insert(row);
}

std::vector<int> ZonePrinters(int location_key, int zone) {
  std::vector<int> printers;
  for (const PrintingZoneRow& row : gtrltzon.RowsWithKey(zone, location_key)) {
    printers.push_back(row.zimp_cimp);
  }
  return printers;
}

void LoadZonePrinters(int location_key, int zone, std::vector<ZonePrinterMark>& printers) {
  const std::vector<int> stored = ZonePrinters(location_key, zone);
  for (ZonePrinterMark& printer : printers) {
    printer.marked = std::ranges::find(stored, printer.printer) != stored.end();
  }
}

bool SaveZonePrinters(int location_key, int zone, const std::vector<ZonePrinterMark>& printers) {
  gtrltzon.EraseByKey(zone, location_key);
  bool saved = true;
  for (const ZonePrinterMark& printer : printers) {
    if (printer.marked) saved = gtrltzon.Insert({zone, location_key, printer.printer}) && saved;
  }
  return saved;
}
