/*
 * Runs the windows in which a table is picked from a grid, by key or by card. Both choosers start
 * with StartChoice, which loads the employee and the table sets, then build runs of selectable
 * tables and ask ChoiceWithoutWindow whether a window is needed at all. Otherwise they loop on the
 * window: each round yields at most one candidate, and only one that Chooser::Accepts approves
 * ends the loop as a choice. The grid's last table is kept in a shared value per employee, so that
 * its area item is selected the next time.
 */
#include "service/table_choice_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/format.h"
#include "core/set.h"
#include "core/settings.h"
#include "network/employees/clock_state.h"
#include "printing/production_manager_screen.h"
#include "printing/production_planning.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "service/closing/multiple_close_screen.h"
#include "service/delivery.h"
#include "service/screens_above.h"
#include "service/table_choice.h"
#include "service/table_map/shown_table_screen.h"
#include "service/table_map/table_legend_screen.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/terminal_keys.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kTablesPerItem = 28;
constexpr int kGridColumns = 4;
constexpr int kGridRows = 7;
// Command codes share one number space. The low four bits mark a table button, so the list's code
// and the side button codes must not end in the value of kTableButtonKind.
constexpr CommandCode kTableList = 13;
constexpr CommandCode kTableButtonKind = 14;
constexpr int kLastPhysicalKeyboard = 50;
constexpr Flags<CardKind> kClientCards = {CardKind::kMagnetic, CardKind::kBarCode};

enum SideButton : CommandCode {
  kSelfConsumption = 1,
  kDistribute = 2,
  kKeyboard = 3,
  kMap = 4,
  kMultiClose = 5,
  kProductionManager = 6,
};

// Packs the position and the table above the four kind bits. Position 3 with table 25 gives 2503,
// shifted to 40048, and with the kind 40062. Positions stay below 28, so they never spill into the
// table's part.
CommandCode TableButtonCode(int position, int table) {
  return (static_cast<CommandCode>(position + table * 100) << 4) | kTableButtonKind;
}
std::optional<int> TableOfButtonCode(CommandCode code) {
  if (code < 0 || (code & 15) != kTableButtonKind) return std::nullopt;
  // 1600 is 100 positions times 16 kinds: 40062 / 1600 drops the position and the kind and leaves
  // table 25.
  return static_cast<int>(code / 1600);
}

// The employee, and the tables that the choice may offer.
struct Chooser {
  int code = -1;
  std::optional<EmployeeRow> row;
  Set terminal_tables;
  Set employee_tables;

  // Without an employee row, as for code -1, no access option is granted.
  bool May(AccessOption option) const { return row && EmployeeMay(code, option); }
  // The chosen table may be taken by this employee.
  bool Accepts(int table, bool refuse_self_consumption) const {
    // A second check beside IsTableSelectable: that one looks at the sets and at who opened the
    // table, this one at whether the employee may work on it. Typed numbers, bound keys and cards
    // have to pass here too, since they need not come from the shown runs.
    const Mesa* found = FindMesa(table);
    return found != nullptr && found->EmployeeMayAccess(code) &&
           !(refuse_self_consumption && found->self_consumption);
  }
  bool HasSelfConsumptionTable() const {
    return row && FindSelfConsumptionTable(row->code) != nullptr;
  }
  bool OffersSelfConsumption() const {
    return May(AccessOption::kSelfConsumption) && HasSelfConsumptionTable();
  }
};

// Nothing when the employee is unknown; the error is shown and the screens go back.
std::optional<Chooser> StartChoice(int employee_code, std::string_view terminal_tables) {
  Chooser chooser{.code = employee_code, .terminal_tables = Set(terminal_tables)};
  // Code -1 leaves `row` empty and is no error; later code must test `row` before using it.
  if (employee_code != -1) {
    chooser.row = gtrlmemp.FindByKey(employee_code);
    if (!chooser.row) {
      ShowErrorDialog(ErrorType::kInternal, "Unknown employee");
      RequestEscape();
      return std::nullopt;
    }
  }
  chooser.employee_tables = EmployeeTableSet(employee_code);
  return chooser;
}

// Up to 28 selectable tables of one area.
struct TableRun {
  int area = 0;
  std::string area_name;  // On the first run of its area only.
  std::vector<int> tables;
};

