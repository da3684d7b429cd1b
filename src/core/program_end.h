#pragma once

#include <string_view>

// Stops every service in order, shows the message if there is one, and exits with code 1.
[[noreturn]] void ShutdownProgram(std::string_view message = {}, bool power_off = false);

// Ends at once with "Critical error: ..." and exit code 5.
[[noreturn]] void FatalError(std::string_view text);
