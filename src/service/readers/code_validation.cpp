/*
 * Decides whether a code from a reader is accepted and carries out what follows.
 * ProcessReaderCode() runs Validate(), which checks the prefix and branches on the reader's mode,
 * and then, outside the normal mode, Act(), which answers the gate or credits the dispenser.
 * Unique codes go through VerifyUidCode(), table cards through the reader's table rule; both can
 * place products on a table with RequestProductsToTable(). The outcome carries 0 for an accepted
 * code, or else a result and usually a reason.
 */
#include "service/readers/code_validation.h"

#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/beverage_credits.h"
#include "devices/device_drivers.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "network/employees/clock_state.h"
#include "network/unique_code_requests.h"
#include "screen/input.h"
#include "service/closing/table_hold.h"
#include "service/customer_display.h"
#include "service/lines/computed_lines.h"
#include "service/readers/card_reader.h"
#include "service/reservations/meal_reservation_table.h"
#include "service/tables/mesa.h"
#include "service/tables/request_result.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/product_utilities.h"
#include "shop/startup_defaults.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::size_t kMisalignedLength = 12;
constexpr std::size_t kFramedLength = 14;
constexpr std::uint32_t kOutputKind = 0x01010000;

// The detail is a translation key, or with `translated` a text that was translated already.
void Show(const Device02010000& reader, std::string_view title, std::string_view detail,
          bool translated = false) {
  const int display = reader.settings.GetInt("UIDDISPLAY");
  if (display == 0) return;
  CustomerDisplayShowItem(1, TranslateText(title), 0, false,
                          translated ? std::string(detail) : TranslateText(detail), 0, false,
                          display);
}

void Debug(std::string_view text) { LogMessage(LogClass::kDebug, 3, "%s", text); }

bool Decodes(std::string_view code, const UidReaderSettings& series) {
  UidCodeKey key;
  return VerifyUidCode(UidOperation::kDecodeOnly, code, series, key) == kUidValid;
}

// A scanner that read an interleaved 2-of-5 code out of step gives its digits turned round, or
// one short; the first reading that decodes is the code.
std::string RepairMisalignedRead(std::string code, const UidReaderSettings& series) {
  // A 14-character reading loses its first and last characters: 01234567890123 becomes
  // 123456789012. Readings of any other length but 12 are returned as they came.
  if (code.size() == kFramedLength) code = code.substr(1, kMisalignedLength);
  if (code.size() != kMisalignedLength || Decodes(code, series)) return code;
  // The last digit is dropped and a computed one put in front. For 123456789012 the computed digit
  // is 0, so 012345678901 is tried.
  std::string turned = std::to_string(MisalignedCodeCheckDigit(code)) + code.substr(0, 11);
  if (Decodes(turned, series)) return turned;
  // Only a reading that starts with 0 is tried as one digit short: 012345678901 loses the 0, and
  // 12345678901 is tried with each last digit from 0 to 9 until one decodes.
  if (code[0] != '0') return code;
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string shifted = code.substr(1) + digit;
    if (Decodes(shifted, series)) return shifted;
  }
  return code;
}

struct UidErrorText {
  int result;
  std::string_view detail;
  std::string_view reason;
};
constexpr UidErrorText kUidErrors[] = {
    {kUidInvalid, "Invalid code\aLEN 20",
     "code is invalid probably due to bad UID secret code\acontrol data"},
    {kUidWrongStore, "Invalid store code\aLEN 20", "code has invalid store code\acontrol data"},
    {kUidWrongItem, "Invalid product code\aLEN 20", "code has invalid product code\acontrol data"},
    {kUidOutOfDate, "Invalid date\aLEN 20", "code has invalid date / session\acontrol data"},
    {kUidUsed, "Code already used\aLEN 20", "code already used\acontrol data"},
    {kUidFileError, "Configuration Error\aLEN 20", "could not open counter file\acontrol data"},
};

void ReportUidError(const Device02010000& reader, int result, const UidCodeKey& key,
                    std::string_view code, CodeOutcome& outcome) {
  for (const UidErrorText& error : kUidErrors) {
    if (error.result != result) continue;
    // The display gets the short detail, while the outcome gets the longer reason.
    Show(reader, "UID error", error.detail);
    outcome.reason = TranslateText(error.reason);
    if (result == kUidWrongStore) {
      LogMessage(LogClass::kDebug, 3, "bar code reader: code has invalid store code (%d)",
                 key.store);
    } else if (result == kUidUsed) {
      LogMessage(LogClass::kDebug, 3, "bar code reader: code (%s) already used", code);
    } else {
      Debug(outcome.reason);
    }
    return;
  }
  // A code the server reserved, or one it did not answer for, is refused without a text.
}

