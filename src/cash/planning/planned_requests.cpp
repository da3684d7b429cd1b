/*
 * Carries production requests from the terminals to the server and turns them into planning
 * events. ProductionHandleClientRequest takes planned products off a table's lines and sends their
 * quantities; ProcessProdPlanData receives that message, resolves unplanned products into
 * components and records the events. UpdateProdPlanBufferTable, hooked to changes of the events,
 * rewrites the buffer table's lines from the planned stock. The last two functions choose which
 * families and products of the plan are offered for an area.
 */
#include "cash/planning/planned_requests.h"

#include <algorithm>
#include <map>
#include <set>

#include "cash/planning/planning_model.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/bytes.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/sml.h"
#include "network/terminal_network.h"
#include "printing/production_planning.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/planning.h"

namespace {

// What the event's six digits hold.
constexpr std::int64_t kMostUnits = 999999;

// These numbers travel in the message as `op_type`, so sender and receiver must agree on them.
enum class PlanOperation { kRequest = 1, kCancellation = 2, kCancellationWithWaste = 3 };

// Takes a plain int because the value comes from a message. The same operation gives another event
// type at the buffer table than elsewhere, and an unknown number counts as waste.
ProductionEventType EventTypeOf(int operation, bool buffer) {
  switch (operation) {
    case static_cast<int>(PlanOperation::kRequest):
      return buffer ? ProductionEventType::kProductionOrder : ProductionEventType::kRequest;
    case static_cast<int>(PlanOperation::kCancellation):
      return buffer ? ProductionEventType::kOrderCancellation
                    : ProductionEventType::kRequestCancellation;
    case static_cast<int>(PlanOperation::kCancellationWithWaste):
      return buffer ? ProductionEventType::kWaste : ProductionEventType::kOtherRequest;
    default: return ProductionEventType::kWaste;
  }
}

// The document lines' own fields, so that the details read as the lines they came from.
tabela DetailsTable() {
  return tabela(std::vector<FieldDef>{fdocdetail.GetFieldDef(fdocdetail.FieldIndex("product_code")),
                                      fdocdetail.GetFieldDef(fdocdetail.FieldIndex("qnt"))});
}

}  // namespace

