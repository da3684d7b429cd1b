#pragma once

#include <string_view>

// The "Client File".
void ClientFileScreen();

// The form of a new client, with the phone number given; the new client's code, 0 when cancelled.
int NewClientForm(std::string_view phone);
