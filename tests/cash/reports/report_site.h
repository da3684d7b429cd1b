#pragma once

// A small restaurant's business day for the report tests: the cash side's site, with printer 2 in
// the office as the terminal's system printer, two areas, and coffee and tea (drinks, 23 %) and
// soup (food, 13 %).
// The day's rows are written as the cash operations and the closing of tables write them, each
// stamped with the session counter.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/cash_site.h"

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

class ReportSite : public CashSite {
 protected:
  ReportSite();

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

  // The last job printed on the printer since the previous look; empty for none.
  PrintedJob LastPrinted(int printer);

  int next_process = 1;
  std::map<int, std::size_t> jobs_seen;
};

class PrintJob;
// The job's printed lines, trimmed.
PrintedJob Lines(const PrintJob& job);
// The index of the first line that holds the text, after `from`; -1 for none.
int FindLine(const PrintedJob& job, const std::string& text, int from = 0);
// The last word of the first line that begins with the label, after `from`; empty for none.
std::string AmountAfter(const PrintedJob& job, const std::string& label, int from = 0);
