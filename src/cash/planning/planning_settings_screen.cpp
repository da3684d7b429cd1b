/*
 * Shows the planning's settings in one window and stores them together. The fields are filled from
 * the configuration when the window is built, and OK writes the keys inside a single edit session
 * on gtrlsc01. The window closes on OK after all keys were accepted and the commit succeeded;
 * otherwise it stays open with what was typed.
 */
#include "cash/planning/planning_screens.h"
#include "cash/planning/planning_settings.h"
#include "core/format.h"
#include "printing/production_planning.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/edit_session.h"

void ShowConfigText(TextBox& field, std::string_view key, std::string_view fallback) {
  field.SetText(GetConfigTextOr(key, fallback));
}

void ShowPlanningSettings() {
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  EditSession edit(gtrlsc01);
  Window window({7, 16, 49, 33}, "Production");
  window.Add<Texto>({1, 1}, "Parameters", TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>({1, 3, 23, 29});
  TextBox wait(window, {2, 4, 21}, "Wait cost per minute", {.format = FieldFormat::kNumber});
  ShowConfigText(wait, kWaitCostKey, Format("%g", kDefaultWaitCost));
  TextBox stock(window, {2, 10, 21}, "Stock cost per minute", {.format = FieldFormat::kNumber});
  ShowConfigText(stock, kStockCostKey, Format("%g", kDefaultStockCost));
  // Read through the function that the planning itself uses to find its buffer table, so the field
  // shows the table in effect.
  TextBox buffer(
      window, {2, 16, 21}, "Buffer table",
      {.format = FieldFormat::kInteger, .text = std::to_string(GetProductionBufferTable())});
  Lista employees(window, {2, 23, 21, 6}, "Production employee");
  for (const EmployeeRow& employee : gtrlmemp) {
    if (!employee.deleted) employees.AddItem(employee.name, employee.code);
  }
  employees.SortByText();
  employees.SelectCode(PlanningEmployee());
  window.Add<Texto>({25, 1}, "Optimization Server", TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>({25, 3, 23, 16});
  TextBox address(window, {26, 4, 21}, "Network address",
                  {.text = GetConfigTextOr(kOptimiserAddressKey, kDefaultOptimiserAddress)});
  TextBox port(window, {26, 10, 21}, "Network port",
               {.format = FieldFormat::kInteger,
                .text = GetConfigTextOr(kOptimiserPortKey, std::to_string(kDefaultOptimiserPort))});
  CancelButton cancel(window, {27, 20}, kCancel);
  OkButton ok(window, {38, 20}, kOk);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kOk) {
      // The chain stops at the first key that is refused, and the commit is then not tried. Keys
      // whose text has not changed pass without a write.
      const bool stored =
          SetPlanningKey(kPlanningEmployeeKey,
                         Format("%d", static_cast<int>(employees.SelectedCode()))) &&
          SetPlanningKey(kStockCostKey, stock.text()) &&
          SetPlanningKey(kWaitCostKey, wait.text()) &&
          SetPlanningKey(kOptimiserAddressKey, address.text()) &&
          SetPlanningKey(kOptimiserPortKey, port.text()) &&
          SetPlanningKey(kBufferTableKey, buffer.text());
      if (stored && edit.Commit()) break;
    }
    // Leaving this way skips the commit.
    if (pressed == kCancel || ExitRequested()) break;
  }
  // The exit request is used up by this window, so that the screen below does not take it as its
  // own.
  ClearExitRequest();
}
