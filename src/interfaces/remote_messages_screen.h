#pragma once

// The "Receiver" window: the hand-helds at work and the last order one of them sent.

#include "service/handhelds/radio_request.h"

void RemoteMessagesScreen();
// Remembers a hand-held's request as the last one, and shows it while the window is open.
void ShowRemoteCommand(const RadioRequest& request, RadioPairs pairs);
