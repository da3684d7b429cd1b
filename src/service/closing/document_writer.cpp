/*
 * Closes one part of a table into a stored document. WriteDocument first settles who closes and
 * which cashier takes the money, then inserts the detail rows, draws the number, stores the
 * header, fiscal and payment rows, registers the cashier movements, prints and commits. The steps
 * feed each other: the number goes into the header and the movements, and a local flag gathers the
 * row failures until it is tested. Refusals come back in the returned WrittenDocument, so its
 * outcome has to be read before its other fields. Loyalty points are a separate step that
 * WriteDocument does not run.
 */
#include "service/closing/document_writer.h"

#include <cmath>

#include "core/clock.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "network/document_counters.h"
#include "service/closing/delivery_close.h"
#include "service/closing/document_printing.h"
#include "service/closing/invoice_minimum.h"
#include "service/lines/product_facts.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/daily_meals.h"
#include "shop/day_stamp.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/loyalty_points.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kPromotionRequestCode = -1000;
// Stands in when no limit is configured, so ordinary discount totals stay below it and a line
// given away is taxed at 0.
constexpr double kNoGiveAwayLimit = 999999999.0;

// WriteDocument neither sets nor tests this flag; it holds whatever SetDocumentWriteInProgress was
// last given.
bool document_write_in_progress = false;

// The movements of a payment method: its lines summed, the texts and client of its last line.
struct MethodPayment {
  double amount = 0;
  // Points into the record's payments, so it is valid only as long as they are. Null means that
  // the method was not used at all, which differs from amounts that sum to 0.
  const PaymentLine* last = nullptr;
};

// Menus are written under one mark, by which stored documents are read back.
void MarkPromotionLines(ListaDetalhe& lines) {
  // Needs the addons still nested under their line, because they inherit its promotion and are
  // looked up by its product code; WriteDocument therefore calls this before FlattenAddons.
  for (LinhaDetalhe& line : lines.lines) {
    if (line.promotion == 0) continue;
    line.order_code = kPromotionRequestCode;
    for (LineData& addon : line.addons) {
      // An addon that already belongs to a promotion of its own keeps it; only 0 is filled from
      // the parent line.
      if (addon.promotion == 0) addon.promotion = line.promotion;
      const int happy_code = GetPromotionHappyHourCode(line.product_code, addon.product_code);
      // The happy hour code is kept negated in the relation field: code 12 is stored as -12.
      // Without a code the field keeps its earlier value.
      if (happy_code != 0) addon.relation_seq_number = -happy_code;
      if (IsPromotionMenu(addon.product_code)) addon.order_code = kPromotionRequestCode;
    }
  }
}

// The part's rows were refused (a document of that process exists already): the caller's
// transaction drops whatever the part changed.
WrittenDocument NotStored(WrittenDocument& written, const DocumentHeaderRow& header) {
  // Only the outcome and the refusal are overwritten. A counter or fiscal reference filled in
  // earlier stays in the result, so a number there does not prove that the document exists.
  LogMessage(LogClass::kData, 1, "The document of process %d could not be stored", header.process);
  written.outcome = WriteOutcome::kRefused;
  written.refusal = WriteRefusal::kNotStored;
  return written;
}

// A detached part takes the flag from the table found under its number, and falls back on its own
// flag when no such table is found.
bool IsSelfConsumptionTable(const Mesa& part) {
  if (!part.detached) return part.self_consumption;
  const Mesa* table = FindMesa(part.number());
  return table ? table->self_consumption : part.self_consumption;
}

}  // namespace

bool IsDocumentWriteInProgress() { return document_write_in_progress; }
void SetDocumentWriteInProgress(bool writing) { document_write_in_progress = writing; }

bool AreDocumentsSigned() { return HasCountryFeature(CountryFeature::kPortugueseRules); }

// WriteDocument combines this with AreDocumentsSigned: only when both hold is the fiscal reference
// handed to GetCounter along with the request for a number.
bool IsSignedDocumentCounter(int counter) {
  switch (counter) {
    case 1:
    case 4:
    case 11:
    case 14:
    case 15:
    case 16: return true;
    default: return false;
  }
}

