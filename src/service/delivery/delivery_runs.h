#pragma once

// Who delivers the orders and the closing of their runs: the delivery persons (clocked-in employees
// who may deliver) and the lettered groups of orders, and the record of a delivered order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tabledb/dictionary/orders.h"

inline constexpr int kGroupCount = 26;

// 0 on time, 1 due within a quarter of an hour, 2 late.
int DeliveryUrgency(const DeliveryOrderRow& order);
// The letter of the urgency: U, V or W.
char UrgencyLetter(int urgency);
// A code -1 .. -26 for a group that no order uses, 0 when all 26 are in use. Counter 33 goes on
// only past the letters in use.
int NewDeliveryGroupCode();
// "Group A" for -1.
std::string DeliveryGroupName(int code);
inline bool IsDeliveryGroup(int code) { return code < 0 && code >= -kGroupCount; }

// An entry of the persons list: a free group, the groups in use, then the clocked-in employees
// who may deliver.
struct DeliveryPerson {
  int code = 0;
  std::string text;
};
std::vector<DeliveryPerson> DeliveryPersons();
// The orders of a person or group, in the order of the temporary-order table.
std::vector<DeliveryOrderRow> OrdersOf(int code);

// "H:M" as that time of the business day at 30 seconds, the next day below 06:00; now when the
// text reads otherwise.
std::int64_t ClockTextToSeconds(std::string_view text);
