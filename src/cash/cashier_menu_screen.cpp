// The window "Cashier operations", and who may press each of its buttons.

#include <cstdint>
#include <optional>

#include "cash/account_payment_dialog.h"
#include "cash/attendance_clock_dialog.h"
#include "cash/cash_movement_dialog.h"
#include "cash/cash_reports.h"
#include "cash/cashier_menu.h"
#include "cash/cashier_opening_dialog.h"
#include "cash/clock_in_dialog.h"
#include "cash/day_close.h"
#include "cash/product_transfer_dialog.h"
#include "cash/safebag.h"
#include "cash/safebag_dialog.h"
#include "core/settings.h"
#include "network/employees/clock_state.h"
#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "shop/external_modules.h"
#include "tabledb/dictionary/people.h"

using enum CashierMenuCommand;

namespace {

// The row takes four direct reports; captions beyond the fourth get no button.
constexpr int kDirectButtons = 4;
constexpr int kButtonWidth = 8;
constexpr int kButtonHeight = 6;
// The button's 8 cells plus a gap of 1.
constexpr int kButtonStep = 9;
// Three rows above the buttons, 6 for the buttons and 1 below: 3 + 6 + 1 = 10.
constexpr int kGroupHeight = 10;
constexpr int kFundsHelp = 5038;
constexpr int kWithdrawalHelp = 5039;
constexpr int kPurchasesHelp = 5040;
// Plain ints, because CashMovementDialog takes the number of the other side as an int.
constexpr int kCompensation = static_cast<int>(OtherEntity::kCompensation);
constexpr int kPurchases = static_cast<int>(OtherEntity::kPurchases);

struct ButtonSpec {
  CashierMenuCommand code;
  const char* caption;
  Icon icon;
};

// One framed group of buttons under its caption.
class MenuGroup {
 public:
  // The frame's width follows from the number of specs, and the buttons run left to right in their
  // order. They are added to the window and the group keeps only pointers, so the window must
  // outlive the group.
  MenuGroup(Window& window, CellPoint corner, const char* caption,
            std::initializer_list<ButtonSpec> buttons)
      : frame_(window, {corner.x, corner.y, Width(buttons.size()), kGroupHeight}),
        caption_(window, {corner.x + 1, corner.y}, caption) {
    int x = corner.x + 1;
    for (const ButtonSpec& spec : buttons) {
      buttons_.push_back(&window.Add<Botao>(CellRect{x, corner.y + 3, kButtonWidth, kButtonHeight},
                                            spec.caption, static_cast<CommandCode>(spec.code),
                                            ButtonFace{spec.icon}));
      x += kButtonStep;
    }
  }
  // One cell of margin before the first button and a gap after each: three buttons take 3 x 9 + 1
  // = 28 cells.
  static int Width(std::size_t buttons) { return static_cast<int>(buttons) * kButtonStep + 1; }
  // Counts from 0 in the order of the specs, and must be below their number.
  Botao& button(std::size_t index) { return *buttons_[index]; }

 private:
  Relevo frame_;
  Texto caption_;
  // Not owned; they point at the widgets that window.Add returned.
  std::vector<Botao*> buttons_;
};

}  // namespace

