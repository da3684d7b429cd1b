/*
 * Runs the close of the business day from the first question to the archived files and the new
 * date, along with the countdown that starts it unattended and the totals and serials it keeps. A
 * finished close ends the program, so CloseDay runs inside ExitCodeOf, and a refused close is
 * known by the absence of an exit code. Refusals are read from the message queue, and windows are
 * answered by an Operator that runs the close while the test presses the buttons. The fixture puts
 * the business date one day behind the test clock, so that there is a day to move to.
 */
#include "cash/day_close.h"

#include <gmock/gmock.h>

#include "cash/auto_day_close.h"
#include "cash/daily_records.h"
#include "cash/day_serials.h"
#include "core/country.h"
#include "core/dictionary.h"
#include "core/error_queue.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "e2e/raw_terminal.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/cashier_sessions.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

const DayNumber kToday = DateToDayNumber({2026, 3, 14});  // The test clock's.

class DayClose : public TableTest {
 protected:
  DayClose() {
    gtrldata.Clear();
    // This is 13 March 2026, which is where the 260313 in the archive names comes from.
    EXPECT_TRUE(gtrldata.Insert({.data = kToday - 1}));
    EXPECT_TRUE(gtrldata.SaveWholeFile());
  }
  // The queue belongs to the program and not to the fixture, so messages left in it would show up
  // among the next test's warnings.
  ~DayClose() override { DiscardQueuedMessages(); }

  // The helper returns nothing because the ASSERT macros can only be used in a function that
  // returns void.
  void OpenTableWithCoffee(int number) {
    FreshTable(number);
    ListaDetalhe coffee = Request({{kCoffee, 2}});
    ASSERT_EQ(FindMesa(number)->AddRequestRedirect(coffee, kWaiter, 0, 0, 0, true),
              RequestResult::kOk);
    Settle();
  }
  // One document of two coffees, paid in cash.
  static void SellTwoCoffees() {
    // The three rows agree with each other: two coffees at 1.5 make the header's total of 3, which
    // the footer pays with method 1.
    ASSERT_TRUE(
        fdocheader.Insert({.process = 1, .doc_date = GetLogicDate(), .doc_type = 1, .total = 3}));
    ASSERT_TRUE(fdocdetail.Insert({.process = 1,
                                   .seq_number = 1,
                                   .operation_type = 1,
                                   .product_code = kCoffee,
                                   .qnt = 2,
                                   .base_price = 1.5}));
    ASSERT_TRUE(fdocfooter.Insert({.process = 1, .pay_value = 3, .pay_method = 1}));
    ASSERT_TRUE(fdocheader.Save() && fdocdetail.Save() && fdocfooter.Save());
  }
  // Whether the close ended the program, as a finished close does.
  static bool CloseEndsTheProgram(CloseMode mode) {
    // Employee 0 stands for a close that nobody asked for; the manual close passes the employee
    // who did.
    const std::optional<int> code = ExitCodeOf([mode] { CloseDay(0, mode); });
    // No code means that CloseDay returned to its caller. The first half of the condition guards
    // the dereference, and the message is only evaluated on failure, when there is a code to
    // print.
    EXPECT_TRUE(!code || *code == 1) << *code;
    return code.has_value();
  }
  // Reading empties the queue, so a second call gives only what was queued after the first.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
      texts.push_back(message->text);
    }
    return texts;
  }
};

TEST_F(DayClose, AnAutomaticCloseLeavesAnOpenTableAndTheDateAsTheyAre) {
  OpenTableWithCoffee(5);
  EXPECT_FALSE(CloseEndsTheProgram(CloseMode::kAutomatic));
  EXPECT_THAT(Warnings(), testing::Contains("Day can't be auto closed due to:\nOpened tables"));
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_EQ(GetLogicDate(), kToday - 1);
  // The refusal must come before anything is written: a file for 13 March would mean that the day
  // had been archived while a table was still open.
  EXPECT_FALSE(site.Has("files/export/c2603130.002"));
}

