/*
 * Builds payment requests, stores the replies and turns them into operator texts and payment
 * lines. PayElectronicLines walks a closing record, sends each line with an automatic method
 * through RunElectronicPayment, and replaces the record's payments once none was refused.
 * StoreEpayReply fills the EpayResult from which PaymentOutcome makes its text and
 * PayElectronicLines takes split payments.
 */
#include "payterm/electronic_payment.h"

#include <array>

#include "core/code_page.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/driver_type.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr std::uint32_t kApiDeviceKind = 0x0a010000;
constexpr std::uint32_t kNetpayKind = 0x0b010000;
constexpr std::uint32_t kOciusKind = 0x0b050000;
// An instance number sits in the low bits of a device id: kind 0x0b060000 with number 1 is
// 0x0b060001.
constexpr int kHighestNumber = 99;

// The kinds that take payments, in the order in which each instance number is tried.
constexpr std::array<std::uint32_t, 11> kPaymentKinds = {
    kApiDeviceKind, 0x0b010000, 0x0b020000, 0x0b030000, 0x0b040000, 0x0b050000,
    0x0b060000,     0x0b070000, 0x0b080000, 0x0b090000, 0x0b100000};

// Starts again at 0 with each run of the program, so an id identifies a request only within one
// run.
int request_counter = 0;

// A device without an entry counts as not local.
bool IsLocalDevice(std::uint32_t id) {
  const DriverInfo* info = FindDeviceInfo(id);
  return info && info->GetInt(kDeviceTerminalKey) == POSTO;
}

// Flips the sign of each "qnt" value at any depth: 2 becomes -2, and -2 becomes 2.
void NegateQuantities(SMLnode& node) {
  for (SMLnode& child : node) {
    if (!child.is_element()) {
      if (child.IsNamed("qnt")) child.SetText(FormatDoubleShort(-child.Double()));
    } else {
      NegateQuantities(child);
    }
  }
}

}  // namespace

// The number is the outer loop, so number 1 of the last kind is found before number 2 of the
// first. The result is empty when this terminal has no payment device.
std::optional<std::uint32_t> FindPaymentDevice() {
  for (std::uint32_t number = 1; number <= kHighestNumber; ++number) {
    for (const std::uint32_t kind : kPaymentKinds) {
      if (IsLocalDevice(kind | number)) return kind | number;
    }
  }
  return std::nullopt;
}

// Kinds not listed here keep the default rules.
EpayDeviceRules RulesOfEpayDevice(std::uint32_t instance_id) {
  switch (DeviceKindBits(instance_id)) {
    case kApiDeviceKind:
    case kNetpayKind: return {.to_latin9 = true, .leaving_cancels = true, .shows_balance = true};
    case kOciusKind: return {.leaving_allowed = true, .shows_balance = true};
    default: return {};
  }
}

int NextEpayRequestId() { return request_counter++; }

EpayMessage MakeEpayPaymentRequest(const EpayTable& table, const PaymentLine& line,
                                   const PaymentMethodRow& method, int id) {
  EpayMessage request = MakeEpayRequest(epay::kPay, id);
  SMLnode& data = *request.Find("data");
  // In a refund area the sign is turned, so a line of -10 is sent as 10; the quantities in the
  // detail are turned below to match.
  data.AddDouble("value", table.refund_area ? -line.amount : line.amount);
  data.AddInt("clientcode", line.client);
  // Shortens the text to 18 characters, and the tax number below to 32; StoreEpayReply applies the
  // same limits to the lines that come back.
  data.AddText("description", line.dscr.substr(0, 18));
  data.AddText("tax_number", line.nif.substr(0, 32));
  data.AddText("payname", method.name);
  data.AddText("paylabel", method.sigla);
  data.AddInt("paycode", line.method);
  data.AddInt("needreply", 1);
  data.AddInt("zone", GetStoreNumber());
  data.AddInt("terminal", POSTO);
  data.AddInt("closing_emp", CurrentEmployee());
  data.AddInt("opening_emp", table.opening_employee);
  data.AddText("date", DateToIsoText(GetLogicDate()));
  SMLnode& detail = data.AddChild(table.detail);
  detail.SetName("detail");
  if (table.refund_area) NegateQuantities(detail);
  // Adds the product's groups to each row. A row without "main", or with a product that is not in
  // the catalogue, is sent without them.
  for (SMLnode& row : detail) {
    SMLnode* main = row.FindChild("main");
    if (!main) continue;
    const std::optional<ProductRow> product = gtrlmart.FindByKey(main->GetInt("product_code"));
    if (!product) continue;
    main->AddInt("discount_group", product->discount_group);
    main->AddInt("comission_group", product->comission_group);
  }
  return request;
}

// Carries no client or product detail; the receipt concerned is described by its original date,
// time and amount.
EpayMessage MakeEpayPeriodRequest(std::string_view operation, std::string_view date,
                                  std::string_view time, double amount, int id) {
  EpayMessage request = MakeEpayRequest(operation, id);
  SMLnode& data = *request.Find("data");
  data.AddInt("needreply", 1);
  data.AddInt("zone", GetStoreNumber());
  data.AddInt("terminal", POSTO);
  data.AddInt("closing_emp", CurrentEmployee());
  data.AddText("date", DateToIsoText(GetLogicDate()));
  data.AddText("original_receipt_date", date);
  data.AddText("original_receipt_time", time);
  data.AddDouble("original_amount", amount);
  return request;
}

