/*
 * Records money movements between two entities and answers balance questions about the day.
 * Registration checks that the employee may use the cashiers involved, takes a number, stores the
 * row, and only then prints a coupon and warns about a full till. Storing posts client accounts
 * and inserts the row in one transaction, and leaves the drawers for after the commit. Balances
 * come from a digest of the `cashier` table. In each movement the debt side receives the value and
 * the credit side gives it.
 */
#include "shop/cashier_movements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "core/error_queue.h"
#include "core/settings.h"
#include "core/translation.h"
#include "shop/business_day.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/table_index.h"
#include "tabledb/transaction.h"

namespace {

// Amounts are sums of doubles, so a tiny remainder has to count as zero.
constexpr double kZeroValue = 0.000001;
constexpr int kCouponTitleMask = 0x0F;
constexpr int kAnyNumber = -1;

bool IsZero(double value) { return std::fabs(value) < kZeroValue; }

bool IsCashierSide(CashierEntity type) { return type == CashierEntity::kCashier; }

bool IsCompensation(CashierEntity type, int number) {
  return type == CashierEntity::kOther && number == static_cast<int>(OtherEntity::kCompensation);
}

// One pair of sides and the coupon title it earns. Both types must match exactly; a number may be
// left open with `kAnyNumber`.
struct CouponNameRule {
  CashierEntity debt_type;
  int debt_number;
  CashierEntity credit_type;
  int credit_number;
  std::string_view title;
};

// Direction matters: a movement with other entity 3 as debt and a cashier as credit is a
// withdrawal, and the reverse is a handling fund. No two rules fit the same movement, so their
// order does not matter; a new rule that overlaps another would make it matter.
constexpr CouponNameRule kCouponNames[] = {
    {CashierEntity::kCashier, kAnyNumber, CashierEntity::kEmployeeAccount, kAnyNumber,
     "Loan\aLEN 20"},
    {CashierEntity::kOther, 1, CashierEntity::kCashier, kAnyNumber, "Purchase\aLEN 20"},
    {CashierEntity::kOther, 2, CashierEntity::kCashier, kAnyNumber, "Transported Bal.\aLEN 20"},
    {CashierEntity::kCashier, kAnyNumber, CashierEntity::kOther, 2, "Transported Bal.\aLEN 20"},
    {CashierEntity::kOther, 3, CashierEntity::kCashier, kAnyNumber, "Withdrawl\aLEN 20"},
    {CashierEntity::kCashier, kAnyNumber, CashierEntity::kOther, 3, "Handling Fund\aLEN 20"},
    {CashierEntity::kEmployeePurse, kAnyNumber, CashierEntity::kCashier, kAnyNumber,
     "Handling of Purse\aLEN 20"},
    {CashierEntity::kCashier, kAnyNumber, CashierEntity::kEmployeePurse, kAnyNumber,
     "Purse Total\aLEN 20"},
    {CashierEntity::kOther, 0, CashierEntity::kCashier, kAnyNumber, "Return receipt\aLEN 20"},
};

bool NumberMatches(int rule, int number) { return rule == kAnyNumber || rule == number; }

// The drawers of the movement's cashiers that open by themselves, the receiving one first.
void OpenMovementDrawers(const CashierMovement& movement, int employee) {
  const int drawer_cash_only = ProgramSettings.GetInt("DRAWERCASHONLY");
  // With DRAWERCASHONLY set, a movement paid by another method opens no drawer.
  if (movement.pay_method != kCashPayMethod && drawer_cash_only != 0) return;
  const std::pair<CashierEntity, int> sides[] = {
      {movement.debt_entity_type, movement.debt_entity_number},
      {movement.credit_entity_type, movement.credit_entity_number}};
  // Both sides are tried, so a transfer between two cashiers can open two drawers.
  for (const auto& [type, number] : sides) {
    if (!IsCashierSide(type)) continue;
    const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(number);
    if (definition && definition->auto_ != 0) {
      OpenDrawerWithAudit(number, definition->gaveta, employee, true);
    }
  }
}

// What should still lie in the till: the balance less the net compensation and the amounts already
// counted. A balance of 500 with 100 compensated and 50 counted leaves 350.
double TillValue(int cashier) {
  return EntityBalance(CashierEntity::kCashier, cashier) - CashierCompensationNet(cashier) -
         CashierCountedTotal(cashier);
}

// Only a cashier side is a till.
bool IsAboveTillLimit(CashierEntity type, int number, double limit) {
  return IsCashierSide(type) && TillValue(number) > limit;
}

}  // namespace

