#pragma once

#include <string_view>

// The "Client File".
void ClientFileScreen();

// The "New Client" window; the new client's code, or -1 when cancelled or refused.
int NewClientDialog();

// The form of a new client, with the phone number given; the new client's code, 0 when cancelled.
int NewClientForm(std::string_view phone);

// The client chosen among those with this phone number, kNoClient when none.
int SelectClientDialog(std::string_view phone);
