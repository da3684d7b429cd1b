#pragma once

// A small restaurant's business day for the report tests: printer 1 at the counter (the cashiers'
// coupons) and printer 2 in the office (the terminal's system printer), cash and card, two
// employees, two cashiers, two areas, and coffee and tea (drinks, 23 %) and soup (food, 13 %).
// The day's rows are written as the cash operations and the closing of tables write them, each
// stamped with the session counter.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/cash.h"

inline constexpr int kAna = 1;
inline constexpr int kRui = 2;
inline constexpr int kCounterPrinter = 1;
inline constexpr int kOfficePrinter = 2;
inline constexpr int kCoffee = 11;
inline constexpr int kTea = 12;
inline constexpr int kSoup = 21;
inline constexpr int kRoom = 1;
inline constexpr int kTerrace = 2;

using PrintedJob = std::vector<std::string>;

struct SoldLine {
  int product = 0;
  double qnt = 1;
  double price = 0;
  double discount = 0;  // Per unit, as is the offer.
  double offer = 0;
  int employee = kAna;
  int operation = 1;
  double tax = 23;
  std::string time = "12:00";
  std::string relation_time = "00:00";
};

class ReportSite : public testing::Test {
 protected:
  ReportSite();
  ~ReportSite() override;

  void OpenCashier(int cashier, int employee);
  void CloseCashier(int cashier, int employee);
  void ClockIn(int employee, int cashier);
  void ClockOut(int employee);
  // A closed document of the area, its lines and payments {method, value}, and the payments'
  // movements into the cashier. Gives its process.
  int Document(int area, int employee, const std::vector<SoldLine>& lines,
               const std::vector<std::pair<int, double>>& payments, int cashier = 1,
               int doc_type = 1, std::string closing_hour = "12:30");
  void Movement(int doc_type, CashierEntity debt_type, int debt_number, CashierEntity credit_type,
                int credit_number, double value, std::string description, int pay_method = 1,
                int doc_number = 0);

  // Every job printed on the printer since the last call, as its trimmed lines.
  std::vector<PrintedJob> Printed(int printer);
  // Every queued message's text, emptying the queue.
  std::vector<std::string> Queued();
  // The day's movements of that operation.
  std::vector<CashierMovement> Movements(int doc_type) const;

  void SetCashierOpen(int cashier, int employee, bool open);

  TemporarySite site;
  TestClock clock;
  std::map<int, std::int64_t> counters;
  int next_process = 1;
};

class PrintJob;
// The job's printed lines, trimmed.
PrintedJob Lines(const PrintJob& job);
// A double-size text as the printed lines show it, a blank before each letter.
std::string DoubleSize(const std::string& text);
// The index of the first line that holds the text, after `from`; -1 for none.
int FindLine(const PrintedJob& job, const std::string& text, int from = 0);
bool Has(const PrintedJob& job, const std::string& text);
// The last word of the first line that begins with the label, after `from`; empty for none.
std::string AmountAfter(const PrintedJob& job, const std::string& label, int from = 0);
