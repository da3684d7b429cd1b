#include "report_site.h"

#include <algorithm>
#include <filesystem>

#include "cash/business_day.h"
#include "cash/cashier_movements.h"
#include "cash/cashier_sessions.h"
#include "cash/day_stamp.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr std::size_t kChecksumBytes = 4;

void Product(int code, int family, std::string name, double price) {
  ASSERT_TRUE(gtrlmart.Insert(
      {.code = code, .family_code = family, .short_name = name, .price1 = price, .price2 = price}));
}

}  // namespace

ReportSite::ReportSite() {
  ApplyTerminalSettings(1);
  DiscardQueuedMessages();
  site.Write("files/data/gtrldrvs.win",
             "[CONNECTIONS]\r\n\r\n"
             "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n"
             "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Office\r\nPOSTO=1\r\n\r\n");
  EXPECT_TRUE(LoadDeviceConfig());
  FindNextSpoolNumber();
  EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kOfficePrinter));
  ReplaceCashCounterSource(
      [this](int counter, int increment) { return counters[counter] += increment; });
  gtrldata.Insert({.data = DateToDayNumber({2026, 3, 14})});
  // The euro is the base currency, so the day's amounts read without a symbol.
  EXPECT_TRUE(SetConfigInt("BASCUR", 1));
  paymentmethod.Insert({.code = 1, .parent = 1, .rate = 1, .name = "Cash", .forpay = true});
  paymentmethod.Insert({.code = 2, .parent = 2, .rate = 1, .name = "Card", .forpay = true});
  gtrlmemp.Insert({.code = kAna, .name = "Ana Silva", .internal_name = "Ana", .category = 1});
  gtrlmemp.Insert({.code = kRui, .name = "Rui Costa", .internal_name = "Rui", .category = 1});
  gtrlcaix.Insert({.codigo = 1, .dscr = "Main", .impr = kCounterPrinter});
  gtrlcaix.Insert({.codigo = 2, .dscr = "Bar", .impr = kCounterPrinter});
  gtrltloc.Insert({.code = kRoom, .description = "Room"});
  gtrltloc.Insert({.code = kTerrace, .description = "Terrace"});
  gtrlmfam.Insert({.code = 100, .short_name = "Drinks"});
  gtrlmfam.Insert({.code = 101, .short_name = "Hot drinks"});
  gtrlmfam.Insert({.code = 200, .short_name = "Food"});
  gtrlmfam.Insert({.code = 201, .short_name = "Dishes"});
  Product(kCoffee, 101, "Coffee", 1.00);
  Product(kTea, 101, "Tea", 1.50);
  Product(kSoup, 201, "Soup", 4.00);
}

ReportSite::~ReportSite() { ReplaceCashCounterSource(nullptr); }

void ReportSite::OpenCashier(int code, int employee) { SetCashierOpen(code, employee, true); }

void ReportSite::CloseCashier(int code, int employee) { SetCashierOpen(code, employee, false); }

void ReportSite::SetCashierOpen(int code, int employee, bool open) {
  CashierDefinition definition = *gtrlcaix.FindByKey(code);
  definition.aberta = open ? 1 : 0;
  if (open) definition.turno = GetCashierShift(code);
  ASSERT_TRUE(gtrlcaix.Update(definition));
  ASSERT_TRUE(
      RegisterSessionOperation({.cashier_code = code,
                                .shift_number = definition.turno,
                                .operation_type = open ? SessionOperationType::kCashierOpened
                                                       : SessionOperationType::kCashierClosed,
                                .employee_code = employee}));
}

void ReportSite::ClockIn(int employee, int cashier_code) {
  const int number = GetEmployeeShift(employee);
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = cashier_code,
                                        .shift_number = number,
                                        .operation_type = SessionOperationType::kClockIn,
                                        .employee_code = employee}));
  ASSERT_TRUE(
      gtrlses.InsertOrUpdate({.codigo = employee, .caixa = cashier_code, .numero = number}));
}

void ReportSite::ClockOut(int employee) {
  ClockInRow row = *gtrlses.FindByKey(employee);
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = row.caixa,
                                        .shift_number = row.numero,
                                        .operation_type = SessionOperationType::kClockOut,
                                        .employee_code = employee}));
  row.numero = 0;
  ASSERT_TRUE(gtrlses.Update(row));
}

