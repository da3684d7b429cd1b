#pragma once

#include <string_view>

// The "Client File".
void ClientFileScreen();

// The "New Client" window; the new client's code, or -1 when cancelled or refused.
int NewClientDialog();
