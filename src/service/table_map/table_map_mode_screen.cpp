/*
 * Runs the table map of a terminal as two screens that take turns: pages of 48 table buttons and a
 * list of the open tables. TableMapMode calls one or the other until an exit is requested, and
 * each returns true when the list is to come next and false for the pages. Which tables appear
 * depends on the ALLTBM setting or the employee's group, where having no set means no restriction.
 * The screen, the page and the grouping are kept as shared values under names made with POSTO, so
 * the next opening finds them again.
 */
#include <array>
#include <optional>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/set.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/delivery.h"
#include "service/open_tables_report.h"
#include "service/reservations/reservations.h"
#include "service/table_map/shown_table_screen.h"
#include "service/table_map/table_legend_screen.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "shop/terminal_keys.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

// Eight rows of kPageColumns; the height of the bar in TableButtonPages counts on the eight.
constexpr int kPageButtons = 48;
constexpr int kPageColumns = 6;
constexpr Colour kOpenRow = 5;
constexpr Colour kSubtotalRow = 180;

// The tables the employee sees: all with ALLTBM, else those of the employee's group. Nothing when
// the employee is unknown; the error is shown and the screens go back to the login.
std::optional<std::optional<Set>> VisibleTables(int employee_code) {
  // Two levels of optional: an empty inner one means no restriction, an empty outer one means
  // failure.
  if (GetConfigInt("ALLTBM") != 0) return std::optional<Set>();
  const auto employee = gtrlmemp.FindByKey(employee_code);
  if (!employee) {
    ShowErrorDialog(ErrorType::kInternal, "Unknown employee");
    RequestEscape();
    return std::nullopt;
  }
  return Set(employee->table_group);
}

bool Visible(const Mesa& table, const Set* tables) {
  return !table.self_consumption && (tables == nullptr || tables->Contains(table.number()));
}

// A key bound to a table, or a digit that starts a typed number, opens that table's detail.
void DetailFromKey() {
  const std::optional<KeyEvent> key = PeepKey();
  if (!key) return;
  const auto binding = gtrlttec.FindByKey(POSTO, key->code);
  if (binding && binding->mtec_func == static_cast<int>(KeyFunction::kTable)) {
    // The key is taken before the window opens, so that it does not stay waiting behind it.
    GetKey();
    TableDetailWindow(binding->mtec_valo);
  } else if (key->character >= '0' && key->character <= '9') {
    // The digit is left in the queue, where it becomes the first one of the number asked for; an
    // answer of 0 opens nothing.
    if (const int typed = AskInteger("Table\achair", 4)) TableDetailWindow(typed);
  } else {
    // A key of no use here is dropped; left waiting, it would be found again on the caller's next
    // pass.
    GetKey();
  }
}

std::string OpenTime(const Mesa& table) {
  const Seconds open = std::max<Seconds>(0, Now() - table.state.opened_at);
  return Format("%02d:%02d", static_cast<int>(open / 3600), static_cast<int>(open % 3600 / 60));
}

}  // namespace

int CountTablesInSet(const Set* tables) {
  int count = 0;
  ForEachMesa([&](Mesa& table) { count += Visible(table, tables) ? 1 : 0; });
  return count;
}

// Finds the table by counting the visible ones: button 2 of page 1 wants position 50, the 51st
// visible table. It gives 0 past the last one. The walk goes on to the end, but the rest is
// skipped once `found` is set.
int TableAtPageButton(int index, int page, const Set* tables) {
  const int wanted = page * kPageButtons + index;
  int seen = 0;
  int found = 0;
  ForEachMesa([&](Mesa& table) {
    if (found != 0 || !Visible(table, tables)) return;
    if (seen++ == wanted) found = table.number();
  });
  return found;
}

