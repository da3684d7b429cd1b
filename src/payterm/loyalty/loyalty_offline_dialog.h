#pragma once

// The windows of the loyalty step when the loyalty system cannot be reached.

#include <optional>
#include <string>

// The codes of the communication-failure dialog's buttons.
enum class LoyaltyOfflineChoice { kCloseTable = 0, kCancel = 1, kTryAgain = 2, kOffline = 4 };

// Asks what to do: OFFLYT 0 offers the offline mode and not the closing without loyalty, any
// other value the other way round.
LoyaltyOfflineChoice AskLoyaltyOffline();

// The client's card number, typed or read, for a closing queued offline; none when cancelled.
std::optional<std::string> AskOfflineCardNumber();
