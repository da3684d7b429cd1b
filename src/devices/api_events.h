#pragma once

// Events told to the API devices of this terminal, by name ("DAY_CLOSE").

#include <string_view>

void SendApiEvent(std::string_view event);
