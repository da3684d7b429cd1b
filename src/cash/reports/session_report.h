#pragma once

// The report of one employee's session, from a clock-in to its clock-out: the funds given and the
// money received per pay method, the cancelled lines, the offers and own consumption above their
// free allowances, the commissions and, when asked, the sales per family. At the clock-out the
// same blocks book the employee's charges and commissions as cashier movements.

#include "cash/reports/day_tables.h"
#include "shop/cashier_movements.h"
#include "tabledb/dictionary/people.h"

class PrintJob;

// Which blocks list their lines instead of one total line, and how deep the sales per family go.
struct SessionReportBlocks {
  bool cancellations = false;
  bool offers = false;
  bool consumption = false;
  bool factor = false;  // The received amounts also in the pay methods' own currencies.
  bool commissions = false;
  int family_levels = 0;  // 0 for no sales per family.
};

// One session being reported.
struct SessionContext {
  const SessionOperation& clock_in;
  const SessionOperation* clock_out;  // Null while the session runs.
  const DayTables& day;
  PrintJob& job;
  const EmployeeRow& employee;

  AbsRange range() const {
    return {clock_in.abs_number, clock_out ? clock_out->abs_number : kOpenRangeEnd};
  }
};

// The movements booked at the clock-out go through RegisterCashierMovement with `remote`.
struct SessionBooking {
  bool registering = false;
  bool remote = false;
};

// Prints the report of the employee's session of that number on that day into `job`, or into a
// job of its own sent to `printer` (-1: the printer of the session's cashier, and only when
// `print`). Gives the session's balance: its commissions less its charges. Refusals are queued
// and give 0.
double PrintEmployeeSessionReport(DayNumber day, int employee, int session, bool print,
                                  const SessionReportBlocks& blocks, PrintJob* job, bool remote,
                                  bool registering, int printer, int standard_commission);
double PrintSessionReportBody(const DayTables& day, int employee, int session, bool print,
                              const SessionReportBlocks& blocks, PrintJob* job, bool remote,
                              bool registering, int printer, int standard_commission);

// The blocks, which the all-sessions report prints for every session too.
void PrintSessionHeader(const SessionContext& session, bool with_title, bool registering);
enum class SessionFundsVariant { kFunds, kRemain };
void PrintSessionFunds(const SessionContext& session, bool factor, SessionFundsVariant variant);
// What the employee received in the range, by the basis of the key ABREFX; per pay method too.
double SessionReceivedAmount(PayMethodAmounts* sums, int employee, AbsRange range,
                             const DayTables& day);
void PrintSessionCancellations(const SessionContext& session, bool detailed);
// Each gives what the session is charged above the employee's free allowance.
double PrintSessionOffers(const SessionContext& session, bool detailed, SessionBooking booking);
double PrintSessionConsumption(const SessionContext& session, bool detailed,
                               SessionBooking booking);