// Fills in what the caller knows and cuts the description to the column width. Document number,
// session number, date and hour are left for registration and storing to set.
CashierMovement MakeMovement(int doc_type, CashierEntity debt_type, int debt_number,
                             CashierEntity credit_type, int credit_number, int pay_method,
                             double value, std::string_view description) {
  return {.doc_type = doc_type,
          .debt_entity_type = debt_type,
          .debt_entity_number = debt_number,
          .credit_entity_type = credit_type,
          .credit_entity_number = credit_number,
          .pay_method = pay_method,
          .cashier_value = value,
          .description = std::string(description.substr(0, kMovementDescriptionWidth))};
}

// Checks, numbers, stores and prints one movement. It works on its own copy, so the caller does
// not see the number that is assigned.
MovementResult RegisterCashierMovement(CashierMovement movement, bool remote, const char* title,
                                       int employee, bool force) {
  // A zero movement counts as done although no row is written; `force` is the way to get a row for
  // it.
  if (IsZero(movement.cashier_value) && !force) return MovementResult::kStored;
  // Nobody at the terminal is one employee, whether it reads 0 or -1.
  const int acting = std::max(employee != 0 ? employee : CurrentEmployee(), kNoEmployee);
  // Both sides are checked before a number is taken, so a refused employee uses none up.
  if (IsCashierSide(movement.debt_entity_type) &&
      !IsCashierAvailableToEmployee(acting, movement.debt_entity_number, !remote)) {
    return MovementResult::kRefused;
  }
  if (IsCashierSide(movement.credit_entity_type) &&
      !IsCashierAvailableToEmployee(acting, movement.credit_entity_number, !remote)) {
    return MovementResult::kRefused;
  }
  const bool own_coupon = (MovementOperation(movement.doc_type) & kOwnCouponBit) != 0;
  bool print_coupon = false;
  if (own_coupon) {
    movement.nif.clear();
    // The number is part of the key that storing tests for duplicates, so it has to be assigned
    // first.
    if (!AssignMovementDocNumber(movement)) return MovementResult::kRefused;
    // A movement that touches a client account or a cashier count on either side prints no coupon.
    const auto without_coupon = [](CashierEntity type) {
      return type == CashierEntity::kClientAccount || type == CashierEntity::kCashierCount;
    };
    print_coupon = !without_coupon(movement.debt_entity_type) &&
                   !without_coupon(movement.credit_entity_type) &&
                   !IsMovementCouponExcluded(movement);
  }
  if (!StoreCashierMovement(movement, remote, acting, force)) return MovementResult::kRefused;
  // Printed once the row is stored, so that no coupon exists for a movement that does not.
  if (print_coupon) {
    PrintMovementCoupon(
        movement, title != nullptr ? std::string(title) : DefaultMovementTitle(movement.doc_type));
  }
  // Tested after storing, so that the new movement is included in the till value. It only warns
  // and never refuses.
  if (ProgramSettings.Exists("WARNTILLVALUE")) {
    const double limit = ProgramSettings.GetDouble("WARNTILLVALUE");
    if (IsAboveTillLimit(movement.debt_entity_type, movement.debt_entity_number, limit) ||
        IsAboveTillLimit(movement.credit_entity_type, movement.credit_entity_number, limit)) {
      QueueWarningDialog("Surpassed max value in till");
    }
  }
  return MovementResult::kStored;
}

