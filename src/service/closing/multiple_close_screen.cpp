/*
 * Builds a list of open tables, shows their sum, and closes them as one bill. The window loop
 * holds nothing but table numbers and looks the tables up again on each pass, so no lock is held
 * while the employee is choosing. On Close, the tables are locked, their lines gathered on the
 * lowest numbered one, and the payment runs there. The other tables are closed as payment tables
 * only after that payment went through. Until then, copies of each table's lines allow everything
 * to be put back.
 */
#include "service/closing/multiple_close_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/table_hold.h"
#include "service/customer_display.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode { kRemove = 2, kCancel = 3, kClose = 4, kAccumulator = 5, kTables = 6 };

// The method given to each table after the first, whatever method the bill itself was paid with.
constexpr int kCashMethod = 1;
constexpr int kAccumulatorCards = 13;

// A number that finds no table comes in as null and is refused like a closed table. The search in
// the numbers already chosen keeps a table from joining twice, which would count its total twice
// in the sum.
bool MayJoin(const Mesa* table, const std::vector<int>& chosen, const EmployeeRow& employee) {
  return table != nullptr && !table->self_consumption && table->is_open() &&
         GetAreaOptionValue(table->area(), AreaSetting::kManualInvoiceImport, 0) == 0 &&
         std::ranges::find(chosen, table->number()) == chosen.end() &&
         table->EmployeeMayAccess(employee.code);
}

// What a table had before its lines were gathered on the first.
struct Kept {
  Mesa* table;
  ListaDetalhe lines;
};

}  // namespace

// The numbers must differ from one another, which MayJoin sees to for the screen. False leaves the
// tables unlocked and with their own lines, so the caller may try again with the same numbers.
bool CloseTablesTogether(const std::vector<int>& table_numbers, const EmployeeRow& employee) {
  std::vector<int> numbers = table_numbers;
  std::ranges::sort(numbers);
  std::vector<Mesa*> tables;
  for (const int number : numbers) {
    if (Mesa* table = FindMesa(number)) tables.push_back(table);
  }
  if (tables.empty()) return false;
  // In number order, so that two terminals gathering the same tables never wait for each other.
  std::vector<Mesa*> locked;
  for (Mesa* table : tables) {
    // Anything but 0 means that the lock was not obtained. The tables locked so far are then
    // released, since no line has moved yet and nothing else needs undoing.
    if (table->RetryLockWhileShort(0) != 0) {
      QueueErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
      for (Mesa* held : locked) held->Unlock(true);
      return false;
    }
    locked.push_back(table);
  }
  std::vector<Kept> kept;
  // The copies are made under the locks and before the first line moves, so that they hold what a
  // cancelled payment must give back.
  for (Mesa* table : tables) kept.push_back({table, table->lines});
  Mesa& first = *tables.front();
  for (std::size_t index = 1; index < tables.size(); ++index) {
    for (LinhaDetalhe& line : tables[index]->lines.lines) first.lines.lines.push_back(line);
    // The lines are emptied here once the first table has them; otherwise they would count in both
    // tables' totals while the payment runs.
    tables[index]->lines.FreeLines();
    tables[index]->lines.Recompute();
    tables[index]->RecomputeTotal();
  }
  // Bit 0 also keeps the cards' minimum consumption lines from being reduced to one.
  first.lines.flags.Set(ListFlag::kNoComputedLines);
  first.lines.Recompute();
  first.RecomputeTotal();
  // A number of persons already entered stays. Only a 0 is replaced, by one person a table: three
  // tables give 3. The flag remembers this so that a cancelled payment sets the 0 back.
  const bool people_given = first.opening.persons == 0;
  if (people_given) first.opening.persons = static_cast<int>(tables.size());

  // Starts as cancelled, so that a closing that returns without touching it has its lines given
  // back.
  bool cancelled = true;
  first.CloseWithPayment(employee, true, &cancelled);
  first.lines.flags.Clear(ListFlag::kNoComputedLines);
  if (cancelled) {
    // The first table is restored as well, because its list had grown by the others' lines.
    for (Kept& table : kept) {
      table.table->lines = std::move(table.lines);
      table.table->lines.Recompute();
      table.table->RecomputeTotal();
    }
    if (people_given) first.opening.persons = 0;
    for (Mesa* table : tables) table->Unlock(true);
    return false;
  }
  const FechoMesa record{.closing_emp = employee.code, .origin = ThisTerminalOrigin()};
  for (std::size_t index = 1; index < tables.size(); ++index) {
    const bool sent = tables[index]->CloseAsPaymentTable(record, kCashMethod);
    // The table counts as changed by the closing only when it was sent, so the flag is the
    // opposite of the one after a cancelled payment.
    tables[index]->Unlock(!sent);
  }
  // The payment may already have released the first table's lock; a second release is avoided by
  // looking at the count.
  if (first.lock_count != 0) first.Unlock(first.is_open());
  return true;
}