TEST_F(DayClose, TheOpenTablesRefusalIsTranslatedAsTheOneTextItIs) {
  RS_dictionary dictionary;
  dictionary.AddLanguage("en-GB");
  // The entry's key is the whole message with its line break. Looking up the sentence and the
  // reason separately would find nothing, and the English text would be shown.
  dictionary.Add("pt-PT", "Day can't be auto closed due to:\nOpened tables",
                 "O dia nao pode ser fechado:\nMesas abertas");
  SetProgramDictionary(dictionary);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  OpenTableWithCoffee(5);
  EXPECT_FALSE(CloseEndsTheProgram(CloseMode::kAutomatic));
  EXPECT_THAT(Warnings(), testing::Contains("O dia nao pode ser fechado:\nMesas abertas"));
  // Language and dictionary are shared by the whole program, so both are put back for the tests
  // that follow.
  SetCurrentLanguage("en-GB");
  SetProgramDictionary(RS_dictionary());
}

TEST_F(DayClose, AForcedCloseStopsAtATableThatCannotBeClosedAndListensAgain) {
  OpenTableWithCoffee(5);
  // The warnings are printed on failure only, to show why the close went further than expected.
  EXPECT_FALSE(CloseEndsTheProgram(CloseMode::kForced)) << testing::PrintToString(Warnings());
  // The waiter's cashier is closed, so his table cannot be paid; the terminals may join again.
  Settle();
  // The close had warned the terminals of a shutdown; once it stops at the table, that state must
  // be withdrawn.
  EXPECT_FALSE(ShutdownWarned());
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_EQ(GetLogicDate(), kToday - 1);
  // Fails only if both are true, no headers left and an archive written, which is how a finished
  // close leaves the day.
  EXPECT_FALSE(fdocheader.empty() && site.Has("files/export/c2603130.002"));
}

TEST_F(DayClose, AnUnattendedCloseArchivesTheDayUnderItsDateAndMovesToToday) {
  SellTwoCoffees();
  EXPECT_TRUE(CloseEndsTheProgram(CloseMode::kAutomatic));
  EXPECT_EQ(GetLogicDate(), kToday);
  EXPECT_TRUE(fdocheader.empty());
  EXPECT_EQ(gtrlses.RowOrEmpty(kWaiter).numero, 0);  // Clocked out.
  // The manual close below also has cashier movements and session rows, and there the x and s
  // archives are checked as well.
  for (const char* name : {"c2603130.002", "d2603130.002", "r2603130.002"}) {
    EXPECT_TRUE(site.Has(std::string("files/export/") + name)) << name;
  }
  DailyRecords records;
  // The date has moved on, so the same day now comes from its archives and no longer from the live
  // tables, which the close has emptied.
  records.Open(kToday - 1);
  const auto& documents = static_cast<const ::Table<DocumentHeaderRow>&>(*records.fdocheader());
  ASSERT_EQ(documents.size(), 1);
  EXPECT_DOUBLE_EQ(documents.Rows()[0].total, 3.00);
}

