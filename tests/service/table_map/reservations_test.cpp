/*
 * Checks table reservations from the rules to the screens: overlaps, the warning before a booking
 * starts, the list with its editing and filter, the reading of times, and the chart. `Booking`
 * builds rows that tests insert into `gtrlrsv`, and the functions and screens read them from
 * there. The fixture sets the clock to noon on 2 May 2026 and opens that business day, so "today"
 * is `Day(2)`. Screen tests drive an `Operator` through the windows and then look at the stored
 * rows, because edits reach the table before the list is closed and Cancel has to undo them.
 */
#include "service/reservations/reservations.h"

#include <gmock/gmock.h>

#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "service/table_map/shown_table_screen.h"
#include "service/table_map_screen.h"
#include "shop/business_day.h"
#include "table_site.h"
#include "tabledb/dictionary/cash.h"

namespace {

// Reservation hours are stored as seconds since midnight.
constexpr int kHour = 3600;

class Reservations : public TableSite {
 protected:
  Reservations() {
    Area(1, "1:10");
    // Tests that depend on the time of day set the clock again, on this same date.
    clock.SetNow({2026, 5, 2}, {12, 0, 0});
    EXPECT_TRUE(gtrldata.Insert({.data = Day(2)}));
  }

  static DayNumber Day(int may) { return DateToDayNumber({2026, 5, may}); }

  // Days are given as days of May and hours on the 24-hour clock. An end of 13 and 59 is stored as
  // 13 x 3600 + 59 x 60 = 50340.
  static ReservationRow Booking(int code, std::string_view tables, int first, int last,
                                int from_hour, int to_hour, int to_minute = 0) {
    return {.Rsv_codigo = code,
            .Rsv_diai = Day(first),
            .Rsv_horai = from_hour * kHour,
            .Rsv_diaf = Day(last),
            .Rsv_horaf = to_hour * kHour + to_minute * 60,
            .Rsv_mesas = std::string(tables),
            .Rsv_pessoas = 2,
            .Rsv_cliente = "Client " + std::to_string(code)};
  }
};

TEST_F(Reservations, DaysAndHoursAreComparedApartWithBothEndsInclusive) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5", 2, 2, 12, 14)));
  // Lasts three days but holds the table from 20 to 23 on each of them, not without a break from
  // the first evening to the last. That is why 10 to 12 on 2 May is free for table 7.
  EXPECT_TRUE(gtrlrsv.Insert(Booking(2, "7", 1, 3, 20, 23)));
  // The first case meets the stored booking just at 14:00, and the third just at 12:00 on 2 May
  // through table 5 of its two tables: a shared end point is enough. The period of the sixth
  // case's neighbour, from day 3 to day 2, is refused as invalid. Code 1 is compared with the
  // other rows but not with itself.
  const struct {
    ReservationRow reservation;
    const char* conflict;  // Or none.
  } cases[] = {
      {Booking(3, "5", 2, 2, 14, 16), "Records superimpose"},
      {Booking(3, "5", 2, 2, 12, 13, 59), "Records superimpose"},
      {Booking(3, "4,5", 1, 2, 9, 12), "Records superimpose"},
      {Booking(3, "6", 2, 2, 12, 14), nullptr},
      {Booking(3, "7", 2, 2, 10, 12), nullptr},  // Its days meet, its hours do not.
      {Booking(3, "5", 3, 3, 12, 14), nullptr},
      {Booking(3, "5", 3, 2, 12, 14), "Invalid period"},
      {Booking(1, "5", 2, 2, 13, 15), nullptr},  // Itself, changed.
  };
  for (const auto& each : cases) {
    const auto conflict = ReservationConflict(each.reservation);
    if (each.conflict == nullptr) {
      // The message is evaluated only if the check fails, and then `conflict` holds a text, so
      // reading it is valid.
      EXPECT_FALSE(conflict) << each.reservation.Rsv_mesas << " " << *conflict;
    } else {
      // Without a conflict the empty text is compared, which fails the check instead of reading an
      // empty optional.
      EXPECT_EQ(conflict.value_or(""), each.conflict) << each.reservation.Rsv_mesas;
    }
  }
}

TEST_F(Reservations, TheWarningStartsTheLeadTimeBeforeAndLastsUntilTheEnd) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5,6", 2, 2, 12, 14)));
  EXPECT_TRUE(gtrlrsv.Insert(Booking(2, "8", 1, 1, 12, 14)));  // Yesterday's.
  EXPECT_FALSE(ReservationWarning(5));                         // No lead time: no warning.
  // A lead time of 30 minutes puts the start of the warning at 12:00 - 0:30 = 11:30.
  TerminalKey("TRSVTM", "30");
  const struct {
    HmsTime now;
    // Each limit is tested a second apart: 11:30:00 and 14:00:00 are still inside, 11:29:59 and
    // 14:00:01 outside.
    bool warned;
  } cases[] = {{{11, 29, 59}, false}, {{11, 30, 0}, true}, {{14, 0, 0}, true}, {{14, 0, 1}, false}};
  for (const auto& each : cases) {
    clock.SetNow({2026, 5, 2}, each.now);
    const auto warning = ReservationWarning(5);
    EXPECT_EQ(warning.has_value(), each.warned) << each.now.hour << ":" << each.now.minute;
    if (warning) {
      EXPECT_EQ(warning->Rsv_cliente, "Client 1");
    }
  }
  clock.SetNow({2026, 5, 2}, {12, 30});
  // Table 7 has no booking. Table 8 has one at these hours, but for the day before.
  EXPECT_FALSE(ReservationWarning(7));
  EXPECT_FALSE(ReservationWarning(8));
}

