/*
 * Lets the operator choose which cashiers and employees open at start-up, which cashier goes with
 * each employee, and a few clock-in and purse options, all kept as configuration keys.
 * FillAutoOpenList mixes cashiers and employees in one list, and the type inside each item's code
 * tells them apart. The cashier of an employee is stored while the window's loop runs, the rest
 * once after it ends. Leaving the window stores what it shows; no path discards it.
 */
#include <vector>

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/site/cash_options_screens.h"
#include "cash/cashier_startup.h"
#include "cash/screens_above.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr CommandCode kMark = 1;
constexpr CommandCode kCashierEntry = 15;
constexpr CommandCode kEmployeeEntry = 14;
constexpr int kDefaultCashier = 1;
constexpr int kDoesNotOpen = 1;

// The low four bits of an item's code hold the type that FillAutoOpenList gave it, so cashier 3
// and employee 3 stay distinct. kNoCommand is ruled out first, so that an empty selection does not
// count as an employee whatever its bits are.
bool IsEmployeeEntry(CommandCode code) {
  return code != kNoCommand && (code & 15) == kEmployeeEntry;
}

}  // namespace

void FillAutoOpenList(Lista& list) {
  for (const CashierDefinition& cashier : gtrlcaix) {
    list.AddItem(cashier.dscr, ListItemCode(cashier.codigo, kCashierEntry));
    // The mark goes to the item just added, so this must directly follow AddItem. An absent key
    // compares unequal and leaves the item unmarked.
    list.SetMarked(list.size() - 1, FindConfigInt("GCXAUT", cashier.codigo) == kOpensAtStartup);
  }
  for (const EmployeeRow& employee : gtrlmemp) {
    if (employee.deleted) continue;
    list.AddItem(employee.internal_name, ListItemCode(employee.code, kEmployeeEntry));
    list.SetMarked(list.size() - 1, FindConfigInt("EMPAUT", employee.code) == kOpensAtStartup);
  }
}

void CashierOptionsConfigScreen() {
  Window window({10, 4, 43, 46}, "Cashier Configuration");
  Lista& entries = window.Add<Lista>({1, 1, 22, 26}, "Open on Start-up");
  Botao& mark = window.Add<Botao>({23, 1, 10, 6}, "Mark", kMark);
  entries.AttachMarkButton(mark);
  Lista& cashiers = window.Add<Lista>({23, 8, 19, 19}, "Cashier");
  for (const CashierDefinition& cashier : gtrlcaix) {
    cashiers.AddItem(cashier.dscr, ListItemCode(cashier.codigo));
  }
  CheckBox& force_opening = window.Add<CheckBox>({1, 28, 22}, "Force opening at startup");
  window.Add<Texto>({1, 32}, "Clock-in on Remotes", TextoOptions{.font = FontSize::kSmall});
  window.Add<Relevo>({1, 34, 41, 11});
  CheckBox& clock_in = window.Add<CheckBox>({2, 35, 19}, "Clock-in access");
  CheckBox& clock_out = window.Add<CheckBox>({2, 39, 19}, "Clock-out access");
  CheckBox& with_purse = window.Add<CheckBox>({22, 35, 19}, "with Purse");
  TextBox& fund = window.Add<TextBox>({22, 38, 19}, "Handling Fund",
                                      TextBoxOptions{.format = FieldFormat::kAmount});

  FillAutoOpenList(entries);
  entries.SelectIndex(0);
  entries.SyncMarkButton();
  force_opening.SetChecked(FindConfigInt("AUTFOR") == 1);
  fund.SetNumber(ParseDouble(GetConfigText("GFMBOL", "0")), 3);
  with_purse.SetChecked(GetConfigInt("GBOLSA") != 0);
  clock_in.SetChecked(GetConfigInt("ASESCM") != 0);
  clock_out.SetChecked(GetConfigInt("FSESCM") != 0);

  while (!ExitRequested()) {
    // Taken before the window runs: the operator may select another entry during Run, while the
    // cashier list still belongs to this one.
    const CommandCode shown = entries.SelectedCode();
    const bool employee_shown = IsEmployeeEntry(shown);
    cashiers.SetEnabled(employee_shown);
    if (employee_shown) {
      const int cashier = FindConfigInt("CXDEMP", ListItemNumber(shown)).value_or(kDefaultCashier);
      // An employee whose stored cashier is not in the list shows no selection. Otherwise the
      // previous employee's cashier would stay selected and be stored for this one below.
      if (!cashiers.SelectCode(ListItemCode(cashier))) cashiers.SelectNone();
    }
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kMark) entries.MarkFromButton();
    if (employee_shown && cashiers.SelectedCode() != kNoCommand) {
      SetConfigInt("CXDEMP", ListItemNumber(cashiers.SelectedCode()), ListItemNumber(shown));
    }
  }
  window.hide();
  ClearExitRequest();
  SetConfigInt("AUTFOR", force_opening.checked() ? 1 : 0);
  SetConfigText("GFMBOL", Format("%.3f", fund.GetNumber()));
  SetConfigInt("GBOLSA", with_purse.checked() ? 1 : 0);
  SetConfigInt("FSESCM", clock_out.checked() ? 1 : 0);
  SetConfigInt("ASESCM", clock_in.checked() ? 1 : 0);
  // The type picks the key and the item's number picks whose it is: a marked employee 7 writes
  // kOpensAtStartup to EMPAUT for 7, an unmarked cashier 7 writes kDoesNotOpen to GCXAUT for 7.
  for (int n = 0; n < entries.size(); ++n) {
    const CommandCode code = entries.ItemAt(n)->code;
    const int value = entries.IsMarked(n) ? kOpensAtStartup : kDoesNotOpen;
    SetConfigInt(IsEmployeeEntry(code) ? "EMPAUT" : "GCXAUT", value, ListItemNumber(code));
  }
}

namespace {
const ScreenRegistration kRegistration{kCashierOptionsScreen, CashierOptionsConfigScreen};
}  // namespace
