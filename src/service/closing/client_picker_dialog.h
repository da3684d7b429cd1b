#pragma once

// "Clients": finding a client by name, card, code, zone or observations.

struct ClientRow;

inline constexpr int kRegularClient = 999999;

// True when a client was chosen, into `chosen`; "Regular Client" gives the code 999999. The
// client that `chosen` names at first is selected when it is listed.
bool ClientPickerDialog(ClientRow& chosen);
