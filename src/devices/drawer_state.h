#pragma once

// Whether a cash drawer watched for this terminal is open, as its drawer reported it last. Windows
// that must not go on while the drawer is open wait while this is true.

#include "core/bytes.h"

bool DrawerState();
void SetDrawerState(bool open);

// The handler of DRAWER_STATUS_INFO {51, state}: stores the state and lets open windows look again.
void HandleDrawerStatus(ByteSpan body);
