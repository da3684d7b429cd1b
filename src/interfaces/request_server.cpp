#include "interfaces/request_server.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/code_page.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/xmlrpc_methods.h"
#include "network/employees/clock_state.h"
#include "printing/request_origins.h"
#include "service/closing/cancel_lines_screen.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/menu_regrouping.h"
#include "service/lines/promo_data.h"
#include "service/lines/promotion_lines.h"
#include "service/production/table_note.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr double kLeastQuantity = 1e-6;
constexpr int kSmartFitTag = 255;

// The reply codes; a code outside them answers with the text of kNotProcessed.
enum class Reply {
  kOk = 100,
  kNotProcessed = 101,
  kAddonsMustBeAddons = 102,
  kMenuIncrease = 103,
  kNotPositive = 104,
  kInvalidProduct = 105,
  kAddonWithoutParent = 106,
  kAddonWithAddons = 107,
  kZeroQuantity = 108,
  kNoLine = 109,
  kInvalidTable = 110,
  kInvalidEmployee = 111,
  kNoAccess = 112,
  kNotClockedIn = 113,
  kTooManyAddons = 114,
  kFailed = 115,
  kOverLimit = 116,
};

constexpr std::string_view kReplyTexts[] = {
    "OK",
    "The request could not be processed",
    "For products that are not menus, addons must be products of the type addon",
    "Cannot increase the quantity of a menu",
    "Quantities must be positive",
    "Invalid product",
    "Products of type addon must be attached to a parent",
    "Products of type addon cannot have addons",
    "Quantity cannot be zero",
    "No line selected",
    "Invalid table",
    "Invalid employee",
    "Employee cannot acccess this table",
    "Employee has not clocked in",
    "Too many addons for menu",
    "Request execution failed",
    "The quantity or the table's amount is over its limit",
};

void WriteFault(SMLnode& reply, Reply code) {
  int number = static_cast<int>(code);
  if (number < 100 || number > static_cast<int>(Reply::kOverLimit))
    number = static_cast<int>(Reply::kNotProcessed);
  XmlRpcWriteFault(reply, static_cast<int>(code), kReplyTexts[number - 100]);
}

// Parameter i: the i-th child of "params", whatever its name, and its "value".
const SMLnode* Param(const SMLnode& params, int index) {
  const SMLnode* param = params.Child(index);
  return param == nullptr ? nullptr : param->FindChild("value");
}

const SMLnode* Typed(const SMLnode* value, std::string_view type) {
  return value == nullptr ? nullptr : value->FindChild(type);
}

std::optional<int> ReadInt(const SMLnode* value) {
  const SMLnode* number = Typed(value, "i4");
  if (number == nullptr) number = Typed(value, "int");
  if (number == nullptr) return std::nullopt;
  return number->Int();
}

// An int where a number is asked for is the number that it is.
std::optional<double> ReadDouble(const SMLnode* value) {
  const SMLnode* number = Typed(value, "double");
  if (number == nullptr) return ReadInt(value);
  return number->Double();
}

std::optional<std::string> ReadString(const SMLnode* value) {
  const SMLnode* text = Typed(value, "string");
  if (text == nullptr) return std::nullopt;
  return Utf8ToOwnText(text->Text());
}

std::optional<ProductRow> Product(int code) { return gtrlmart.FindByKey(code); }

bool IsAddonProduct(int code) {
  const std::optional<ProductRow> product = Product(code);
  return product && product->product_type == ProductType::kAddOn;
}

std::string Cut(std::string_view text, std::size_t most) {
  return std::string(text.substr(0, std::min(text.size(), most)));
}

// The members of an order line struct, by their name and type.
struct IntMember {
  std::string_view name;
  int LineData::*field;
};
struct DoubleMember {
  std::string_view name;
  double LineData::*field;
};
struct TextMember {
  std::string_view name;
  std::string LineData::*field;
  std::size_t most;
};