// Walks the areas in table order and keeps only selectable numbers. An area without any gets no
// run, and 30 selectable tables give two runs, of 28 and 2, of which only the first carries the
// area's name.
std::vector<TableRun> SelectableRuns(const Chooser& chooser, bool destination) {
  std::vector<TableRun> runs;
  for (const AreaRow& area : gtrltloc) {
    if (area.mloc_autf.Has(AreaOption::kSelfConsumptionArea)) continue;
    if (destination && GetAreaOptionValue(area.code, AreaSetting::kManualInvoiceImport, 0) != 0) {
      continue;
    }
    bool first = true;
    for (const int number : Set(area.tables)) {
      if (!IsTableSelectable(chooser.code, number, chooser.terminal_tables,
                             chooser.employee_tables)) {
        continue;
      }
      // `first` is tested before runs.back(), which keeps the check off an empty vector and stops
      // a new area from filling up the last run of the area before.
      if (first || runs.back().tables.size() == kTablesPerItem) {
        runs.push_back({.area = area.code, .area_name = first ? area.description : ""});
        first = false;
      }
      runs.back().tables.push_back(number);
    }
  }
  return runs;
}

CommandCode ItemCode(const TableRun& run) {
  // Table 120 in area 5 gives 120005. The area must stay below 1000, or it would run into the
  // table's part and CompareItemsByArea would sort by a wrong area.
  return static_cast<CommandCode>(run.tables.front()) * 1000 + run.area;
}

int CountTables(const std::vector<TableRun>& runs) {
  int count = 0;
  for (const TableRun& run : runs) count += static_cast<int>(run.tables.size());
  return count;
}

// What a window does with a single selectable table, or none: a table number, 0 for nothing, or
// nothing to show the window. The single table is taken only when the employee may work on it.
std::optional<int> ChoiceWithoutWindow(const Chooser& chooser, const std::vector<TableRun>& runs,
                                       bool self_consumption_offered, int* auto_pick) {
  const int count = CountTables(runs);
  if (count == 0) {
    // The row can be read here because self-consumption is only offered when it is present.
    if (self_consumption_offered) return ChooseSelfConsumptionTable(*chooser.row);
    RequestEscape();
    return 0;
  }
  if (auto_pick == nullptr) return std::nullopt;
  // The incoming value is read before it is cleared. When it was set and self-consumption is
  // offered, the window must open, since the single table is then not the employee's only option.
  const bool came_in_set = *auto_pick != 0;
  *auto_pick = 0;
  if (count != 1 || (self_consumption_offered && came_in_set)) return std::nullopt;
  const int only = runs.front().tables.front();
  // Self-consumption tables are not refused at this point, even for a transfer; only the
  // employee's access to the table counts.
  if (!chooser.Accepts(only, false)) return std::nullopt;
  *auto_pick = 1;
  return only;
}

// A key bound to a table, or a digit that starts the typed table number; nothing for a key that
// chooses nothing, which is dropped.
std::optional<int> TableFromKey(int employee_code) {
  // The key is only peeked at first. A bound key or a useless one is then taken out, while a digit
  // stays queued for the number entry that AskTableNumber opens.
  const std::optional<KeyEvent> key = PeepKey();
  if (!key) return std::nullopt;
  const auto binding = gtrlttec.FindByKey(POSTO, key->code);
  if (binding && binding->mtec_func == static_cast<int>(KeyFunction::kTable)) {
    GetKey();
    return binding->mtec_valo;
  }
  if (key->character >= '0' && key->character <= '9') {
    const int typed = AskTableNumber(employee_code);
    return typed != 0 ? std::optional(typed) : std::nullopt;
  }
  GetKey();
  return std::nullopt;
}

std::optional<int> TableFromCard(const Chooser& chooser, int* client_code) {
  if (!CardReadReady() || !CardReadAccepts(kClientCards)) return std::nullopt;
  // The number has to be taken before the read is cleared; clearing keeps the same swipe from
  // being handled twice.
  const std::int64_t number = CardReadNumber();
  ClearCardRead();
  const int table =
      TableFromClientCard(number, client_code, &chooser.terminal_tables, &chooser.employee_tables);
  // A negative answer, meaning no table left for the client, becomes no candidate, so the window
  // stays open.
  return table > 0 ? std::optional(table) : std::nullopt;
}

