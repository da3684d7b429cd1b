#pragma once

// The server's link to the second-generation hand-helds.

#include "network/dispatch.h"

// FROM_ANTENA_V2: a frame that a second-generation antenna heard.
void HandleFromAntenaV2(const NetMessage& message);
// From start-up: the idle task that sends the queued messages.
void StartRadioTerminalProcess();
