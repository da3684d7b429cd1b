/*
 * Sets up a small shop for cash tests and reads back what it printed, queued and recorded. The
 * constructor fills the tables, points the cash counters at the fixture and configures two
 * printers; the destructor undoes what would outlast the site. `Open` opens a cashier, and the
 * remaining functions turn spool files into lines of text and search them. Printing goes through
 * real files in the site's "temp" folder, so jobs are found there and not in memory.
 */
#include "support/cash_site.h"

#include <algorithm>
#include <filesystem>

#include "core/file.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/people.h"

namespace {
constexpr std::size_t kChecksumBytes = 4;
}  // namespace

CashSite::CashSite() {
  // The same terminal number that the printers are configured for below.
  ApplyTerminalSettings(1);
  // The queue may still hold messages from an earlier test, which `Queued` would otherwise return.
  DiscardQueuedMessages();
  ConfigureTwoPrinters(site);
  ReplaceCashCounterSource(
      [this](int counter, int increment) { return counters[counter] += increment; });
  gtrldata.Insert({.data = DateToDayNumber({2026, 3, 14})});
  paymentmethod.Insert({.code = 1, .parent = 1, .rate = 1, .name = "Cash", .forpay = true});
  paymentmethod.Insert({.code = 2, .parent = 2, .rate = 1, .name = "Card", .forpay = true});
  gtrlmemp.Insert({.code = kAna, .name = "Ana Silva", .internal_name = "Ana", .category = 1});
  gtrlmemp.Insert({.code = kRui, .name = "Rui Costa", .internal_name = "Rui", .category = 2});
  gtrlmemp.Insert({.code = kEva, .name = "Eva Mota", .internal_name = "Eva", .category = 2});
  // Level 2 may not supervise, so a single-user cashier is closed to it.
  gtrlaccs.Insert({.group_code = 2, .access_id = 527, .allow = 0});
  gtrlcaix.Insert({.codigo = 1, .dscr = "Main", .impr = 1});
  // Ana is in category 1, so the rule above does not reach her; Rui and Eva are in category 2 and
  // are kept out of this cashier.
  gtrlcaix.Insert({.codigo = 2, .dscr = "Bar", .impr = 1, .single_user = 1});
}

CashSite::~CashSite() {
  // The counter source points to this object and must not outlive it.
  ReplaceCashCounterSource(nullptr);
  SetSessionEmployee(kNoEmployee, false);
}

void ConfigureTwoPrinters(const TemporaryFolder& site) {
  site.Write("files/data/gtrldrvs.win",
             "[CONNECTIONS]\r\n\r\n"
             "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n"
             "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Office\r\nPOSTO=1\r\n\r\n");
  EXPECT_TRUE(LoadDeviceConfig());
  FindNextSpoolNumber();
}

std::vector<std::vector<std::string>> CashSite::Printed(int printer) const {
  return SpooledJobs(site, printer);
}

// Decodes the jobs spooled for one printer, each as its list of lines. The "temp" folder must
// exist, since listing a missing one throws.
std::vector<std::vector<std::string>> SpooledJobs(const TemporaryFolder& site, int printer,
                                                  bool trimmed) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(site.path() / "temp")) {
    const std::string name = entry.path().filename().string();
    const bool spool_file = name.size() > 3 && name[0] == 'i' && name.ends_with(".000");
    // The two characters after the "i" are the printer number, so a name starting with "i02"
    // belongs to printer 2.
    if (spool_file && ParseInt(name.substr(1, 2)) == printer) {
      files.push_back(entry.path());
    }
  }
  // A directory is listed in no particular order; sorting by name gives the tests a stable one.
  std::ranges::sort(files);
  std::vector<std::vector<std::string>> jobs;
  for (const auto& path : files) {
    const std::string bytes = site.Read("temp/" + path.filename().string());
    // The job ends before the four closing bytes, so a spool file must have at least that many.
    const Bytes data(bytes.begin(), bytes.end() - kChecksumBytes);
    PrintJob job;
    EXPECT_TRUE(job.Deserialize(data));
    std::vector<std::string> lines;
    for (const std::string& line : job.RenderTextLines()) {
      lines.push_back(trimmed ? StrTrim(line) : line);
    }
    jobs.push_back(lines);
  }
  return jobs;
}

// Takes the messages out of the queue, so a second call returns only what was queued in between.
std::vector<std::string> CashSite::Queued() const {
  std::vector<std::string> texts;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    texts.push_back(message->text);
  }
  return texts;
}

std::vector<CashierMovement> CashSite::Movements(int doc_type) const {
  return cashier.RowsByFields(&CashierMovement::doc_type, doc_type);
}

// The cashier must exist, since its row is read without a check. The row and the session operation
// get the same shift number, so that both describe one opening. A failed ASSERT leaves only this
// function, and the test itself goes on.
void CashSite::Open(int cashier_code, int employee) {
  CashierDefinition definition = *gtrlcaix.FindByKey(cashier_code);
  definition.aberta = 1;
  definition.turno = GetCashierShift(cashier_code);
  ASSERT_TRUE(gtrlcaix.Update(definition));
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = cashier_code,
                                        .shift_number = definition.turno,
                                        .operation_type = SessionOperationType::kCashierOpened,
                                        .employee_code = employee}));
}

// Looks within one line at a time, so a text that was wrapped over two lines is not found.
bool JobHas(const std::vector<std::string>& job, const std::string& text) {
  return std::ranges::any_of(
      job, [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Gives a text as it appears in a rendered line when printed double size: "BAR" becomes "B A R".
// It works byte by byte, so the text should be plain ASCII.
std::string DoubleSize(const std::string& text) {
  std::string spaced;
  for (const char c : text) {
    if (!spaced.empty()) spaced += ' ';
    spaced += c;
  }
  return spaced;
}

// Keeps the jobs in the order given, so the first match is also the first in the spool order.
std::vector<std::vector<std::string>> JobsWith(const std::vector<std::vector<std::string>>& jobs,
                                               const std::string& text) {
  std::vector<std::vector<std::string>> found;
  for (const auto& job : jobs) {
    if (JobHas(job, text)) found.push_back(job);
  }
  return found;
}
