// The payment side's part of the start-up: the replay of the loyalty steps queued offline.

#include "app/startup_steps.h"
#include "payterm/loyalty/loyalty.h"

void InitOfflineLoyalty() { StartLoyaltyOfflineTask(); }
