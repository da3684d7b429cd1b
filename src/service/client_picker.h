#pragma once

#include <optional>

// The window that finds a client by name, phone or card; the chosen client's code, nothing when
// left.
std::optional<int> ClientPickerDialog(int client);
