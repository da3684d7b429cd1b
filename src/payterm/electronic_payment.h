#pragma once

// Payments through the payment terminal of this terminal.

#include <vector>

struct FechoMesa;
struct Mesa;

// Pays every line of an electronic method (`autopay`) through the payment terminal; a line may
// become the payments that the terminal reports. False when the payment failed.
[[nodiscard]] bool PayElectronicLines(FechoMesa& record, const Mesa& table);
