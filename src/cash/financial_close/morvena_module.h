#pragma once

// The customer's financial-close module, built in and registered only where the settings file has
// MORV: deposit envelopes from the cashier menu, a financial close at the day close, and its
// export files. Its settings are files\morv.cfg, loaded at registration and kept for the run.

#include <string_view>

#include "core/ini.h"

inline constexpr int kMorvenaModuleId = 100;
inline constexpr std::string_view kMorvenaSettingsFile = "files\\morv.cfg";

extern Ini MorvenaSettings;

void RegisterMorvenaModule();

// The module's screens and steps.
void EnvelopeManagementScreen();
void EnvelopeOperationsList();
void MorvenaCloseExport();
void MorvenaFinancialClose(int close_mode);
void MorvenaConfigScreen();