// Returns true to go to the list, false on exit or for an unknown employee.
bool TableButtonPages(int employee_code) {
  enum Command : CommandCode {
    kPrevious = 1,
    kNext = 2,
    kTotals = 3,
    kOpenTables = 4,
    kReservations = 5,
    kBlacklist = 6,
    // Codes from 10 to 57 are table buttons, above those of the bar.
    kFirstTable = 10,
  };
  const auto visible = VisibleTables(employee_code);
  if (!visible) return false;
  // Points into `visible`, which therefore has to live as long as the buttons are refilled.
  const Set* tables = *visible ? &**visible : nullptr;

  // In portrait the screen is narrower and taller: narrower buttons, taller rows, and a bar of
  // narrower buttons that ends with the tables.
  const bool portrait = PortraitScreen();
  const int tile_width = portrait ? 9 : 10;
  const int tile_height = portrait ? 7 : 6;
  // Under the eight rows of tiles: row 57 upright, row 49 on the wide screen.
  const int bar = 8 * tile_height + 1;
  const int step = portrait ? 7 : 8;  // Previous, the page and Next.
  // The key to the tables' looks: beside the tables on the wide screen, under the bar upright.
  const int grid_width = kPageColumns * tile_width;
  const CellRect legend =
      portrait ? CellRect{0, bar + 7, grid_width, 4} : CellRect{grid_width + 1, 0, 10, 30};
  Window window(
      {portrait ? 1 : 0, 0, portrait ? grid_width : grid_width + 11, portrait ? bar + 11 : bar + 7},
      "Tables\achair");
  AddTableLegend(window, legend);
  window.Add<Botao>(CellRect{0, bar, step - 1, 6}, "Previous", kPrevious, ButtonFace{Icon::kLeft});
  TextBox& page_box = window.Add<TextBox>(CellSpan{step, bar, step - 1}, "Actual Page",
                                          TextBoxOptions{.editable = false});
  window.Add<Botao>(CellRect{2 * step, bar, step - 1, 6}, "Next", kNext, ButtonFace{Icon::kRight});
  const int open_x = 3 * step;
  window.Add<Botao>(CellRect{open_x, bar, 8, 6}, "Open\\Tables", kOpenTables);
  window.Add<Botao>(CellRect{open_x + 9, bar, portrait ? 6 : 8, 6}, "Totals", kTotals)
      .SetEnabled(EmployeeMay(employee_code, AccessOption::kTableTotals));
  const int reservations_x = portrait ? open_x + 16 : 42;
  window.Add<Botao>(CellRect{reservations_x, bar, 10, 6}, "Reservations", kReservations)
      .SetEnabled(EmployeeMay(employee_code, AccessOption::kReservations));
  // Fills what is left of the grid's width: 54 - 37 - 11 = 6 cells upright and 60 - 42 - 11 = 7 on
  // the wide screen.
  window
      .Add<Botao>(CellRect{reservations_x + 11, bar, grid_width - reservations_x - 11, 6},
                  "Blacklist\abreak", kBlacklist)
      .SetEnabled(EmployeeMay(employee_code, AccessOption::kBlacklist));
  std::array<Botao*, kPageButtons> buttons{};
  for (int index = 0; index < kPageButtons; ++index) {
    const int column = index % kPageColumns;
    const int row = index / kPageColumns;
    Botao& button =
        window.Add<Botao>(CellRect{tile_width * column, tile_height * row, tile_width, tile_height},
                          "\\", column + kPageColumns * row + kFirstTable);
    button.SetMode(ButtonMode::kTable);
    buttons[index] = &button;
  }

  // Rounded up, so 49 tables make 2 pages; without tables there is still one page. Counted once,
  // on opening.
  const int pages = std::max(1, (CountTablesInSet(tables) + kPageButtons - 1) / kPageButtons);
  const std::string page_name = Format("MMP%03d", POSTO);
  int page = GetSharedInt(page_name);
  // The page kept may lie past the end when fewer tables are visible now.
  if (page < 0 || page >= pages) page = 0;

  bool to_list = false;
  while (!to_list && !ExitRequested()) {
    page_box.SetText(Format("%d / %d", page + 1, pages));
    // The numbers behind the buttons of this pass; a press looks its table up here.
    std::array<int, kPageButtons> shown{};
    std::vector<MesaWatch> watches;
    for (int index = 0; index < kPageButtons; ++index) {
      shown[index] = TableAtPageButton(index, page, tables);
      if (FindMesa(shown[index]) != nullptr) {
        watches.push_back(WatchTableButton(*buttons[index], shown[index], -1));
        buttons[index]->SetEnabled(true);
      } else {
        // The same buttons serve every page, so one without a table must lose the look of the
        // table it showed before.
        buttons[index]->SetColour({Icon::kNone, colour::kBlack});
        buttons[index]->SetCaption("\\");
        buttons[index]->SetTableLook(TableLook::kFree);
        buttons[index]->SetEnabled(false);
      }
    }
    const CommandCode pressed = window.Run({.exitable = true, .pass = PassMode::kUnboundKeys});
    // The watches end before the page changes or a detail opens; otherwise a button could still be
    // painted with the table of the former page.
    watches.clear();
    if (pressed >= kFirstTable && pressed < kFirstTable + kPageButtons) {
      TableDetailWindow(shown[pressed - kFirstTable]);
      continue;
    }
    switch (pressed) {
      case kPrevious:
        if (pages > 1) page = page == 0 ? pages - 1 : page - 1;
        break;
      case kNext:
        if (pages > 1) page = page == pages - 1 ? 0 : page + 1;
        break;
      case kOpenTables: to_list = true; break;
      case kTotals: TableTotalsWindow(); break;
      case kReservations: ReservationChart(); break;
      case kBlacklist: BlacklistScreen(); break;
      case kNoCommand:
        // A key that no button claims can end Run without a command, and it is then still waiting
        // to be read.
        if (!ExitRequested() && KeyWaiting()) DetailFromKey();
        break;
      default: break;
    }
  }
  SetSharedInt(page_name, page, Broadcast::kYes);
  return to_list;
}

