/*
 * Decides which table a request or transfer goes to, and which tables an employee may pick.
 * ChooseTable runs one of three choosers and goes round again when one answers -2, the request for
 * the other view. The windows hand card reads back to TableFromClientCard, which searches the
 * areas that allocate by client or falls back to arithmetic on the card number. The terminal's and
 * the employee's table sets are the limits that IsTableSelectable and the search for a closed
 * table apply.
 */
#include "service/table_choice.h"

#include <set>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/set.h"
#include "core/settings.h"
#include "screen/entry_dialog.h"
#include "service/table_choice_screen.h"
#include "service/table_map/graphical_map.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

constexpr std::string_view kEveryTable = "1:999999";
constexpr int kAnyArea = 0;
constexpr int kDefaultHighestTable = 10000;

bool AllocatesByClient(int area) {
  return GetAreaOptionValue(area, AreaSetting::kClientAllocation, 0) != 0;
}

bool AnyAreaAllocatesByClient() {
  for (const AreaSettingRow& row : localsetting) {
    if (row.conf_id == static_cast<int>(AreaSetting::kClientAllocation) && row.value != 0) {
      return true;
    }
  }
  return false;
}

// The area of the card's client, as sites fill their client rows: `discount_group` names it. The
// walk climbs the associates until an area that allocates by client; a chain that ends, or turns
// back on itself, allows every area.
int CardArea(const ClientRow& client) {
  // Holds the client codes already climbed; a failed insert means the chain has looped, which ends
  // the walk.
  std::set<int> visited;
  std::optional<ClientRow> current = client;
  while (current && visited.insert(current->code).second) {
    if (AllocatesByClient(current->discount_group)) return current->discount_group;
    if (current->associate == 0) return kAnyArea;
    current = gtrlmcli.FindByKey(current->associate);
  }
  return kAnyArea;
}

}  // namespace

Set TerminalTableSet() { return Set(GetTerminalConfigText("LIMMES", kEveryTable)); }

Set EmployeeTableSet(int employee_code) {
  // No employee means no employee limit, so the set covers the same range as a terminal without
  // LIMMES.
  if (employee_code == -1) return Set(kEveryTable);
  return Set(gtrlmemp.RowOrEmpty(employee_code).table_group);
}

int ChooseTable(int employee_code, bool destination, int* auto_pick, int* client_code) {
  if (client_code != nullptr) *client_code = kNoClient;
  // The choice between map and grid is kept per employee as a shared value, so it outlasts this
  // call.
  const std::string remembered = Format("UVT%06d", employee_code);
  int on_map = GetSharedInt(remembered);
  for (;;) {
    int chosen = 0;
    if (GetConfigInt("MCONLY") != 0) {
      chosen = ChooseDestinationTableByCard(employee_code, destination, auto_pick, client_code);
    } else if (on_map != 0 && !gtrltmap.empty()) {
      chosen = GraphicalTableSelection();
      // Clears only the local pointer. If the employee then asks for the grid, its window opens
      // even when a single table is selectable, instead of taking that table at once.
      auto_pick = nullptr;
    } else {
      chosen = ChooseTableByNumberGrid(employee_code, destination, auto_pick, client_code);
    }
    if (chosen != -2) return chosen;
    // -2 flips the view, and the new one is stored before the next round shows it.
    on_map = on_map != 0 ? 0 : 1;
    SetSharedInt(remembered, on_map, Broadcast::kYes);
  }
}

int TableFromClientCard(std::int64_t card_number, int* client_code, const Set* terminal_tables,
                        const Set* employee_tables) {
  if (client_code != nullptr) *client_code = kNoClient;
  const std::optional<ClientRow> client =
      AnyAreaAllocatesByClient() ? gtrlmcli.FindByFields(&ClientRow::card_number, card_number)
                                 : std::nullopt;
  if (!client) return CardNumberToTableNumber(card_number);
  if (client_code != nullptr) *client_code = client->code;

  const int area =
      ProgramSettings.GetInt("LocalFromClientCard") != 0 ? CardArea(*client) : kAnyArea;
  int first_free = 0;
  int found = 0;
  ForEachMesa([&](Mesa& table) {
    if (found != 0) return;
    if (area != kAnyArea && table.area() != area) return;
    if (!AllocatesByClient(table.area())) return;
    if (table.is_open()) {
      // A table already open for this client wins at once, without a look at the two sets; those
      // limit only the closed tables below.
      if (table.opening.client_code == client->code) found = table.number();
      return;
    }
    // The scan goes on after the first free table, because a later table may be the client's open
    // one.
    if (first_free != 0) return;
    if (terminal_tables != nullptr && !terminal_tables->Contains(table.number())) return;
    if (employee_tables != nullptr && !employee_tables->Contains(table.number())) return;
    first_free = table.number();
  });
  if (found != 0) return found;
  if (first_free != 0) return first_free;
  QueueErrorDialog(ErrorType::kNoTableAvailable,
                   "There are no more available tables for this card");
  return -1;
}

int AskTableNumber(int employee_code) {
  const int number = AskInteger("Table\achair", 5);
  const Mesa* table = FindMesa(number);
  return table != nullptr && table->EmployeeMayAccess(employee_code) ? number : 0;
}

int CardNumberToTableNumber(std::int64_t number) {
  const int highest = ProgramSettings.Exists("MaxTable") ? ProgramSettings.GetInt("MaxTable")
                                                         : kDefaultHighestTable;
  std::int64_t modulus = 100000;
  // For card 1234567: without MaxTable the result is 4567; with 20000 it is 14567; with 25500, no
  // multiple of 1000, the modulus stays 100000 and the result is 34567.
  if (highest <= kDefaultHighestTable) {
    modulus = kDefaultHighestTable;
  } else if (highest % 1000 == 0) {
    modulus = highest;
  }
  return static_cast<int>(number % modulus);
}

bool IsTableSelectable(int employee_code, int table_number, const Set& terminal_tables,
                       const Set& employee_tables) {
  const Mesa* table = FindMesa(table_number);
  if (table == nullptr) return false;
  if (terminal_tables.Contains(table_number) &&
      (employee_code == -1 || employee_tables.Contains(table_number))) {
    return true;
  }
  return table->is_open() && table->opening.opening_emp == employee_code;
}
