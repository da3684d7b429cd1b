#pragma once

// How network messages appear in the log (class NET).

#include <string>
#include <string_view>

#include "core/bytes.h"
#include "network/net_frame.h"

// "REQUEST_LOCK(MESA12)", "SERIAL_NUMBER_REQUEST(0,1)", "SERIAL_NUMBER_REPLY(0,1)=5", a plain name,
// or "UNKNOWN".
std::string NetMessageTypeText(ByteSpan body);

// "<what>: from '<source>' to '<destination>', type <type text>, size <body size>", when NET is
// logged at that level.
void LogNetFrame(int level, std::string_view what, const NetFrame& frame);