constexpr IntMember kIntMembers[] = {
    {"product_code", &LineData::product_code},
    {"promotion", &LineData::promotion},
    {"process", &LineData::process},
    {"seq_number", &LineData::seq_number},
    {"operation_type", &LineData::operation},
    {"abs_number", &LineData::abs_number},
    {"order_code", &LineData::order_code},
    {"employee_code", &LineData::employee_code},
    {"relation_seq_number", &LineData::relation_seq_number},
    {"source", &LineData::source},
    {"warehouse_code", &LineData::warehouse_code},
};
constexpr DoubleMember kDoubleMembers[] = {
    {"qnt", &LineData::qnt},           {"total_price", &LineData::base_price},
    {"discount", &LineData::discount}, {"offer", &LineData::offer},
    {"tax", &LineData::tax},
};
constexpr TextMember kTextMembers[] = {
    {"description", &LineData::description, 13},
    {"operation_time", &LineData::operation_time, 5},
    {"relation_time", &LineData::relation_time, 5},
};

// Nothing for a name that is none of them.
void ReadMember(std::string_view name, const SMLnode& value, LineData& line) {
  for (const IntMember& member : kIntMembers) {
    if (member.name == name) line.*member.field = ReadInt(&value).value_or(0);
  }
  for (const DoubleMember& member : kDoubleMembers) {
    if (member.name == name) line.*member.field = ReadDouble(&value).value_or(0);
  }
  for (const TextMember& member : kTextMembers) {
    if (member.name == name) line.*member.field = Cut(ReadString(&value).value_or(""), member.most);
  }
}

// One order line struct, with its add-ons flattened after it. False refuses the struct.
bool ReadLineStruct(const SMLnode& value, int parent_depth, LinhaDetalhe& line) {
  const SMLnode* record = value.FindChild("struct");
  if (record == nullptr) return false;
  LinhaDetalhe read;
  const SMLnode* addons = nullptr;
  for (const SMLnode& member : *record) {
    const std::string name = member.GetText("name");
    const SMLnode* field = member.FindChild("value");
    if (!member.IsNamed("member") || name.empty() || field == nullptr) return false;
    if (name == "addons") {
      addons = field;
    } else {
      // Any other member is ignored.
      ReadMember(name, *field, read);
    }
  }
  // The client sends back the line's total, as the replies give it.
  if (read.qnt > kLeastQuantity) read.base_price = RoundMoneyAmount(read.base_price / read.qnt);
  int depth = parent_depth;
  if (IsPromotionMenu(read.product_code)) {
    depth = parent_depth + 1;
  } else if (IsAddonProduct(read.product_code)) {
    if (addons != nullptr) return false;
    depth = 0;
  }
  read.promotion = depth;
  if (addons != nullptr) {
    const SMLnode* data = addons->Find("array.data");
    if (data == nullptr) return false;
    for (const SMLnode& entry : *data) {
      LinhaDetalhe addon;
      if (!ReadLineStruct(entry, depth, addon)) return false;
      read.addons.push_back(addon.data());
      read.addons.insert(read.addons.end(), addon.addons.begin(), addon.addons.end());
    }
  }
  line = std::move(read);
  return true;
}

// A missing parameter is an empty list; false refuses the list.
bool ReadLines(const SMLnode* value, ListaDetalhe& lines) {
  lines.FreeLines();
  if (value == nullptr) return true;
  const SMLnode* data = value->Find("array.data");
  if (data == nullptr) return false;
  for (const SMLnode& entry : *data) {
    LinhaDetalhe line;
    if (!ReadLineStruct(entry, 0, line)) return false;
    lines.lines.push_back(std::move(line));
  }
  return true;
}

void AddMember(SMLnode& record, std::string_view name, std::string_view type,
               std::string_view text) {
  SMLnode& member = record.AddElement("member");
  member.AddText("name", name);
  member.AddElement("value").AddText(type, text);
}

