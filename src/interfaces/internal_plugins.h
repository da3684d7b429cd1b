#pragma once

// The program's own windows that a plug-in definition may open by name; the sensors' overview
// is ShowAreasMonitoring (devices/sensors/sensor_screens.h).

void ShowErpExport();
void ShowKitchenMinderExport();
void TicketCampaignsScreen();

// The windows behind the two exports, and the runs that they start, with their progress shown.
#include "core/dates.h"

void KitchenSystemExportDialog();
void ExportKitchenSystemRange(DayNumber first, DayNumber last);
void ErpExportDialog();
void ExportErpDailyAccounts(DayNumber first, DayNumber last);
