// The editing of a table's order on a hand-held: the list of request codes and quantities sent out
// is kept per hand-held until the edited list comes back, and the differences are ordered and
// cancelled.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/money.h"
#include "core/settings.h"
#include "network/dispatch.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr std::size_t kMostPendingEdits = 200;
constexpr std::size_t kMostEditPairs = 30;
constexpr int kHighestEditQuantity = 999;
constexpr int kMostShownPeople = 255;
// A cancellation of the first kind; any other aux asks for the second.
constexpr int kFirstCancellationKind = 1;
constexpr int kSecondCancellationKind = 2;

// The list sent to one hand-held for editing.
struct PendingEdit {
  int handheld = 0;
  std::vector<RadioPair> pairs;
  bool second_kind = false;
};

std::vector<PendingEdit>& PendingEdits() {
  static std::vector<PendingEdit> edits;
  return edits;
}

// The hand-held's own units of a part of a line: a fraction in the product's radio units, rounded,
// else whole units.
int HandheldQuantity(const ProductRow& product, double quantity) {
  if (product.accounting_type == 0) return static_cast<int>(std::trunc(quantity));
  if (product.radio_conversion == 0) return RoundToInt(quantity);
  return RoundToInt(quantity / product.radio_conversion);
}

// Adds a part to the pairs; false when it has a code of its own and no pair is left for it.
bool AddPart(std::vector<RadioPair>& pairs, const LineData& part) {
  const std::optional<ProductRow> product = gtrlmart.FindByKey(part.product_code);
  if (!product || product->order_code <= 0) return true;
  auto pair = std::ranges::find(pairs, product->order_code, &RadioPair::code);
  if (pair == pairs.end()) {
    if (pairs.size() == kMostEditPairs) return false;
    pairs.push_back({product->order_code, 0});
    pair = pairs.end() - 1;
  }
  pair->quantity =
      std::min(pair->quantity + HandheldQuantity(*product, part.qnt), kHighestEditQuantity);
  return true;
}

std::vector<RadioPair> TablePairs(const Mesa& table) {
  std::vector<RadioPair> pairs;
  for (const LinhaDetalhe& line : table.lines.lines) {
    if (!AddPart(pairs, line)) continue;
    for (const LineData& addon : line.addons) {
      if (!AddPart(pairs, addon)) break;
    }
  }
  return pairs;
}

int SumOfCode(std::span<const RadioPair> pairs, int code) {
  int sum = 0;
  for (const RadioPair& pair : pairs) {
    if (pair.code == code) sum += pair.quantity;
  }
  return sum;
}

}  // namespace

void RadioSendTableOrderForEdit(Mesa& table, const RadioRequest& request, int) {
  std::vector<PendingEdit>& edits = PendingEdits();
  auto edit = std::ranges::find(edits, request.handheld, &PendingEdit::handheld);
  if (edit == edits.end()) {
    // Full, the list of the hand-held that waited longest for its edit gives way.
    if (edits.size() == kMostPendingEdits) edits.erase(edits.begin());
    edits.push_back({.handheld = request.handheld});
    edit = edits.end() - 1;
  }
  edit->pairs = TablePairs(table);
  edit->second_kind = request.aux != kFirstCancellationKind;

  ByteWriter reply;
  reply.U8(static_cast<std::uint8_t>(edit->pairs.size()));
  reply.U16(static_cast<std::uint16_t>(table.number()));
  reply.U8(static_cast<std::uint8_t>(std::clamp(table.opening.persons, 0, kMostShownPeople)));
  for (const RadioPair& pair : edit->pairs) {
    reply.U16(static_cast<std::uint16_t>(pair.code));
    reply.U16(static_cast<std::uint16_t>(pair.quantity));
  }
  SendHandheldData(reply.bytes());
}

void RadioApplyTableOrderEdit(Mesa& table, const RadioRequest& request, RadioPairs items,
                              int employee) {
  std::vector<PendingEdit>& edits = PendingEdits();
  const auto edit = std::ranges::find(edits, request.handheld, &PendingEdit::handheld);
  if (edit == edits.end()) {
    RefuseHandheld("Invalid Request\aCOM");
    return;
  }
  std::vector<RadioPair> pending = std::move(edit->pairs);
  const bool second_kind = edit->second_kind;
  edits.erase(edit);

  std::vector<RadioPair> ordered;
  std::vector<RadioPair> cancelled;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const int code = items[index].code;
    const auto same_code = [code](const RadioPair& item) { return item.code == code; };
    if (std::ranges::any_of(items.first(index), same_code)) continue;  // Counted at its first.
    const int now = SumOfCode(items, code);
    const int before = SumOfCode(pending, code);
    std::erase_if(pending, [code](const RadioPair& pair) { return pair.code == code; });
    if (now > before) ordered.push_back({code, now - before});
    if (now < before) cancelled.push_back({code, before - now});
  }
  cancelled.insert(cancelled.end(), pending.begin(), pending.end());

  const int number = table.number();
  if (!ordered.empty()) {
    RadioRequest order = request;
    order.pair_count = static_cast<int>(ordered.size());
    HandheldOrderRequest(table, order, ordered, employee);
  }
  // The order's release of the table waits in the server's queue: the cancellation asks for the
  // lock again once it was handled.
  if (!ordered.empty() && !cancelled.empty() && IsServerTerminal()) WaitNetworkQueueClear();
  Mesa* again = FindMesa(number);
  if (!cancelled.empty() && again != nullptr) {
    RadioRequest cancellation = request;
    cancellation.pair_count = static_cast<int>(cancelled.size());
    cancellation.aux = second_kind ? kSecondCancellationKind : kFirstCancellationKind;
    HandheldCancelRequest(*again, cancellation, cancelled, employee);
  }
}
