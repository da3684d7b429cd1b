#pragma once

// Payments through the payment terminal of this terminal.

#include <string_view>
#include <vector>

struct FechoMesa;
struct Mesa;

// Pays every line of an electronic method (`autopay`) through the payment terminal; a line may
// become the payments that the terminal reports. False when the payment failed.
[[nodiscard]] bool PayElectronicLines(FechoMesa& record, const Mesa& table);

// Refunds the amount of a cancelled document on every payment terminal of this terminal that
// refunds by itself, giving the original receipt's date ("31/12/2026") and time. The result of
// the last refund; 1 when no terminal refunds by itself.
int AutoRefundOnPaymentTerminals(std::string_view date, std::string_view time, double amount);