TEST_F(Reservations, TheWarnedTablesButtonAndDetailShowTheClient) {
  TerminalKey("TRSVTM", "30");
  // 11:45 lies inside the warning time, which runs from 11:30.
  clock.SetNow({2026, 5, 2}, {11, 45});
  ReservationRow booking = Booking(1, "5", 2, 2, 12, 14);
  booking.Rsv_telefone = "912 345 678";
  EXPECT_TRUE(gtrlrsv.Insert(booking));
  const TableFace face = FindMesa(5)->Face(kWaiter);
  EXPECT_TRUE(face.reserved);
  // Being reserved is told apart from the status: the table is still unused, as nobody has opened
  // it.
  EXPECT_EQ(face.status, TableStatus::kUnused);
  // The caption holds one backslash, between the table's number and the client.
  EXPECT_EQ(face.caption, "5\\Client 1");

  Operator manager([] { TableDetailWindow(5); });
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Client 1, New Reservation:912 345 678"));
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

// The warning comes with the time of day, while nothing changes on the table.
TEST_F(Reservations, ATableButtonTurnsReservedWhenTheLeadTimeBegins) {
  TerminalKey("TRSVTM", "30");
  // Ten minutes before the warning begins, so the first caption has nothing after the backslash.
  clock.SetNow({2026, 5, 2}, {11, 20});
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5", 2, 2, 12, 14)));
  Botao button(nullptr, {0, 0, 10, 4}, "", 1);
  // Held in a named variable so that the watch lasts for the rest of the test.
  const MesaWatch watch = WatchTableButton(button, 5, kWaiter);
  StartTableButtonRefresh();
  EXPECT_EQ(button.caption(), "5\\");
  clock.SetNow({2026, 5, 2}, {11, 31});
  // Setting the clock does not change the button by itself. The refresh started above has to run,
  // and 30 seconds of simulated time let it.
  clock.RunForMs(30000);
  EXPECT_EQ(button.caption(), "5\\Client 1");
}

TEST_F(Reservations, GivingATableToAnOverlappingReservationIsRefused) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5", 2, 2, 12, 14)));
  // Has no tables yet, so it conflicts with nothing although it meets the first booking at 14:00.
  // The conflict arises when it is given table 5.
  EXPECT_TRUE(gtrlrsv.Insert(Booking(2, "", 2, 2, 14, 16)));
  Operator manager([] { ReservationListScreen(); });
  EXPECT_EQ(manager.Title(), "Reservations");
  // The list shows the first day and the client, separated by a tab.
  manager.Choose("02/05/2026\tClient 2");
  manager.Press("Tables").Type("5").PressKey(key::kEnter);
  EXPECT_EQ(manager.Title(), "Reservation");  // The error's window.
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Records superimpose"));
  // Closes the error's window, which has to be gone before the field can be used again.
  manager.PressKey(key::kEnter);
  // The refused entry is taken back, and the field shows its former value, here empty.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Tables"))->text(), "");
  // The fixture's area holds tables 1 to 10, so 99 does not exist.
  manager.Press("Tables").Type("99").PressKey(key::kEnter);
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Invalid table group"));
  manager.PressKey(key::kEnter);
  manager.Press("Tables").Type("6").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlrsv.RowOrEmpty(2).Rsv_mesas, "6");
}

TEST_F(Reservations, ANewReservationHasNoTablesAndCancelAsksBeforeDroppingIt) {
  Operator manager([] { ReservationListScreen(); });
  manager.Press("New");
  EXPECT_EQ(manager.Title(), "New reservation");
  // The hour is typed without a colon: 2000 means 20:00.
  manager.Press("Start Hour").Type("2000").PressKey(key::kEnter);
  manager.Press("Client's name").Type("Sofia").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Reservations");
  ASSERT_EQ(gtrlrsv.size(), 1);
  const ReservationRow added = gtrlrsv.GetRowCopyAt(0);
  // Both days were left alone and take today's date.
  EXPECT_EQ(added.Rsv_diai, Day(2));
  EXPECT_EQ(added.Rsv_diaf, Day(2));
  EXPECT_EQ(added.Rsv_horai, 20 * kHour);
  // No end hour was typed, and it equals the start hour.
  EXPECT_EQ(added.Rsv_horaf, 20 * kHour);
  EXPECT_EQ(added.Rsv_mesas, "");
  EXPECT_EQ(added.Rsv_cliente, "Sofia");
  // The new row is already in the table when the list is cancelled, so cancelling has to remove it
  // again. OK in the question that follows agrees to lose the changes.
  manager.Press("Cancel");
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Changes have been made"));
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlrsv.empty());
}