// One more portion of the product used today by the regular client, counted on the row as stored,
// beside those that other gates count at the same moment.
void RecordReservedPortionUsed(int product) {
  const DayNumber today = GetLogicDate();
  const int meal = GetCurrentDailyMeal();
  const int store = GetStoreNumber();
  const bool stored = ChangeMealReservations([&] {
    MealReservationRow row =
        gtrltres.RowOrEmpty(today, meal, kRegularReservationClient, product, store);
    // The key fields are written even when the row was found, so that a row missing until now is
    // inserted under its key.
    row.data = today;
    row.refeicao = meal;
    row.cliente = kRegularReservationClient;
    row.artigo = product;
    row.loja = store;
    row.qt_cons += 1;
    return gtrltres.InsertOrUpdate(row);
  });
  // A failure is only logged: the product is already requested to the table by then, and the code
  // still goes on to be marked.
  if (!stored) {
    LogMessage(LogClass::kDebug, 1, "bar code reader: the used portion could not be stored");
  }
}

// The steps run as check, reserve, request, count, mark, release. Reserving and releasing happen
// only when the reader has a target table and the code names a product; otherwise a checked code
// is just marked.
CodeOutcome ValidateUniqueCode(Device02010000& reader, std::string code) {
  CodeOutcome outcome;
  const UidReaderSettings& series = reader.uid_series();
  // Works on a copy, so the log in Act() still shows the code as it was read.
  if (ProgramSettings.GetInt("AllowMisalignedITF") != 0) code = RepairMisalignedRead(code, series);
  UidCodeKey key;
  outcome.result = VerifyUidCode(UidOperation::kCheck, code, series, key);
  if (outcome.result != kUidValid) {
    ReportUidError(reader, outcome.result, key, code, outcome);
    return outcome;
  }
  const int target = reader.settings.GetInt("TARGETTABLE");
  const bool requests = target != 0 && key.item != 0;
  if (requests) {
    // The code is held from here to its mark, so that a ticket read at two gates at once is
    // requested to the table once: the other reader's check answers that it is reserved.
    outcome.result = VerifyUidCode(UidOperation::kReserve, code, series, key);
    if (outcome.result != kUidValid) return outcome;
    const int employee = reader.settings.GetInt("TARGETEMP");
    const int reservation_product = StartupDefaults.reservation_use_product;
    if (RequestProductsToTable(target, employee, reservation_product, std::nullopt, key.item,
                               std::nullopt, outcome.reason) != 0) {
      // The request failed, so the hold is dropped and the same ticket can be presented again.
      static_cast<void>(VerifyUidCode(UidOperation::kRelease, code, series, key));
      Show(reader, "UID error", "Could not request to table\aLEN 20");
      LogMessage(LogClass::kDebug, 3, "bar code reader: %s", outcome.reason);
      outcome.result = kReservedProductFailed;
      return outcome;
    }
    RecordReservedPortionUsed(key.item);
    Debug("bar code reader: sent request to table");
  }
  Show(reader, "UID message", "Valid code\aLEN 20");
  outcome.result = VerifyUidCode(UidOperation::kMark, code, series, key);
  // Released after the mark, so that another gate does not find the code free between the two
  // calls.
  if (requests) static_cast<void>(VerifyUidCode(UidOperation::kRelease, code, series, key));
  if (outcome.result != kUidValid) ReportUidError(reader, outcome.result, key, code, outcome);
  return outcome;
}

