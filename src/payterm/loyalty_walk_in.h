#pragma once

struct Mesa;

// The loyalty system's count of the people who came in for the table; negative when it gave none,
// -3 when the operator left it.
int LoyaltyWalkIn(Mesa& table);
