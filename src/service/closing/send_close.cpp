// The terminal's side of a close: each part is paid (loyalty, electronic payment), and every part
// that was paid travels to the server in one message with the table's final image.

#include <algorithm>

#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/terminal_network.h"
#include "payterm/electronic_payment.h"
#include "service/closing/close_message.h"
#include "service/closing/document_writer.h"
#include "service/closing/fac_rec.h"
#include "service/closing/table_loyalty.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"

namespace {

// Walks the comma-separated codes of the setting. Blank entries are passed over before parsing, so
// in "12,,15" only 12 and 15 can match.
bool IsLoyaltyPaymentMethod(int method) {
  for (const std::string& code : Split(ProgramSettings.GetString("LOYALTYPAYMETHODS"), ',')) {
    if (!StrIsBlank(code) && ParseInt(code) == method) return true;
  }
  return false;
}

// Returns the lines of a part that could not be paid or packed to the table it came from. It works
// on a copy, so the part keeps its own lines, and the copy drops its service charge so that the
// table does not receive a charge worked out for the part. Numbering and total come last, once
// appending and merging have settled the lines.
void GiveLinesBack(Mesa& table, const Mesa& part) {
  ListaDetalhe returned = part.lines;
  returned.RemoveServiceCharge();
  table.lines.AppendListAndRecompute(returned);
  // The presence of the setting turns merging on; its value only chooses the flags, so a value of
  // 0 still calls the merge.
  if (ProgramSettings.Exists("MERGE_TRANSFER")) {
    table.lines.MergeEqualLines(MergeFlags::FromBits(ProgramSettings.GetInt("MERGE_TRANSFER")));
  }
  table.NumberSecondListLines();
  table.RecomputeTotal();
}

// What a card payment tells the payment device of the part.
EpayTable ElectronicPaymentTable(const Mesa& part, bool refund_area) {
  EpayTable table{.refund_area = refund_area, .opening_employee = part.opening.opening_emp};
  part.lines.ToSmlRows(table.detail);
  return table;
}

// Pays the part; false when a step refused it.
bool PayPart(fac_rec& part, bool loyalty_wanted, bool refund_area, bool loyalty_payment) {
  // A part that the server would refuse is not paid at all.
  const DocumentCashier cashier =
      FindDocumentCashier(part.record.closing_emp, part.record.device, POSTO);
  if (cashier.refusal != WriteRefusal::kNone) {
    ReportWriteRefusal(cashier.refusal);
    return false;
  }
  // Removing before adding replaces a charge already on the part instead of doubling it.
  part.table.lines.RemoveServiceCharge();
  part.table.lines.AddServiceCharge(true);
  // Whether the client uses a loyalty card is asked before payment, and holds after it.
  LoyaltyAsked asked = LoyaltyAsked::kAsk;
  bool paid = true;
  if (loyalty_wanted) {
    // An outcome other than kGoOn counts as a refusal, and the electronic payment is then not
    // attempted.
    paid = ProcessLoyaltyForTable(part.table, &part.record, LoyaltyEvent::kClosing, asked,
                                  refund_area, loyalty_payment) == LoyaltyOutcome::kGoOn;
  }
  if (paid) paid = PayElectronicLines(part.record, ElectronicPaymentTable(part.table, refund_area));
  // Runs only when the first call left `asked` at kCardUsed. Its outcome is dropped because the
  // part is already paid.
  if (paid && loyalty_wanted && asked == LoyaltyAsked::kCardUsed) {
    static_cast<void>(ProcessLoyaltyForTable(part.table, &part.record, LoyaltyEvent::kAfterPayment,
                                             asked, refund_area, loyalty_payment));
  }
  // Reached after success and after refusal alike, so the part that is packed or given back
  // carries no service charge.
  part.table.lines.RemoveServiceCharge();
  return paid;
}

}  // namespace