void StoreEpayReply(const EpayMessage& reply, bool to_latin9, EpayResult& result) {
  result.reason = reply.GetText("data.reason").substr(0, EpayResult::kMaxReason);
  if (to_latin9) result.reason = OwnTextToLatin9(result.reason);
  result.balance = reply.GetDouble("data.balance");
  result.paid = reply.GetDouble("data.paid");
  // Drops lines of an earlier reply, so a reply without paycodes leaves the list empty.
  result.lines.clear();
  if (const SMLnode* paycodes = reply.Find("data.paycodes")) {
    for (const SMLnode& payment : *paycodes) {
      if (result.lines.size() >= EpayResult::kMaxLines) break;
      const double value = payment.GetDouble("value");
      // The child's name holds the method's code after one leading character, so "p12" would give
      // 12. An empty name is caught first because substr(1) would throw on it.
      const int code = payment.name().empty() ? 0 : ParseInt(payment.name().substr(1));
      // Entries without an amount or a positive code are skipped and do not count towards
      // kMaxLines.
      if (!IsNonZeroAmount(value) || code <= 0) continue;
      result.lines.push_back({.amount = value,
                              .method = code,
                              .client = payment.GetInt("clientcode", 0),
                              .dscr = payment.GetText("description").substr(0, 18),
                              .nif = payment.GetText("tax_number").substr(0, 32)});
    }
  }
  // Set last: the waiting window takes the reply as whole once it sees it.
  result.reply = reply.GetInt("data.reply", 0);
}

// The first member of the outcome is true when the reply was 0, the second is the text for the
// operator. The empty reason is handled first so that no text starts with a bare full stop.
EpayOutcome PaymentOutcome(const EpayResult& result, const EpayDeviceRules& rules) {
  if (result.reply == 0) {
    // A refusal is never shown as a success, whatever reason it gives.
    if (result.reason.empty()) return {true, TranslateText(epay::kNotCompleted)};
    if (rules.shows_balance) {
      return {true,
              TranslateText("%s.|Current balance %s", result.reason, FormatMoney(result.balance))};
    }
    return {true, TranslateText("%s.|Transaction not completed\aTPA", result.reason)};
  }
  // On devices that show the balance, an accepted payment leaves out the reason.
  if (result.reason.empty() || rules.shows_balance) {
    return {false, TranslateText("Value used %s\aTPA", FormatMoney(result.paid))};
  }
  return {false, TranslateText("%s.|Value used %s\aTPA", result.reason, FormatMoney(result.paid))};
}

// Collects the new lines in their original order and writes them to the record only at the end. A
// refusal returns false with record.payments as it was.
bool PayElectronicLines(FechoMesa& record, const EpayTable& table) {
  std::vector<PaymentLine> paid;
  for (const PaymentLine& line : record.payments) {
    const std::optional<PaymentMethodRow> method = paymentmethod.FindByKey(line.method);
    // Lines with a zero amount, an unknown method or a method that is not automatic pass through
    // unchanged.
    if (!IsNonZeroAmount(line.amount) || !method || !method->autopay) {
      paid.push_back(line);
      continue;
    }
    // A fresh result for each line keeps the paycodes of one reply from being taken for the next
    // line's.
    EpayResult result;
    if (RunElectronicPayment(table, line, *method, result) == 0) return false;
    // A reply of 1 keeps the line's amount even when it paid another: the outside application
    // signals a split through its paycodes.
    if (result.lines.empty()) {
      paid.push_back(line);
    } else {
      // A line of 50 answered with paycodes of 30 and 20 is replaced by those two lines.
      paid.insert(paid.end(), result.lines.begin(), result.lines.end());
    }
  }
  record.SetPayments(paid);
  return true;
}

// Passes on only the operation's return value; the details of the reply are dropped.
int RunEpayRefund(std::uint32_t instance_id, std::string_view date, std::string_view time,
                  double amount) {
  EpayResult result;
  return RunEpayPeriodOperation(instance_id, epay::kRefund, date, time, amount, result);
}

// Tries each matching device of this terminal in number order and stops at the first that returns
// 0. With no such device the result stays 1, so having nothing to do counts as success.
int AutoRefundOnPaymentTerminals(std::string_view date, std::string_view time, double amount) {
  constexpr std::uint32_t kIngenicoKind = 0x0b030000;
  int result = 1;
  for (std::uint32_t number = 1; number <= kHighestNumber && result != 0; ++number) {
    const std::uint32_t id = kIngenicoKind | number;
    const DriverInfo* info = FindDeviceInfo(id);
    if (!info || info->GetInt(kDeviceTerminalKey) != POSTO || info->GetInt("AUTO_REFUND") != 1) {
      continue;
    }
    result = RunEpayRefund(id, date, time, amount);
  }
  return result;
}
