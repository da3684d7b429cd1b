/*
 * Lets an operator choose the next business date, and warns when that date and the computer clock
 * disagree. CashierDateUpdateDialog goes through its refusals first, then offers the next day, the
 * next working day or the manual window, whose answer it hands back unchanged. The choosers only
 * return a day and store nothing. Dates are day numbers, so adding 1 means the following day.
 */
#include "cash/cashier_date_dialog.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/business_day.h"

namespace {

constexpr int kMaxDaysPastTheClock = 5;

// Help topics.
constexpr int kCashierDateHelp = 5048;
constexpr int kClockDateWarningHelp = 5049;
constexpr int kCashierDateUpdateHelp = 5051;

// The calendar day by the computer clock, as opposed to GetLogicDate, the business date.
DayNumber Today() { return GetNowSplit().day; }

// The heading needs two %s, filled with the weekday first and the date second.
std::string DayCaption(std::string_view heading, DayNumber day) {
  return TranslateText(heading, WeekdayName(WeekdayOfDayNumber(day)), DateToText(day));
}

}  // namespace

std::optional<DayNumber> CashierDateDialog() {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kNextDay = 4, kDate = 5 };
  const DayNumber business = GetLogicDate();
  Window window({0, 0, 34, 16}, "Cashier Date");
  window.Centre();
  TextBox date(window, {1, 1, 20}, "New Cashier Date",
               {.format = FieldFormat::kDate, .code = kDate});
  date.SetDate(business);
  Botao next_day(window, {22, 1, 10, 6}, "Next\\Day", kNextDay, {Icon::kRight});
  StandardButtons buttons(window, {1, 9}, kOk, kCancel, kHelp, ButtonLayout::kRow);

  for (;;) {
    // Text that is no date counts as the business date, which leaves OK disabled.
    const DayNumber chosen = ParseDmyDate(date.text()).value_or(business);
    buttons.ok.SetEnabled(chosen > business);
    const CommandCode pressed = window.Run();
    // Read again after the wait, because the text may have changed since the button was set. The
    // commands below work on this value.
    const DayNumber now_chosen = ParseDmyDate(date.text()).value_or(business);
    switch (pressed) {
      // Steps from the date in the box, so repeated presses move on a day each time; from
      // unreadable text it gives the business date + 1.
      case kNextDay: date.SetDate(now_chosen + 1); break;
      case kHelp: ShowHelp(kCashierDateHelp); break;
      case kCancel: return std::nullopt;
      case kOk:
        // This break leaves the switch and not the loop, so the window stays open for another
        // choice.
        if (now_chosen <= business) break;
        // The limit counts from the clock and not from the business date: with the clock on day
        // 100, day 105 is accepted and day 106 refused.
        if (now_chosen > Today() + kMaxDaysPastTheClock) {
          ShowErrorDialog(ErrorType::kDatabase,
                          TranslateText("Can not advance the date more than %d days over the "
                                        "system clock.",
                                        kMaxDaysPastTheClock));
        } else if (AskOkCancel(TranslateText("You want to increase date by %d days (%s)?",
                                             now_chosen - business, DateToText(now_chosen)))) {
          return now_chosen;
        }
        break;
      default: break;
    }
  }
}

std::optional<DayNumber> CashierDateUpdateDialog() {
  enum Command : CommandCode { kNextDay = 1, kDayOff = 2, kManually = 3, kCancel = 4, kHelp = 5 };
  // The question comes up only on a day without documents; declining it ends the dialog before any
  // window opens.
  if (IsDayWithoutDocuments() &&
      !AskOkCancel("There are no records today. Are you sure you want to advance system date?")) {
    return std::nullopt;
  }
  const DayNumber business = GetLogicDate();
  const DayNumber today = Today();
  // Equal dates go on. With both on day 100 the next day offered is 101; once that is the business
  // date, a further advance is refused until the clock reaches 101 too.
  if (business > today) {
    ShowErrorDialog(ErrorType::kDatabase,
                    TranslateText("The computer clock says %s, but the cashier date is already "
                                  "%s.|If the clock is wrong, set the system clock first.",
                                  DateToText(today), DateToText(business)));
    return std::nullopt;
  }
  const DayNumber next_day = business + 1;
  const DayNumber working_day = GetNextWorkingDay(business);
  // Tested before the window is built, so no date can be picked here while a cashier is still
  // open.
  if (!AreAllCashiersClosed()) {
    ShowErrorDialog(ErrorType::kInternal, "Cannot set cashier date.");
    return std::nullopt;
  }

  Window window({0, 0, 58, 17}, "Cashier Date Actualization");
  window.Centre();
  Texto title(window, {1, 1}, "Set cashier date", {.font = FontSize::kNormal});
  Botao next(window, {1, 3, 18, 7}, DayCaption("Next Day:\\%s\\%s", next_day), kNextDay);
  Botao day_off(window, {20, 3, 18, 7}, DayCaption("Day-off:\\%s\\%s", working_day), kDayOff);
  // Hidden when both buttons would offer the same date. If the next working day after a Friday is
  // Monday, one button shows Saturday and the other Monday.
  day_off.SetVisible(working_day != next_day);
  Botao manually(window, {39, 3, 18, 7}, "Set\\Manually", kManually, {Icon::kEdit});
  HelpButton help(window, {1, 11}, kHelp);
  CancelButton cancel(window, {47, 11}, kCancel);

  for (;;) {
    switch (window.Run()) {
      case kNextDay: return next_day;
      case kDayOff: return working_day;
      // Cancelling the manual window gives nothing, which ends this dialog as well, without the
      // question that Cancel asks here.
      case kManually: return CashierDateDialog();
      case kHelp: ShowHelp(kCashierDateUpdateHelp); break;
      case kCancel:
        if (AskOkCancel("Are you sure you want to stop the day closing process?")) {
          return std::nullopt;
        }
        break;
      default: break;
    }
  }
}

void WarnClockDateMismatch(ClockWarning warning) {
  enum Command : CommandCode { kOk = 1, kHelp = 4 };
  const DayNumber today = Today();
  const DayNumber business = GetLogicDate();
  // Matching dates return before either kind of warning, so the log gets no line for them.
  if (today == business) return;
  if (warning == ClockWarning::kLogOnly) {
    LogMessage(LogClass::kFlow, 1, "Date Difference: clock %s, cashier %s", DateToText(today),
               DateToText(business));
    return;
  }

  Window window({0, 0, 58, 31}, "Warning");
  window.Centre();
  Texto heading(window, {1, 1}, "Date Difference", {.font = FontSize::kTwoRows});
  Texto line1(window, {1, 6}, "The date on internal computer clock", {.font = FontSize::kNormal});
  Texto line2(window, {1, 9}, "does not match cashier date.", {.font = FontSize::kNormal});
  Texto clock(window, {1, 13}, TranslateText("Clock: %s", DateToText(today)),
              {.font = FontSize::kNormal});
  Texto cashier(window, {1, 16}, TranslateText("Cashier: %s", DateToText(business)),
                {.font = FontSize::kNormal});
  HelpButton help(window, {1, 24}, kHelp);
  OkButton ok(window, {47, 24}, kOk);
  Beep();
  // Only OK ends the wait; help shows its topic, and any other command runs the window again.
  for (CommandCode pressed = window.Run(); pressed != kOk; pressed = window.Run()) {
    if (pressed == kHelp) ShowHelp(kClockDateWarningHelp);
  }
}
