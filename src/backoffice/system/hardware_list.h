#pragma once

// Every terminal's system information, collected by the server's hardware list screen.

#include "network/dispatch.h"

class Lista;

// Asks every connected terminal, this one too, and waits at most 4 s for the answers; warns when
// some did not come. Each answer's lines go to the list, followed by an empty line.
void GetNetworkHardwareList(Lista& list);

void HandleRequestHardware(const NetMessage& message);
void HandleReplyHardware(const NetMessage& message);