struct SideButtonEntry {
  SideButton code;
  const char* caption;
};

// The order of the pushes is the order on screen, filled left to right in rows of two.
// Self-consumption and distribution are left out when the other side of a transfer is chosen.
std::vector<SideButtonEntry> SideButtons(const Chooser& chooser, bool destination) {
  std::vector<SideButtonEntry> shown;
  if (!destination && chooser.OffersSelfConsumption()) {
    shown.push_back({kSelfConsumption, "Self\\Consumption"});
  }
  if (!destination && chooser.May(AccessOption::kDistribute) && AnyDeliveryArea()) {
    shown.push_back({kDistribute, "Distribute"});
  }
  if (gtrltpos.RowOrEmpty(POSTO).mpos_ttec > kLastPhysicalKeyboard) {
    shown.push_back({kKeyboard, "Keyboard"});
  }
  if (!gtrltmap.empty()) shown.push_back({kMap, "Map"});
  if (chooser.May(AccessOption::kCloseTables)) shown.push_back({kMultiClose, "Multi\\Close"});
  const int buffer = GetProductionBufferTable();
  // The production manager is offered only when a buffer table is set and this employee could
  // select it at this terminal.
  if (buffer != 0 &&
      IsTableSelectable(chooser.code, buffer, chooser.terminal_tables, chooser.employee_tables)) {
    shown.push_back({kProductionManager, "Production\\Manager"});
  }
  return shown;
}

}  // namespace

bool CompareItemsByArea(const ListItem& a, const ListItem& b) {
  return a.code % 1000 < b.code % 1000;
}