SMLnode& WritePart(SMLnode& data, const LineData& part, double total) {
  SMLnode& record = data.AddElement("value").AddElement("struct");
  AddMember(record, "product_code", "i4", std::to_string(part.product_code));
  AddMember(record, "qnt", "double", FormatDoubleShort(part.qnt));
  AddMember(record, "total_price", "double", FormatDoubleShort(total));
  AddMember(record, "description", "string", OwnTextToUtf8(part.description));
  return record;
}

// The add-ons from `next` on, at `level`, until an add-on closes that level.
void WriteAddons(const std::vector<LineData>& addons, std::size_t& next, int level, SMLnode& data) {
  while (next < addons.size()) {
    const LineData& addon = addons[next];
    if (addon.promotion < level && !IsAddonProduct(addon.product_code)) return;
    SMLnode& record = WritePart(data, addon, NetValueOf(addon));
    ++next;
    if (addon.promotion > level) {
      SMLnode& member = record.AddElement("member");
      member.AddText("name", "addons");
      SMLnode& inner = member.AddElement("value").AddElement("array").AddElement("data");
      WriteAddons(addons, next, addon.promotion, inner);
      if (inner.ChildCount() == 0) record.RemoveChild(&member);
    }
  }
}

void WriteLines(const ListaDetalhe& lines, SMLnode& value) {
  SMLnode& data = value.AddElement("array").AddElement("data");
  for (const LinhaDetalhe& line : lines.lines) {
    SMLnode& record = WritePart(data, line.data(), line.NetValue());
    if (line.addons.empty()) continue;
    SMLnode& member = record.AddElement("member");
    member.AddText("name", "addons");
    SMLnode& inner = member.AddElement("value").AddElement("array").AddElement("data");
    std::size_t next = 0;
    while (next < line.addons.size()) {
      const std::size_t before = next;
      WriteAddons(line.addons, next, line.promotion, inner);
      // An add-on below the line's own level still belongs to the line.
      if (next == before) WriteAddons(line.addons, next, line.addons[next].promotion, inner);
    }
    if (inner.ChildCount() == 0) record.RemoveChild(&member);
  }
}

struct Caller {
  int table = 0;
  int employee = 0;
};

// The checks that every method makes, in order.
Reply CheckCaller(const Caller& caller) {
  Mesa* table = FindMesa(caller.table);
  if (table == nullptr) return Reply::kInvalidTable;
  if (!gtrlmemp.FindByKey(caller.employee)) return Reply::kInvalidEmployee;
  if (!IsEmployeeClockedIn(caller.employee)) return Reply::kNotClockedIn;
  if (!table->EmployeeMayAccess(caller.employee)) return Reply::kNoAccess;
  return Reply::kOk;
}

std::optional<Caller> ReadCaller(const SMLnode& params) {
  const std::optional<int> table = ReadInt(Param(params, 0));
  const std::optional<int> employee = ReadInt(Param(params, 1));
  if (!table || !employee) return std::nullopt;
  return Caller{*table, *employee};
}

// The parameters were read and the caller may work on the table; otherwise the fault is written.
bool Admit(const std::optional<Caller>& caller, bool parameters_read, SMLnode& reply) {
  if (!caller || !parameters_read) {
    WriteFault(reply, Reply::kNotProcessed);
    return false;
  }
  const Reply checked = CheckCaller(*caller);
  if (checked != Reply::kOk) WriteFault(reply, checked);
  return checked == Reply::kOk;
}

bool SmartFit(const Mesa& table) {
  return table.AreaFlags().Has(AreaOption::kSmartPromotionFit) &&
         GetAreaOptionValue(table.area(), AreaSetting::kFitBeforeRequesting, 0) != 0;
}

