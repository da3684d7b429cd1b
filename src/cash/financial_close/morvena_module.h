#pragma once

// The customer's financial-close module, built in and registered only where the settings file has
// MORV: deposit envelopes from the cashier menu, a financial close at the day close, and its
// export files. Its settings are files\morv.cfg.

#include <string_view>

#include "core/ini.h"

inline constexpr int kMorvenaModuleId = 100;

extern Ini MorvenaSettings;

void RegisterMorvenaModule();

// The module's screens and steps.
void EnvelopeManagementScreen();
void EnvelopeOperationsList(std::string_view shift_text);
void MorvenaCloseExport();
void MorvenaFinancialClose(int close_mode);
void MorvenaConfigScreen();
