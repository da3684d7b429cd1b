#include <array>

#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/movement_lists.h"
#include "cash/financial_close/step_buttons_screen.h"
#include "core/money.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/financial_close_methods.h"

namespace {

constexpr CommandCode kMethodItem = 14;

}  // namespace

int IncomeAdjustDialog(const StepPlace& place) {
  namespace code = movement_code;
  enum Command : CommandCode {
    kForward = StepButtons::kForward,
    kBack = 2,
    kPick = 6,
    kReal = 13,
    kEdited = 7
  };
  Window window({0, 0, 58, 35}, "Income Adjust");
  window.Centre();
  Lista methods(window, {1, 1, 40, 27}, "Payment Method\tValue Taken", kPick);
  methods.SetColumns({{0}, {39 * 8, Justify::kRight}});
  TextBox real(window, {43, 1, 14}, "Real Value",
               {.format = FieldFormat::kAmount, .code = kReal, .max_length = 12});
  TextBox difference(window, {43, 8, 14}, "Difference",
                     {.format = FieldFormat::kAmount, .editable = false});
  TextBox cashier_input(window, {1, 29, 20}, "Cashier Input",
                        {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 12});
  cashier_input.SetVisible(MorvenaSettings.GetInt("REFORCO_CAIXA") != 0);
  StepButtons steps(window, {45, 15}, place, kBack, !GetExternalMovementAccounts().empty());

  const std::optional<FinancialCloseRow> input_row = FirstRowOfCode(code::kCashierInput);
  const double input_at_start = input_row ? input_row->valor : 0;
  cashier_input.SetNumber(input_at_start);

  double shown_difference = ComputeIncomeDifference();
  std::array<double, kPayMethodSlots> taken{};
  bool any_taken = false;
  for (int method = 0; method < kPayMethodSlots; ++method) {
    any_taken = any_taken || FirstRowOfCode(ValueTakenCode(method)).has_value();
  }
  if (any_taken) {
    for (int method = 1; method < kPayMethodSlots; ++method) {
      if (const std::optional<FinancialCloseRow> row = FirstRowOfCode(ValueTakenCode(method))) {
        taken[method] = row->valor;
      }
      shown_difference += taken[method];
    }
  }
  const auto line = [&taken](const PaymentMethodRow& method) {
    return method.name + "\t" + FormatMoney(taken[method.code]);
  };
  for (const PaymentMethodRow& method : GetFinancialClosePayMethods()) {
    if (method.code < 1 || method.code >= kPayMethodSlots) continue;
    methods.AddItem(line(method), method.code * 16 + kMethodItem);
  }
  difference.SetNumber(shown_difference);
  const auto selected_method = [&methods] { return methods.SelectedCode() / 16; };
  if (!methods.empty()) real.SetNumber(taken[selected_method()]);

  int direction = 0;
  while (direction == 0) {
    const CommandCode pressed = window.Run();
    if (pressed == kPick && !methods.empty()) real.SetNumber(taken[selected_method()]);
    if (pressed == kReal && !methods.empty()) {
      const int method = selected_method();
      shown_difference += real.GetNumber() - taken[method];
      taken[method] = real.GetNumber();
      difference.SetNumber(shown_difference);
      if (const std::optional<PaymentMethodRow> row = FindFinancialClosePayMethod(method)) {
        methods.SetSelectedText(line(*row));
      }
    }
    if (pressed == kForward) direction = 1;
    if (pressed == kBack) direction = -1;
  }
  ClearExitRequest();
  static_cast<void>(SetFinancialCloseRow(code::kIncomeDifference, 1, -shown_difference, 0, 0));
  for (int method = 1; method < kPayMethodSlots; ++method) {
    static_cast<void>(SetFinancialCloseRow(ValueTakenCode(method), 1, taken[method], 0, 0));
  }
  if (cashier_input.GetNumber() != input_at_start) {
    static_cast<void>(
        SetFinancialCloseRow(code::kCashierInput, 1, cashier_input.GetNumber(), 0, 0));
  }
  return direction;
}