TEST_F(Reservations, ChangesThatTheOperatorKeepsKeepTheListOpenAfterCancelOrAnotherMode) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5", 2, 2, 12, 14)));
  Operator manager([] { ReservationListScreen(); });
  manager.Choose("02/05/2026\tClient 1");
  manager.Press("Client").Type("Sofia Lopes").PressKey(key::kEnter);
  manager.Press("Cancel");
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Changes have been made"));
  // This Cancel answers the question and not the list: the changes are kept and the list stays
  // open.
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Reservations");

  // Leaving by a toolbar button asks the same question. It is pressed inside `Do`, while the list
  // is open.
  manager.Do([] { PressToolbarButton(ToolbarChoice::kRequests); });
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("Changes have been made"));
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Reservations");
  // Declining must also withdraw the request to exit, or the list would close anyway.
  EXPECT_FALSE(ExitRequested());
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  // The edit outlived both questions and is stored by the final OK.
  EXPECT_EQ(gtrlrsv.RowOrEmpty(1).Rsv_cliente, "Sofia Lopes");
}

TEST_F(Reservations, TheFilterKeepsTheReservationsThatMeetItsDaysAndHours) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5", 2, 2, 12, 14)));
  EXPECT_TRUE(gtrlrsv.Insert(Booking(2, "6", 1, 1, 12, 14)));
  EXPECT_TRUE(gtrlrsv.Insert(Booking(3, "7", 1, 4, 20, 23)));
  // With the filter off, the zero limits do not exclude anything.
  const std::vector<ReservationRow> all = ReservationsToList(false, 0, 0, 0, 0);
  ASSERT_EQ(all.size(), 3U);
  // Booking 1 was inserted first but starts on 2 May, so it cannot come first here.
  EXPECT_EQ(all[0].Rsv_codigo, 2);  // By first day.
  // Booking 1, from 12 to 14, meets the hours 13 to 15. Booking 2 fails on the day. Booking 3
  // covers the day, but its hours from 20 to 23 lie outside.
  const std::vector<ReservationRow> met =
      ReservationsToList(true, Day(2), Day(2), 13 * kHour, 15 * kHour);
  ASSERT_EQ(met.size(), 1U);
  EXPECT_EQ(met[0].Rsv_codigo, 1);
}

TEST_F(Reservations, TimesReadBackAsSecondsAndNonsenseReadsZero) {
  EXPECT_EQ(ReservationTimeText(20 * kHour + 5 * 60), "20:05");
  // 24:00 is accepted as the end of the day, 24 x 3600 = 86400, while an hour of 25 or a minute of
  // 60 turns the whole text into zero. Zero therefore does not tell midnight from nonsense.
  const std::pair<const char*, int> cases[] = {{"12:30", 12 * kHour + 1800},
                                               {"23:59:59", 86399},
                                               {"24:00", 86400},
                                               {"25:00", 0},
                                               {"12:60", 0},
                                               {"", 0}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(ReadReservationTime(text), seconds) << text;
  EXPECT_EQ(ReadHourAndMinute("2030"), 20 * kHour + 1800);
  // Two digits are an hour without minutes, not a count of minutes.
  EXPECT_EQ(ReadHourAndMinute("20"), 20 * kHour);
  EXPECT_TRUE(TablesExist("1:3,7"));
  // Tables 9 and 10 exist but 11 does not, and one missing table is enough to reject the group.
  EXPECT_FALSE(TablesExist("9:11"));
}

TEST_F(Reservations, TheChartListsTheReservedTablesOfThePeriod) {
  EXPECT_TRUE(gtrlrsv.Insert(Booking(1, "5,6", 2, 2, 12, 14)));
  // Lies in the same month but not on today's date, so it appears when the chart changes from the
  // day to the month.
  EXPECT_TRUE(gtrlrsv.Insert(Booking(2, "3,99", 28, 31, 20, 23)));
  Operator manager([] { ReservationChart(); });
  EXPECT_EQ(manager.Title(), "Reservation Chart");
  // The line breaks around the numbers make whole lines match, so a 5 inside a date or another
  // number does not count.
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("\n5\n6\n"));
  manager.Press("Per day");  // The month: table 3 joins, 99 is no table.
  EXPECT_THAT(manager.Sees(), testing::HasSubstr("\n3\n5\n6\n"));
  EXPECT_THAT(manager.Sees(), testing::Not(testing::HasSubstr("99")));
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

}  // namespace