int ChooseTableByNumberGrid(int employee_code, bool destination, int* auto_pick, int* client_code) {
  const std::optional<Chooser> chooser =
      StartChoice(employee_code, GetTerminalConfigText("LIMMES", "1:999999"));
  if (!chooser) return 0;
  const std::vector<SideButtonEntry> sides = SideButtons(*chooser, destination);
  // Taken from the buttons actually shown, so a destination choice never falls back to
  // self-consumption.
  const bool self_consumption_offered =
      std::any_of(sides.begin(), sides.end(),
                  [](const SideButtonEntry& side) { return side.code == kSelfConsumption; });

  const std::vector<TableRun> runs = SelectableRuns(*chooser, destination);
  if (const auto at_once =
          ChoiceWithoutWindow(*chooser, runs, self_consumption_offered, auto_pick)) {
    // A table taken without a window is remembered like one picked in it. A 0 is not stored, so
    // the last table survives.
    if (*at_once > 0) SetSharedInt(Format("UME%06d", employee_code), *at_once, Broadcast::kYes);
    return *at_once;
  }

  // In portrait the screen is narrower and taller: narrower buttons, taller rows.
  const bool portrait = PortraitScreen();
  const int height = portrait ? 51 : 44;
  const int list_width = portrait ? 19 : 20;
  const int tile_width = portrait ? 9 : 10;
  const int tile_height = portrait ? 7 : 6;
  Window window({0, 4, list_width + 2 + kGridColumns * tile_width + 1, height},
                destination ? "Destination table selection" : "Table selection");
  // Rounds up to full rows of two: three buttons need two rows of 7 cells, which puts side_top at
  // 30 in a height of 44. The legend and the list share what is left above.
  const int side_rows = (static_cast<int>(sides.size()) + 1) / 2;
  const int side_top = height - side_rows * 7;
  for (std::size_t index = 0; index < sides.size(); ++index) {
    const int row = static_cast<int>(index) / 2;
    const bool right = index % 2 == 1;
    // A lone button takes the full list width; an odd last one below other rows keeps its half.
    const bool alone = side_rows == 1 && sides.size() % 2 == 1;
    const CellRect place{right ? 11 : 1, side_top + row * 7,
                         alone ? list_width : (right ? list_width - 10 : 9), 6};
    window.Add<Botao>(place, sides[index].caption, sides[index].code);
  }
  // Under the areas, the key to the tables' looks.
  constexpr int kLegendHeight = 20;
  AddTableLegend(window, {1, side_top - 2 - kLegendHeight, list_width, kLegendHeight});
  Lista& list =
      window.Add<Lista>(CellRect{1, 1, list_width, side_top - 4 - kLegendHeight}, "", kTableList);
  list.SetColumns({{0, Justify::kLeft}, {list_width * 8 - 10, Justify::kRight}});
  // The 28 buttons are created once and kept by pointer; each round of the loop below gives them
  // new tables.
  std::array<Botao*, kTablesPerItem> buttons{};
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      Botao& button = window.Add<Botao>(CellRect{list_width + 2 + tile_width * column,
                                                 1 + tile_height * row, tile_width, tile_height},
                                        "\\", kNoCommand);
      button.SetMode(ButtonMode::kTable);
      buttons[row * kGridColumns + column] = &button;
    }
  }

  const int last_table = GetSharedInt(Format("UME%06d", employee_code));
  std::optional<CommandCode> last_item;
  for (const TableRun& run : runs) {
    list.AddItem(Format("%s\t%d", run.area_name, run.tables.front()), ItemCode(run));
    // Finds the item that holds the last table, so the window opens on that part of the grid.
    if (std::find(run.tables.begin(), run.tables.end(), last_table) != run.tables.end()) {
      last_item = ItemCode(run);
    }
  }
  list.Sort(CompareItemsByArea);
  if (last_item) list.SelectCode(*last_item);
  // Falls back to the first run for an unknown code. One exists, because a choice without
  // selectable tables has returned before the window was built.
  const auto run_of_item = [&runs](CommandCode code) -> const TableRun& {
    for (const TableRun& run : runs) {
      if (ItemCode(run) == code) return run;
    }
    return runs.front();
  };

  int chosen = 0;
  bool map = false;
  // Each round fills the grid from the selected list item. Picking another item yields no
  // candidate, so the loop simply comes round and shows that run.
  while (chosen == 0 && !map && !ExitRequested()) {
    const TableRun& shown = run_of_item(list.SelectedCode());
    std::vector<MesaWatch> watches;
    for (int position = 0; position < kTablesPerItem; ++position) {
      Botao& button = *buttons[position];
      if (position < static_cast<int>(shown.tables.size())) {
        const int table = shown.tables[position];
        button.SetCode(TableButtonCode(position, table));
        button.SetVisible(true);
        watches.push_back(WatchTableButton(button, table, employee_code));
      } else {
        // Buttons beyond a short run are hidden and lose their code, so that no table of the
        // earlier run stays on them.
        button.SetCode(kNoCommand);
        button.SetVisible(false);
      }
    }
    ClearCardRead();
    const CommandCode pressed = window.Run({.exitable = true, .pass = PassMode::kUnboundKeys});
    // The watches refer to the buttons' present tables, so they end before the command is handled
    // and the buttons change.
    watches.clear();

    std::optional<int> candidate;
    switch (pressed) {
      case kDistribute: OpenScreen(kDistributeScreen, employee_code); break;
      case kKeyboard:
        if (const int typed = AskTableNumber(employee_code)) candidate = typed;
        break;
      case kSelfConsumption:
        if (!chooser->row) break;
        if (const int own = ChooseSelfConsumptionTable(*chooser->row)) candidate = own;
        break;
      case kMultiClose: MultipleCloseScreen(employee_code); break;
      case kProductionManager: ShowProductionManager(); break;
      case kMap: map = true; break;
      // The window returned without a command: an exit request, a key it had no use for, or
      // possibly a card. The exit is tested first and ends the loop.
      case kNoCommand:
        if (ExitRequested()) break;
        if (KeyWaiting()) {
          candidate = TableFromKey(employee_code);
        } else {
          candidate = TableFromCard(*chooser, client_code);
        }
        break;
      default: candidate = TableOfButtonCode(pressed); break;
    }
    // `destination` doubles as the refusal of self-consumption tables. A refused candidate leaves
    // `chosen` at 0 and the window opens again.
    if (candidate && chooser->Accepts(*candidate, destination)) chosen = *candidate;
  }
  window.hide();

  // Tells ChooseTable to switch to the map and run again; the last table stays as it was.
  if (map) return -2;
  if (chosen > 0) {
    SetSharedInt(Format("UME%06d", employee_code), chosen, Broadcast::kYes);
    return chosen;
  }
  // Giving up a transfer's destination drops the pending escape, while in an ordinary choice it is
  // left standing.
  if (destination) ClearEscape();
  return 0;
}

