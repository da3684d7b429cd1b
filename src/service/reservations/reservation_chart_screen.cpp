/*
 * Shows which tables are reserved over a day or a month, as bars on a time scale with one row a
 * table. The shown date, the day or month mode and the rows found are local variables of
 * ReservationChart, which the painters and the rebuild step share by reference. Each command that
 * changes the period alters the date or the mode, then the rebuild step runs the query again,
 * refills the chart and repaints. A change in the reservation table triggers the same rebuild, so
 * the painters themselves read nothing from the tables.
 */
#include <algorithm>
#include <map>
#include <vector>

#include "core/dates.h"
#include "core/format.h"
#include "core/set.h"
#include "core/translation.h"
#include "screen/help.h"
#include "screen/theme.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "service/reservations/reservations.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr int kChartHelp = 5100;
// Fixed at the longest month, so the columns keep their width from month to month; shorter months
// leave the last ones over.
constexpr int kMonthColumns = 31;
constexpr Colour kBarColour = 131;

int DaysInMonth(int month, int year) {
  switch (month) {
    case 2: return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

DayNumber DayOf(int day, int month, int year) {
  // Cuts the day to the month's length, so that a day and a month picked separately always form a
  // real date: 31 with February 2025 gives the 28th.
  return DateToDayNumber({year, month, std::min(day, DaysInMonth(month, year))});
}

// The reservations of the period, by table, as the chart shows them.
using ChartRows = std::map<int, std::vector<ReservationRow>>;

ChartRows ReservationsOfPeriod(bool per_day, PackedDate shown) {
  // Finds the reservations that overlap the period: they begin by its last day and end on or after
  // its first. For April, one from 28 March to 2 April is included.
  const std::string query =
      per_day ? Format(
                    "Filter(Filter(Select(reservation,Rsv_codigo,Rsv_diai,Rsv_diaf,Rsv_cliente),"
                    "Rsv_diai,<=,%02d/%02d/%04d),Rsv_diaf,>=,%02d/%02d/%04d)",
                    shown.day, shown.month, shown.year, shown.day, shown.month, shown.year)
              : Format(
                    "Filter(Filter(Select(reservation,Rsv_codigo,Rsv_diai,Rsv_diaf,Rsv_cliente),"
                    "Rsv_diai,<=,%d/%02d/%04d),Rsv_diaf,>=,01/%02d/%04d)",
                    DaysInMonth(shown.month, shown.year), shown.month, shown.year, shown.month,
                    shown.year);
  const QueryResult found = RunQuery(query);
  ChartRows rows;
  for (int index = 0; index < found->size(); ++index) {
    const auto row = gtrlrsv.FindByKey(static_cast<int>(found->GetRowAt(index).Int(0)));
    if (!row) continue;
    // A reservation for several tables is entered under each of them. Tables that FindMesa does
    // not know are left out here, because the rebuild step uses its result without a test.
    for (const int table : Set(row->Rsv_mesas)) {
      if (FindMesa(table) != nullptr) rows[table].push_back(*row);
    }
  }
  return rows;
}

// The part of a chart row after its name, split into `columns`.
PixelRect ChartBand(PixelRect row) {
  // A quarter of the width goes to the name. The scale and the rows both take their band from
  // here, which keeps the labels above their columns: a row 400 wide has a band of 300 starting at
  // 100.
  const int names = row.width / 4;
  return {row.x + names, row.y, row.width - names, row.height};
}

}  // namespace

void ReservationChart() {
  enum Command : CommandCode {
    kPlus = 1,
    kMinus = 2,
    kHelp = 3,
    kEdit = 4,
    kPerDay = 5,
    kDays = 6,
    kMonths = 7,
    kYears = 8,
  };
  // Declared before the window, as are the mode and the rows, so that they outlive the painters
  // that refer to them.
  PackedDate shown = DayNumberToDate(GetLogicDate());
  bool per_day = true;
  ChartRows rows;

  Window window({1, 1, 58, 54}, "Reservation Chart");
  Lista& days = window.Add<Lista>(CellRect{1, 1, 8, 5}, "Day", kDays);
  Lista& months = window.Add<Lista>(CellRect{10, 1, 15, 5}, "Month", kMonths);
  Lista& years = window.Add<Lista>(CellRect{26, 1, 9, 5}, "Year", kYears);
  Botao& per_day_button = window.Add<Botao>(CellRect{36, 0, 9, 6}, "Per day", kPerDay);
  per_day_button.SetMode(ButtonMode::kToggle);
  // Matches the initial value of `per_day`; the two must start alike.
  per_day_button.SetDown(true);
  window.Add<Botao>(CellRect{46, 0, 5, 6}, "-", kMinus, ButtonFace{Icon::kLeft});
  window.Add<Botao>(CellRect{52, 0, 5, 6}, "+", kPlus, ButtonFace{Icon::kRight});
  // The codes in the three lists are the day, month and year themselves, so a selection needs no
  // conversion. Only MonthName counts from 0.
  for (int day = 1; day <= kMonthColumns; ++day) days.AddItem(std::to_string(day), day);
  for (int month = 1; month <= kMonthsPerYear; ++month) months.AddItem(MonthName(month - 1), month);
  for (int year = shown.year - 1; year <= shown.year + 9; ++year) {
    years.AddItem(std::to_string(year), year);
  }

  window.Add<PaintBox>(
      CellRect{1, 7, 56, 3}, PaintBoxHandlers{.draw = [&](gtrl_bitmap& bitmap, PixelRect area) {
        const Theme& theme = CurrentTheme();
        const PixelRect band = ChartBand(area);
        const int columns = per_day ? kHoursPerDay : kMonthColumns;
        bitmap.DrawText({area.x, area.y + area.height / 2}, FontSize::kSmall, theme.Text(),
                        Align::kLeft, TranslateText(per_day ? "Hours" : "Days"));
        for (int column = 0; column <= columns; column += 2) {
          // Multiplying before dividing keeps the rounding from adding up: in a band of 300,
          // column 30 of 31 starts at 290, not at 30 times 9, or 270.
          const int x = band.x + band.width * column / columns;
          const int label = per_day ? column : column + 1;
          // The closing hour label stands on the band's right edge, so it is aligned to the right
          // to stay inside.
          const bool last = per_day && column == columns;
          bitmap.DrawText({per_day ? x : x + band.width / columns / 2, area.y + area.height / 2},
                          FontSize::kTiny, theme.MutedText(), last ? Align::kRight : Align::kCentre,
                          std::to_string(label));
        }
      }});

  Lista& chart = window.Add<Lista>(CellRect{1, 10, 56, 37});
  chart.SetRowPainter([&](gtrl_bitmap& bitmap, PixelRect row, const ListItem& item, bool selected) {
    const Theme& theme = CurrentTheme();
    const PixelRect band = ChartBand(row);
    const int columns = per_day ? kHoursPerDay : kMonthColumns;
    // Shades every second column, with the same arithmetic as the scale above.
    for (int column = 1; column < columns; column += 2) {
      const int left = band.x + band.width * column / columns;
      const int right = band.x + band.width * (column + 1) / columns;
      bitmap.FillRect({left, row.y, right - left, row.height}, Ink(theme.Divider(), 40));
    }
    bitmap.DrawText({row.x + 4, row.y + row.height / 2}, FontSize::kSmall, theme.Text(),
                    Align::kLeft, item.text);
    // The item's code is the table number, the key under which the rows are kept.
    const auto found = rows.find(static_cast<int>(item.code));
    if (found == rows.end()) return;
    const DayNumber month_start = DayOf(1, shown.month, shown.year);
    for (const ReservationRow& reservation : found->second) {
      double from = 0;
      double to = 0;
      if (per_day) {
        // The hours are stored in seconds: 70200 is 19.5, or half past seven in the evening. An
        // end before the start counts as the start, and the minimum width below still shows a bar.
        from = reservation.Rsv_horai / 3600.0;
        to = std::max(from, reservation.Rsv_horaf / 3600.0);
      } else {
        // Columns count from 0 at the first of the month, and the last day is included, hence the
        // 1 added to the end. In April, 28 March to 2 April runs from 0 to 2 and covers the first
        // two columns.
        from = std::max(-1, reservation.Rsv_diai - month_start);
        to = reservation.Rsv_diaf - month_start + 1;
        to = std::min<double>(to, kMonthColumns);
        from = std::max(from, 0.0);
      }
      const int left = band.x + static_cast<int>(band.width * from / columns);
      // At least 2 pixels wide, so that a very short reservation remains visible.
      const int right = std::max(left + 2, band.x + static_cast<int>(band.width * to / columns));
      const PixelRect bar{left, row.y + row.height / 3, right - left, row.height / 3};
      bitmap.FillRect(bar, Ink(kBarColour));
      bitmap.FrameRect(bar, selected ? theme.Accent() : PaletteColour(colour::kBlack));
    }
  });

  Botao& edit = window.Add<Botao>(CellRect{1, 48, 14, 5}, "Edit", kEdit, ButtonFace{Icon::kEdit});
  edit.SetEnabled(EmployeeMay(CurrentEmployee(), AccessOption::kReservationEdition));
  window.Add<Botao>(CellRect{43, 48, 14, 5}, "Help", kHelp, ButtonFace{Icon::kHelp}, key::kF1);

  const auto rebuild = [&] {
    // Brings the lists in line with the date, which paging or a shortened month may have changed.
    days.SelectCode(shown.day);
    months.SelectCode(shown.month);
    years.SelectCode(shown.year);
    // Hidden in the month view, the day list still holds the day that goes into the next date.
    days.SetVisible(per_day);
    rows = ReservationsOfPeriod(per_day, shown);
    chart.Clear();
    // The map is ordered, so the tables appear by number, and only those with a reservation in the
    // period.
    for (const auto& [table, reservations] : rows) {
      chart.AddItem(FindMesa(table)->DisplayName(true), table);
    }
    window.Invalidate();
  };
  rebuild();
  // Declared last and so destroyed first, before the window and the data that the rebuild uses.
  const TableWatch watch = gtrlrsv.Watch([&] { rebuild(); });

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kNoCommand && ExitRequested()) break;
    switch (pressed) {
      case kPlus:
      case kMinus: {
        const int step = pressed == kPlus ? 1 : -1;
        if (per_day) {
          // Stepping by day number carries over the ends of months and years.
          shown = DayNumberToDate(DateToDayNumber(shown) + step);
        } else {
          int month = shown.month + step;
          int year = shown.year;
          if (month > kMonthsPerYear) month = 1, ++year;
          if (month < 1) month = kMonthsPerYear, --year;
          // The day is shortened if need be and stays so: from 31 January, two steps forward give
          // 28 February and then 28 March in a common year.
          shown = DayNumberToDate(DayOf(shown.day, month, year));
        }
        break;
      }
      case kPerDay: per_day = per_day_button.down(); break;
      case kDays:
      case kMonths:
      case kYears:
        shown = DayNumberToDate(DayOf(static_cast<int>(days.SelectedCode()),
                                      static_cast<int>(months.SelectedCode()),
                                      static_cast<int>(years.SelectedCode())));
        break;
      case kEdit: ReservationListScreen(); break;
      case kHelp: ShowHelp(kChartHelp); break;
      // Goes back to waiting without a rebuild, as when the window returns no command and no exit
      // was requested.
      default: continue;
    }
    rebuild();
  }
  ClearEscape();
}
