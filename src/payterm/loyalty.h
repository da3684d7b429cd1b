#pragma once

// The loyalty step of a close, run by the loyalty module.

struct FechoMesa;
struct Mesa;

enum class LoyaltyEvent { kBeforePayment = 0, kAfterPayment = 1, kPaymentScreen = 2 };

struct LoyaltyResult {
  int result = 0;      // 0 when nothing failed; anything else makes the part fail.
  int follow_up = -1;  // 0 when the step wants to run again after payment.
  bool communication_failed = false;
};

LoyaltyResult ProcessLoyaltyForTable(Mesa& table, FechoMesa& record, LoyaltyEvent event,
                                     bool refund_area, bool forced);