// Empty when the card is valid, else why not.
std::string TableCardRefusal(const Device02010000& reader, std::string_view code) {
  const int number = ParseInt(code);
  Mesa* table = FindMesa(number);
  if (table == nullptr) return TranslateText("unknown table %d\aLEN 20", number);
  const auto rule = static_cast<TableCardRule>(reader.settings.GetInt("TABLE_MODE"));
  const std::string no_access = TranslateText("No access.\aLEN 20");
  switch (rule) {
    case TableCardRule::kNotUsed:
      return table->State() == TableStatus::kUnused ? std::string() : no_access;
    case TableCardRule::kBeingUsed: return table->is_open() ? std::string() : no_access;
    case TableCardRule::kFreeAlreadyUsed:
      // Not being open is not enough here: the table must also have been used today, which kFree
      // does not ask.
      return !table->is_open() && table->State() == TableStatus::kUsedToday ? std::string()
                                                                            : no_access;
    case TableCardRule::kFree: return !table->is_open() ? std::string() : no_access;
    case TableCardRule::kPaid: {
      double amount = 0;
      // Only a table with nothing left to pay passes; the other answers differ in the reason
      // given.
      switch (table->ClosingValueCheck(&amount)) {
        case ClosingValue::kNothingToPay: return {};
        case ClosingValue::kBlacklisted: return TranslateText("blacklisted card\aLEN 20");
        case ClosingValue::kInactiveSeries: return TranslateText("inactive card\aLEN 20");
        case ClosingValue::kToPay: return no_access;
      }
      return no_access;
    }
    // This rule does more than check: it requests the consumption product at the card series'
    // minimum value, in the name of TARGETEMP, and grants access only if that request succeeds. A
    // table that is already open is refused first, so the product is not requested on it again.
    case TableCardRule::kActivate: {
      if (table->is_open()) return TranslateText("Card already active\aLEN 20");
      const int employee = reader.settings.GetInt("TARGETEMP");
      const std::optional<CardSeriesRow> series = table->FindCardSeries();
      if (!series) return TranslateText("card not in series\aLEN 20");
      const int product = PickConsumptionProduct(*table, employee);
      if (product <= 0) return no_access;
      std::string reason;
      if (RequestProductsToTable(number, employee, product, series->minvalue, 0, std::nullopt,
                                 reason) != 0) {
        return reason;
      }
      return {};
    }
  }
  // A stored rule that matches no enumerator ends here and is refused.
  return no_access;
}

CodeOutcome ValidateTableCard(const Device02010000& reader, std::string_view code) {
  CodeOutcome outcome;
  outcome.reason = TableCardRefusal(reader, code);
  // Emptiness is the only sign of a valid card, so each refusal has to come with a text.
  if (!outcome.reason.empty()) {
    outcome.result = kCodeRefused;
    Show(reader, "Validation error\aLEN 20", outcome.reason, true);
    LogMessage(LogClass::kDebug, 3, "bar code reader: %s", outcome.reason);
    return outcome;
  }
  Show(reader, "Valid card:\aLEN 20", "Access granted.\aLEN 20");
  return outcome;
}

CodeOutcome Validate(Device02010000& reader, std::string_view code_as_read) {
  const CardMode mode = reader.mode();
  std::string_view code = code_as_read;
  if (const std::string& prefix = reader.prefix(); !prefix.empty()) {
    // The prefix may stand anywhere, and what precedes it is dropped with it: the prefix ; in
    // xx;123 is found at 2 and leaves 123.
    const std::size_t found = code.find(prefix);
    if (found == std::string_view::npos) {
      if (mode == CardMode::kAccessControl) Show(reader, "UID error", "Invalid code\aLEN 20");
      CodeOutcome outcome{
          kCodeRefused, TranslateText("prefix (%s) not found on code read\acontrol data", prefix)};
      Debug(outcome.reason);
      return outcome;
    }
    code = code.substr(found + prefix.size());
  }
  switch (mode) {
    case CardMode::kNormal: reader.Deliver(code); return {};
    case CardMode::kTables: return ValidateTableCard(reader, code);
    case CardMode::kAccessControl:
    // Unique codes are verified as read, prefix included; only the screens and the table rules get
    // the part after it.
    case CardMode::kBeverage: return ValidateUniqueCode(reader, std::string(code_as_read));
  }
  return {};
}

// The gate modes answer the device both ways and log each decision, even with no gate configured.
// The beverage mode acts on an accepted code only.
void Act(const Device02010000& reader, std::string_view code, const CodeOutcome& outcome) {
  const CardMode mode = reader.mode();
  if (mode == CardMode::kAccessControl || mode == CardMode::kTables) {
    if (const int gate = reader.settings.GetInt("UIDDEV"); gate != 0) {
      const bool granted = outcome.result == 0;
      const std::uint8_t message[] = {granted ? kAccessGranted : kAccessDenied, 0};
      SendDeviceMessage(MakeInstanceId(kOutputKind, static_cast<std::uint32_t>(gate)), message);
      if (granted) Debug("bar code reader: sent request to open access control device");
    }
    if (outcome.result == 0) {
      LogMessage(LogClass::kControl, 1, "[AUTO] ACCESS_GRANTED, code:%s [DESC] %s, %s:%s", code,
                 TranslateText("Access granted"), TranslateText("code"), code);
    } else {
      LogMessage(LogClass::kControl, 1,
                 "[AUTO] ACCESS_DENIED, code:%s, error_type:%d [DESC] %s, %s:%s, %s:%s", code,
                 outcome.result, TranslateText("Access denied"), TranslateText("code"), code,
                 TranslateText("error type"), outcome.reason);
    }
    return;
  }
  if (mode != CardMode::kBeverage || outcome.result != 0) return;
  const int dispenser = reader.settings.GetInt("UIDBEVDEV");
  if (dispenser == 0) return;
  // The shared pointer keeps the driver alive during the call; it is null when no such device is
  // found running, and then no credit is given.
  const std::shared_ptr<DeviceDriver> driver =
      FindRunningDevice(MakeInstanceId(kOutputKind, static_cast<std::uint32_t>(dispenser)));
  if (driver && AddBeverageCredits(*driver, reader.settings.GetInt("UIDBEVCLASS"), 1.0)) {
    Debug("bar code reader: sent request to beverage dispenser");
  }
}

}  // namespace