TEST_F(DayClose, AManualCloseArchivesTheDayMovesToTheChosenDateAndEndsTheProgram) {
  const DayNumber march10 = DateToDayNumber({2024, 3, 10});
  // The clock stands on the Monday after the Sunday being closed, so the next day offered is the
  // clock's own day.
  network.clock.SetNow({2024, 3, 11}, {8, 30, 0});
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = march10}));
  ASSERT_TRUE(gtrldata.SaveWholeFile());
  ASSERT_TRUE(SetConfigInt("GAP42", 1));  // The clock-outs and the till's close without windows.
  // The waiter's till is open and he is clocked in on it.
  ASSERT_TRUE(gtrlcaix.Insert({.codigo = 1, .dscr = "Bar", .aberta = 1, .turno = 1}));
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = 1, .numero = 1}));
  // The two rows above hold the present state, these the log of how it came about. The till is
  // opened before the waiter clocks in on it.
  for (const SessionOperationType operation :
       {SessionOperationType::kCashierOpened, SessionOperationType::kClockIn}) {
    ASSERT_TRUE(RegisterSessionOperation({.cashier_code = 1,
                                          .shift_number = 1,
                                          .operation_type = operation,
                                          .employee_code = kWaiter}));
  }
  SellTwoCoffees();
  // Booked under 117 with the document's process 1 as its number, and with the same value of 3, so
  // that the till agrees with the sale.
  ASSERT_TRUE(cashier.Insert({.doc_type = 117,
                              .doc_number = 1,
                              .pay_method = 1,
                              .cashier_value = 3,
                              .description = "Sale"}));

  // Declared before the operator, because the close running inside it writes here through a
  // reference. The value is set only once the close has ended, so it is read after Finished.
  std::optional<int> exit_code;
  Operator manager([&] { exit_code = ExitCodeOf([] { CloseDay(kWaiter, CloseMode::kManual); }); });
  ASSERT_TRUE(manager.Shows("Are you sure you want to close the day?")) << manager.Sees();
  manager.Press("OK");
  ASSERT_EQ(manager.Title(), "Cashier Date Actualization") << manager.Sees();
  manager.Press("Next Day: Monday 11/03/2024");
  ASSERT_TRUE(manager.Shows("System is shut off. Press OK when all printing tasks are done."))
      << manager.Sees();
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(exit_code, 1);

  for (const char* name :
       {"c2403100.002", "d2403100.002", "r2403100.002", "x2403100.002", "s2403100.002"}) {
    EXPECT_TRUE(site.Has(std::string("files/export/") + name)) << name;
  }
  EXPECT_TRUE(fdocheader.empty() && fdocdetail.empty() && fdocfooter.empty());
  EXPECT_TRUE(cashier.empty() && session.empty());
  EXPECT_EQ(GetLogicDate(), march10 + 1);
  // The program ends with the close, so the new date has to be in the file and not just in memory.
  // It is stored as day/month/year with a CR LF.
  EXPECT_EQ(site.Read("files/data/gtrldata.000"), "11/03/2024\r\n");
}

TEST_F(DayClose, TheAutomaticCloseCountsDownTwoMinutesAfterItsTimeAndMovesToTheNewDay) {
  const DayNumber march10 = DateToDayNumber({2024, 3, 10});
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = march10}));
  // CXAUTO switches the automatic close on and CXTIME gives its hour; without both set here the
  // check would have no time to wait for.
  ASSERT_TRUE(SetConfigInt("CXAUTO", 1));
  ASSERT_TRUE(SetConfigText("CXTIME", "4:00:00"));
  // Four in the morning belongs to the night after the business day.
  network.clock.SetNow({2024, 3, 10}, {4, 0, 5});
  EXPECT_FALSE(CheckAutoDayClose());
  // The hour is the same but the calendar is now one day past the business date, so one second
  // after four is enough to make the close due.
  network.clock.SetNow({2024, 3, 11}, {4, 0, 1});

  // Terminal 2 has joined.
  RawTerminal other(2, NetPort(), ".", [] { RunScheduler({.timeout_ms = 0}, "test"); });
  ASSERT_TRUE(other.connected());
  // The acknowledgement proves that the server has dealt with a frame from terminal 2 before the
  // countdown begins.
  const std::uint8_t ping[] = {TypeByte(NetMessageType::kRequestPingTest)};
  other.Send(1, ping);
  Settle();
  ASSERT_TRUE(other.Next(TypeByte(NetMessageType::kPingTestAcknowledge)));

  std::optional<int> exit_code;
  Operator server([&] {
    exit_code = ExitCodeOf([] {
      // The check only reports that the close is due and returns; the countdown opens afterwards,
      // from within the idle window's run.
      EXPECT_TRUE(CheckAutoDayClose());
      // The countdown waits for the screen to be idle, as on the table map.
      Window idle({0, 0, 20, 10}, "Tables");
      idle.Run();
    });
  });
  ASSERT_EQ(server.Title(), "Automatic Closing Day") << server.Sees();
  EXPECT_TRUE(server.Shows("Day will be closed in"));
  EXPECT_TRUE(server.Shows("120"));
  // The other terminal is warned.
  server.LetTimePass(network.clock, 100);
  const std::optional<NetFramePtr> warning = other.Next(TypeByte(NetMessageType::kUserMessage));
  ASSERT_TRUE(warning);
  // The first byte of the body is the message type, so the text starts after it.
  EXPECT_THAT(AsText((*warning)->body().subspan(1)),
              testing::StartsWith("Server will make auto close day in 120 seconds.\n"));
  // With the 100 ms before, 30.5 seconds have passed: 30 whole seconds off 120 leave 90. The extra
  // half second keeps the check away from the moment the number changes.
  server.LetTimePass(network.clock, 30'400);
  EXPECT_TRUE(server.Shows("90")) << server.Sees();
  EXPECT_EQ(GetLogicDate(), march10);
  // Brings the time passed to 120.5 seconds, just beyond the end of the countdown.
  server.LetTimePass(network.clock, 90'000);
  ASSERT_TRUE(server.Finished()) << server.Sees();
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(GetLogicDate(), march10 + 1);
}

TEST_F(DayClose, ACancelledCountdownClosesNothing) {
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = kToday - 1}));
  std::optional<int> exit_code;
  // The countdown is called directly, without the check of the hour. Cancelling returns to the
  // caller, so there is no exit code and the date stays.
  Operator server([&] { exit_code = ExitCodeOf([] { AutoDayCloseCountdown({}); }); });
  ASSERT_EQ(server.Title(), "Automatic Closing Day");
  server.Press("Cancel");
  ASSERT_TRUE(server.Finished());
  EXPECT_EQ(exit_code, std::nullopt);
  EXPECT_EQ(GetLogicDate(), kToday - 1);
}

