#pragma once

// The program's own windows that a plug-in definition may open by name.

#include <cstdint>

void ShowErpExport();
void ShowKitchenMinderExport();
void TicketCampaignsScreen();
void ShowAreasMonitoring();
// The operator menu of this terminal's payment terminal of that device family.
void ShowPaymentTerminalMenu(std::uint32_t device_type);
