#pragma once

// Events told to the API devices of this terminal, by name ("DAY_CLOSE"), with their parameters
// when they have any.

#include <optional>
#include <string_view>

void SendApiEvent(std::string_view event, std::optional<std::string_view> parameters = {});
