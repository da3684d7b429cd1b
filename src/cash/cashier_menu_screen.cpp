#include <array>
#include <cstdint>
#include <optional>

#include "cash/account_payment_dialog.h"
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
#include "interfaces/external_modules.h"
#include "network/employees/attendance_clock_dialog.h"
#include "network/employees/clock_state.h"
#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/rights/access_rights.h"
#include "service/rights/employee_identification.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOpenCashier = 1,
  kOpenSession = 2,
  kFund = 3,
  kLoan = 4,
  kAccountPayment = 5,
  kWithdrawal = 6,
  kShopping = 7,
  kCoupon = 8,
  kProductTransfer = 9,
  kShiftTransfer = 10,
  kCloseSession = 11,
  kCloseCashier = 12,
  kCloseDay = 13,
  kSessionReport = 14,
  kCashierReport = 15,
  kShiftReport = 16,
  kDailyReport = 17,
  kViewRegisters = 18,
  kStatistics = 19,
  kOtherReports = 20,
  kModule = 21,
  kTimeClock = 22,
  kDirectReport = 1000,
};

constexpr int kDirectButtons = 4;
constexpr int kButtonWidth = 9;
constexpr int kButtonHeight = 5;
constexpr int kButtonStep = 10;
constexpr int kGroupHeight = 10;
constexpr int kFundsHelp = 5038;
constexpr int kWithdrawalHelp = 5039;
constexpr int kPurchasesHelp = 5040;
constexpr int kCompensation = static_cast<int>(OtherEntity::kCompensation);
constexpr int kPurchases = static_cast<int>(OtherEntity::kPurchases);

struct ButtonSpec {
  Command code;
  const char* caption;
  Icon icon;
};

// One framed group of buttons under its caption; gives where the next group starts.
class MenuGroup {
 public:
  MenuGroup(Window& window, CellPoint corner, const char* caption,
            std::initializer_list<ButtonSpec> buttons)
      : frame_(window, {corner.x, corner.y, Width(buttons.size()), kGroupHeight}),
        caption_(window, {corner.x + 1, corner.y}, caption) {
    int x = corner.x + 1;
    for (const ButtonSpec& spec : buttons) {
      buttons_.push_back(&window.Add<Botao>(CellRect{x, corner.y + 3, kButtonWidth, kButtonHeight},
                                            spec.caption, spec.code, ButtonFace{spec.icon}));
      x += kButtonStep;
    }
  }
  static int Width(std::size_t buttons) { return static_cast<int>(buttons) * kButtonStep + 1; }
  Botao& button(std::size_t index) { return *buttons_[index]; }

 private:
  Relevo frame_;
  Texto caption_;
  std::vector<Botao*> buttons_;
};

bool Allowed(int employee, AccessOption option) { return EmployeeMay(employee, option); }

// With the first option always; with the second only while the employee's clock-in is as asked.
bool AllowedOrSelf(int employee, AccessOption any, AccessOption self, bool wants_clocked_in) {
  if (Allowed(employee, any)) return true;
  return Allowed(employee, self) && IsEmployeeClockedIn(employee) == wants_clocked_in;
}

}  // namespace

void CashierMode() { CashierOperationsMenu(CurrentEmployee()); }

