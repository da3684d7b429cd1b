#include "cash/handhelds/employee_command.h"

#include "cash/clock_in.h"
#include "cash/handhelds/handheld_functions.h"
#include "cash/handhelds/handheld_texts.h"
#include "cash/handhelds/remote_keys.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "network/employees/request_codes.h"
#include "network/remote_terminal_list.h"
#include "screen/input.h"
#include "shop/access_rights.h"
#include "shop/radio_terminal_settings.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// The code of a first pair that asks for every text on initialising.
constexpr int kAllTextsCode = 897;
// Lets the hand-held turn to listening before it is answered.
constexpr int kAnswerDelayMs = 50;

// Laid out for the hand-held's display: two lines of 16 characters.
template <typename... Arguments>
RadioAnswer Answer(RadioResult result, std::string_view text, const Arguments&... arguments) {
  if constexpr (sizeof...(Arguments) == 0) {
    return {TranslateText(text), result};
  } else {
    return {TranslateText(text, arguments...), result};
  }
}

RadioAnswer Refused(std::string_view text) { return Answer(RadioResult::kCommandError, text); }

std::string ShortName(int employee) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  return row ? row->internal_name : std::string();
}

bool HandheldInUse(int handheld) { return EmployeeUsingHandheld(handheld).has_value(); }

// The cashier that the employee clocks in on from a hand-held: his CXDEMP row, else cashier 1.
int RemoteClockInCashier(int employee) { return FindConfigInt("CXDEMP", employee).value_or(1); }

RadioAnswer ClockIn(int employee, int pin, int handheld) {
  PendingRemoteClockIn& pending = PendingRemoteClockInState();
  // Every attempt ends the terminal's wait, whatever comes of it.
  if (HandheldInUse(handheld)) {
    pending = {};
    return Refused("  This command     is in use.\aCOM");
  }
  if (!HandheldPinMatches(employee, pin)) {
    pending = {};
    return InvalidPassword();
  }
  if (pending.employee == 0) {
    if (GetConfigInt("ASESCM") == 0) return Refused(" Must clock-in    at terminal.\aCOM");
    pending = {.employee = employee,
               .with_purse = GetConfigInt("GBOLSA") != 0,
               .cashier = RemoteClockInCashier(employee),
               .handling_fund = FindConfigNumber("GFMBOL").value_or(0)};
  }
  const PendingRemoteClockIn prepared = pending;
  pending = {};
  if (prepared.employee != employee) return Refused(" Expected other     employee\aCOM");
  const ClockInResult result = ClockInEmployee(employee, prepared.cashier, prepared.with_purse,
                                               prepared.handling_fund, handheld, true);
  return ClockInAnswer(result, employee, handheld, prepared.cashier, true);
}

RadioAnswer ClockOut(int employee, int pin, int handheld) {
  const std::optional<int> user = EmployeeUsingHandheld(handheld);
  if (!user) return Refused("  This command     is unused.\aCOM");
  if (GetConfigInt("FSESCM") == 0) return Refused(" Must clock-out   at terminal.\aCOM");
  if (*user != employee) return Refused("    Invalid         employee\aCOM");
  if (!HandheldPinMatches(employee, pin)) return InvalidPassword();
  return ClockOutAnswer(CloseEmployeeSession(employee, true, 0, CloseMode::kManual), employee);
}

RadioAnswer ServerTime() {
  const DayAndTime now = SplitSeconds(Now());
  const PackedDate date = DayNumberToDate(now.day);
  return Answer(RadioResult::kDone, "Hour: %02d:%02d  %sDate: %s\aCOM", now.time.hour,
                now.time.minute, WeekdayName(WeekdayOfDayNumber(now.day), NameLength::kShort),
                Format("%02d/%02d/%04d", date.day, date.month, date.year));
}

RadioAnswer Query(int handheld, RadioPairs pairs) {
  if (!pairs.empty() && pairs.front().code == kTimeQueryCode) return ServerTime();
  const std::optional<int> user = EmployeeUsingHandheld(handheld);
  if (!user) return Answer(RadioResult::kDone, "Command released\aCOM");
  if (!gtrlmemp.ExistsByKey(*user)) return EmployeeNotRegistered();
  return Answer(RadioResult::kDone, "Command of empl.%s\aCOM", ShortName(*user));
}

std::optional<RadioAnswer> TakeOver(int employee, int pin, int handheld) {
  if (HandheldInUse(handheld)) return Refused("  This command     is in use.\aCOM");
  if (!HandheldPinMatches(employee, pin)) return InvalidPassword();
  std::optional<ClockInRow> session = gtrlses.FindByKey(employee);
  if (!session || session->numero == 0) return Refused("    You have      clocked-out.\aCOM");
  session->comando = handheld;
  static_cast<void>(gtrlses.Update(*session));  // False too for a row left as it was.
  static_cast<void>(gtrlses.Save());
  ShowRemoteTerminalList();
  return std::nullopt;
}

