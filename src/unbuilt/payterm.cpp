// A site without a loyalty system counts nobody.

#include "payterm/loyalty_walk_in.h"

int LoyaltyWalkIn(Mesa&) { return -3; }
