#pragma once

// "Clients": finding a client by name, card, code, zone or observations.

struct ClientRow;

// True when a client was chosen, into `chosen`; "Regular Client" gives kNoClient. The
// client that `chosen` names at first is selected when it is listed.
bool ClientPickerDialog(ClientRow& chosen);