// The client names the selected row of its pending lines by its place among the rows of the lines
// and their add-ons, as the request screen shows them: a place past the end is the last row.
LineSelection RowAt(const ListaDetalhe& lines, int place) {
  const std::vector<LineRow> rows = lines.Rows(false);
  if (rows.empty()) return std::nullopt;
  return rows[std::clamp(place, 0, static_cast<int>(rows.size()) - 1)];
}

// -1 for none.
int PlaceOf(const ListaDetalhe& lines, const LineSelection& selection) {
  if (!selection) return -1;
  const std::vector<LineRow> rows = lines.Rows(false);
  const auto found = std::ranges::find(rows, *selection);
  return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

void ReplyPending(SMLnode& reply, const ListaDetalhe& lines, const LineSelection& selection) {
  XmlRpcAddResultValue(reply).AddText("i4", std::to_string(std::max(0, PlaceOf(lines, selection))));
  if (!lines.empty()) WriteLines(lines, XmlRpcAddResultValue(reply));
}

struct Item {
  int product = 0;
  double quantity = 0;
  const SMLnode* addons = nullptr;  // The "addons" value, when given.
};

// The product, quantity and add-ons of a struct; any other member is ignored.
Item ReadItemStruct(const SMLnode& record) {
  Item item;
  for (const SMLnode& member : record) {
    const std::string name = member.GetText("name");
    const SMLnode* field = member.FindChild("value");
    if (name == "product_code") item.product = ReadInt(field).value_or(0);
    if (name == "qnt") item.quantity = ReadDouble(field).value_or(0);
    if (name == "addons") item.addons = field;
  }
  return item;
}

// The item of InsertRequest, and the index of the parameter that follows it.
std::optional<std::pair<Item, int>> ReadItem(const SMLnode& params) {
  const SMLnode* first = Param(params, 3);
  if (const SMLnode* record = Typed(first, "struct")) return std::pair{ReadItemStruct(*record), 4};
  const std::optional<int> product = ReadInt(first);
  const std::optional<double> quantity = ReadDouble(Param(params, 4));
  if (!product || !quantity) return std::nullopt;
  return std::pair{Item{*product, *quantity, nullptr}, 5};
}

// Whether an entry carries add-ons of its own.
bool CarriesAddons(const SMLnode& entry) {
  const SMLnode* record = entry.FindChild("struct");
  if (record == nullptr) return false;
  for (const SMLnode& member : *record) {
    if (member.GetText("name") == "addons") return true;
  }
  return false;
}

// A menu line from its entries. `around` holds the menus being built around it, the outermost
// first: empty for a top-level menu, whose depth is 1.
Reply BuildMenu(const Mesa& table, int employee, int menu_code, double quantity,
                const SMLnode* addons, const std::vector<int>& around, LinhaDetalhe& built) {
  const int depth = static_cast<int>(around.size()) + 1;
  PromoData menu;
  menu.area = table.area();
  // Every position is one the client chose, fixed or not: its entries fill them all.
  if (menu.Load(menu_code, false) != 0) return Reply::kFailed;
  const std::optional<ProductRow> product = Product(menu_code);
  if (!product) return Reply::kInvalidProduct;
  if (depth == 1 && product->product_type != ProductType::kNormal &&
      product->product_type != ProductType::kSeries) {
    return Reply::kAddonWithoutParent;
  }
  const SMLnode* data = addons == nullptr ? nullptr : addons->Find("array.data");
  if (data == nullptr) return Reply::kNotProcessed;
  ChosenLines chosen(static_cast<std::size_t>(menu.choice_count()));
  std::size_t filled = 0;
  for (const SMLnode& entry : *data) {
    LinhaDetalhe read;
    if (!ReadLineStruct(entry, depth, read)) return Reply::kNotProcessed;
    if (filled >= chosen.size()) return Reply::kTooManyAddons;
    if (!Product(read.product_code)) return Reply::kInvalidProduct;
    // The first free position that offers the product, else the first free one.
    std::size_t slot = chosen.size();
    for (std::size_t index = 0; index < chosen.size(); ++index) {
      if (chosen[index]) continue;
      if (slot == chosen.size()) slot = index;
      if (menu.FindProduct(static_cast<int>(index), read.product_code) >= 0) {
        slot = index;
        break;
      }
    }
    LinhaDetalhe component;
    std::vector<int> within = around;
    within.push_back(menu_code);
    // A menu that is one of those being built is a component here, not a menu again.
    if (IsPromotionMenu(read.product_code) &&
        std::ranges::find(within, read.product_code) == within.end()) {
      const SMLnode* inner = nullptr;
      for (const SMLnode& member : *entry.FindChild("struct")) {
        if (member.GetText("name") == "addons") inner = member.FindChild("value");
      }
      const Reply nested =
          BuildMenu(table, employee, read.product_code, quantity, inner, within, component);
      if (nested != Reply::kOk) return nested;
    } else {
      component = LinhaDetalhe::CreateForProduct(
          read.product_code, quantity, table.ProductPrice(employee, read.product_code), employee);
      component.promotion = depth;
    }
    chosen[slot] = std::move(component);
    ++filled;
  }
  built = BuildPromotionLines(table, employee, menu_code, depth, menu, chosen,
                              PromotionPriceMultiplier(table, menu_code), quantity);
  return Reply::kOk;
}

Reply InsertItem(const Mesa& table, int employee, const Item& item, ListaDetalhe& lines,
                 LineSelection& selection) {
  if (!Product(item.product)) return Reply::kInvalidProduct;
  if (item.quantity < kLeastQuantity) return Reply::kNotPositive;
  const int tag = table.AreaFlags().Has(AreaOption::kSmartPromotionFit) ? kSmartFitTag : 0;
  if (IsPromotionMenu(item.product)) {
    LinhaDetalhe menu_line;
    const Reply built =
        BuildMenu(table, employee, item.product, item.quantity, item.addons, {}, menu_line);
    if (built != Reply::kOk) return built;
    lines.AppendAndRecompute(std::move(menu_line));
    selection = lines.RowOfLine(lines.size() - 1, tag);
    return Reply::kOk;
  }
  const std::optional<int> added =
      lines.AddProduct(item.product, item.quantity, table.ProductPrice(employee, item.product),
                       employee, selection, &table, false);
  if (!added) return Reply::kFailed;
  const SMLnode* data = item.addons == nullptr ? nullptr : item.addons->Find("array.data");
  if (!IsAddonProduct(item.product) && data != nullptr) {
    for (const SMLnode& entry : *data) {
      LinhaDetalhe addon;
      // An add-on product that carries add-ons is not read as a line, but is refused as such.
      if (!ReadLineStruct(entry, 0, addon)) {
        return CarriesAddons(entry) ? Reply::kAddonWithAddons : Reply::kNotProcessed;
      }
      if (!addon.addons.empty()) return Reply::kAddonWithAddons;
      const std::optional<ProductRow> product = Product(addon.product_code);
      if (!product) return Reply::kInvalidProduct;
      if (addon.qnt < kLeastQuantity) return Reply::kNotPositive;
      if (product->product_type != ProductType::kAddOn) return Reply::kAddonsMustBeAddons;
      if (!lines.AddProduct(addon.product_code, addon.qnt,
                            table.ProductPrice(employee, addon.product_code), employee, selection,
                            &table, false)) {
        return Reply::kFailed;
      }
    }
  }
  if (const LineSelection row = lines.RowOfLine(*added, tag)) selection = row;
  return Reply::kOk;
}

Reply ChangeQuantity(double change, ListaDetalhe& lines, LineSelection& selection) {
  if (std::fabs(change) < kLeastQuantity) return Reply::kZeroQuantity;
  const std::optional<int> selected = lines.SelectedLine(selection);
  if (!selected) return Reply::kNoLine;
  LinhaDetalhe& line = lines.lines[*selected];
  int addon = selection->addon;
  if (IsPromotionMenu(line.product_code)) {
    if (change > kLeastQuantity) return Reply::kMenuIncrease;
    addon = 0;
  }
  if (addon > 0) {
    if (addon > static_cast<int>(line.addons.size())) return Reply::kNoLine;
    LineData& part = line.addons[addon - 1];
    part.qnt += change;
    // Below its last unit, the add-on goes whole.
    if (part.qnt < kLeastQuantity) lines.RemoveQuantity(selection, 1, false);
    lines.Recompute();
    return Reply::kOk;
  }
  if (change > 0) {
    line.qnt += change;
    lines.Recompute();
  } else {
    lines.RemoveQuantity(selection, -change, false);
  }
  return Reply::kOk;
}

// InsertRequest and UpdateQuantity: one change to the client's pending lines.
void ChangePending(const SMLnode& params, SMLnode& reply, bool insert) {
  const std::optional<Caller> caller = ReadCaller(params);
  const std::optional<int> row = ReadInt(Param(params, 2));
  std::optional<std::pair<Item, int>> item;
  std::optional<double> change;
  int pending_index = 4;
  if (insert) {
    item = ReadItem(params);
    if (item) pending_index = item->second;
  } else {
    change = ReadDouble(Param(params, 3));
  }
  ListaDetalhe lines;
  if (!Admit(caller,
             row && (insert ? item.has_value() : change.has_value()) &&
                 ReadLines(Param(params, pending_index), lines),
             reply))
    return;
  const Mesa& table = *FindMesa(caller->table);
  lines.Recompute();
  LineSelection selection = RowAt(lines, *row);
  const Reply result = insert ? InsertItem(table, caller->employee, item->first, lines, selection)
                              : ChangeQuantity(*change, lines, selection);
  if (result != Reply::kOk) {
    WriteFault(reply, result);
    return;
  }
  // A regrouping keeps the selection at its place among the rows.
  const int place = PlaceOf(lines, selection);
  if (SmartFit(table)) RegroupMenusAndPromotions(lines, &table);
  ReplyPending(reply, lines, RowAt(lines, place));
}

// Holds the table's lock for one call; a table that this terminal holds already is busy, as it is
// being worked on here.
class RequestLock {
 public:
  explicit RequestLock(int table) : table_(table) {
    Mesa* held = FindMesa(table);
    if (held == nullptr || held->lock_count > 0) return;
    locked_ = held->RetryLockWhileShort(0) == 0;
  }
  RequestLock(const RequestLock&) = delete;
  RequestLock& operator=(const RequestLock&) = delete;
  ~RequestLock() { Release(false); }

  // The held table, looked up again after the wait; null when it is not held.
  Mesa* table() const { return locked_ ? FindMesa(table_) : nullptr; }
  // False when the table could not be stored, and is back as it was.
  bool Release(bool store) {
    if (!locked_) return true;
    locked_ = false;
    Mesa* held = FindMesa(table_);
    return held == nullptr || held->Unlock(store);
  }

 private:
  int table_;
  bool locked_ = false;
};

// The client's pending lines made again as InsertRequest made them: of each line only its product,
// quantity and add-ons count, each checked as InsertRequest checks them and priced from the
// catalogue for the table and the employee. Prices, discounts, offers and taxes are not the
// client's to say.
Reply PricePending(const Mesa& table, int employee, const SMLnode* value, ListaDetalhe& lines) {
  lines.FreeLines();
  if (value == nullptr) return Reply::kOk;
  const SMLnode* data = value->Find("array.data");
  if (data == nullptr) return Reply::kNotProcessed;
  LineSelection selection;
  for (const SMLnode& entry : *data) {
    const SMLnode* record = entry.FindChild("struct");
    if (record == nullptr) return Reply::kNotProcessed;
    const Reply inserted = InsertItem(table, employee, ReadItemStruct(*record), lines, selection);
    if (inserted != Reply::kOk) return inserted;
  }
  if (SmartFit(table)) RegroupMenusAndPromotions(lines, &table);
  return Reply::kOk;
}

void Order(const SMLnode& params, SMLnode& reply) {
  const std::optional<Caller> caller = ReadCaller(params);
  if (!Admit(caller, true, reply)) return;
  ListaDetalhe lines;
  const Reply priced =
      PricePending(*FindMesa(caller->table), caller->employee, Param(params, 2), lines);
  if (priced != Reply::kOk) {
    WriteFault(reply, priced);
    return;
  }
  RequestLock lock(caller->table);
  Mesa* table = lock.table();
  if (table == nullptr) {
    WriteFault(reply, Reply::kFailed);
    return;
  }
  lines.Recompute();
  const RequestResult result =
      table->AddRequestRedirect(lines, caller->employee, 0, FindOriginForTerminal(false, POSTO),
                                table->opening.persons, true);
  // A quantity or table amount over the site's limits is not a table at work elsewhere.
  if (result == RequestResult::kQuantityLimit || result == RequestResult::kTableValueLimit) {
    lock.Release(false);
    WriteFault(reply, Reply::kOverLimit);
    return;
  }
  // A request that could not be stored is refused as well: the table is as it was.
  if (result != RequestResult::kOk || !lock.Release(true)) {
    WriteFault(reply, Reply::kFailed);
    return;
  }
  XmlRpcAddResultValue(reply).AddText("i4", "1");
}

void GetTableState(const SMLnode& params, SMLnode& reply) {
  const std::optional<Caller> caller = ReadCaller(params);
  if (!Admit(caller, true, reply)) return;
  const Mesa& table = *FindMesa(caller->table);
  XmlRpcAddResultValue(reply).AddText("i4", std::to_string(table.PriceLevel()));
  if (!table.lines.empty()) WriteLines(table.lines, XmlRpcAddResultValue(reply));
}

void RequestBill(const SMLnode& params, SMLnode& reply) {
  const std::optional<Caller> caller = ReadCaller(params);
  if (!Admit(caller, true, reply)) return;
  Mesa& table = *FindMesa(caller->table);
  if (table.AreaFlags2().Has(AreaOption2::kSelectiveSubtotal)) {
    SelectiveSubtotalScreen(table, caller->employee);
  } else {
    table.PrintSubtotal(caller->employee, false, FindOriginForTerminal(false, POSTO));
  }
  XmlRpcAddResultValue(reply).AddText("i4", "1");
}

void SetPaymentInfo(const SMLnode& params, SMLnode& reply) {
  const std::optional<Caller> caller = ReadCaller(params);
  std::optional<std::string> texts[4];
  for (int index = 0; index < 4; ++index) texts[index] = ReadString(Param(params, 2 + index));
  if (!Admit(caller, texts[0] && texts[1] && texts[2] && texts[3], reply)) return;
  // The texts belong on the stored table, or the next terminal to store it loses them. A table
  // that this terminal works on already takes them as it is, and its holder stores them with it.
  Mesa* held = FindMesa(caller->table);
  const bool held_here = held->lock_count > 0;
  RequestLock lock(caller->table);
  Mesa* table = held_here ? held : lock.table();
  if (table == nullptr) {
    WriteFault(reply, Reply::kFailed);
    return;
  }
  const std::string tax_number = StrTrim(*texts[0]);
  const std::string name = StrTrim(*texts[1]);
  const std::string address = StrTrim(*texts[2]);
  if (!tax_number.empty()) table->state.fiscal_tax_number = Cut(tax_number, 12);
  if (!name.empty()) table->state.fiscal_name = Cut(name, 40);
  if (!address.empty()) table->state.fiscal_address = Cut(address, 40);
  const std::string note = StrTrim(*texts[3]);
  if (!note.empty()) PrintTableNote(*table, note);
  if (!lock.Release(true)) {
    WriteFault(reply, Reply::kFailed);
    return;
  }
  XmlRpcAddResultValue(reply).AddText("i4", "1");
}

// The production map of one table, for hand-helds, which speak version 3 only. The call's one
// parameter is the table's number; any other call is answered with nothing.
void RpcRadioTableGetState(const XmlRpcCall& call, SMLnode& reply) {
  if (call.version != 3) {
    XmlRpcWriteFault(reply, 3, "Unknown method.");
    return;
  }
  const SMLnode* param = call.params.ChildCount() == 1 ? call.params.Child(0) : nullptr;
  const SMLnode* value = param != nullptr && param->ChildCount() == 1 ? param->Child(0) : nullptr;
  if (value == nullptr || !value->IsNamed("value") || value->ChildCount() != 1) return;
  const SMLnode& number = *value->Child(0);
  if (!number.IsNamed("i4") && !number.IsNamed("int")) return;
  const int table = number.Int();
  if (table < 0) return;
  if (const Mesa* found = FindMesa(table)) WriteTableProductionMapRpc(*found, reply);
}

// Each method takes the call's "params".
XmlRpcMethod WithParams(void (*run)(const SMLnode& params, SMLnode& reply)) {
  return [run](const XmlRpcCall& call, SMLnode& reply) { run(call.params, reply); };
}

const XmlRpcMethodRegistration kInsertRequest{
    "RequestServer.InsertRequest",
    [](const XmlRpcCall& call, SMLnode& reply) { ChangePending(call.params, reply, true); }};
const XmlRpcMethodRegistration kUpdateQuantity{
    "RequestServer.UpdateQuantity",
    [](const XmlRpcCall& call, SMLnode& reply) { ChangePending(call.params, reply, false); }};
const XmlRpcMethodRegistration kOrder{"RequestServer.Order", WithParams(Order)};
const XmlRpcMethodRegistration kGetTableState{"RequestServer.GetTableState",
                                              WithParams(GetTableState)};
const XmlRpcMethodRegistration kRequestBill{"RequestServer.RequestBill", WithParams(RequestBill)};
const XmlRpcMethodRegistration kSetPaymentInfo{"RequestServer.SetPaymentInfo",
                                               WithParams(SetPaymentInfo)};
// Before version 3 the name is not there at all.
const XmlRpcMethodRegistration kRadioTableGetState{"Radio.Table.GetState", RpcRadioTableGetState,
                                                   3};

}  // namespace