void MultipleCloseScreen(int employee_code) {
  const auto found = gtrlmemp.FindByKey(employee_code);
  if (!found) return;
  const EmployeeRow& employee = *found;
  Window window({16, 8, 48, 44}, "Multiple Close");
  window.Centre();
  // Without a caption of its own, it starts where the box of "Consumption" does.
  Lista& chosen = window.Add<Lista>({1, 3, 22, 22}, "", kTables);
  chosen.SetStyle(ListStyle::kAmounts);
  TextBox& accumulator = window.Add<TextBox>(
      {1, 26, 15}, "Accumulator",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kAccumulator, .max_length = 6});
  window.Add<Botao>({17, 26, 6, 6}, "", kRemove, ButtonFace{Icon::kRemove});
  Lista& consumption = window.Add<Lista>({25, 1, 22, 24}, "Consumption");
  consumption.SetStyle(ListStyle::kAmounts);
  TextBox& total = window.Add<TextBox>(
      {25, 26, 22}, "Total", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  TextBox& observations =
      window.Add<TextBox>({1, 32, 46}, "Observations", TextBoxOptions{.editable = false});
  window.Add<CancelButton>({25, 38}, kCancel);
  window.Add<Botao>({36, 38, 11, 6}, "Close", kClose, ButtonFace{Icon::kPayment});

  std::vector<int> tables;
  const auto add = [&](int number) {
    const Mesa* table = FindMesa(number);
    if (!MayJoin(table, tables, employee)) {
      ShowErrorDialog(ErrorType::kAccess, "Cannot access this table.");
      return;
    }
    tables.push_back(number);
  };
  for (;;) {
    // Another terminal's change of a table shows at the next pass.
    double sum = 0;
    // The list is rebuilt on each pass, so the selection is saved before it is cleared and put
    // back once the rows are there again.
    const ListPosition position = chosen.SavePosition();
    chosen.Clear();
    for (const int number : tables) {
      if (const Mesa* table = FindMesa(number)) {
        chosen.AddItem({.text = table->DisplayName(), .code = number, .amount = table->total()});
        sum += table->total();
      }
    }
    chosen.RestorePosition(position);
    total.SetNumber(sum);
    CustomerDisplayShowItem(0, TranslateText("TOTAL"), sum, true, TranslateText("CHANGE"), 0, true);
    const Mesa* selected = FindMesa(static_cast<int>(chosen.SelectedCode()));
    if (selected != nullptr) {
      ShowTableLines(&consumption, *selected, false);
      const auto series = selected->FindCardSeries();
      observations.SetText(series ? series->obsclose : std::string());
    } else {
      consumption.Clear();
      observations.SetText("");
    }

    ClearCardRead();
    const CommandCode command = window.Run({.exitable = true});
    // A card read also ends the window's run without a command, so it is looked at before the wish
    // to leave.
    if (command == kNoCommand && CardReadReady()) {
      if (CardReadAccepts(Flags<CardKind>::FromBits(kAccumulatorCards))) {
        accumulator.SetInt(CardReadNumber());
        add(static_cast<int>(CardReadNumber()));
      }
      ClearCardRead();
      continue;
    }
    if (command == kNoCommand && ExitRequested()) {
      ClearEscape();
      return;
    }
    switch (command) {
      case kAccumulator: add(accumulator.GetInt()); break;
      case kRemove: std::erase(tables, static_cast<int>(chosen.SelectedCode())); break;
      case kClose:
        // The choice is emptied only after a successful closing. A table in use or a cancelled
        // payment leaves it as it was.
        if (!tables.empty() && CloseTablesTogether(tables, employee)) tables.clear();
        break;
      case kCancel: return;
      default: break;
    }
  }
}
