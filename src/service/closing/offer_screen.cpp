/*
 * Marks lines of a table as partly or wholly given away. It works on two copies, the lines that
 * stay in full on the left and the offered ones on the right, and the real table changes only on
 * OK. Each pass of the loop applies the percentage box to all lines on the right and works out the
 * amount box from it, so the percentage is the value that counts and a typed amount is first
 * turned into one. The table stays held from before the copies are made until the screen ends.
 */
#include "service/closing/offer_screen.h"

#include <algorithm>

#include "core/format.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/line_transfer.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/shared_values.h"

namespace {

enum Command : CommandCode {
  kOk = 5,
  kCancel = 6,
  kPercentage = 7,
  kOfferValue = 8,
  kRemoveOffers = 9,
};

constexpr double kDefaultPercentage = 10;

// One shared value for each employee: employee 7 has "Oferta7".
std::string OfferName(int employee_code) { return Format("Oferta%d", employee_code); }

}  // namespace

// A stored share of 0 reads the same as none, so after an offer of 0 percent the screen starts at
// 10 again.
double RememberedOfferPercentage(int employee_code) {
  const double remembered = GetSharedDouble(OfferName(employee_code));
  return remembered < kQuantityEpsilon ? kDefaultPercentage : remembered;
}

// 5 offered on lines worth 20 gives 25. An amount a hair below zero passes as rounding and may
// give a tiny negative percentage, which the screen clamps to 0.
std::optional<double> OfferPercentageOf(double amount, double full_value) {
  if (amount < -kQuantityEpsilon || amount > full_value) return std::nullopt;
  if (full_value <= kQuantityEpsilon) return std::nullopt;
  return amount * 100 / full_value;
}

void OfferScreen(Mesa& table, int employee_code) {
  // The hold comes before the copies, so that they start from the table as it is under the lock.
  TableHold hold(table);
  if (!hold.held()) return;
  Mesa left = WorkingCopy(table, true);
  Mesa right = WorkingCopy(table, false);

  Window window({15, 8, 50, 43}, "Offer");
  window.Centre();
  Lista& consumption = window.Add<Lista>({1, 1, 20, 29}, "Consumption");
  Lista& offered = window.Add<Lista>({29, 1, 20, 29}, "Offer");
  consumption.SetStyle(ListStyle::kAmounts);
  offered.SetStyle(ListStyle::kAmounts);
  TransferButtons buttons(window, {22, 1});
  buttons.quantity().SetVisible(false);  // Whole lines only.
  TextBox& percentage =
      window.Add<TextBox>({1, 31, 14}, "Percentage",
                          TextBoxOptions{.format = FieldFormat::kNumber, .code = kPercentage});
  TextBox& value =
      window.Add<TextBox>({16, 31, 14}, "Offer Value",
                          TextBoxOptions{.format = FieldFormat::kAmount, .code = kOfferValue});
  window.Add<Botao>({1, 38, 14, 5}, "Remove offers", kRemoveOffers, ButtonFace{Icon::kRemove});
  window.Add<CancelButton>({28, 37}, kCancel);
  window.Add<OkButton>({39, 37}, kOk);
  percentage.SetNumber(RememberedOfferPercentage(employee_code));
  ShowTableLines(&consumption, left, false);

  for (;;) {
    double share = std::clamp(percentage.GetNumber(), 0.0, 100.0);
    // The full value can be read only with the share taken off. Lines worth 40 at 10 percent then
    // come to 36, and the amount box shows the difference, 4.
    right.lines.SetOfferShare(0);
    const double full_value = right.lines.TotalValue();
    right.lines.SetOfferShare(share * 0.01);
    right.RecomputeTotal();
    percentage.SetNumber(share);
    value.SetNumber(full_value - right.lines.TotalValue());
    ShowTableLines(&offered, right, false);

    const CommandCode command = window.Run();
    if (TransferKindOfCommand(command)) {
      // Lines must move without a share, or one sent back to the left would take its offer along.
      // The next pass puts the share on what remains at the right.
      right.lines.SetOfferShare(0);
      buttons.Transfer(command, &consumption, &offered, left, right);
      continue;
    }
    switch (command) {
      case kOfferValue: {
        right.lines.SetOfferShare(0);
        // The share was taken off just above so that the typed amount is measured against the full
        // value. An amount that gives no percentage leaves the old one, and the next pass
        // overwrites the box.
        const auto typed = OfferPercentageOf(value.GetNumber(), right.lines.TotalValue());
        if (typed) percentage.SetNumber(std::clamp(*typed, 0.0, 100.0));
        break;
      }
      case kRemoveOffers:
        left.lines.SetOfferShare(0);
        ShowTableLines(&consumption, left, false);
        break;
      case kCancel: ClearExitRequest(); return;
      case kOk: {
        table.lines.SetOfferShare(0);
        // The lines on the right still carry the share set at the top of this pass, and join the
        // others with it.
        left.lines.AddOrMergeAll(std::move(right.lines), TransferMergeFlags());
        left.CopyTo(table);
        table.NumberSecondListLines();
        table.lines.Recompute();
        table.RecomputeTotal();
        // The share remembered is the one that the lines were given.
        SetSharedDouble(OfferName(employee_code), share, Broadcast::kYes);
        ClearExitRequest();
        return;
      }
      default:
        if (ExitRequested()) {
          ClearExitRequest();
          return;
        }
    }
  }
}
