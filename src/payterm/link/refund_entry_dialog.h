#pragma once

// The window in which the operator types a refund for a terminal: the amount, the PIN pad's
// number, and the date and time of the original payment. "Ok" is enabled only while the amount is
// above 0 and none of the other three is blank.

#include <optional>
#include <string_view>

#include "screen/geometry.h"

class SMLnode;

struct RefundEntry {
  int cents = 0;
  int pinpad = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;  // 0 when the time has only hours and minutes.
};

struct RefundWindowLayout {
  CellRect place;
  std::string_view title;
  int button_height = 6;
};

// Empty after "Cancel". A request's data fills the original's date, time and amount
// (original_receipt_date, original_receipt_time, original_amount).
std::optional<RefundEntry> AskRefundEntry(const RefundWindowLayout& layout,
                                          const SMLnode* data = nullptr);
