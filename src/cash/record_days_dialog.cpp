/*
 * Collects the days that have records and lets the operator pick one. Past days come from archive
 * file names and today from the open tables. The day number is each item's code, which serves both
 * to skip duplicates and to return the choice.
 */
#include "cash/record_days_dialog.h"

#include "cash/daily_records.h"
#include "core/file.h"
#include "core/format.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

void AddRecordDaysToList(const std::vector<std::string>& names, Lista& list) {
  for (const std::string& name : names) {
    // Without a backslash the search gives npos, and adding 1 wraps to 0, so a bare name is used
    // whole.
    const std::string_view file = std::string_view(name).substr(name.find_last_of('\\') + 1);
    // Seven characters are the leading letter and six for the date. From "x1312180.002" the parser
    // receives "1312180.002".
    if (file.size() < 7) continue;
    const std::optional<DayNumber> day = ParseYymmdd(file.substr(1));
    if (!day || list.IndexOfCode(*day) >= 0) continue;
    list.InsertSorted(RecordDayText(*day), *day);
  }
}

void FillRecordDaysList(Lista& list, bool without_today) {
  list.Clear();
  const bool past_days = EmployeeMay(CurrentEmployee(), AccessOption::kReportPreviousDays);
  if (past_days) {
    AddRecordDaysToList(NetListDirectory(Format("files\\export\\x*.%03d", GetStoreNumber())), list);
  }
  if (!without_today && (!session.empty() || !cashier.empty() || !fdocheader.empty())) {
    const DayNumber today = GetLogicDate();
    // Added at the end, not sorted in, so the date order relies on the archived days being
    // earlier.
    if (list.IndexOfCode(today) < 0) list.AddItem(RecordDayText(today), today);
  }
  // Without the option for past days an empty list brings no message.
  if (list.empty() && past_days) {
    ShowErrorDialog(ErrorType::kDatabase, "Cashier files don't exist.");
  }
  list.SelectIndex(list.size() - 1);
}

std::optional<DayNumber> AskDayToConsult() {
  enum Command : CommandCode { kOk = 1 };
  constexpr int kEnterKey = 28;
  Window window({0, 0, 24, 20}, "Day to Consult");
  window.Centre();
  Lista& days = window.Add<Lista>({1, 1, 22, 12}, "Date");
  FillRecordDaysList(days, false);
  if (days.empty()) return std::nullopt;
  // A single day is returned before the window has run.
  if (days.size() == 1) return static_cast<DayNumber>(days.ItemAt(0)->code);
  window.Add<Botao>({1, 14, 22, 5}, "OK", kOk, ButtonFace{}, kEnterKey);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kOk && days.selected_index() >= 0) {
      return static_cast<DayNumber>(days.ItemAt(days.selected_index())->code);
    }
    if (ExitRequested()) {
      ClearEscape();
      return std::nullopt;
    }
  }
}
