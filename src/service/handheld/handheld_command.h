#pragma once

// What a waiter's radio hand-held asks of a table. Every outcome is answered through
// RadioTerminalWriteLine.

#include <span>

#include "service/handhelds/radio_request.h"

void HandleHandheldCommand(const RadioRequest& request, std::span<const RadioPair> pairs);
