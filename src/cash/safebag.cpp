/*
 * Checks bag codes, books the money that leaves a cashier in a bag, and cancels such bookings. The
 * shared state is the `cashier` table: a bag exists there only as movements whose description is a
 * mark digit followed by the code, so the duplicate check, the booking, the list of bags and the
 * cancelling all depend on that one text. PrintWithdrawalSlip lays the slip out first, stores the
 * movements in a transaction and prints after the commit. It expects a code that
 * ValidateSafebagCode has already accepted.
 */
#include "cash/safebag.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kReportTemplate = 2560;
constexpr std::size_t kCodeDigits = 8;
constexpr std::size_t kEanDigits = 13;
constexpr int kControlModulus = 99;
constexpr std::size_t kDescriptionWidth = 18;
constexpr char kUsedMark = '0';
constexpr char kCancelledMark = '1';
// Amounts closer to zero than this count as zero, since sums of doubles need not come out at
// exactly 0.
constexpr double kZero = 0.000001;
// The kind under which the document archive keeps withdrawal slips: "S".
constexpr int kWithdrawalArchiveKind = 83;

// The cut includes the mark, so 17 characters of the code remain. Booking, checking and cancelling
// use the same cut, which lets a longer code still find its own rows.
std::string Described(char mark, std::string_view code) {
  std::string text = mark + std::string(code);
  if (text.size() > kDescriptionWidth) text.resize(kDescriptionWidth);
  return text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Empty when the server could not store the movement's number.
std::optional<CashierMovement> CountMovement(int cashier_code, int method, double value,
                                             std::string description, std::string nif) {
  const std::optional<std::int64_t> number = CashCounter(kMovementCounter, 1);
  if (!number) return std::nullopt;
  // Both sides name the same cashier. The list and the cancelling recognise these rows by the
  // kCashierCount type on the debt side.
  return CashierMovement{.doc_type = kTransfer,
                         .doc_number = static_cast<int>(*number),
                         .debt_entity_type = CashierEntity::kCashierCount,
                         .debt_entity_number = cashier_code,
                         .credit_entity_type = CashierEntity::kCashierCount,
                         .credit_entity_number = cashier_code,
                         .pay_method = method,
                         .cashier_value = value,
                         .description = std::move(description),
                         .nif = std::move(nif)};
}

}  // namespace

std::optional<SafebagMethods> ReadSafebagSettings() {
  const std::string list = ProgramSettings.GetString("SAFEBAG");
  if (StrTrim(list).empty()) return std::nullopt;
  SafebagMethods methods{};
  for (const std::string& item : Split(list, ',')) {
    const std::string number = StrTrim(item);
    // Anything but one or two digits is skipped, which keeps the index within 0 to 99: "1,
    // 3,abc,100" lists methods 1 and 3. A text with no valid item still gives a set, with nothing
    // listed, and not the empty result of a blank setting.
    if (!AllDigits(number) || number.size() > 2) continue;
    methods[ParseInt(number)] = true;
  }
  return methods;
}