// Returns true when left by an exit, so the list is the screen to open next time, and false when
// the map button was pressed.
bool OpenTablesList(int employee_code) {
  enum Command : CommandCode { kPerEmployee = 2, kPerArea = 3, kPrint = 4, kTableMap = 5 };
  std::optional<Set> filter;
  if (GetConfigInt("ALLTBM") == 0) {
    const auto visible = VisibleTables(employee_code);
    // Back to the login; mode 1 then opens with the pages.
    if (!visible) return false;
    filter = *visible;
  }

  Window window({7, 6, 49, 42}, "Tables\achair");
  Botao& per_employee = window.Add<Botao>(CellRect{1, 35, 11, 6}, "Per\\Employee", kPerEmployee,
                                          ButtonFace{Icon::kPerson});
  Botao& per_area = window.Add<Botao>(CellRect{13, 35, 11, 6}, "Per\\Area", kPerArea);
  per_employee.SetMode(ButtonMode::kToggle);
  per_area.SetMode(ButtonMode::kToggle);
  Botao& print =
      window.Add<Botao>(CellRect{25, 35, 11, 6}, "Print", kPrint, ButtonFace{Icon::kPrint});
  print.SetVisible(EmployeeMay(CurrentEmployee(), AccessOption::kTableTotals));
  window.Add<Botao>(CellRect{37, 35, 11, 6}, "Table\\Map", kTableMap, ButtonFace{Icon::kTableMap});
  Lista& list =
      window.Add<Lista>(CellRect{1, 1, 47, 33}, "State\t\tN\tEmp\tTotal\tPer\tOpen\tTime");
  list.SetColumns({{0, Justify::kLeft},
                   {36, Justify::kRight},
                   {48, Justify::kLeft},
                   {190, Justify::kRight},
                   {250, Justify::kRight},
                   {285, Justify::kRight},
                   {325, Justify::kRight},
                   {368, Justify::kRight}});

  const std::string grouping_name = Format("MMBOTAO%02d", POSTO);
  int grouping = GetSharedInt(grouping_name);
  per_employee.SetDown(grouping == 1);
  per_area.SetDown(grouping == 2);

  const auto add_table = [&](const Mesa& table) {
    const TableStatus state = table.State();
    if (table.self_consumption ||
        (state != TableStatus::kOpen && state != TableStatus::kSubtotalPrinted)) {
      return;
    }
    if (filter && !filter->Contains(table.number())) return;
    // The state's number picks its letter from the string, so the letters have to keep the order
    // of TableStatus.
    list.AddItem(
        {.text = Format("\t%c\t%s\t%d\t%s\t%d\t%d\t%s", "NLAC"[static_cast<int>(state)],
                        table.DisplayName(), table.opening.opening_emp, FormatMoney(table.total()),
                        table.opening.persons, table.state.times_opened, OpenTime(table)),
         .code = table.number(),
         .colour = state == TableStatus::kOpen ? kOpenRow : kSubtotalRow});
  };
  const auto fill = [&] {
    // The list is refilled on each table change, so the position is kept for a user who is reading
    // further down.
    const ListPosition position = list.SavePosition();
    list.Clear();
    if (grouping == 1) {
      for (const ClockInRow& session : gtrlses) {
        if (session.numero == 0) continue;
        const auto employee = gtrlmemp.FindByKey(session.codigo);
        // Headings and blank lines have code 0, so pressing one opens no detail.
        list.AddItem(Format("%s:", employee ? employee->internal_name : TranslateText("Invalid")),
                     0);
        ForEachMesa([&](Mesa& table) {
          if (table.opening.opening_emp == session.codigo) add_table(table);
        });
        list.AddItem("", 0);
      }
    } else if (grouping == 2) {
      for (const AreaRow& area : gtrltloc) {
        list.AddItem(Format("%s:", area.description), 0);
        ForEachMesa([&](Mesa& table) {
          if (table.area() == area.code) add_table(table);
        });
        list.AddItem("", 0);
      }
    } else {
      ForEachMesa([&](Mesa& table) { add_table(table); });
      // Sorted only here: in the grouped lists it would part the tables from their headings.
      list.SortByText();
    }
    list.RestorePosition(position);
  };
  fill();
  SetTableChangedCallback([&](int) { fill(); });

  bool to_pages = false;
  while (!to_pages && !ExitRequested()) {
    const CommandCode pressed = window.Run({.exitable = true});
    switch (pressed) {
      case kPerEmployee:
      case kPerArea:
        // The two toggles exclude each other; with both up the grouping is 0, a plain list.
        if (pressed == kPerEmployee && per_employee.down()) per_area.SetDown(false);
        if (pressed == kPerArea && per_area.down()) per_employee.SetDown(false);
        grouping = (per_area.down() ? 2 : 0) + (per_employee.down() ? 1 : 0);
        fill();
        break;
      case kPrint: PrintOpenTablesReport(0); break;
      case kTableMap: to_pages = true; break;
      default:
        if (pressed > 0) TableDetailWindow(static_cast<int>(pressed));
        break;
    }
  }
  // The callback refers to `fill` and the list, so it is removed before they go.
  SetTableChangedCallback(nullptr);
  SetSharedInt(grouping_name, grouping, Broadcast::kYes);
  return !to_pages;
}

void TableMapMode() {
  const int employee = CurrentEmployee();
  const std::string mode_name = Format("MMA%03d", POSTO);
  int shown = GetSharedInt(mode_name);
  while (!ExitRequested()) {
    // A stored value other than 1 opens the pages.
    if (shown == 1) {
      shown = OpenTablesList(employee) ? 1 : 0;
    } else {
      shown = TableButtonPages(employee) ? 1 : 0;
    }
  }
  // On exit `shown` names the screen that was open, since the list returns true and the pages
  // false when left that way.
  SetSharedInt(mode_name, shown, Broadcast::kYes);
}