// Writes the row and its account postings as one unit. True means that the movement is settled,
// which includes a zero one that was skipped; false means that no row was kept.
bool StoreCashierMovement(CashierMovement movement, bool remote, int employee, bool force) {
  const bool zero = IsZero(movement.cashier_value);
  if (zero && !force) return true;
  // Date, session number and hour are set here whatever the caller put in them, so rows always
  // carry the business date and not the calendar date.
  movement.cashier_date = GetLogicDate();
  movement.abs_number = static_cast<int>(CashCounter(kSessionCounter, 0).value_or(0));
  movement.cashier_hour = ClockHourText();
  // A forced movement keeps its pay method even outside the range, which is why the balance code
  // limits it again when it indexes by method.
  if (!force) movement.pay_method = std::clamp(movement.pay_method, 0, kPayMethodCount - 1);
  // A duplicate would leave the accounts posted and the drawer open for a movement that is not.
  if (cashier.ExistsByKey(movement.doc_type, movement.doc_number, movement.pay_method)) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Duplicated key for new register. Table:%s.", cashier.name()));
    return false;
  }
  Transaction transaction;
  if (!zero) {
    // The signs follow the client's view: a client who pays 20 into a cashier is the credit side
    // and gets +20, and a client who takes goods on account is the debt side and gets -20.
    PostClientAccountMovement(movement.debt_entity_type, movement.debt_entity_number,
                              -movement.cashier_value);
    PostClientAccountMovement(movement.credit_entity_type, movement.credit_entity_number,
                              movement.cashier_value);
  }
  // Returning here leaves the transaction without its commit, so the postings above do not stand
  // without their row.
  if (!cashier.Insert(movement) || !cashier.Save()) return false;
  if (!zero && !remote) {
    // The drawer opens only once the row is certain. The movement is captured by copy, so the
    // deferred call does not depend on this function's variables.
    AfterCommit([movement, employee] { OpenMovementDrawers(movement, employee); });
  }
  return transaction.Commit();
}

// Gives the movement the next number, unless its operation carries the bit that says it brings its
// own. False means that the counter gave no number, and the movement must then not be stored.
bool AssignMovementDocNumber(CashierMovement& movement) {
  if ((MovementOperation(movement.doc_type) & kKeepsNumberBit) != 0) return true;
  const std::optional<std::int64_t> number = CashCounter(kMovementCounter, 1);
  if (!number) return false;
  movement.doc_number = static_cast<int>(*number);
  return true;
}

// Does nothing for other entity types, so callers can pass both sides without testing them.
void PostClientAccountMovement(CashierEntity type, int number, double amount) {
  if (type != CashierEntity::kClientAccount) return;
  std::optional<ClientRow> client = gtrlmcli.FindByKey(number);
  if (!client) {
    QueueErrorDialog(ErrorType::kClientAccount, "Cannot process movement: Unknown Client.");
    return;
  }
  if (amount > 0) {
    client->total_credit += amount;
  } else {
    // The amount is zero or negative here, so subtracting it raises the debt: -20 adds 20 to
    // `total_debt` and lowers the balance by 20.
    client->total_debt -= amount;
  }
  client->balance += amount;
  if (gtrlmcli.Update(*client)) static_cast<void>(gtrlmcli.Save());
}

