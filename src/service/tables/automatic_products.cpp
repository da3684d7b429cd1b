/*
 * Expands a request with the lines that the rules in gtrltaut bring, and settles the source tables
 * that some of those lines are taken from. AddAutomaticProducts appends the event lines, then
 * replaces each request line by what its own rules make of it, while lines owed by another table
 * gather in a ListaTransf. If anything was added, a check pass locks those tables and tries the
 * removal on copies. Its locks outlive the call, so a successful check has to be followed either
 * by taking and finishing or by ReleaseSourceTables.
 */
#include "service/tables/automatic_products.h"

#include <cmath>

#include "core/money.h"
#include "core/settings.h"
#include "printing/request_origins.h"
#include "screen/entry_dialog.h"
#include "service/happy_hour.h"
#include "service/lines/computed_lines.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "shop/business_day.h"
#include "shop/fecho_mesa.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/shared_values.h"

namespace {

// Where the rules of an area's events begin: the area's code plus these.
constexpr int kClosingRules = 100;
// The ranges stay apart only while area codes are below 100: area 3 uses 3, 103, 203 and 303, and
// an area 103 would share 103 with its closing rules.
constexpr int kServerClosingRules = 200;
constexpr int kNewDayRules = 300;
// A product's rules are at its code plus this.
constexpr int kProductRules = 1000;
constexpr int kRoundQuantity = 0x1;
// The digits that the question for a closing rule's quantity takes.
constexpr int kQuantityDigits = 4;

// The price field 1..5 of the product.
double PriceOfField(const ProductRow& product, int field) {
  // Rules count the price fields from 1 and GetProductPrice counts from 0, so field 1 is index 0.
  return GetProductPrice(product.code, field - 1);
}

// Four persons with a factor of 0.5 and a fixed quantity of 1 give 4 * 0.5 + 1 = 3.
double RuleQuantity(const AutoProductRow& rule, const Mesa& table) {
  double quantity = table.opening.persons * rule.factor + rule.qnt;
  // The small addition keeps a half that binary arithmetic left slightly low from being rounded
  // down.
  if (rule.flag & kRoundQuantity) quantity = RoundToWhole(quantity + 0.0001);
  return quantity;
}

// A rule's price from 1 to 5 picks that price field of the product; any other value falls back to
// the price the table gives this employee.
double RulePrice(const AutoProductRow& rule, const ProductRow& product, const Mesa& table,
                 int employee) {
  return rule.price >= 1 && rule.price <= 5 ? PriceOfField(product, rule.price)
                                            : table.ProductPrice(employee, product.code);
}

// A line for another table goes to that table's transfer, and stands here as registered.
void RouteToSource(const AutoProductRow& rule, LinhaDetalhe& line, const Mesa& table,
                   ListaTransf& transfers, bool keep_here) {
  // A table number of 0, or the table's own number, means that the line has no source elsewhere.
  // The copy is made before the state changes, so the transfer does not carry the state set here.
  if (rule.table_id != 0 && rule.table_id != table.number() && !keep_here) {
    transfers.AddLine(rule.table_id, line.Clone());
    line.state = IsConfigOn("PAUTOR") ? LineState::kAutomaticElsewhere : LineState::kRegistered;
  } else {
    line.state = LineState::kNew;
  }
}

bool EventRuleApplies(int code, int area, TableEvents events) {
  return (code == area && events.Has(TableEvent::kOpening)) ||
         (code == area + kClosingRules && events.Has(TableEvent::kClosing)) ||
         (code == area + kServerClosingRules && events.Has(TableEvent::kClosingOnServer)) ||
         (code == area + kNewDayRules && events.Has(TableEvent::kNewBusinessDay));
}

// The lines of the rules of the events; 3 when a rule names an unknown product.
RequestResult AddEventLines(TableEvents events, ListaDetalhe& request, int area, int employee,
                            Mesa& table, ListaTransf& transfers, bool& added) {
  // An unknown product does not stop the loop: the other rules still add their lines, and the
  // caller learns of it from the result.
  RequestResult result = RequestResult::kOk;
  ListaDetalhe automatic;
  if (events.Has(TableEvent::kOpening)) AddSeriesConsumptionLine(table, automatic, employee);
  for (const AutoProductRow& rule : gtrltaut) {
    if (!EventRuleApplies(rule.code, area, events)) continue;
    const auto product = gtrlmart.FindByKey(rule.product_code);
    if (!product) {
      result = RequestResult::kUnknownAutomaticProduct;
      continue;
    }
    double quantity = RuleQuantity(rule, table);
    // Only a rule of the terminal's closing asks for a missing quantity; rules of the server's
    // closing have another code and never open the question.
    if (!IsNonZeroAmount(quantity) && rule.code == area + kClosingRules) {
      quantity = AskInteger(product->short_name, kQuantityDigits);
    }
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(
        product->code, quantity, RulePrice(rule, *product, table, employee), employee);
    line.is_addon = product->product_type == ProductType::kAddOn;
    line.promotion = IsPromotionMenu(product->code) ? 1 : 0;
    RouteToSource(rule, line, table, transfers, false);
    automatic.AppendAndRecompute(std::move(line));
  }
  added = added || !automatic.empty();
  // Once in the request these lines are treated like ordered ones, so the caller's loop also
  // applies product and happy hour rules to them.
  request.AppendListAndRecompute(automatic);
  return result;
}

// The lines that one ordered line brings, in its place; 3 when a rule names an unknown product.
RequestResult LinesForOrdered(const LinhaDetalhe& ordered, int area, int employee, Mesa& table,
                              ListaTransf& transfers, ListaDetalhe& made) {
  const AreaRow area_row = gtrltloc.RowOrEmpty(area);
  std::vector<AutoProductRow> rules;
  const int happy_hour = AreaHappyHourNumber(area);
  // A line that already belongs to a promotion gets no happy hour rules, but its product rules
  // still apply.
  if (happy_hour != kNoHappyHour && ordered.promotion == 0) {
    // Happy hour rules are stored under the negated number of the happy hour, which is how the
    // loop below tells them from product rules.
    rules = gtrltaut.RowsWithKey(-happy_hour, ordered.product_code);
  }
  for (const AutoProductRow& rule : gtrltaut.RowsWithKey(ordered.product_code + kProductRules)) {
    rules.push_back(rule);
  }
  for (const AutoProductRow& rule : rules) {
    const auto product = gtrlmart.FindByKey(rule.product_code);
    if (!product) return RequestResult::kUnknownAutomaticProduct;
    if (rule.code < 0) {
      const double price = product->change_sale_price
                               ? ordered.base_price
                               : PriceOfField(*product, HappyHourPriceIndex(area, happy_hour) + 1);
      // Has to come before the division by the same quantity below.
      if (!IsNonZeroAmount(rule.qnt)) continue;
      // The price is divided by the rule's quantity so that the value is kept: one piece at 3.00
      // under a rule of 2 becomes two pieces at 1.50.
      LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product->code, ordered.qnt * rule.qnt,
                                                         price / rule.qnt, ordered.employee_code);
      line.promotion = ordered.promotion;
      line.relation_seq_number = happy_hour;
      line.is_addon = ordered.is_addon;
      line.state = LineState::kNew;
      made.AppendAndRecompute(std::move(line));
      continue;
    }
    double price = 0;
    // In such an area the products that come along cost nothing, while the ordered product, when a
    // rule names it again, is priced by the branches below.
    if (area_row.mloc_autf.Has(AreaOption::kAutomaticArticlesFree) &&
        product->code != ordered.product_code) {
      price = 0;
    } else if (product->change_sale_price) {
      price = ordered.base_price;
    } else {
      price = RulePrice(rule, *product, table, employee);
    }
    const double per_unit = RuleQuantity(rule, table);
    if (!IsNonZeroAmount(per_unit)) continue;
    // The rule's quantity counts for each ordered unit: a rule giving 2 on an order of 3 makes a
    // line of 6.
    LinhaDetalhe line =
        LinhaDetalhe::CreateForProduct(product->code, per_unit * ordered.qnt, price, employee);
    line.promotion = ordered.promotion;
    // Passes the menu's price difference on to the line: a menu listed at 10.00 and ordered at
    // 8.50 lowers the line's base price by 1.50.
    if (ordered.promotion != 0 && IsPromotionMenu(ordered.product_code)) {
      line.base_price -= table.ProductPrice(employee, ordered.product_code) - ordered.base_price;
    }
    line.is_addon = ordered.is_addon || product->product_type == ProductType::kAddOn;
    RouteToSource(rule, line, table, transfers, area_row.mloc_aut2.Has(AreaOption2::kRefund));
    made.AppendAndRecompute(std::move(line));
  }
  return RequestResult::kOk;
}