int Ean13CheckDigit(std::string_view digits) {
  int sum = 0;
  for (std::size_t i = 0; i < 12 && i < digits.size(); ++i) {
    // The weights alternate 1 and 3 from the left. For 123456789012 the sum is 26 + 3 * 22 = 92,
    // so the check digit is 8.
    sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  return (10 - sum % 10) % 10;
}

SafebagCodeCheck ValidateSafebagCode(std::string_view code) {
  // This test comes first because the checksum below subtracts '0' from each character. It also
  // refuses an empty code.
  if (!AllDigits(code)) return SafebagCodeCheck::kInvalidCharacters;
  // Eight digits pass without a checksum, 9 to 12 are refused, and from 13 on the thirteenth digit
  // must be the check digit of the twelve before it. Digits after the thirteenth are not part of
  // the checksum.
  if (code.size() != kCodeDigits && code.size() < kEanDigits) return SafebagCodeCheck::kWrongSize;
  if (code.size() >= kEanDigits && code[12] - '0' != Ean13CheckDigit(code)) {
    return SafebagCodeCheck::kWrongChecksum;
  }
  // Only the used mark is compared, so a bag whose rows were changed to the cancelled mark no
  // longer blocks its code.
  const std::string used = Described(kUsedMark, code);
  for (const CashierMovement& row : cashier) {
    if (row.description == used) return SafebagCodeCheck::kUsedToday;
  }
  return SafebagCodeCheck::kUsable;
}

std::string_view SafebagCodeWarning(SafebagCodeCheck check) {
  switch (check) {
    case SafebagCodeCheck::kUsedToday: return "Invalid barcode: already used today";
    case SafebagCodeCheck::kWrongChecksum: return "Invalid barcode: wrong checksum";
    case SafebagCodeCheck::kWrongSize: return "Invalid barcode: wrong size";
    case SafebagCodeCheck::kInvalidCharacters: return "Invalid barcode: invalid characters";
    case SafebagCodeCheck::kUsable: break;
  }
  return {};
}

int SafebagControlNumber(std::string_view code, int store, DayNumber day, double total) {
  const PackedDate date = DayNumberToDate(day);
  // Rounded and not cut, because a total such as 0.29 times 100 can fall just below 29 as a
  // double.
  const long long cents = std::llround(total * 100);
  const std::string text = Format("%s%04d0000%04d%02d%02d%013lld", std::string(code), store,
                                  date.year, date.month, date.day, cents);
  long long sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each digit is weighted by its position from 1, so swapped digits change the sum. The code
    // 12345678 gives 1*1 + 2*2 up to 8*8 = 204, and store 5, printed as 0005, adds 5 * 12 = 60.
    // The remainder of 99 leaves 0 to 98, which fits the slip's two places.
    if (text[i] >= '0' && text[i] <= '9') sum += (text[i] - '0') * static_cast<long long>(i + 1);
  }
  return static_cast<int>(sum % kControlModulus);
}