namespace {

// The day's balances, kept up to date as movements are added: a movement costs the same on a busy
// day as on an empty one.
struct DayBalances {
  struct Entity {
    double total = 0;
    PayMethodAmounts per_method{};
  };
  std::map<std::pair<CashierEntity, int>, Entity> entities;
  std::map<int, double> compensation_net;  // By cashier.
  std::map<int, double> counted;           // By cashier.
};

// Adds one row to the running totals. The value is added on one side and taken off on the other,
// so the totals of all entities sum to zero: 50 from cashier 1 to cashier 2 gives -50 and +50.
void AddToBalances(DayBalances& balances, const CashierMovement& row) {
  const int method = std::clamp(row.pay_method, 0, kPayMethodCount - 1);
  DayBalances::Entity& debt = balances.entities[{row.debt_entity_type, row.debt_entity_number}];
  debt.total += row.cashier_value;
  debt.per_method[method] += row.cashier_value;
  // A map keeps its elements in place on insertion, so `debt` stays valid here.
  DayBalances::Entity& credit =
      balances.entities[{row.credit_entity_type, row.credit_entity_number}];
  credit.total -= row.cashier_value;
  credit.per_method[method] -= row.cashier_value;
  // Net compensation is seen from the cashier: what it receives from the compensation entity adds,
  // and what it gives back, below, subtracts.
  if (IsCashierSide(row.debt_entity_type) &&
      IsCompensation(row.credit_entity_type, row.credit_entity_number)) {
    balances.compensation_net[row.debt_entity_number] += row.cashier_value;
  }
  if (IsCashierSide(row.credit_entity_type) &&
      IsCompensation(row.debt_entity_type, row.debt_entity_number)) {
    balances.compensation_net[row.credit_entity_number] -= row.cashier_value;
  }
  // A counted amount is a transfer from a cashier's count to that same count. Its two halves
  // cancel in the entity totals, so the amount would be lost without this separate sum. Pay method
  // 0 is left out.
  if (MovementOperation(row.doc_type) == kTransfer && row.pay_method != 0 &&
      row.debt_entity_type == CashierEntity::kCashierCount &&
      row.credit_entity_type == CashierEntity::kCashierCount &&
      row.debt_entity_number == row.credit_entity_number) {
    balances.counted[row.debt_entity_number] += row.cashier_value;
  }
}

const DayBalances& CurrentBalances() {
  static const TableDigest<CashierMovement, DayBalances> balances(cashier, AddToBalances);
  return balances.Get();
}

// Looks up without inserting, so asking about a cashier with no movements leaves the shared map
// unchanged.
template <typename Key, typename Value>
Value ValueOr(const std::map<Key, Value>& values, const Key& key, Value fallback) {
  const auto found = values.find(key);
  return found == values.end() ? fallback : found->second;
}

}  // namespace

// An entity without movements has balance 0. The optional array is then filled with zeros as well,
// so a caller may reuse it without clearing it.
double EntityBalance(CashierEntity type, int number, PayMethodAmounts* per_method) {
  const DayBalances& balances = CurrentBalances();
  const auto found = balances.entities.find({type, number});
  if (found == balances.entities.end()) {
    if (per_method != nullptr) per_method->fill(0);
    return 0;
  }
  if (per_method != nullptr) *per_method = found->second.per_method;
  return found->second.total;
}

// What the giving side can hand out in the movement's own pay method; money held in other methods
// does not count. A side that is not a cashier has no limit, and the largest double makes a
// comparison with any ordinary amount pass.
double SourceCashierBalance(const CashierMovement& movement) {
  if (!IsCashierSide(movement.credit_entity_type)) return std::numeric_limits<double>::max();
  PayMethodAmounts amounts{};
  EntityBalance(CashierEntity::kCashier, movement.credit_entity_number, &amounts);
  return amounts[std::clamp(movement.pay_method, 0, kPayMethodCount - 1)];
}

double CashierCompensationNet(int cashier_code) {
  return ValueOr(CurrentBalances().compensation_net, cashier_code, 0.0);
}

double CashierCountedTotal(int cashier_code) {
  return ValueOr(CurrentBalances().counted, cashier_code, 0.0);
}

std::string FormatEntityName(CashierEntity type, int number) {
  switch (type) {
    case CashierEntity::kCashier: return TranslateText("Cashier %d", number);
    case CashierEntity::kEmployeePurse: return TranslateText("Purse of emp. %d", number);
    case CashierEntity::kClientAccount: return TranslateText("client account %d", number);
    case CashierEntity::kEmployeeAccount: return TranslateText("employee account %d", number);
    case CashierEntity::kOther: {
      constexpr std::string_view kOthers[] = {"sales", "purchases", "transport", "compensation"};
      // Numbers run from 0, sales, to 3, compensation; outside that range the name is empty, as it
      // is for a cashier count.
      if (number < 0 || number >= static_cast<int>(std::size(kOthers))) return {};
      return TranslateText(kOthers[number]);
    }
    case CashierEntity::kCashierCount: break;
  }
  return {};
}

std::string MovementCouponName(const CashierMovement& movement) {
  std::string_view name = "Coupon\aLEN 20";
  // Runs through the whole table, so a later match would replace an earlier one. With no match the
  // general coupon title stays.
  for (const CouponNameRule& rule : kCouponNames) {
    if (rule.debt_type == movement.debt_entity_type &&
        NumberMatches(rule.debt_number, movement.debt_entity_number) &&
        rule.credit_type == movement.credit_entity_type &&
        NumberMatches(rule.credit_number, movement.credit_entity_number)) {
      name = rule.title;
    }
  }
  return std::string(name);
}