// The employee must have a clock-in row with a non-zero number even where a fixed cashier then
// takes the money. The shift is read from the cashier finally chosen, not from the clock-in.
DocumentCashier FindDocumentCashier(int employee, int device, int source_terminal) {
  DocumentCashier found;
  const auto clock_in = gtrlses.FindByKey(employee);
  if (!clock_in || clock_in->numero == 0) {
    found.refusal = WriteRefusal::kNotClockedIn;
    return found;
  }
  const auto is_open = [](int cashier) {
    const auto row = gtrlcaix.FindByKey(cashier);
    return row && row->aberta == 1;
  };
  // A fixed cashier is considered only for device 0, and only while it is open. If it is closed or
  // unset, the search falls through to the cashier of the clock-in instead of refusing.
  if (device == 0) {
    const std::optional<int> fixed = FindConfigInt("CXFIXA", source_terminal);
    if (fixed && *fixed != 0 && is_open(*fixed)) {
      found.cashier = *fixed;
      found.fixed = true;
    }
  }
  if (!found.fixed) {
    found.cashier = clock_in->caixa;
    // The purse is read only on this path, so a fixed cashier leaves it at its default.
    found.purse = clock_in->bolsa;
    if (!is_open(found.cashier)) {
      found.refusal = WriteRefusal::kClosedCashier;
      return found;
    }
  }
  found.shift = gtrlcaix.RowOrEmpty(found.cashier).turno;
  return found;
}

// Gives the user a message only for the clock-in and cashier refusals; a document that could not
// be stored has already been logged by NotStored.
void ReportWriteRefusal(WriteRefusal refusal) {
  switch (refusal) {
    case WriteRefusal::kNone:
    case WriteRefusal::kNotStored: return;
    case WriteRefusal::kNotClockedIn:
      QueueErrorDialog(ErrorType::kInternal, TranslateText("Employee has not clocked-in."));
      return;
    case WriteRefusal::kClosedCashier:
      QueueErrorDialog(ErrorType::kDatabase,
                       TranslateText("Employee has clocked-in on a closed cashier."));
      return;
  }
}

// Folds the reductions of a consumption product into its price, then picks the tax rate. The
// folding changes the line itself, so the row stored afterwards carries the net price.
void Mesa::SetLineTax(LineData& line, bool consumption) const {
  const auto product = gtrlmart.FindByKey(line.product_code);
  if (product && consumption && product->product_type == ProductType::kConsumption) {
    // With price 10, offer 2 and discount 1 the line becomes price 7 with no reductions. A fully
    // discounted product ends with price 0, so the test for a line given away below fails and it
    // keeps its product's rate.
    line.base_price = line.base_price - line.offer - line.discount;
    line.offer = line.discount = 0;
  }
  // A line given away has a price but nothing left to pay, such as price 5 with discount 5. It is
  // taxed at 0 only while the discounts of the whole list stay under the limit.
  if (IsNonZeroAmount(line.base_price) &&
      !IsNonZeroAmount(line.base_price - line.offer - line.discount)) {
    const double limit = FindConfigNumber("MOFIVA").value_or(kNoGiveAwayLimit);
    if (lines.DiscountTotal() < limit) {
      line.tax = 0;
      return;
    }
  }
  line.tax = ProductTaxRate(line.product_code);
}

