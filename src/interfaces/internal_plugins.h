#pragma once

// The program's own windows that a plug-in definition may open by name.

void ShowErpExport();
void ShowKitchenMinderExport();
void TicketCampaignsScreen();
void ShowAreasMonitoring();