void WriteTableProductionMapRpc(const Mesa& table, SMLnode& reply) {
  SMLnode& record = XmlRpcAddResultValue(reply).AddElement("struct");
  AddMember(record, "code", "int", std::to_string(table.number()));
  AddMember(record, "people_count", "int", std::to_string(table.opening.persons));
  struct Sum {
    double quantity = 0;
    double factor = 0;
  };
  std::map<int, Sum> sums;
  const auto add = [&](const LineData& part) {
    const std::optional<ProductRow> product = Product(part.product_code);
    if (!product || product->order_code <= 0) return;
    Sum& sum = sums[product->order_code];
    if (sum.factor == 0)
      sum.factor = product->radio_conversion == 0 ? 1 : product->radio_conversion;
    sum.quantity += part.qnt;
  };
  for (const LinhaDetalhe& line : table.lines.lines) line.ForEachPart(add);
  SMLnode& member = record.AddElement("member");
  member.AddText("name", "map");
  SMLnode& data = member.AddElement("value").AddElement("array").AddElement("data");
  for (const auto& [code, sum] : sums) {
    SMLnode& entry = data.AddElement("value").AddElement("struct");
    AddMember(entry, "code", "int", std::to_string(code));
    AddMember(entry, "quantity", "double", FormatDoubleShort(sum.quantity / sum.factor));
  }
}