RadioAnswer Initialise(int handheld, RadioPairs pairs) {
  const bool all = !pairs.empty() && pairs.front().code == kAllTextsCode;
  static_cast<void>(UploadHandheldTexts(handheld, all));
  return Answer(RadioResult::kDone, "     Remote       inicialized.\aCOM");
}

// The sub-commands that answer for themselves whoever the first pair names.
bool ChecksEmployee(EmployeeSubCommand command) {
  switch (command) {
    case EmployeeSubCommand::kQuery:
    case EmployeeSubCommand::kFunction:
    case EmployeeSubCommand::kInitialise:
    case EmployeeSubCommand::kRemoteKeys: return false;
    default: return true;
  }
}

}  // namespace

RadioAnswer EmployeeNotRegistered() { return Refused("  Employee not     registered\aCOM"); }

RadioAnswer InvalidPassword() {
  return Answer(RadioResult::kDone, "    INVALID         PASSWORD\aCOM");
}

bool HandheldPinMatches(int employee, int typed) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  return row && typed >= 0 && DecodeEmployeePin(row->passwfo) == typed;
}

std::optional<RadioAnswer> RunEmployeeCommand(const RadioRequest& request, RadioPairs pairs) {
  if (request.letter != 'O') return std::nullopt;
  const int employee = pairs.empty() ? 0 : EmployeeFromRequestCode(pairs.front().code);
  const int pin = pairs.empty() ? -1 : pairs.front().quantity;
  DelayMs(kAnswerDelayMs);
  const auto command = static_cast<EmployeeSubCommand>(request.aux);
  if (ChecksEmployee(command) && !gtrlmemp.ExistsByKey(employee)) return EmployeeNotRegistered();
  const int handheld = request.handheld;
  switch (command) {
    case EmployeeSubCommand::kClockIn: return ClockIn(employee, pin, handheld);
    case EmployeeSubCommand::kClockOut: return ClockOut(employee, pin, handheld);
    case EmployeeSubCommand::kQuery: return Query(handheld, pairs);
    case EmployeeSubCommand::kTakeOver: return TakeOver(employee, pin, handheld);
    case EmployeeSubCommand::kFunction: return FunctionRequest(request, pairs);
    case EmployeeSubCommand::kInitialise: return Initialise(handheld, pairs);
    case EmployeeSubCommand::kRemoteKeys: RemoteKeys(request, pairs); return std::nullopt;
  }
  return std::nullopt;  // 0, and values above 7: nothing.
}

void EmployeeCommand(const RadioRequest& request, RadioPairs pairs) {
  if (const std::optional<RadioAnswer> answer = RunEmployeeCommand(request, pairs)) {
    RadioTerminalWriteLine(answer->text, answer->result);
  }
}

RadioAnswer ClockInAnswer(ClockInResult result, int employee, int handheld, int cashier,
                          bool upload_texts) {
  switch (result) {
    case ClockInResult::kDone:
      PostRefreshEvent();
      if (upload_texts && LoadRadioTerminalSettings().upload_texts) {
        static_cast<void>(UploadHandheldTexts(handheld, false));
      }
      PrintClockInSlip(employee);
      return Answer(RadioResult::kDone, "Clock-in for:   %s\aCOM", ShortName(employee));
    case ClockInResult::kUnknownEmployee: return Refused("    Unknown         employee\aCOM");
    case ClockInResult::kCashierNotOpen:
      return Answer(RadioResult::kCommandError, "  Cashier %d is       closed\aCOM", cashier);
    case ClockInResult::kAlreadyClockedIn: return Refused("    You have       clocked-in\aCOM");
    case ClockInResult::kCashierNotAvailable: break;
  }
  return Refused(" Clock-in error\aCOM");
}

RadioAnswer ClockOutAnswer(ClockOutResult result, int employee) {
  switch (result) {
    case ClockOutResult::kDone:
      return Answer(RadioResult::kDone, "Clock-out to:   %s\aCOM", ShortName(employee));
    case ClockOutResult::kOpenTables: return Refused(" Products exist  at open tables\aCOM");
    case ClockOutResult::kNotClockedIn: return Refused("    You have      clocked-out.\aCOM");
    case ClockOutResult::kNegativeBeverageCredits:
      return Refused("Negative beveragcredits exist.\aCOM");
    case ClockOutResult::kCashierNotAvailable:
      return Refused("Cashier assignedto another user\aCOM");
    case ClockOutResult::kNotStored: break;
  }
  // The disk refused the clock-out: the employee is still at work.
  return Refused(" Clock-out error\aCOM");
}