bool Mesa::SendClose(std::span<fac_rec> parts) {
  if (parts.empty()) return false;
  // With several parts and lines still on the table, element 0 is the remainder and is skipped.
  // Three elements give parts 1 and 2 in that case; if the table is empty, all three are looked at
  // and the empty ones are passed over in the loop. A single part is handled either way.
  const std::size_t first = !lines.empty() && parts.size() != 1 ? 1 : 0;
  const std::span<fac_rec> handled = parts.subspan(first);
  if (handled.empty()) return false;

  // One loyalty payment in one part makes loyalty wanted for all the handled parts.
  bool loyalty_payment = false;
  for (const fac_rec& part : handled) {
    for (const PaymentLine& line : part.record.payments) {
      loyalty_payment = loyalty_payment || IsLoyaltyPaymentMethod(line.method);
    }
  }
  const bool loyalty_wanted =
      loyalty_payment || (GetAreaOptionValue(area(), AreaSetting::kLoyaltyAtSubtotal, 0) == 0 &&
                          handled.front().record.device == 0);
  const bool refund_area = AreaFlags2().Has(AreaOption2::kRefund);
  // Read before the loop, because a failed part puts lines back on the table.
  const bool had_lines = !lines.empty();

  CloseMessage message{.table_number = number()};
  bool failed = false;
  for (fac_rec& part : handled) {
    // An empty part gives no document, unless it is the only one.
    if (part.table.lines.empty() && handled.size() != 1) continue;
    // A refused part does not stop the others: its lines go back and the loop carries on, so the
    // message may hold just some of the parts.
    if (!PayPart(part, loyalty_wanted, refund_area, loyalty_payment)) {
      GiveLinesBack(*this, part.table);
      failed = true;
      continue;
    }
    // Packed after payment, so the image holds what loyalty and payment changed on the part.
    std::optional<Bytes> image = part.table.Pack();
    if (!image) {
      LogMessage(LogClass::kData, 1, "A part of table %d could not be packed", number());
      GiveLinesBack(*this, part.table);
      failed = true;
      continue;
    }
    message.parts.push_back({.record = part.record, .image = std::move(*image)});
  }
  if (message.parts.empty()) return false;
  // A failure keeps the table as it is, since it now holds the lines given back.
  if (!had_lines && !failed) Clear();

  // Must follow the loop and Clear, so that the server gets the table as the close leaves it.
  std::optional<Bytes> final_image = Pack();
  if (!final_image) {
    LogMessage(LogClass::kData, 1, "Table %d could not be packed for its close", number());
    return false;
  }
  message.final_image = std::move(*final_image);
  NetSendMessage(kServerTerminal, EncodeCloseMessage(message));
  close_pending = !detached;
  return true;
}

// Closes the whole table as one part. With payment_method 0 the payments already in `record`
// stand; otherwise one line for the full total replaces them.
bool Mesa::CloseAsPaymentTable(const FechoMesa& record, int payment_method) {
  std::vector<fac_rec> parts = MakeDocumentParts(1);
  fac_rec& part = parts.front();
  part.record.CopyFrom(record);
  if (payment_method != 0) {
    const PaymentLine line{.amount = is_open() ? total() : 0,
                           .method = payment_method,
                           .client = opening.client_code,
                           .dscr = DefaultPaymentDescription(number())};
    part.record.SetPayments(std::span(&line, 1));
  }
  CopyTo(part.table);
  part.table.state.number = number();
  part.table.state.area = area();
  part.table.detached = true;
  // Freed only after the total was read and the lines were copied. SendClose then finds an empty
  // table and clears it, or gives the lines back if the part fails.
  lines.FreeLines();
  return SendClose(parts);
}

// Element 0 is this table and element 1 the part, the layout SendClose expects. Nothing here takes
// the part's lines off this table, so they must be gone from it before the call.
bool Mesa::ClosePartAsPayment(const FechoMesa& record, const Mesa& part, int payment_method) {
  std::vector<fac_rec> parts = MakeDocumentParts(2);
  FechoMesa paid;
  paid.CopyFrom(record);
  if (payment_method != 0) {
    // The amount is the part's total, while the client and the number in the description come from
    // this table.
    const PaymentLine line{.amount = part.is_open() ? part.total() : 0,
                           .method = payment_method,
                           .client = opening.client_code,
                           .dscr = DefaultPaymentDescription(number())};
    paid.SetPayments(std::span(&line, 1));
  }
  CopyTo(parts[0].table);
  part.CopyTo(parts[1].table);
  for (fac_rec& each : parts) {
    each.table.state.number = number();
    each.table.state.area = area();
    each.table.detached = true;
    each.record.CopyFrom(paid);
  }
  return SendClose(parts);
}
