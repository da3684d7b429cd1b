/*
 * Keeps the safe's envelopes in `gtrlenv` and a log of what happens to them in `gtrlenvo`. Placing
 * and withdrawing change both tables in one transaction, so that the log and the contents agree on
 * file; a check of the safe adds to the log alone. Log rows go through LogOperation, which asks
 * OperationHour for a free key and adds the current employee.
 */
#include "cash/financial_close/envelopes.h"

#include <algorithm>

#include "core/clock.h"
#include "core/format.h"
#include "core/translation.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

int SecondsSinceMidnight() {
  const HmsTime time = GetNowSplit().time;
  return time.hour * 3600 + time.minute * 60 + time.second;
}

bool LogOperation(EnvelopeOperation operation, std::string_view code, double value, DayNumber day) {
  return gtrlenvo.Insert({.envop_operation = operation,
                          .envop_envcode = std::string(code),
                          .envop_value = value,
                          .envop_dia = day,
                          .envop_hora = OperationHour(operation, code, day),
                          .envop_user = CurrentEmployee()});
}

}  // namespace

// One above the highest number present, so gaps are not filled: 1, 2 and 5 give 6, and an empty
// safe gives 1.
int NextEnvelopeNumber() {
  int highest = 0;
  for (const EnvelopeRow& envelope : gtrlenv) highest = std::max(highest, envelope.envelope_codigo);
  return highest + 1;
}

bool IsEnvelopeCodeUsed(std::string_view code) {
  // The log is searched too, so a code stays used after its envelope was withdrawn, for as long as
  // the log keeps its placing. The safe is searched for envelopes whose placing is no longer in
  // the log.
  return gtrlenvo.ExistsByKey(EnvelopeOperation::kPlaced, code) ||
         gtrlenv.ExistsByFields(&EnvelopeRow::envelope_envcode, code);
}

// The hour in seconds is part of the log's key. The same operation on the same code twice in one
// second would collide, so the second moves on: 36000 is taken, 36001 is used.
int OperationHour(EnvelopeOperation operation, std::string_view code, DayNumber day) {
  int hour = SecondsSinceMidnight();
  while (gtrlenvo.ExistsByKey(operation, code, day, hour)) ++hour;
  return hour;
}

PlacedEnvelope PlaceEnvelope(std::string_view code, double value, DayNumber day) {
  // Refused before the transaction opens, so a duplicate leaves both tables unchanged.
  if (IsEnvelopeCodeUsed(code)) return {PlaceResult::kDuplicate};
  const int number = NextEnvelopeNumber();
  Transaction transaction;
  // The chain stops at the first failure, and the commit comes last, after both tables were saved.
  if (!LogOperation(EnvelopeOperation::kPlaced, code, value, day) ||
      !gtrlenv.Insert({.envelope_codigo = number,
                       .envelope_envcode = std::string(code),
                       .envelope_value = value,
                       .envelope_dia = day}) ||
      !gtrlenvo.Save() || !gtrlenv.Save() || !transaction.Commit()) {
    return {PlaceResult::kNotStored};
  }
  return {PlaceResult::kPlaced, number};
}

bool WithdrawEnvelope(const EnvelopeRow& envelope, DayNumber day) {
  Transaction transaction;
  // The log row copies the code and value, which are no longer in `gtrlenv` once the envelope is
  // erased. That table is written whole because it lost a row.
  return gtrlenv.Erase(envelope) &&
         LogOperation(EnvelopeOperation::kRemoved, envelope.envelope_envcode,
                      envelope.envelope_value, day) &&
         gtrlenvo.Save() && gtrlenv.SaveWholeFile() && transaction.Commit();
}

bool RecordSafeCheck() {
  Transaction transaction;
  const DayNumber day = GetLogicDate();
  const std::vector<EnvelopeRow> envelopes = gtrlenv.Rows();
  // An empty safe still leaves one row, with the translated text in place of a code, so that the
  // check is on record.
  if (envelopes.empty() &&
      !LogOperation(EnvelopeOperation::kSeen, TranslateText("Empty safe."), 0, day)) {
    return false;
  }
  for (const EnvelopeRow& envelope : envelopes) {
    // Each envelope is logged as seen with a value of 0, and a failure returns before the commit.
    if (!LogOperation(EnvelopeOperation::kSeen, envelope.envelope_envcode, 0, day)) return false;
  }
  return gtrlenvo.Save() && transaction.Commit();
}

std::vector<std::string> EnvelopeOperationLines() {
  std::vector<std::string> lines;
  for (const EnvelopeOperationRow& row : gtrlenvo) {
    std::string line;
    switch (row.envop_operation) {
      case EnvelopeOperation::kPlaced:
      case EnvelopeOperation::kRemoved:
        line = Format(
            "%s\t%s\t%1.2f\t%s",
            TranslateText(row.envop_operation == EnvelopeOperation::kPlaced ? "Placed" : "Removed"),
            row.envop_envcode, row.envop_value, DateToText(row.envop_dia));
        break;
      case EnvelopeOperation::kSeen:
        // The value column gets a blank, which keeps the date in the same column as on the other
        // lines.
        line = Format("%s\t%s\t \t%s", TranslateText("Seen"), row.envop_envcode,
                      DateToText(row.envop_dia));
        break;
    }
    // The row stores only the employee's number; the name is looked up now, and a number without
    // an employee gets a fallback text.
    if (const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(row.envop_user)) {
      line += "\t" + employee->name;
    } else {
      line += TranslateText("\t\"unknown\"");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
