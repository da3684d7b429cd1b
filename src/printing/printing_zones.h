#pragma once

#include <vector>

#include "tabledb/dictionary/printing.h"

// The printers of each printing zone, for an area and a request origin, and the zone's settings,
// all rows of `gtrltzon`. A printer row is {zone, area + 1000 x origin, printer}; a setting row
// has the setting's negative number in place of the zone. Zones 1 and 2 also print the documents
// of tables (every other document and consultations).

inline constexpr int kDocumentZone = 1;
inline constexpr int kConsultationZone = 2;

enum class ZoneSetting {
  kGrouping = -1,         // Keyed by zone.
  kRequestType = -2,      // Keyed by zone.
  kSecondary = -3,        // Keyed by zone.
  kSecondaryType = -4,    // Keyed by zone.
  kSubtotalType = -5,     // Keyed by area and origin.
  kReceiptType = -6,      // Keyed by area and origin.
  kPrinterGrouping = -7,  // Keyed by area, printer and zone.
  kPrinterRequestType = -8,
  kAddOnType = -9,  // Keyed by zone.
};

enum class ZoneGrouping {
  kNormal = 0,  // A printer's own setting only: use the zone's.
  kIndividual = 1,
  kPerProduct = 2,
  kGrouped = 3,
  kIndividualGrouped = 4,
  kPerProductGrouped = 5,
  kZoneGrouping = 6,  // The printer's own settings only.
  kJoinAll = 7,
};

// The location key of printer rows and of the area settings.
int AreaOriginKey(int area, int origin);
// The location key of a printer's own settings. It keeps the area modulo 100 and drops the origin,
// as stored rows have it, so areas 5 and 105 share these settings.
int PrinterSettingKey(int area, int printer, int zone);

// The stored value, or the setting's default when the row is missing.
int GetZoneSetting(ZoneSetting setting, int location_key);
PrintingZoneRow ZoneSettingRow(ZoneSetting setting, int location_key, int value);
// Writes a setting row: nothing when it already holds the value, else it replaces the old one.
bool PutZoneSetting(const PrintingZoneRow& row);

// The printers of the zone for the location key, in printer order.
std::vector<int> ZonePrinters(int location_key, int zone);

// A printer offered for a zone, marked when it prints the zone's tickets.
struct ZonePrinterMark {
  int printer = 0;
  bool marked = false;
};
// Clears every mark, then marks the printers of the zone for the key.
void LoadZonePrinters(int location_key, int zone, std::vector<ZonePrinterMark>& printers);
// Replaces the zone's printers for the key with the marked ones.
bool SaveZonePrinters(int location_key, int zone, const std::vector<ZonePrinterMark>& printers);