bool CashierMenuAllows(int employee, CashierMenuCommand command) {
  // Comes before the employee is looked at, so the day's close stays on the server terminal even
  // when no employee is given.
  if (command == kCloseDay && !IsServerTerminal()) return false;
  // Without an employee there are no access options to ask, so every other button is allowed; the
  // time clock is not, as it has nobody to register.
  if (employee <= 0) return command != kTimeClock;
  const auto may = [employee](AccessOption option) { return EmployeeMay(employee, option); };
  // With the first option always; with the second only while the clock-in is as asked.
  const auto may_or_self = [&](AccessOption any, AccessOption self, bool clocked_in) {
    // An employee with only the self option may open a session while clocked out and close one
    // while clocked in. The option for anyone skips the clock-in test.
    return may(any) || (may(self) && IsEmployeeClockedIn(employee) == clocked_in);
  };
  // Must come before the switch: the direct buttons carry codes such as 1002, which have no
  // enumerator and would otherwise reach the final return and be allowed.
  if (command >= kDirectReport) return may(AccessOption::kReportShortcuts);
  switch (command) {
    case kOpenCashier: return may(AccessOption::kOpenCashier);
    case kOpenSession:
      return may_or_self(AccessOption::kOpenSessionAnyone, AccessOption::kOpenSessionSelf, false);
    case kAccountPayment: return may(AccessOption::kCurrentAccountPayment);
    case kFund: return may(AccessOption::kHandlingFunds);
    case kLoan: return may(AccessOption::kLoan);
    case kShopping: return may(AccessOption::kShopping);
    case kWithdrawal:
      // While the safebag settings are on, the right to supervise safebag withdrawals is enough by
      // itself.
      return may(AccessOption::kWithdrawal) ||
             (ReadSafebagSettings() && may(AccessOption::kSuperviseSafebagWithdrawals));
    case kCoupon: return may(AccessOption::kBond);
    case kProductTransfer: return may(AccessOption::kProductTransfer);
    case kShiftTransfer: return may(AccessOption::kShiftTransfer);
    case kCloseSession:
      return may_or_self(AccessOption::kCloseSessionAnyone, AccessOption::kCloseSessionSelf, true);
    case kCloseCashier:
    // The external module's button goes by the right to close a cashier, although it takes the
    // place of "Withdrawal" in the window.
    case kModule: return may(AccessOption::kCloseCashier);
    case kCloseDay: return may(AccessOption::kCloseDay);
    case kSessionReport:
      return may(AccessOption::kReportSelfClockIn) || may(AccessOption::kReportAnyClockIn);
    case kCashierReport: return may(AccessOption::kReportCashier);
    case kShiftReport: return may(AccessOption::kReportShift);
    case kDailyReport: return may(AccessOption::kReportDaily);
    case kStatistics: return may(AccessOption::kVisualizeStatistics);
    case kViewRegisters: return may(AccessOption::kViewRegisters);
    case kOtherReports: return may(AccessOption::kReports);
    case kTimeClock:
      // The biometry option restricts and does not grant: whoever holds it also needs
      // EmployeeIdentityConfirmed, which the menu loop sets when it reads his card.
      return may(AccessOption::kTimeClock) &&
             (!may(AccessOption::kTimeClockNeedsBiometry) || EmployeeIdentityConfirmed);
    case kDirectReport: break;
  }
  // Reached by codes that no case handles, so a button added without a case of its own is open to
  // everybody.
  return true;
}

// The current employee is read once, on entry; the window keeps to that number until it closes.
void CashierMode() { CashierOperationsMenu(CurrentEmployee()); }