// Does nothing for an unknown number or for a lock count other than 1.
void ReleaseSourceTable(int number) {
  if (Mesa* source = FindMesa(number); source && source->lock_count == 1) source->Unlock(false);
}

}  // namespace

// Puts the lines of `other` where the line at `index` stood and returns the position behind them:
// three lines put at index 2 give 5. The index must be valid, references into the list do not
// survive the call, and `other` is left empty.
int ListaDetalhe::ReplaceLine(int index, ListaDetalhe& other) {
  const int after = index + other.size();
  lines.erase(lines.begin() + index);
  lines.insert(lines.begin() + index, std::make_move_iterator(other.lines.begin()),
               std::make_move_iterator(other.lines.end()));
  other.FreeLines();
  Recompute();
  return after;
}

void ListaTransf::AddLine(int table_number, LinhaDetalhe line) {
  transfers[table_number].AppendAndRecompute(std::move(line));
}

// Lines for a table present in both are joined in one list. The marks of drained tables are
// dropped, not merged, so this has to run before the lines of `other` are taken.
void ListaTransf::Absorb(ListaTransf& other) {
  for (auto& [number, taken] : other.transfers) {
    transfers[number].AppendListAndRecompute(taken);
  }
  other.transfers.clear();
  other.drained.clear();
}