bool PrintWithdrawalSlip(int cashier_code, const SafebagWithdrawal& withdrawal) {
  const std::optional<SafebagMethods> listed = ReadSafebagSettings();
  const int employee = CurrentEmployee();
  const int store = GetStoreNumber();
  DocumentPrintRecord record;
  record.number = withdrawal.code.substr(0, 17);
  record.employee_code = employee;
  record.terminal = POSTO;

  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  PrintTemplateSection(job, kReportTemplate, TemplateSection::kHeader, record);
  job.AddDoubleCentredLine(TranslateText("WITHDRAWAL"));
  const HmsTime now = GetNowSplit().time;
  job.AddCentredLine(TranslateText("Day %s Hour %02d:%02d\aLEN 40", DateToText(GetLogicDate()),
                                   now.hour, now.minute));
  job.AddSeparatorLine(1);
  const EmployeeRow who = gtrlmemp.RowOrEmpty(employee);
  job.AddLine(TranslateText("User: %s %s\aLEN 40", who.identification, who.name));
  job.AddDoubleLine(TranslateText("Bag:  %s\aLEN 20", withdrawal.code));
  job.AddDoubleLine(TranslateText("Zone: %d\aLEN 20", store));
  job.AddSeparatorLine(1);
  double total = 0;
  for (int method = 0; method < kPayMethodCount; ++method) {
    const double value = withdrawal.values[method];
    // The slip lists and totals only the SAFEBAG methods; the other amounts are booked further
    // down but never reach this total.
    if (!listed || !(*listed)[method] || std::fabs(value) < kZero) continue;
    job.AddLine(Format("%-22s%18s", paymentmethod.RowOrEmpty(method).name, FormatMoney(value)));
    total += value;
  }
  // Leaves before anything is stored or sent, so the lines laid out so far are dropped. The caller
  // still gets true, as nothing failed.
  if (std::fabs(total) < kZero) return true;
  job.AddSeparatorLine(1);
  job.AddDoubleLine(TranslateText("TOTAL: %13s\aLEN 20", FormatMoney(total)));
  job.AddDoubleLine(
      TranslateText("CHECKDIGIT:       %2d\aLEN 20",
                    SafebagControlNumber(withdrawal.code, store, GetLogicDate(), total)));
  record.total_text = FormatMoney(total).substr(0, 15);
  PrintTemplateSection(job, kReportTemplate, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);

  // The slip follows only the movements that were stored.
  Transaction transaction;
  const std::string used = Described(kUsedMark, withdrawal.code);
  for (int method = 0; method < kPayMethodCount; ++method) {
    const double value = withdrawal.values[method];
    if (std::fabs(value) < kZero) continue;
    // A listed method's row carries the bag's text, while the others read "Count: " and the
    // method's name. That text is not all digits, so CancellableWithdrawals does not take them for
    // bags.
    std::string description =
        listed && (*listed)[method]
            ? used
            : TranslateText("Count: %s", paymentmethod.RowOrEmpty(method).name);
    if (description.size() > kDescriptionWidth) description.resize(kDescriptionWidth);
    const std::optional<CashierMovement> count =
        CountMovement(cashier_code, method, value, std::move(description), Format("%d", employee));
    // Returning here skips the commit and the printing, so no slip goes out for a partly stored
    // bag.
    if (!count || !StoreCashierMovement(*count, true, employee, false)) return false;
  }
  const std::optional<CashierMovement> counted =
      CountMovement(cashier_code, 0, total, used,
                    Format("%6d%6d", withdrawal.supervisors.first, withdrawal.supervisors.second));
  if (!counted || !StoreCashierMovement(*counted, true, employee, true)) return false;
  const CashierMovement& bag = *counted;
  if (!transaction.Commit()) return false;
  const int printer = gtrlcaix.RowOrEmpty(cashier_code).impr;
  const int slip_printer = printer != 0 ? printer : GetSystemPrinter();
  job.Send(slip_printer, &record);
  job.Send(slip_printer, &record);
  job.ArchiveIfEnabled(kWithdrawalArchiveKind, ParseInt64(withdrawal.code), 0, bag.doc_number);
  return true;
}

std::vector<std::pair<std::string, double>> CancellableWithdrawals() {
  const int fixed = GetTerminalFixedCashier();
  std::map<std::string, double> groups;
  for (const CashierMovement& row : cashier) {
    // The row under method 0 repeats the bag's total. Adding it would show a bag of 30 and 20 as
    // 100 and not 50.
    if (row.debt_entity_type != CashierEntity::kCashierCount || row.pay_method == 0) continue;
    if (fixed != 0 && row.debt_entity_number != fixed) continue;
    groups[row.description] += row.cashier_value;
  }
  std::vector<std::pair<std::string, double>> bags;
  for (const auto& [description, sum] : groups) {
    // AllDigits is false for an empty text, so front() has a character to read. Cancelled bags
    // start with the other mark and drop out here.
    if (AllDigits(description) && description.front() == kUsedMark) {
      bags.emplace_back(description.substr(1), sum);
    }
  }
  return bags;
}

bool CancelWithdrawal(std::string_view code) {
  const std::string used = Described(kUsedMark, code);
  Transaction transaction;
  // Matches by description alone, so the row with the total is marked along with those of the
  // methods. The rows are changed as copies and written back by Update.
  for (CashierMovement row : cashier.RowsByFields(&CashierMovement::description, used)) {
    if (row.debt_entity_type != CashierEntity::kCashierCount) continue;
    row.description = Described(kCancelledMark, code);
    if (!cashier.Update(row)) return false;
  }
  // The commit is tried only once the table has been saved; a failure at either step gives false.
  return cashier.Save() && transaction.Commit();
}

void BroadcastNetworkText(std::string_view text) {
  // The message is the type byte followed by the raw text, with no length or terminator.
  Bytes body{TypeByte(NetMessageType::kUserMessage)};
  body.insert(body.end(), text.begin(), text.end());
  NetSendMessage(-1, body);
}
