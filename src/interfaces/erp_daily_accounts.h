#pragma once

// The daily accounting totals that the ERP takes: per archived business day, per kind of document
// and per tax rate, the net base and the tax, as one XML data packet in files\export.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/dates.h"

class DailyRecords;
class SMLnode;

enum class ErpRowType { kSales = 0, kInvoices = 1, kOffers = 2, kReceipts = 3, kCredits = 4 };

struct ErpRateAmount {
  double rate = 0;
  double amount = 0;
};
// The amounts of one day by type, each in the order in which its rates first came.
using ErpDayAmounts = std::array<std::vector<ErpRateAmount>, 5>;

ErpDayAmounts DailyAccountAmounts(const DailyRecords& day);
// One ROW a type and rate of the day, into the ROWSET of ACCOUNT_DAILY.
void AddDailyAccounts(const DailyRecords& day, SMLnode& rowset);

// The whole packet of the range; `progress` gets the share done before each day, in percent.
SMLnode BuildErpDataPacket(DayNumber first, DayNumber last,
                           const std::function<void(int percent)>& progress);
// "files\export\prim_<STORECODE>_<first>_<last>.xml", the days as day numbers.
std::string ErpExportPath(DayNumber first, DayNumber last);
// False when the file could not be written.
[[nodiscard]] bool WriteErpDailyAccounts(DayNumber first, DayNumber last,
                                         const std::function<void(int percent)>& progress);
