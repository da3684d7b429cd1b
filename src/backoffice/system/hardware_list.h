#pragma once

// Every terminal's system information, collected by the server's hardware list screen.

#include <string>
#include <vector>

#include "network/dispatch.h"

// Asks every connected terminal, this one too, and waits at most 4 s for the answers; warns when
// some did not come. Gives each answer's lines, each answer followed by an empty line.
std::vector<std::string> GetNetworkHardwareList();

void HandleRequestHardware(const NetMessage& message);
void HandleReplyHardware(const NetMessage& message);