int ReportSite::Document(int area, int employee, const std::vector<SoldLine>& lines,
                         const std::vector<std::pair<int, double>>& payments, int cashier_code,
                         int doc_type, std::string closing_hour) {
  const int process = next_process++;
  const int now = static_cast<int>(CashCounter(kSessionCounter, 0));
  double total = 0;
  int seq = 0;
  for (const SoldLine& line : lines) {
    DetailRow row{.process = process,
                  .seq_number = ++seq,
                  .operation_type = line.operation,
                  .abs_number = now,
                  .product_code = line.product,
                  .description = gtrlmart.RowOrEmpty(line.product).short_name,
                  .qnt = line.qnt,
                  .base_price = line.price,
                  .discount = line.discount,
                  .offer = line.offer,
                  .tax = line.tax,
                  .operation_time = line.time,
                  .employee_code = line.employee,
                  .relation_time = line.relation_time};
    if (line.operation == 1) {
      total += RoundMoneyAmount(line.qnt * line.price) -
               RoundMoneyAmount(line.qnt * line.discount) - RoundMoneyAmount(line.qnt * line.offer);
    }
    EXPECT_TRUE(fdocdetail.Insert(row));
  }
  EXPECT_TRUE(fdocheader.Insert({.process = process,
                                 .doc_date = GetLogicDate(),
                                 .abs_number = now,
                                 .opening_hour = "12:00",
                                 .closing_hour = closing_hour,
                                 .local = area,
                                 .opening_emp = employee,
                                 .closing_emp = employee,
                                 .doc_type = doc_type,
                                 .doc_number = process,
                                 .total = total,
                                 .client_code = kNoClient}));
  int payment_seq = 0;
  for (const auto& [method, value] : payments) {
    EXPECT_TRUE(fdocfooter.Insert({.process = process,
                                   .seq_number = payment_seq++,
                                   .abs_number = now,
                                   .pay_value = value,
                                   .pay_method = method}));
    Movement(DocumentPaymentOperation(doc_type) + kMovementVariant, CashierEntity::kCashier,
             cashier_code, CashierEntity::kOther, 0, value, "Sale", method, process);
  }
  return process;
}

void ReportSite::Movement(int doc_type, CashierEntity debt_type, int debt_number,
                          CashierEntity credit_type, int credit_number, double value,
                          std::string description, int pay_method, int doc_number) {
  CashierMovement movement{.doc_type = doc_type,
                           .doc_number = doc_number,
                           .debt_entity_type = debt_type,
                           .debt_entity_number = debt_number,
                           .credit_entity_type = credit_type,
                           .credit_entity_number = credit_number,
                           .pay_method = pay_method,
                           .cashier_value = value,
                           .description = description};
  if (doc_number == 0) AssignMovementDocNumber(movement);
  ASSERT_TRUE(StoreCashierMovement(movement, false, kAna, true));
}

std::vector<PrintedJob> ReportSite::Printed(int printer) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(site.path() / "temp")) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 3 && name[0] == 'i' && ParseInt(name.substr(1, 2)) == printer) {
      files.push_back(entry.path());
    }
  }
  std::ranges::sort(files);
  std::vector<PrintedJob> jobs;
  for (const auto& path : files) {
    const std::string bytes = site.Read("temp/" + path.filename().string());
    std::filesystem::remove(path);
    PrintJob job;
    EXPECT_TRUE(job.Deserialize(Bytes(bytes.begin(), bytes.end() - kChecksumBytes)));
    PrintedJob lines;
    for (const std::string& line : job.TextLines()) lines.push_back(StrTrim(line));
    jobs.push_back(lines);
  }
  return jobs;
}

std::vector<std::string> ReportSite::Queued() {
  std::vector<std::string> texts;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    texts.push_back(message->text);
  }
  return texts;
}

std::vector<CashierMovement> ReportSite::Movements(int doc_type) const {
  return cashier.RowsByFields(&CashierMovement::doc_type, doc_type);
}

PrintedJob Lines(const PrintJob& job) {
  PrintedJob lines;
  for (const std::string& line : job.TextLines()) lines.push_back(StrTrim(line));
  return lines;
}

std::string DoubleSize(const std::string& text) {
  std::string spaced;
  for (const char c : text) {
    if (!spaced.empty()) spaced += ' ';
    spaced += c;
  }
  return spaced;
}

int FindLine(const PrintedJob& job, const std::string& text, int from) {
  for (int index = std::max(from, 0); index < static_cast<int>(job.size()); ++index) {
    if (job[index].find(text) != std::string::npos) return index;
  }
  return -1;
}

bool Has(const PrintedJob& job, const std::string& text) { return FindLine(job, text) >= 0; }

std::string AmountAfter(const PrintedJob& job, const std::string& label, int from) {
  for (int index = std::max(from, 0); index < static_cast<int>(job.size()); ++index) {
    if (!job[index].starts_with(label)) continue;
    const std::size_t blank = job[index].find_last_of(' ');
    return blank == std::string::npos ? std::string() : job[index].substr(blank + 1);
  }
  return {};
}
