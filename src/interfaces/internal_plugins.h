#pragma once

// The program's own windows that a plug-in definition may open by name; the sensors' overview
// is ShowAreasMonitoring (devices/sensors/sensor_screens.h).

void ShowErpExport();
void ShowKitchenMinderExport();
void TicketCampaignsScreen();