WrittenDocument Mesa::WriteDocument(const FechoMesa& record, int source_terminal) {
  WrittenDocument written;
  // Here and in the next test nothing is written and no refusal is set: the outcome keeps its
  // default.
  if (!state.open) return written;
  if (GetConfigInt("NEMPTY") != 0 && lines.empty() && cancellations.empty()) return written;

  // Nothing is changed before the employee and the cashier are known to be able to take it.
  const DocumentCashier cashier =
      FindDocumentCashier(record.closing_emp, record.device, source_terminal);
  if (cashier.refusal != WriteRefusal::kNone) {
    ReportWriteRefusal(cashier.refusal);
    written.outcome = WriteOutcome::kRefused;
    written.refusal = cashier.refusal;
    return written;
  }

  // The service charge is part of the document: its rows and signed gross include it.
  NumberSecondListLines();
  // Taken off before it is added again, so a charge already on the lines is not counted twice.
  lines.RemoveServiceCharge();
  lines.AddServiceCharge(true);
  opening.total = lines.TotalValue();
  bool zero_total_sale = false;
  // A total of 0 alone is not enough: some sale line must have a price, as with a 5.00 line
  // discounted by 5.00. The flag later forces a cash movement of 0. It is worked out before
  // SetOperation changes the operations tested here.
  if (!IsNonZeroAmount(opening.total)) {
    for (const LinhaDetalhe& line : lines.lines) {
      if (IsSaleOperation(line.operation) && IsNonZeroAmount(line.base_price)) {
        zero_total_sale = true;
      }
    }
  }

  const AreaRow area = Area();
  // This print comes before part_transaction is opened, so a later refusal of the part does not
  // hold it back.
  if (!lines.empty() && area.mloc_autf.Has(AreaOption::kSubtotalOnClose) &&
      !area.mloc_aut2.Has(AreaOption2::kRefund)) {
    PrintConsultation(record.closing_emp, record.origin, opening.client_code, GetLogicDate(),
                      AreaPrintMode(), record.change, nullptr, record.payments, source_terminal);
  }

  // A part that cannot be stored whole leaves nothing: no row, no number, no paper.
  Transaction part_transaction;
  bool stored = true;
  // The same session number goes into the header and every payment row as abs_number.
  const int session = static_cast<int>(ReadCounterForCurrentSeries(kSessionCounter));

  int doc_type = record.doc_type;
  bool print_receipt = false;
  // A sale ticket turns into a cash sale with a receipt in either of two cases: the area asks for
  // receipts and there are lines, or the invoice minimum is reached. The -1e-6 lets a zero total
  // with a rounding residue pass, while a total of -5 fails the first case.
  if (doc_type == static_cast<int>(DocumentType::kSaleTicket) &&
      ((opening.total > -1e-6 && !lines.empty() &&
        area.mloc_autf.Has(AreaOption::kReceiptOnClosing)) ||
       MinimumInvoiceReached(opening.total, area.code))) {
    doc_type = static_cast<int>(DocumentType::kCashSale);
    print_receipt = true;
  }

  lines.SetOperation(IsSelfConsumptionTable(*this) ? static_cast<int>(LineKind::kSelfConsumption)
                                                   : MakeOperation(LineKind::kSale));
  const bool consumption = doc_type == static_cast<int>(DocumentType::kSelfConsumption);
  double consumption_percentage = 100;
  if (consumption) {
    if (const auto employee = gtrlmemp.FindByKey(record.closing_emp)) {
      consumption_percentage = employee->perc_consumption_price;
    }
  }

  const bool signed_documents = AreDocumentsSigned();
  ListaDetalhe document_lines;
  if (!lines.empty() || !cancellations.empty()) {
    NumberSecondListLines();
    // The order matters: menu values are spread and promotions marked while addons are still
    // nested, then flattening gives each addon a line, and so a detail row, of its own.
    lines.SpreadMenuValues();
    MarkPromotionLines(lines);
    lines.FlattenAddons();
    for (LinhaDetalhe& line : lines.lines) {
      SetLineTax(line, true);
      if (consumption) {
        line.base_price = RoundMoneyAmount(line.base_price);
        // The employee pays the given percentage: at 30, a price of 10.00 gets a discount of 7.00
        // and leaves 3.00. This replaces any discount on the line, and comes after the tax rate
        // was chosen.
        line.discount = RoundMoneyAmount((1 - consumption_percentage * 0.01) * line.base_price);
      }
      // The insert stands left of the && so that it still runs after an earlier failure; the
      // result is tested once the header has been tried.
      stored = fdocdetail.Insert(ToDetailRow(line)) && stored;
      // The copy holds the flattened lines with their final price and tax for the fiscal
      // reference. Cancelled lines are stored below but not copied.
      document_lines.lines.push_back(line);
      if (signed_documents) line.WriteSubdocRelations(opening.process);
    }
    for (LinhaDetalhe& line : cancellations.lines) {
      SetLineTax(line, true);
      stored = fdocdetail.Insert(ToDetailRow(line)) && stored;
      if (signed_documents) line.WriteSubdocRelations(opening.process);
    }
    stored = fdocdetail.Save() && stored;
    if (signed_documents) stored = subdocdetail.Save() && stored;
    // Nests the addons again, since the list belongs to the table and is still used after the rows
    // are written.
    lines.FoldAddons();
  }
  // Consumption discounts were set after the first total was taken, so the total is worked out
  // again before it reaches the header and the fiscal reference.
  if (consumption) {
    lines.Recompute();
    opening.total = lines.TotalValue();
  }

  // Read once, so the closing hour and the fiscal reference carry the same moment.
  const DayAndTime now = GetNowSplit();
  opening.doc_date = GetLogicDate();
  opening.shift = cashier.shift;
  opening.abs_number = session;
  opening.local = area.code;
  opening.table_id = number();
  opening.closing_hour = Format("%02d:%02d", now.time.hour, now.time.minute);
  opening.closing_emp = record.closing_emp;
  opening.doc_type = doc_type;
  opening.canceled = false;
  // A negative count becomes 0 first, so -2 also ends as 1 where the area does not allow zero
  // persons.
  if (opening.persons < 0) opening.persons = 0;
  if (opening.persons == 0 && !area.mloc_autf.Has(AreaOption::kZeroPersonsAllowed)) {
    opening.persons = 1;
  }
  // The current meal takes precedence; the card series is looked up only when there is none.
  if (const int meal = GetCurrentDailyMeal(); meal != 0) {
    opening.atr4 = meal;
  } else if (const auto series = FindCardSeries()) {
    opening.atr4 = static_cast<int>(series->id);
  }

  const int counter = TraitsOfDocumentType(doc_type).counter;
  const std::string series =
      counter == 0 ? GetDefaultDocumentSeries()
                   : MakeDocumentSeries(record.closing_emp, area.code, GetStoreNumber());
  // A view into the first payment's text, not a copy: the record must stay alive while it is used.
  const std::optional<std::string_view> related =
      record.payments.empty() ? std::nullopt
                              : std::optional<std::string_view>(record.payments.front().dscr);
  // Built before the number is known, because GetCounter may need it for signing; SetNumber
  // completes it afterwards.
  FiscalDocRef fiscal = BuildFiscalDocRef(&opening, document_lines, related, now, series);
  const bool sign = signed_documents && IsSignedDocumentCounter(counter);
  // A close that gets no number is not made: the bill stays open.
  const std::optional<DocCounterRow> number =
      GetCounter(counter, 1, sign ? &fiscal : nullptr, series);
  if (!number) return NotStored(written, opening);
  written.counter = *number;
  opening.doc_number = written.number();
  fiscal.SetNumber(opening.doc_number);
  written.fiscal = fiscal;
  written.doc_type = doc_type;
  written.outcome = WriteOutcome::kWritten;

  stored = fdocheader.Insert(opening) && fdocheader.Save() && stored;
  if (doc_type != 0) {
    // The fiscal row is stored with the process in its number field. written.fiscal was copied
    // earlier, so it needs the same change to match the row. Document type 0 gets no such row.
    fiscal.number = opening.process;
    written.fiscal.number = opening.process;
    stored = fdochash.Insert(fiscal) && fdochash.Save() && stored;
  }
  // Failures of detail, relation, header and fiscal rows all end here, before any payment is
  // touched.
  if (!stored) return NotStored(written, opening);

  if (!record.payments.empty()) {
    // Each payment line keeps its own row, while the till gets one movement per method: cash lines
    // of 10 and 5 make two rows and a single movement of 15.
    for (int index = 0; index < std::ssize(record.payments); ++index) {
      const PaymentLine& line = record.payments[index];
      stored = fdocfooter.Insert({.process = opening.process,
                                  .seq_number = index,
                                  .abs_number = session,
                                  .pay_value = line.amount,
                                  .pay_method = line.method,
                                  .client_code = line.client}) &&
               stored;
    }
    stored = fdocfooter.Save() && stored;
    if (!stored) return NotStored(written, opening);
    std::array<MethodPayment, kPayMethodCount> methods{};
    for (const PaymentLine& line : record.payments) {
      // Guards the array index. Such a line has its payment row but adds to no movement.
      if (line.method < 0 || line.method >= kPayMethodCount) continue;
      methods[line.method].amount += line.amount;
      methods[line.method].last = &line;
    }
    const bool series_mask = IsDocumentSeriesMaskSet();
    int operation = DocTypeToCashierOperation(doc_type);
    // The variant offset marks movements numbered by process instead of document number. Tests of
    // the operation below take it off again with % kMovementVariant.
    if (series_mask && operation < kMovementVariant) operation += kMovementVariant;
    for (int method = 0; method < kPayMethodCount; ++method) {
      const MethodPayment& payment = methods[method];
      // A sale given away is still in the till's cash, at 0, whatever it was paid with.
      const bool forced = method == kCashPayMethod && zero_total_sale;
      // A forced movement may have no payment line behind it, which is why last is checked for
      // null in the fields below.
      if (!forced && (!payment.last || !IsNonZeroAmount(payment.amount))) continue;
      CashierMovement movement{.doc_type = operation,
                               .doc_number = series_mask ? opening.process : opening.doc_number,
                               .credit_entity_type = CashierEntity::kOther,
                               .credit_entity_number = static_cast<int>(OtherEntity::kSales),
                               .pay_method = method,
                               .cashier_value = payment.amount,
                               .description = payment.last ? payment.last->dscr : std::string(),
                               .nif = payment.last ? payment.last->nif : std::string()};
      const int client = payment.last ? payment.last->client : kNoClient;
      const bool known_client = client != kNoClient && gtrlmcli.ExistsByKey(client);
      // Chooses who receives the money: the client's account for account operations, else the
      // employee's purse, else the cashier. A fixed cashier rules the purse out.
      if (IsClientAccountOperation(operation % kMovementVariant)) {
        movement.debt_entity_type = CashierEntity::kClientAccount;
        movement.debt_entity_number = client;
      } else if (cashier.purse && !cashier.fixed) {
        movement.debt_entity_type = CashierEntity::kEmployeePurse;
        movement.debt_entity_number = record.closing_emp;
      } else {
        movement.debt_entity_type = CashierEntity::kCashier;
        movement.debt_entity_number = cashier.cashier;
      }
      if (!IsClientAccountOperation(operation % kMovementVariant) && known_client) {
        // The client's payment reaches the till: the till receives it from the client's
        // account, which the sale then charges, so the account ends as it was.
        CashierMovement receipt = movement;
        receipt.doc_type = kTillReceipt;
        receipt.credit_entity_type = CashierEntity::kClientAccount;
        receipt.credit_entity_number = client;
        if (RegisterCashierMovement(receipt, record.device != 0, nullptr, record.closing_emp,
                                    zero_total_sale) != MovementResult::kStored) {
          LogMessage(LogClass::kData, 1, "The client's payment of document %d was refused",
                     opening.doc_number);
        }
        movement.debt_entity_type = CashierEntity::kClientAccount;
        movement.debt_entity_number = client;
      }
      // A refused movement is logged and leaves the stored flag alone, so it does not stop the
      // document.
      if (RegisterCashierMovement(movement, record.device != 0, nullptr, record.closing_emp,
                                  zero_total_sale) != MovementResult::kStored) {
        LogMessage(LogClass::kData, 1, "The payment of document %d in method %d was refused",
                   opening.doc_number, method);
      }
    }
  }

  const DocumentPrint print{.doc_type = doc_type,
                            .counter = written.counter,
                            .employee = record.closing_emp,
                            .origin = record.origin,
                            .client = opening.client_code,
                            .day = GetLogicDate(),
                            .payment_method = AreaPrintMode(),
                            .amount = record.change,
                            .payments = record.payments,
                            .terminal = source_terminal,
                            .reserved_text = record.ReservedText(),
                            .fiscal = &written.fiscal};
  // These jobs are made inside part_transaction and wait for its Commit. Only a ticket turned into
  // a cash sale above prints a receipt here; credit types print a refund, and other types print
  // nothing.
  if (print_receipt) {
    PrintDocument(DocumentKind::kReceipt, print);
  } else if (IsCreditDocumentType(doc_type)) {
    PrintDocument(DocumentKind::kRefund, print);
  }

  // The table's own client comes first; without one, the client of the first payment line is used,
  // which may also be none.
  const int delivery_client = opening.client_code != kNoClient ? opening.client_code
                              : record.payments.empty()        ? kNoClient
                                                               : record.payments.front().client;
  if (!lines.empty() && delivery_client != kNoClient &&
      area.mloc_autf.Has(AreaOption::kDeliveryArea)) {
    CloseDeliveryOrder(*this, area.mloc_autf.Has(AreaOption::kRequestClosesTableOnTerminal));
  }
  if (!part_transaction.Commit()) return NotStored(written, opening);
  return written;
}

// Slip and credit are set separately: a slip can be printed without a known client, but points are
// credited only to a client whose row was found.
void PrintLoyaltyPointsSlip(const Mesa& table, int terminal) {
  const int points = PointsForValue(table.total());
  if (points == 0) return;
  const int printer = GetConfigInt("PNTIMP");
  const std::optional<ClientRow> client = table.opening.client_code != kNoClient
                                              ? gtrlmcli.FindByKey(table.opening.client_code)
                                              : std::nullopt;
  // Printed before the points are added, so the client row handed over still holds the earlier
  // balance.
  if (printer != 0) PrintPointsSlip(table, client, points, printer, terminal);
  if (GetConfigInt("PNTCCC") != 0 && client) {
    ClientRow credited = *client;
    credited.points += points;
    if (!gtrlmcli.Update(credited) || !gtrlmcli.Save()) {
      LogMessage(LogClass::kData, 1, "The points of client %d could not be stored", client->code);
    }
  }
}