std::string DefaultMovementTitle(int doc_type) {
  // The labels are masked like the value, so operations that differ only above the low four bits
  // share a title. An operation with none of the three patterns gets an empty title.
  switch (MovementOperation(doc_type) & kCouponTitleMask) {
    case kTillReceipt& kCouponTitleMask: return "Till Receipts\aLEN 20";
    case kTillOutgoing& kCouponTitleMask: return "Till Outgoings\aLEN 20";
    case kTransfer& kCouponTitleMask: return "Transfer\aLEN 20";
    default: return {};
  }
}

// Types up to the employee account use their own code. The numbered other entities each get a code
// of their own by adding their number to that of `kOther`.
int ExclusionEntityDigit(CashierEntity type, int number) {
  const int code = static_cast<int>(type);
  if (code >= 0 && code <= static_cast<int>(CashierEntity::kEmployeeAccount)) return code;
  return static_cast<int>(CashierEntity::kOther) + number;
}

bool IsMovementCouponExcluded(const CashierMovement& movement) {
  const auto digit = [](CashierEntity type, int number) {
    return static_cast<char>('0' + ExclusionEntityDigit(type, number));
  };
  // The credit side comes first: EXCL13 concerns movements from the entity with digit 1 to the one
  // with digit 3.
  const std::string key = {'E',
                           'X',
                           'C',
                           'L',
                           digit(movement.credit_entity_type, movement.credit_entity_number),
                           digit(movement.debt_entity_type, movement.debt_entity_number)};
  const std::optional<int> value = FindConfigInt(key);
  // The presence of the key excludes the coupon, even with the value 0; only -1 or a missing key
  // lets it print.
  return value && *value != -1;
}

// Several document types share an operation, so the mapping cannot be turned back into a document
// type: 2 and 5 both give 18. Types not listed give 17.
int DocTypeToCashierOperation(int document_type) {
  switch (document_type) {
    case 2:
    case 5: return 18;
    case 8: return 20;
    case 9:
    case 17: return 21;
    case 10: return 22;
    case 11:
    case 14: return 23;
    case 12:
    case 15: return 24;
    case 13:
    case 16: return 25;
    case 18: return 26;
    default: return 17;
  }
}

// Finds the `nif` stored with a document's cashier rows. It first looks for the variant of the
// operation, numbered by the header's process, and only when there is none for the plain operation
// under the document number. For type 8 that means 20 + `kMovementVariant`, then 20.
std::string FindDocumentByTypeAndNumber(const Table<CashierMovement>& day,
                                        const DocumentHeaderRow& header) {
  const int operation = DocTypeToCashierOperation(header.doc_type);
  std::vector<CashierMovement> rows;
  if (operation < kMovementVariant) {
    rows = day.RowsByFields(&CashierMovement::doc_type, operation + kMovementVariant,
                            &CashierMovement::doc_number, header.process);
  }
  if (rows.empty()) {
    rows = day.RowsByFields(&CashierMovement::doc_type, operation, &CashierMovement::doc_number,
                            header.doc_number);
  }
  std::string first;
  for (const CashierMovement& row : rows) {
    // Taking the smallest non-empty text makes the answer independent of row order. The comparison
    // is by characters, so "10" comes before "9".
    if (!row.nif.empty() && (first.empty() || row.nif < first)) first = row.nif;
  }
  return first;
}

// Pairs a receipt with the sale it pays: same client, session number, pay method and exactly the
// same value, with the money going to a cashier. A part payment therefore does not match, and two
// equal sales to one client in a session cannot be told apart here.
bool SettlesClientSale(const CashierMovement& receipt, const CashierMovement& sale) {
  return receipt.credit_entity_type == CashierEntity::kClientAccount &&
         sale.debt_entity_type == CashierEntity::kClientAccount &&
         receipt.credit_entity_number == sale.debt_entity_number &&
         receipt.debt_entity_type == CashierEntity::kCashier &&
         receipt.abs_number == sale.abs_number && receipt.pay_method == sale.pay_method &&
         receipt.cashier_value == sale.cashier_value;
}
