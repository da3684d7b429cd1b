#pragma once

// The window of the virtual customer displays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The instance whose window is open, if one is.
std::optional<std::uint32_t> VirtualDisplayOwner();
// Shows the lines in the open window.
void UpdateVirtualDisplayWindow(std::string_view line1, std::string_view line2);
// Opens the window titled `title` for the instance and runs it until it has been open for 30 s or
// the operator leaves it.
void RunVirtualDisplayWindow(std::uint32_t instance, std::string_view title);