void CashierOperationsMenu(int employee) {
  Window window({0, 0, 63, 49}, "Cashier operations");
  window.Centre();
  const int row1 = 0, row2 = kGroupHeight + 1, row3 = 2 * (kGroupHeight + 1),
            row4 = 3 * (kGroupHeight + 1);
  MenuGroup openings(
      window, {1, row1}, "Opennings",
      {{kOpenCashier, "Cashier", Icon::kDrawer}, {kOpenSession, "Session", Icon::kPerson}});
  MenuGroup closings(window, {1 + MenuGroup::Width(2) + 1, row1}, "Closings",
                     {{kCloseSession, "Session", Icon::kPerson},
                      {kCloseCashier, "Cashier", Icon::kDrawer},
                      {kCloseDay, "Day", Icon::kClose}});
  MenuGroup in(window, {1, row2}, "Movements: In",
               {{kAccountPayment, "Account\\Payment", Icon::kPayment},
                {kFund, "Fund", Icon::kNone},
                {kLoan, "Loan", Icon::kNone}});
  MenuGroup out(window, {1 + MenuGroup::Width(3) + 1, row2}, "Movements: Out",
                {{kShopping, "Shopping", Icon::kNone},
                 {kWithdrawal, "Withdrawal", Icon::kNone},
                 {kCoupon, "Coupon", Icon::kNone}});
  MenuGroup transfers(window, {1, row3}, "Transfers",
                      {{kProductTransfer, "Product\asales", Icon::kTransfer},
                       {kShiftTransfer, "Shift", Icon::kClock}});
  MenuGroup reports(window, {1 + MenuGroup::Width(2) + 1, row3}, "Reports",
                    {{kSessionReport, "Session", Icon::kPrint},
                     {kCashierReport, "Cashier", Icon::kPrint},
                     {kShiftReport, "Shift", Icon::kPrint},
                     {kDailyReport, "Day", Icon::kPrint}});
  MenuGroup records(
      window, {1, row4}, "Records\aCashier",
      {{kStatistics, "", Icon::kStatistics}, {kViewRegisters, "View\\Registers", Icon::kNone}});
  MenuGroup time_clock(window, {1 + MenuGroup::Width(2) + 1, row4}, "Time Clock",
                       {{kTimeClock, "Register\aTime Clock", Icon::kClock}});
  MenuGroup other(window, {MenuGroup::Width(2) + MenuGroup::Width(1) + 3, row4}, "Other Reports",
                  {{kOtherReports, "...", Icon::kListings}});
  // The module's button stands where "Withdrawal" would.
  Botao& withdrawal = out.button(1);
  const std::string module_caption = ExternalModulesGetCashierText();
  Botao module(window, withdrawal.place(), module_caption, kModule);
  module.SetVisible(!module_caption.empty());
  withdrawal.SetVisible(module_caption.empty());
  const std::vector<std::string> direct = CollectDirectReportButtons();
  std::vector<Botao*> direct_buttons;
  for (int i = 0; i < kDirectButtons && i < static_cast<int>(direct.size()); ++i) {
    direct_buttons.push_back(&window.Add<Botao>(
        CellRect{1 + i * kButtonStep, 4 * (kGroupHeight + 1), kButtonWidth, kButtonHeight},
        direct[i], kDirectReport + i));
  }

  std::uint64_t rights_seen = 0;
  const auto refresh = [&] {
    if (employee > 0) {
      const auto set = [&](Botao& button, AccessOption option) {
        button.SetEnabled(Allowed(employee, option));
      };
      set(openings.button(0), AccessOption::kOpenCashier);
      openings.button(1).SetEnabled(AllowedOrSelf(employee, AccessOption::kOpenSessionAnyone,
                                                  AccessOption::kOpenSessionSelf, false));
      set(in.button(0), AccessOption::kCurrentAccountPayment);
      set(in.button(1), AccessOption::kHandlingFunds);
      set(in.button(2), AccessOption::kLoan);
      set(out.button(0), AccessOption::kShopping);
      withdrawal.SetEnabled(
          Allowed(employee, AccessOption::kWithdrawal) ||
          (ReadSafebagSettings() && Allowed(employee, AccessOption::kSuperviseSafebagWithdrawals)));
      set(out.button(2), AccessOption::kBond);
      set(transfers.button(0), AccessOption::kProductTransfer);
      set(transfers.button(1), AccessOption::kShiftTransfer);
      closings.button(0).SetEnabled(AllowedOrSelf(employee, AccessOption::kCloseSessionAnyone,
                                                  AccessOption::kCloseSessionSelf, true));
      set(closings.button(1), AccessOption::kCloseCashier);
      set(closings.button(2), AccessOption::kCloseDay);
      set(module, AccessOption::kCloseCashier);
      reports.button(0).SetEnabled(Allowed(employee, AccessOption::kReportSelfClockIn) ||
                                   Allowed(employee, AccessOption::kReportAnyClockIn));
      set(reports.button(1), AccessOption::kReportCashier);
      set(reports.button(2), AccessOption::kReportShift);
      set(reports.button(3), AccessOption::kReportDaily);
      set(records.button(0), AccessOption::kVisualizeStatistics);
      set(records.button(1), AccessOption::kViewRegisters);
      set(other.button(0), AccessOption::kReports);
      time_clock.button(0).SetEnabled(
          Allowed(employee, AccessOption::kTimeClock) &&
          (!Allowed(employee, AccessOption::kTimeClockNeedsBiometry) || EmployeeIdentityConfirmed));
      for (Botao* button : direct_buttons) {
        button->SetEnabled(Allowed(employee, AccessOption::kReportShortcuts));
      }
    }
    if (employee <= 0) time_clock.button(0).SetEnabled(false);
    if (!IsServerTerminal()) closings.button(2).SetEnabled(false);
    rights_seen = gtrlaccs.change_counter();
  };

  refresh();
  for (;;) {
    CommandCode pressed = kNoCommand;
    for (;;) {
      pressed = window.Run({.exitable = true});
      if (gtrlaccs.change_counter() != rights_seen) refresh();
      if (CardReadReady() && CardReadKind() == CardKind::kOtherReader && employee > 0 &&
          IdentifyEmployee() == employee) {
        EmployeeIdentityConfirmed = true;
        ClearCardRead();
        refresh();
      }
      if (pressed != kNoCommand || ExitRequested()) break;
    }
    if (ExitRequested()) return;
    if (pressed >= kDirectReport) {
      RunDirectReport(pressed - kDirectReport);
      continue;
    }
    switch (pressed) {
      case kOpenCashier: CashierOpeningDialog(employee); break;
      case kOpenSession: ClockInDialog(employee); break;
      case kAccountPayment: AccountPaymentDialog(); break;
      case kFund:
        CashMovementDialog(kFundsHelp, "Cashier Funds", "Cashier Funds", true,
                           CashierEntity::kOther, kCompensation);
        break;
      case kLoan: LoanDialog(true); break;
      case kShopping:
        CashMovementDialog(kPurchasesHelp, "Purchases", "Purchase Value", false,
                           CashierEntity::kOther, kPurchases);
        break;
      case kWithdrawal:
        if (ReadSafebagSettings()) {
          if (const std::optional<WithdrawalChoice> choice =
                  WithdrawalDialog(PayMethodAmounts{}, true, true, false);
              choice && !choice->withdrawal.code.empty()) {
            static_cast<void>(PrintWithdrawalSlip(choice->cashier, choice->withdrawal));
          }
        } else {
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
      case kSessionReport: SessionReportDialog(); break;
      case kCashierReport: CashierReportDialog(); break;
      case kShiftReport: ShiftReportDialog(); break;
      case kDailyReport: DailyReportDialog(); break;
      case kStatistics: StatisticsCharts(); break;
      case kViewRegisters: ConsultRegistersScreen(); break;
      case kOtherReports: ReportConfigurationList(); break;
      case kModule: ExternalModulesCashierMenu(); break;
      case kTimeClock: ClockInOutDialog(employee); break;
      default: break;
    }
    if (pressed == kOpenSession || pressed == kCloseSession) refresh();
  }
}