void CashierOperationsMenu(int employee) {
  // Collected once per opening of the menu. The tags live as long as the window, so values that a
  // run changes in its tag are still there at the next press.
  DirectReportButtons direct = CollectDirectReportButtons();
  // Narrow enough for a screen turned to portrait; the direct reports' row only when there are any.
  Window window({0, 0, 58, direct.captions.empty() ? 4 * (kGroupHeight + 1) : 49},
                "Cashier operations");
  window.Centre();
  // The rows start at 0, 11, 22 and 33. The direct reports start at 44 with buttons 5 high, which
  // gives the window height of 49.
  const int row1 = 0, row2 = kGroupHeight + 1, row3 = 2 * (kGroupHeight + 1),
            row4 = 3 * (kGroupHeight + 1);
  MenuGroup openings(
      window, {0, row1}, "Opennings",
      {{kOpenCashier, "Cashier", Icon::kDrawer}, {kOpenSession, "Session", Icon::kPerson}});
  MenuGroup closings(window, {MenuGroup::Width(2) + 1, row1}, "Closings",
                     {{kCloseSession, "Session", Icon::kPerson},
                      {kCloseCashier, "Cashier", Icon::kDrawer},
                      {kCloseDay, "Day", Icon::kClose}});
  MenuGroup in(window, {0, row2}, "Movements: In",
               {{kAccountPayment, "Account\\Payment", Icon::kPayment},
                {kFund, "Fund", Icon::kNone},
                {kLoan, "Loan", Icon::kNone}});
  MenuGroup out(window, {MenuGroup::Width(3) + 1, row2}, "Movements: Out",
                {{kShopping, "Shopping", Icon::kNone},
                 {kWithdrawal, "Withdrawal", Icon::kNone},
                 {kCoupon, "Coupon", Icon::kNone}});
  MenuGroup transfers(window, {0, row3}, "Transfers",
                      {{kProductTransfer, "Product\asales", Icon::kTransfer},
                       {kShiftTransfer, "Shift", Icon::kClock}});
  // The widest row together with the movements: it starts at 19 + 1 = 20 and takes 4 x 9 + 1 = 37,
  // ending at 57 in a window 58 wide.
  MenuGroup reports(window, {MenuGroup::Width(2) + 1, row3}, "Reports",
                    {{kSessionReport, "Session", Icon::kPrint},
                     {kCashierReport, "Cashier", Icon::kPrint},
                     {kShiftReport, "Shift", Icon::kPrint},
                     {kDailyReport, "Day", Icon::kPrint}});
  MenuGroup records(
      window, {0, row4}, "Records\aCashier",
      {{kStatistics, "", Icon::kStatistics}, {kViewRegisters, "View\\Registers", Icon::kNone}});
  MenuGroup time_clock(window, {MenuGroup::Width(2) + 1, row4}, "Time Clock",
                       {{kTimeClock, "Register\aTime Clock", Icon::kClock}});
  MenuGroup other(window, {MenuGroup::Width(2) + MenuGroup::Width(1) + 2, row4}, "Other Reports",
                  {{kOtherReports, "...", Icon::kListings}});
  // The module's button stands where "Withdrawal" would.
  Botao& withdrawal = out.button(1);
  const std::string module_caption = ExternalModulesGetCashierText();
  Botao module(window, withdrawal.place(), module_caption, static_cast<CommandCode>(kModule));
  // Both buttons share one place, so exactly one is visible: the module's when it supplies a
  // caption, "Withdrawal" when the caption is empty.
  module.SetVisible(!module_caption.empty());
  withdrawal.SetVisible(module_caption.empty());
  std::vector<Botao*> direct_buttons;
  for (int i = 0; i < kDirectButtons && i < static_cast<int>(direct.captions.size()); ++i) {
    // Button i carries the code 1000 + i, from which the loop below finds its tag again. Captions
    // and tags must therefore stay in the same order.
    direct_buttons.push_back(&window.Add<Botao>(
        CellRect{1 + i * kButtonStep, 4 * (kGroupHeight + 1), kButtonWidth, kButtonHeight - 1},
        direct.captions[static_cast<std::size_t>(i)], static_cast<CommandCode>(kDirectReport) + i));
  }

  // The change counter of gtrlaccs at the last refresh; a different value means the buttons may
  // show outdated rights.
  std::uint64_t rights_seen = 0;
  const auto refresh = [&] {
    // Goes through the window's own widgets, so the module's button and the direct reports are
    // covered along with the groups. Widgets that are not buttons, or have no command, keep their
    // state.
    for (Grob* widget : window.widgets()) {
      auto* button = dynamic_cast<Botao*>(widget);
      if (button == nullptr || button->code() == kNoCommand) continue;
      button->SetEnabled(
          CashierMenuAllows(employee, static_cast<CashierMenuCommand>(button->code())));
    }
    rights_seen = gtrlaccs.change_counter();
  };

  refresh();
  for (;;) {
    CommandCode pressed = kNoCommand;
    for (;;) {
      // The wait can end without a command; the inner loop then looks at rights and cards and
      // waits again, until a button is pressed or the exit is requested.
      pressed = window.Run({.exitable = true});
      // Rights changed while the menu is open take effect here, without opening it again.
      if (gtrlaccs.change_counter() != rights_seen) refresh();
      // The card must be of this reader kind and belong to the employee the menu was opened for.
      // The refresh that follows can then enable the time clock for someone who needs biometry.
      if (CardReadReady() && CardReadKind() == CardKind::kOtherReader && employee > 0 &&
          IdentifyEmployee() == employee) {
        EmployeeIdentityConfirmed = true;
        ClearCardRead();
        refresh();
      }
      if (pressed != kNoCommand || ExitRequested()) break;
    }
    // The exit request wins over a button: a command that arrives together with it is not carried
    // out.
    if (ExitRequested()) return;
    // Turns the code back into a position: 1002 - 1000 = 2, the third tag. This has to precede the
    // switch, which knows only the fixed commands.
    if (pressed >= static_cast<CommandCode>(kDirectReport)) {
      const auto index =
          static_cast<std::size_t>(pressed - static_cast<CommandCode>(kDirectReport));
      if (index < direct.tags.size()) RunDirectReport(direct.tags[index]);
      continue;
    }
    switch (static_cast<CashierMenuCommand>(pressed)) {
      case kOpenCashier: CashierOpeningDialog(employee); break;
      case kOpenSession: ClockInDialog(employee); break;
      case kAccountPayment: AccountPaymentDialog(); break;
      case kFund:
        // True makes the cashier the receiving side, with compensation as the giver.
        CashMovementDialog(kFundsHelp, "Cashier Funds", "Cashier Funds", true,
                           CashierEntity::kOther, kCompensation);
        break;
      case kLoan: LoanDialog(true); break;
      case kShopping:
        CashMovementDialog(kPurchasesHelp, "Purchases", "Purchase Value", false,
                           CashierEntity::kOther, kPurchases);
        break;
      case kWithdrawal:
        // Asked at each press, so the safebag settings decide anew which of the two withdrawal
        // windows opens.
        if (ReadSafebagSettings()) {
          // A slip is printed only when the dialog returns a choice whose withdrawal has a code;
          // cancelling, or an empty code, prints nothing.
          if (const std::optional<WithdrawalChoice> choice =
                  WithdrawalDialog(PayMethodAmounts{}, true, true, false);
              choice && !choice->withdrawal.code.empty()) {
            static_cast<void>(PrintWithdrawalSlip(choice->cashier, choice->withdrawal));
          }
        } else {
          // The reverse of a fund: the same other side, compensation, but false makes the cashier
          // the giver, so his balance is checked first.
          CashMovementDialog(kWithdrawalHelp, "Withdrawal", "Withdrawal Value", false,
                             CashierEntity::kOther, kCompensation);
        }
        break;
      case kCoupon: LoanDialog(false); break;
      case kProductTransfer: ProductTransferDialog(); break;
      case kShiftTransfer: ShiftTransferDialog(employee); break;
      case kCloseSession: ClockOutDialog(employee, false, CloseMode::kManual); break;
      case kCloseCashier: CashierCloseDialog(employee, false, CloseMode::kManual); break;
      case kCloseDay: CloseDay(employee, CloseMode::kManual); break;
      case kSessionReport: SessionReportDialog(employee); break;
      case kCashierReport: CashierReportDialog(); break;
      case kShiftReport: ShiftReportDialog(); break;
      case kDailyReport: DailyReportDialog(); break;
      case kStatistics: StatisticsCharts(); break;
      case kViewRegisters: ConsultRegistersScreen(); break;
      case kOtherReports: ReportListDialog(); break;
      case kModule: ExternalModulesOnCashierMenu(); break;
      case kTimeClock: ClockInOutDialog(employee); break;
      default: break;
    }
    // The self options depend on whether the employee is clocked in, which these two commands can
    // change. Without this refresh the session buttons would keep their old state, since the
    // rights counter tracks another table.
    if (pressed == static_cast<CommandCode>(kOpenSession) ||
        pressed == static_cast<CommandCode>(kCloseSession)) {
      refresh();
    }
  }
}