RequestResult AddAutomaticProducts(TableEvents events, ListaDetalhe& request, int area,
                                   int employee_code, Mesa& table, ListaTransf& transfers,
                                   SourceTables sources) {
  bool added = false;
  RequestResult result = RequestResult::kOk;
  if (events.bits() != 0) {
    result = AddEventLines(events, request, area, employee_code, table, transfers, added);
  }
  if (result != RequestResult::kOk) return result;

  for (int index = 0; index < request.size();) {
    ListaDetalhe made;
    result = LinesForOrdered(request.lines[index], area, employee_code, table, transfers, made);
    if (result != RequestResult::kOk) return result;
    if (made.empty()) {
      // A line that no rule replaced goes to production on the redirected request's second pass.
      request.lines[index].state = LineState::kNew;
      ++index;
      continue;
    }
    added = true;
    // Continues behind the inserted lines, so they are not expanded again; a rule that names its
    // own product would otherwise repeat without end.
    index = request.ReplaceLine(index, made);
  }
  // Without an added line there is no transfer either, so no source table needs a lock.
  if (!added) return RequestResult::kOk;
  return ApplySourceTableTransfers(table, transfers, employee_code, true, sources);
}

RequestResult ApplySourceTableTransfers(Mesa& table, ListaTransf& transfers, int employee_code,
                                        bool check_only, SourceTables sources) {
  static_cast<void>(table);
  if (check_only) {
    // The source tables stay locked until the request is applied or refused.
    std::vector<int> locked;
    // The map is walked in ascending order of table number, so the locks are taken in that order
    // too.
    for (auto& [number, lines] : transfers.transfers) {
      Mesa* source = FindMesa(number);
      RequestResult refused = RequestResult::kOk;
      if (!source) {
        refused = RequestResult::kSourceTableInUse;
      } else if (sources == SourceTables::kLock && source->RetryLockWhileShort(0) != 0) {
        refused = RequestResult::kSourceTableInUse;
      } else {
        // Noted before the lines are checked, so that a table refused for missing lines is
        // released with the others.
        if (sources == SourceTables::kLock) locked.push_back(number);
        // The trial works on copies because the matching changes the lists, and both the source
        // and the transfer must still be whole for the apply pass.
        ListaDetalhe remaining = source->lines;
        ListaDetalhe wanted = lines;
        if (remaining.TakeMatchingLines(wanted, false, false) != 0) {
          refused = RequestResult::kSourceTableEmpty;
        }
      }
      if (refused != RequestResult::kOk) {
        for (const int held : locked) ReleaseSourceTable(held);
        transfers.transfers.clear();
        return refused;
      }
    }
    // Nothing was locked in a trial, so no transfer may remain for a later apply or release.
    if (sources == SourceTables::kLookOnly) transfers.transfers.clear();
    return RequestResult::kOk;
  }

  const RequestResult result = TakeFromSourceTables(transfers);
  // Runs even when the taking failed, because this step gives the locks back.
  FinishSourceTables(transfers, employee_code);
  return result;
}

RequestResult TakeFromSourceTables(ListaTransf& transfers) {
  RequestResult result = RequestResult::kOk;
  for (auto& [number, lines] : transfers.transfers) {
    Mesa* source = FindMesa(number);
    if (!source) continue;
    // After a first failure the remaining source tables are left untouched.
    if (result != RequestResult::kOk || source->lines.empty()) {
      result = RequestResult::kSourceTableEmpty;
      continue;
    }
    ListaDetalhe wanted = lines;
    if (source->lines.TakeMatchingLines(wanted, false, false) != 0) {
      result = RequestResult::kSourceTableEmpty;
    }
    if (!wanted.empty()) {
      const int promotion = wanted.lines.front().promotion;
      wanted.ForEachLine([promotion](LineData& part) { part.promotion = promotion; });
    }
    source->NumberSecondListLines();
    source->RecomputeTotal();
    if (source->lines.empty()) transfers.drained.insert(number);
  }
  return result;
}

void FinishSourceTables(ListaTransf& transfers, int employee_code) {
  for (const auto& [number, lines] : transfers.transfers) {
    Mesa* source = FindMesa(number);
    if (!source) continue;
    // A table is closed only if this request emptied it; one that had no lines beforehand carries
    // no mark. Closing comes before the unlock, while the table is still held.
    if (transfers.drained.contains(number) && source->lines.empty()) {
      const FechoMesa record{.closing_emp = employee_code,
                             .origin = FindOriginForTerminal(false, POSTO)};
      static_cast<void>(source->CloseAsPaymentTable(record, 0));
    }
    if (source->lock_count == 1) source->Unlock(true);
  }
  transfers.transfers.clear();
  transfers.drained.clear();
}

// Stands in place of the apply pass, not after it: no line is put back here.
void ReleaseSourceTables(ListaTransf& transfers) {
  for (const auto& [number, lines] : transfers.transfers) ReleaseSourceTable(number);
  transfers.transfers.clear();
  transfers.drained.clear();
}