// Adds the first 12 digits with weights 3, 1, 3, 1 and so on, and gives what is missing to the
// next multiple of 10. For 123456789012 that is 3 * 26 + 22 = 100, so the digit is 0.
int MisalignedCodeCheckDigit(std::string_view code) {
  int sum = 0;
  for (std::size_t i = 0; i < code.size() && i < kMisalignedLength; ++i) {
    // The double remainder brings characters other than digits into 0 to 9 as well: a space gives
    // -16, then -6, then 4.
    const int digit = ((code[i] - '0') % 10 + 10) % 10;
    sum += i % 2 == 0 ? 3 * digit : digit;
  }
  return (10 - sum % 10) % 10;
}

CodeOutcome ProcessReaderCode(Device02010000& reader, std::string_view code_as_read) {
  const std::string code(code_as_read);
  const CodeOutcome outcome = Validate(reader, code);
  if (reader.mode() != CardMode::kNormal) Act(reader, code, outcome);
  return outcome;
}

// Puts one unit of each product on the table in a single request. The checks before the lock only
// refuse, so nothing has to be unlocked after them. The reason is set only when the result is not
// 0.
int RequestProductsToTable(int table_number, int employee, int first_product,
                           std::optional<double> first_price, int second_product,
                           std::optional<double> second_price, std::string& reason) {
  Mesa* table = FindMesa(table_number);
  if (table == nullptr) {
    reason = TranslateText("table %d does not exist\acontrol data", table_number);
    return kCodeRefused;
  }
  if (!IsEmployeeClockedIn(employee)) {
    reason = TranslateText("employee %d is not in session\acontrol data", employee);
    return kCodeRefused;
  }
  if (!gtrlmemp.ExistsByKey(employee)) {
    reason = TranslateText("employee %d record no found\acontrol data", employee);
    return kCodeRefused;
  }
  if (!table->EmployeeMayAccess(employee)) {
    reason = TranslateText("employee %d doesn't have access to table %d\acontrol data", employee,
                           table_number);
    return kCodeRefused;
  }
  ListaDetalhe lines;
  LineSelection selection;
  const int price_level = GetConfigInt("RESPEU");
  for (const auto& [product, price] :
       {std::pair{first_product, first_price}, std::pair{second_product, second_price}}) {
    // 0 or less means no product, so either place may be left out; with both out the list stays
    // empty and the request is refused.
    if (product <= 0) continue;
    // A given price wins, even 0. Otherwise RESPEU chooses: 3 takes price index 2 of the product,
    // and 0 the price the table has for this employee.
    const double unit_price = price              ? *price
                              : price_level != 0 ? GetProductPrice(product, price_level - 1)
                                                 : table->ProductPrice(employee, product);
    lines.AddProduct(product, 1, unit_price, employee, selection, table, false);
  }
  if (lines.empty()) {
    reason = TranslateText("No access.\aLEN 20");
    return kCodeRefused;
  }
  // Once the lock is held, each path must reach Unlock(), which is why the result of the request
  // is judged only after it.
  if (table->RetryLockWhileShort(0) != 0) {
    reason = TranslateText("table %d is being used\acontrol data", table_number);
    return kCodeRefused;
  }
  // The wait for the lock may have loaded the table again.
  table = FindMesa(table_number);
  lines.Recompute();
  const RequestResult result =
      table->AddRequestRedirect(lines, employee, 0, ThisTerminalOrigin(), 0, true);
  const bool stored = table->Unlock(true);
  PostRefreshEvent();
  if (result != RequestResult::kOk) {
    reason = RequestResultText(result);
    return kCodeRefused;
  }
  // The request may be accepted and still not be stored on unlocking, so both results have to be
  // good.
  if (!stored) {
    reason = RequestResultText(RequestResult::kNotStored);
    return kCodeRefused;
  }
  return 0;
}