TEST_F(DayClose, TheDaySalesTotalLeavesOutNonSalesAndCancelledDocuments) {
  // The sales are 10 + 20 - 5 = 25, where type 18 counts with its negative total. The rows to be
  // left out are 100 each, so one of them counted by mistake could not go unnoticed.
  const struct {
    int doc_type;
    bool canceled;
    double total;
  } documents[] = {{1, false, 10},  {2, false, 20},  {18, false, -5}, {0, false, 100},
                   {4, false, 100}, {7, false, 100}, {8, false, 100}, {3, true, 100}};
  int process = 1;
  for (const auto& d : documents) {
    ASSERT_TRUE(fdocheader.Insert(
        {.process = process++, .doc_type = d.doc_type, .total = d.total, .canceled = d.canceled}));
  }
  EXPECT_DOUBLE_EQ(DaySalesTotal(), 25);
}

TEST_F(DayClose, DaysAreNumberedAndTheirSalesAddUpWhereTheCountryAsks) {
  ProgramSettings.SetString("Country", "SE");
  // The setting takes effect when it is read, so it has to be stored first.
  ReadCountrySetting();
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = kToday - 2}));
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1, .total = 100}));
  ASSERT_TRUE(CloseEndsTheProgram(CloseMode::kForced));
  // The first close emptied the headers, so the second day holds this document alone.
  ASSERT_TRUE(fdocheader.Insert({.process = 2, .doc_type = 1, .total = 250}));
  ASSERT_TRUE(CloseEndsTheProgram(CloseMode::kForced));

  // The first close moved to today, the clock's day.
  ASSERT_EQ(gtrldlyc.size(), 2);
  EXPECT_EQ(gtrldlyc.RowOrEmpty(kToday - 2).serial, 1);
  // The serial grows by one for each day closed and not for each day of the calendar: the day
  // between was never open and has no row.
  EXPECT_EQ(gtrldlyc.RowOrEmpty(kToday).serial, 2);
  EXPECT_DOUBLE_EQ(GetRunningGrandTotal(kToday - 2), 100);
  // The running total carries the earlier day along: 100 + 250 = 350.
  EXPECT_DOUBLE_EQ(GetRunningGrandTotal(kToday), 350);
  EXPECT_EQ(GetDaySerial(kToday), 2);
  // A day that has not come, or no day at all, takes no serial.
  EXPECT_EQ(GetDaySerial(kToday + 5), 0);
  EXPECT_EQ(GetDaySerial(0), 0);
  // A day before the last numbered one never gets one.
  EXPECT_EQ(GetDaySerial(kToday - 1), 0);
  // Asking for a serial that is refused must not add a row either.
  EXPECT_EQ(gtrldlyc.size(), 2);
}

}  // namespace
