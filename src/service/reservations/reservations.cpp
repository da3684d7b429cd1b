/*
 * Checks, lists and announces table reservations, and turns their times into text and back. Rows
 * are read from gtrlrsv, with days as day numbers and times as seconds after midnight. The rule
 * for storing a row lies in ReservationConflict; ValidateReservation shows its answer, and the
 * screens call that before they write.
 */
#include "service/reservations/reservations.h"

#include <algorithm>
#include <vector>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/set.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/query/run_query.h"

namespace {

// Touching ends meet: 18:00-20:00 and 20:00-22:00 are 64800-72000 and 72000-79200, and share
// 72000.
bool RangesMeet(int first_a, int last_a, int first_b, int last_b) {
  return first_a <= last_b && first_b <= last_a;
}

}  // namespace

std::optional<std::string> ReservationConflict(const ReservationRow& reservation) {
  if (reservation.Rsv_diaf < reservation.Rsv_diai) return "Invalid period";
  const Set tables(reservation.Rsv_mesas);
  for (const ReservationRow& other : gtrlrsv) {
    // A row being edited must not conflict with its own stored form.
    if (other.Rsv_codigo == reservation.Rsv_codigo) continue;
    if (!RangesMeet(other.Rsv_diai, other.Rsv_diaf, reservation.Rsv_diai, reservation.Rsv_diaf) ||
        !RangesMeet(other.Rsv_horai, other.Rsv_horaf, reservation.Rsv_horai,
                    reservation.Rsv_horaf)) {
      continue;
    }
    // A reservation without tables has none in common with another and does not superimpose.
    if (tables.FirstCommon(Set(other.Rsv_mesas))) return "Records superimpose";
  }
  return std::nullopt;
}

bool ValidateReservation(const ReservationRow& reservation) {
  const std::optional<std::string> conflict = ReservationConflict(reservation);
  if (conflict) ShowErrorDialog(ErrorType::kReservation, *conflict);
  return !conflict;
}

bool TablesExist(std::string_view set_text) {
  // An empty set passes, as there is no table in it to fail.
  for (const int number : Set(set_text)) {
    const Mesa* table = FindMesa(number);
    if (table == nullptr || table->self_consumption) return false;
  }
  return true;
}

std::string ReservationTimeText(int seconds) {
  return Format("%02d:%02d", seconds / kSecondsPerHour, seconds % kSecondsPerHour / 60);
}

int ReadReservationTime(std::string_view text) {
  const int seconds = ParseHmsToSeconds(text);
  // The bound is inclusive, so 86400, the end of the day, is kept.
  return seconds >= 0 && seconds <= kSecondsPerDay ? seconds : 0;
}

int ReadHourAndMinute(std::string_view text) {
  const std::string trimmed = StrTrim(text);
  const bool digits_only =
      !trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos;
  // "2030" on the number pad is 20:30.
  if (digits_only && trimmed.size() > 2) {
    // The last two digits are the minutes: 930 becomes 9:30, or 34200 seconds.
    return ReadReservationTime(trimmed.substr(0, trimmed.size() - 2) + ":" +
                               trimmed.substr(trimmed.size() - 2));
  }
  return ReadReservationTime(trimmed);
}

std::vector<ReservationRow> ReservationsToList(bool filter, DayNumber first_day, DayNumber last_day,
                                               int start_time, int end_time) {
  std::vector<ReservationRow> shown;
  for (const ReservationRow& row : gtrlrsv) {
    if (filter && !(row.Rsv_diai <= last_day && row.Rsv_diaf >= first_day &&
                    row.Rsv_horai <= end_time && row.Rsv_horaf >= start_time)) {
      continue;
    }
    shown.push_back(row);
  }
  // Stable, so that reservations with the same first day keep the order of the table.
  std::stable_sort(
      shown.begin(), shown.end(),
      [](const ReservationRow& a, const ReservationRow& b) { return a.Rsv_diai < b.Rsv_diai; });
  return shown;
}

std::optional<ReservationRow> ReservationWarning(int table_number) {
  // The lead time is kept as a text of minutes.
  const int lead_minutes = ParseInt(GetTerminalConfigText("TRSVTM"));
  if (lead_minutes <= 0) return std::nullopt;
  const DayNumber today = GetLogicDate();
  // The query narrows to the reservations that cover today; hours and tables come from the full
  // row, read by its key.
  const QueryResult covering = RunQuery(Format(
      "Filter(Filter(Select(reservation,Rsv_codigo,Rsv_diai,Rsv_diaf,Rsv_cliente),Rsv_diai,<=,%d),"
      "Rsv_diaf,>=,%d)",
      today, today));
  const HmsTime time = GetNowSplit().time;
  const int now = time.hour * kSecondsPerHour + time.minute * 60 + time.second;
  for (int index = 0; index < covering->size(); ++index) {
    const auto row = gtrlrsv.FindByKey(static_cast<int>(covering->GetRowAt(index).Int(0)));
    if (!row || !Set(row->Rsv_mesas).Contains(table_number)) continue;
    // With 30 minutes of lead, a reservation of 20:30 (73800) warns from 72000, which is 20:00, up
    // to and including its end.
    if (row->Rsv_horai - lead_minutes * 60 <= now && now <= row->Rsv_horaf) return row;
  }
  return std::nullopt;
}