int ChooseDestinationTableByCard(int employee_code, bool refuse_self_consumption, int* auto_pick,
                                 int* client_code) {
  // The full range is passed instead of LIMMES, so the terminal's own limit does not apply to
  // cards here.
  const std::optional<Chooser> chooser = StartChoice(employee_code, "1:999999");
  if (!chooser) return 0;
  const bool self_consumption_offered = chooser->OffersSelfConsumption();
  // Passing false keeps the areas with manual invoice import, which the grid leaves out for a
  // destination.
  const std::vector<TableRun> runs = SelectableRuns(*chooser, false);
  if (const auto at_once =
          ChoiceWithoutWindow(*chooser, runs, self_consumption_offered, auto_pick)) {
    return *at_once;
  }

  constexpr CommandCode kOwnTable = 3;
  Window window({15, 15, 36, 25}, "Destination table selection");
  Texto& prompt =
      window.Add<Texto>(CellPoint{0, 0}, "Swipe card", TextoOptions{.font = FontSize::kFourRows});
  prompt.SetWrap(36, 18, Justify::kCentre, true);
  Botao& own = window.Add<Botao>(CellRect{9, 18, 18, 6}, "Self\\Consumption", kOwnTable);
  own.SetVisible(self_consumption_offered);

  int chosen = 0;
  while (chosen == 0 && !ExitRequested()) {
    ClearCardRead();
    const CommandCode pressed = window.Run({.exitable = true, .pass = PassMode::kUnboundKeys});
    std::optional<int> candidate;
    if (pressed == kOwnTable && chooser->row) {
      if (const int table = ChooseSelfConsumptionTable(*chooser->row)) candidate = table;
    } else if (pressed == kNoCommand && !ExitRequested()) {
      // The card's table goes through the same sets as the runs, then through Accepts like the
      // employee's own table.
      candidate = TableFromCard(*chooser, client_code);
    }
    if (candidate && chooser->Accepts(*candidate, refuse_self_consumption)) chosen = *candidate;
  }
  window.hide();
  if (chosen == 0 && refuse_self_consumption) ClearEscape();
  return chosen;
}

// Without the right to others' requests, the employee's own table is answered at once and no
// window opens.
int ChooseSelfConsumptionTable(const EmployeeRow& employee) {
  const auto own_table = [](int owner) {
    const Mesa* table = FindSelfConsumptionTable(owner);
    return table != nullptr ? table->number() : 0;
  };
  if (!EmployeeMay(employee.code, AccessOption::kOthersSelfRequests)) {
    return own_table(employee.code);
  }

  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({16, 15, 33, 24}, "Employee Self-Requests");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 20, 22});
  for (const ClockInRow& session : gtrlses) {
    if (session.numero == 0) continue;
    if (const auto clocked = gtrlmemp.FindByKey(session.codigo)) {
      // Employee 12 gets code 12 * 16 + 15 = 207, and dividing by 16 below gives 12 again.
      list.AddItem(clocked->internal_name, static_cast<CommandCode>(clocked->code) * 16 + 15);
    }
  }
  list.SortByText();
  list.SelectCode(static_cast<CommandCode>(employee.code) * 16 + 15);
  window.Add<Botao>(CellRect{22, 1, 10, 9}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  window.Add<Botao>(CellRect{22, 16, 10, 7}, "Cancel", kCancel, ButtonFace{Icon::kCancel},
                    key::kEscape);
  // Other commands, such as a selection in the list, only go round again; OK or Cancel is needed
  // to leave.
  CommandCode pressed = kNoCommand;
  while (pressed != kOk && pressed != kCancel) pressed = window.Run();
  ClearExitRequest();
  // An empty list is ruled out before its selected code is read.
  if (pressed != kOk || list.empty()) return 0;

  const int table = own_table(static_cast<int>(list.SelectedCode() / 16));
  const Mesa* found = FindMesa(table);
  // Access is checked for the employee who asks, not for the table's owner. An owner without a
  // table gives 0 either way.
  return found != nullptr && found->EmployeeMayAccess(employee.code) ? table : 0;
}
