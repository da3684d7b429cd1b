#pragma once

// A small restaurant's cash side for the tests: two printers whose jobs are read back from their
// spool files, cash and card, three employees and two open cashiers, the second single-user.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/error_queue.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/cash.h"

inline constexpr int kAna = 1;
inline constexpr int kRui = 2;
inline constexpr int kEva = 5;

class CashSite : public testing::Test {
 protected:
  CashSite();
  ~CashSite() override;

  // The printed lines of every job sent to the printer, in order, trimmed.
  std::vector<std::vector<std::string>> Printed(int printer) const;
  // Every queued message's text, emptying the queue.
  std::vector<std::string> Queued() const;
  // The day's movements that match the operation.
  std::vector<CashierMovement> Movements(int doc_type) const;
  // Opens the cashier for the employee on its next shift, with nothing in it.
  void Open(int cashier, int employee);

  TemporarySite site;
  TestClock clock;
  std::map<int, std::int64_t> counters;
};

// The printed lines of every job that the site spooled for the printer, in order, trimmed unless
// the alignment is what is looked at.
std::vector<std::vector<std::string>> SpooledJobs(const TemporaryFolder& site, int printer,
                                                  bool trimmed = true);
// Printers 1 and 2 on terminal 1.
void ConfigureTwoPrinters(const TemporaryFolder& site);

// True when a line of the job holds the text.
bool JobHas(const std::vector<std::string>& job, const std::string& text);
// A double-size text as the printed lines show it, a blank before each letter.
std::string DoubleSize(const std::string& text);
// The jobs of the printer that hold the text.
std::vector<std::vector<std::string>> JobsWith(const std::vector<std::vector<std::string>>& jobs,
                                               const std::string& text);
