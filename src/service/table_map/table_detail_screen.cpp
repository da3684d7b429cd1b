/*
 * Shows one table's detail until the user leaves: its lines and total, its present opening, its
 * figures for the day and a reservation if there is one. The lines and the total follow the record
 * through ShownTable, while the other fields are filled once, when the window opens. An unknown
 * table number opens nothing.
 */
#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "service/table_map/shown_table_screen.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/people.h"

namespace {

// A negative span counts as 0, and hours are not wrapped at a day: 3725 seconds give 01:02 and
// 90000 give 25:00.
std::string HoursAndMinutes(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  return Format("%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds % 3600 / 60));
}

}  // namespace

void TableDetailWindow(int table_number) {
  Mesa* table = FindMesa(table_number);
  if (table == nullptr) return;
  const std::optional<ReservationRow> reservation = ReservationWarning(table_number);
  // Four rows taller with a reservation, to hold its box at row 48.
  Window window(reservation ? CellRect{6, 1, 49, 54} : CellRect{6, 3, 49, 50},
                table->DisplayName());
  Lista& lines =
      window.Add<Lista>(CellRect{1, 1, 47, 22}, "Code\tProduct\tQt\tUnit Price\tHour\tEmployee");
  lines.SetColumns({{0, Justify::kLeft},
                    {40, Justify::kLeft},
                    {200, Justify::kRight},
                    {270, Justify::kRight},
                    {320, Justify::kRight},
                    {370, Justify::kRight}});
  TextBox& total =
      window.Add<TextBox>(CellSpan{33, 23, 15}, "Total",
                          TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});

  const auto field = [&](int x, int y, const char* caption, const std::string& value) {
    TextBox& box =
        window.Add<TextBox>(CellSpan{x, y, 11}, caption, TextBoxOptions{.editable = false});
    box.SetText(value);
  };
  window.Add<Texto>(CellPoint{1, 30}, "Actual", TextoOptions{.font = FontSize::kNormal});
  const bool open = table->is_open();
  // Looked up even for a table that is not open; the field below tests `open` before it uses the
  // name.
  const auto employee = gtrlmemp.FindByKey(table->opening.opening_emp);
  field(1, 32, "Time", open ? HoursAndMinutes(Now() - table->state.opened_at) : "");
  field(13, 32, "Clients", open ? std::to_string(table->opening.persons) : "");
  field(25, 32, "Employee", open && employee ? employee->internal_name : "");
  field(37, 32, "Total", open ? FormatShownMoney(table->total()) : "");
  window.Add<Texto>(CellPoint{1, 39}, "Accumulated", TextoOptions{.font = FontSize::kNormal});
  // Unlike the fields above, these are filled for a closed table too.
  field(1, 41, "Time", HoursAndMinutes(table->state.day_seconds));
  field(13, 41, "Clients", std::to_string(table->state.day_people));
  field(25, 41, "Opening count", std::to_string(table->state.times_opened));
  field(37, 41, "Total Value", FormatShownMoney(table->state.day_total));
  if (reservation) {
    TextBox& box =
        window.Add<TextBox>(CellSpan{1, 48, 47}, "Reservation", TextBoxOptions{.editable = false});
    box.SetText(Format("%s, %s:%s", reservation->Rsv_cliente, TranslateText("New Reservation"),
                       reservation->Rsv_telefone));
  }

  // Declared after the window, so it goes before the list and the box it writes to.
  ShownTable shown(&lines, &total);
  shown.Show(table_number);
  while (!ExitRequested()) window.Run({.exitable = true});
  shown.Leave();
  // Takes back the exit request, so that the screen that opened this one goes on.
  ClearEscape();
}
