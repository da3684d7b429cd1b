#pragma once

// The server's side of the radio hand-helds: what their antennas relay.

#include "network/dispatch.h"

// FROM_ANTENA: a first-generation hand-held's packet, or word that an item list has gone out to
// one. Only the server serves them.
void HandleFromAntena(const NetMessage& message);
// FROM_ANTENA_V2: a second-generation hand-held's frame.
void HandleFromAntenaV2(const NetMessage& message);
