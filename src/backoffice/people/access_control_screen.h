#pragma once

#include <string_view>

// The "Access Control" window: which access options each level may use, which level confirms
// another's logins, and the master, block-terminal and maintenance passwords.
void AccessControlScreen();

// Whether a maintenance password can be typed on the keypad that asks it: letters A to Z only.
bool IsValidMaintenancePassword(std::string_view text);