// Layout: the message type in four bytes, which ProcessProdPlanData skips, then the tree in binary
// form. Without details the element is left out altogether.
Bytes PlanDataMessage(int table_number, int operation, const tabela* details) {
  SMLnode tree("data");
  tree.AddInt("table_code", table_number);
  tree.AddInt("op_type", operation);
  if (details != nullptr) details->ExportXml(tree.AddElement("details"));
  ByteWriter out;
  out.U32(static_cast<std::uint32_t>(NetMessageType::kProdPlanData));
  const std::string bytes = tree.Serialize(SmlForm::kBinary);
  out.Append(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return out.Take();
}

namespace {

void SendPlanData(int table_number, int operation, const tabela* details) {
  NetSendMessage(kServerTerminal, PlanDataMessage(table_number, operation, details));
}

std::set<int> PlannedFamilies() {
  std::set<int> families;
  for (const int product : PlannedProducts()) {
    const int family = gtrlmart.RowOrEmpty(product).family_code;
    families.insert(family);
    // The head of the family's group is added as well, so that the group is offered when only its
    // subfamilies have planned products: 1234 also adds 1200.
    families.insert(family - family % 100);
  }
  return families;
}

}  // namespace

void ProductionHandleClientRequest(ListaDetalhe& lines, int table_number, int operation) {
  LogMessage(LogClass::kDebug, 10, "ProductionHandleClientRequest %d %d", table_number, operation);
  if (!IsProductionPlanningActive()) return;
  const std::vector<int> planned = PlannedProducts();
  const bool was_flat = lines.flattened;
  // Add-ons must be lines of their own to be counted and taken off; they are folded again below
  // only if they were folded on entry.
  if (!was_flat) lines.FlattenAddons();
  std::map<int, double> reported;
  std::vector<LinhaDetalhe> kept;
  for (LinhaDetalhe& line : lines.lines) {
    const bool known = prodproduct.ExistsByKey(line.product_code);
    // Repeated lines of a product are summed, so 1 and 2 are reported as 3. This must come before
    // the line is moved into `kept`.
    if (known) reported[line.product_code] += line.qnt;
    // A product that has a planning row but is not in `planned` is reported and still keeps its
    // line. The binary search needs `planned` in ascending order.
    if (known && std::ranges::binary_search(planned, line.product_code)) continue;
    kept.push_back(std::move(line));
  }
  lines.lines = std::move(kept);
  if (!was_flat) lines.FoldAddons();
  lines.Recompute();
  if (reported.empty()) return;
  tabela details = DetailsTable();
  for (const auto& [product, quantity] : reported) {
    Record row = details.NewRecord();
    row.SetInt(0, product);
    row.SetDouble(1, quantity);
    details.Append(row);
  }
  SendPlanData(table_number, operation, &details);
}

void RequestPlanningOptimisation() {
  // Table 0 with no details adds no events, yet the receiver still goes on to ProdPlanBuzz.
  SendPlanData(0, static_cast<int>(PlanOperation::kRequest), nullptr);
}

void ProcessProdPlanData(const NetMessage& message) {
  LogMessage(LogClass::kDebug, 10, "ProcessProdPlanData");
  SMLnode tree;
  if (message.body.size() < 4 || !tree.Parse(message.body.subspan(4))) {
    LogMessage(LogClass::kDebug, 10, "finish ProcessProdPlanData");
    return;
  }
  const int table_number = tree.GetInt("table_code");
  const int operation = tree.GetInt("op_type");
  tabela details;
  if (SMLnode* node = tree.FindChild("details")) {
    // A failed import may leave part of the rows behind, so an empty table takes its place.
    if (!details.ImportXml(*node, false, false)) details = tabela();
  }
  const int buffer = GetProductionBufferTable();
  // A buffer number of 0 means that none is set; without this test a message for table 0 would
  // pass as one from the buffer table.
  const bool on_buffer = buffer != 0 && table_number == buffer;
  const ProductionEventType type = EventTypeOf(operation, on_buffer);
  const Seconds time = PlanningNow() - 1;
  const int product_field = details.FieldIndex("product_code");
  const int quantity_field = details.FieldIndex("qnt");
  std::vector<ProductionEventRow> events;
  // A quantity that an event cannot hold is no request that a table made.
  const auto add = [&](int product, std::int64_t quantity, Seconds stamp) {
    if (quantity < -kMostUnits || quantity > kMostUnits) {
      LogMessage(LogClass::kDebug, 1, "ProcessProdPlanData: %d units of %d left out", quantity,
                 product);
      return;
    }
    events.push_back({.ev_type = type,
                      .stamp = stamp,
                      .product = product,
                      .quantity = static_cast<int>(quantity)});
  };
  if (product_field != kNoField && quantity_field != kNoField) {
    for (int index = 0; index < details.size(); ++index) {
      const RowView row = details.GetRowAt(index);
      const std::int64_t product = row.Int(product_field);
      if (product < 0 || product > kMostUnits) continue;
      const std::int64_t quantity = row.Int(quantity_field);
      const int code = static_cast<int>(product);
      if (IsPlannedProduct(code)) {
        // A production order is stamped earlier by the product's production time: with a time of
        // 300 it lies 300 seconds before `time`.
        add(code, quantity,
            type == ProductionEventType::kProductionOrder ? time - GetProductionTime(code) : time);
      } else {
        // An unplanned product is replaced by its direct components. The product of the two
        // quantities is worked out in 64 bits and checked in `add`: 400000 units with 3 each make
        // 1200000, which is left out.
        for (const ProductChainRow& chain : prodchain.RowsWithKey(code)) {
          add(chain.require, quantity * chain.quantity, time);
        }
      }
    }
  }
  // The buffer table is rewritten once for the whole message.
  prodevents.RemoveChangeCallback(UpdateProdPlanBufferTable);
  AddPrintEvents(events, kRealView);
  // What happens at the buffer table enters the real view alone; requests of other tables enter
  // both views.
  if (!on_buffer) AddPrintEvents(events, kTheoreticalView);
  prodevents.SetChangeCallback(UpdateProdPlanBufferTable);
  ProdPlanBuzz();
  LogMessage(LogClass::kDebug, 10, "finish ProcessProdPlanData");
}

void UpdateProdPlanBufferTable() {
  if (!IsServerTerminal()) return;
  LogMessage(LogClass::kDebug, 10, "UpdateProdPlanBufferTable");
  const std::map<int, int> stock = PlannedStock(true);
  const int number = GetProductionBufferTable();
  Mesa* table = number != 0 ? FindMesa(number) : nullptr;
  if (table == nullptr) return;
  const int employee = PlanningEmployee();
  ListaDetalhe lines;
  for (const auto& [product, quantity] : stock) {
    LineSelection selection;
    static_cast<void>(lines.AddProduct(product, quantity, table->ProductPrice(employee, product),
                                       employee, selection, table, false));
  }
  // A result other than 0 means that the lock was not obtained, so nothing is changed and there is
  // nothing to unlock.
  if (table->RetryLockWhileShort(0) != 0) return;
  // The lock's wait may have let the table list change.
  table = FindMesa(number);
  if (table == nullptr) return;
  // A table with lines has them replaced even when the stock is empty. One without lines is opened
  // only if there is something to put on it.
  if (!table->lines.empty()) {
    table->lines = std::move(lines);
  } else if (!lines.empty()) {
    if (!table->Open(employee, 1, 0)) {
      static_cast<void>(table->Unlock(false));
      return;
    }
    table->lines = std::move(lines);
  }
  table->RecomputeTotal();
  static_cast<void>(table->Unlock(true));
}

void WatchPlanningEvents() {
  if (IsServerTerminal()) prodevents.SetChangeCallback(UpdateProdPlanBufferTable);
}

// Without `subfamilies` it gives the group heads, whose codes are multiples of 100; with it, the
// members of `group`: 1234 belongs to 1200. Families with equal `btn_order` keep their table
// order.
std::vector<int> ProdPlanBufferFamilyList(int area, int group, bool subfamilies) {
  const std::set<int> used = PlannedFamilies();
  std::vector<FamilyRow> families = gtrlmfam.Rows();
  std::ranges::stable_sort(families, {}, &FamilyRow::btn_order);
  std::vector<int> kept;
  for (const FamilyRow& family : families) {
    if (family.deleted || !used.contains(family.code)) continue;
    const bool is_group = family.code % 100 == 0;
    const bool wanted = subfamilies ? !is_group && family.code / 100 * 100 == group : is_group;
    if (wanted && !IsFamilyExcluded(family.code, area, POSTO)) kept.push_back(family.code);
  }
  return kept;
}

// Codes below 100 give an empty list. The exclusions are checked after sorting, which leaves the
// button order of the remaining products intact.
std::vector<int> ProdPlanBufferProductList(int area, int family) {
  if (family < 100) return {};
  const std::vector<int> planned = PlannedProducts();
  std::vector<ProductRow> products;
  for (ProductRow& product : gtrlmart.RowsByFields(&ProductRow::family_code, family)) {
    if (!product.deleted && std::ranges::binary_search(planned, product.code)) {
      products.push_back(std::move(product));
    }
  }
  std::ranges::stable_sort(products, {}, &ProductRow::btn_order);
  std::vector<int> codes;
  for (const ProductRow& product : products) {
    if (!IsEmployeeOrProductExcluded(product.code, family, area, POSTO)) {
      codes.push_back(product.code);
    }
  }
  return codes;
}
