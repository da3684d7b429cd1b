#include "service/reservations/meal_reservations.h"

#include <gmock/gmock.h>

#include "backoffice/catalogue/reservation_overview.h"
#include "core/format.h"
#include "printing/print_templates.h"
#include "service/reservations/daily_reservations.h"
#include "service/reservations/meal_reservation_table.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/startup_defaults.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/restaurant.h"
#include "support/rival_terminal.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"

namespace {

using testing::ElementsAre;

constexpr int kReserve = 150;  // The product that opens the reservation window.
constexpr int kUse = 151;      // The one that takes a reserved portion.
constexpr int kClient = 7;
const DayNumber kMonday = DateToDayNumber({2027, 3, 15});

MealReservation Item(DayNumber day, int meal, int product, int portions) {
  return {day, meal, product, portions};
}

TEST(MealReservationSets, KeepTheirOrderAndOneItemEach) {
  MealReservationSet set;
  AddMealReservation(20, 1, 5, set);
  AddMealReservation(20, 0, 9, set);
  AddMealReservation(19, 1, 5, set);
  AddMealReservation(20, 1, 5, set);
  EXPECT_THAT(set.reservations,
              ElementsAre(Item(19, 1, 5, 1), Item(20, 0, 9, 1), Item(20, 1, 5, 2)));
  EXPECT_EQ(CountMealReservations(set), 4);

  MealReservationSet trimmed = set;
  TrimMealReservations(trimmed, 3);
  EXPECT_THAT(trimmed.reservations,
              ElementsAre(Item(19, 1, 5, 1), Item(20, 0, 9, 1), Item(20, 1, 5, 1)));
  TrimMealReservations(trimmed, 0);
  EXPECT_TRUE(trimmed.reservations.empty());

  RemoveMealReservations(20, 1, set);
  EXPECT_THAT(set.reservations, ElementsAre(Item(19, 1, 5, 1), Item(20, 0, 9, 1)));
}

class MealReservations : public Restaurant {
 protected:
  MealReservations() {
    EXPECT_EQ(SetLogicDate(kMonday), SetLogicDateResult::kSet);
    for (const auto& [code, name] : {std::pair{kReserve, "Reserve"}, {kUse, "Take"}}) {
      ProductRow row = gtrlmart.RowOrEmpty(kCoffee);
      row.code = code;
      row.name = row.short_name = name;
      row.price1 = 0;
      EXPECT_TRUE(gtrlmart.Insert(row));
    }
    EXPECT_TRUE(gtrlmart.Save());
    EXPECT_TRUE(SetConfigText("RESPAR", Format("%d", kReserve)));
    EXPECT_TRUE(SetConfigText("RESPAU", Format("%d", kUse)));
    LoadStartupDefaults();
    // The soups are the daily family, two meals a day.
    EXPECT_TRUE(gtrldiar.Insert({.days = kFamilyRow, .source_product = 210, .dest_product = 2}));
    EXPECT_TRUE(gtrldiar.Save());
  }

  static ListaDetalhe RequestOf(std::initializer_list<std::pair<int, double>> lines) {
    ListaDetalhe request;
    for (const auto& [product, quantity] : lines) {
      request.AppendAndRecompute(LinhaDetalhe::CreateForProduct(product, quantity, 0, kWaiter));
    }
    return request;
  }
};

TEST_F(MealReservations, PortionsReservedOnTheGridGoOnTheRequest) {
  ASSERT_EQ(ReservationProduct(), kReserve);
  ListaDetalhe lines;
  MealReservationSet set{.client = kClient};
  int product = kReserve;
  double price = -1;
  int portions = -1;
  const DayNumber tuesday = kMonday + 1;
  const CommandCode tuesday_second_meal = ((16 * 1 + 1) * 16) + 5;
  {
    Operator waiter([&] {
      portions = SetupReservationsScreen(product, price, lines, set, *FindMesa(5), kWaiter);
    });
    waiter.Press("Soup");
    for (int press = 0; press < 3; ++press) waiter.PressCode(tuesday_second_meal);
    EXPECT_TRUE(waiter.Shows("3 Soup"));
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Finished());
  }
  EXPECT_EQ(portions, 3);
  EXPECT_EQ(product, kReserve);
  EXPECT_THAT(set.reservations, ElementsAre(Item(tuesday, 1, kSoup, 3)));
}

TEST_F(MealReservations, TheOnlyReservationLeftIsTakenWithoutAWindow) {
  ASSERT_TRUE(gtrltres.Insert({.data = kMonday,
                               .refeicao = 0,
                               .cliente = kClient,
                               .artigo = kSoup,
                               .qt_res = 2,
                               .loja = 2}));
  ASSERT_TRUE(gtrltres.Insert({.data = kMonday,
                               .refeicao = 0,
                               .cliente = kClient,
                               .artigo = kCoffee,
                               .qt_res = 1,
                               .qt_cons = 1,
                               .loja = 2}));  // used up
  ListaDetalhe lines;
  MealReservationSet set{.client = kClient};
  int product = kUse;
  double price = -1;
  Operator waiter([&] {
    EXPECT_EQ(UseReservationScreen(product, price, lines, set, *FindMesa(5), kWaiter), 1);
  });
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(product, kUse);
  EXPECT_EQ(set.taken_product, kSoup);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].product_code, kSoup);
}

TEST_F(MealReservations, AReservationIsRecordedAndItsUseCounted) {
  const DayNumber day = DateToDayNumber({2027, 3, 16});
  MealReservationSet set{.client = kClient, .reservations = {Item(day, 0, 10, 2)}};
  ASSERT_TRUE(WriteDailyReservations(RequestOf({{kReserve, 2}}), set, 2));
  const std::optional<MealReservationRow> row = gtrltres.FindByKey(day, 0, kClient, 10, 2);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->qt_res, 2);
  EXPECT_EQ(row->qt_cons, 0);
  EXPECT_TRUE(set.reservations.empty());
  EXPECT_EQ(ReservedQuantity(10, day, 0), 2);

  ASSERT_EQ(SetLogicDate(day), SetLogicDateResult::kSet);
  MealReservationSet use{.client = kClient, .taken_product = 10};
  ASSERT_TRUE(WriteDailyReservations(RequestOf({{kUse, 1}, {10, 1}}), use, 2));
  EXPECT_EQ(gtrltres.RowOrEmpty(day, 0, kClient, 10, 2).qt_cons, 1);
}

// Terminal 2 reserves or uses a portion of the same row at the same moment: both are counted.
TEST_F(MealReservations, PortionsReservedAndUsedOnTwoTerminalsAtOnceAreAllCounted) {
  const DayNumber day = DateToDayNumber({2027, 3, 16});
  ASSERT_EQ(SetLogicDate(day), SetLogicDateResult::kSet);
  const MealReservationRow before{
      .data = day, .refeicao = 0, .cliente = kClient, .artigo = 10, .qt_res = 5, .loja = 2};
  struct Case {
    MealReservationSet set;
    ListaDetalhe request;
    MealReservationRow theirs;
    double reserved;
    double used;
  };
  MealReservationRow one_more_reserved = before;
  one_more_reserved.qt_res += 1;
  MealReservationRow one_more_used = before;
  one_more_used.qt_cons += 1;
  std::vector<Case> cases{
      {{.client = kClient, .reservations = {Item(day, 0, 10, 2)}},
       RequestOf({{kReserve, 2}}),
       one_more_reserved,
       8,
       0},
      {{.client = kClient, .taken_product = 10},
       RequestOf({{kUse, 1}, {10, 1}}),
       one_more_used,
       5,
       2},
  };
  // Terminal 2 may have held the reservations for a while: the request is registered already, so
  // its reservation waits for them rather than go unrecorded.
  for (const bool held_long : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(held_long ? "held long" : "held briefly");
      static_cast<void>(gtrltres.InsertOrUpdate(before));
      ASSERT_TRUE(gtrltres.Save());
      ASSERT_EQ(gtrltres.RowOrEmpty(day, 0, kClient, 10, 2), before);
      RivalTerminal two(std::string(kMealReservationsLock), {PutRows(gtrltres, {c.theirs})});
      if (held_long) network.clock.RunForMs(2000);
      MealReservationSet set = c.set;
      ASSERT_TRUE(WriteDailyReservations(c.request, set, 2));
      ASSERT_TRUE(two.Settled());
      const MealReservationRow row = gtrltres.RowOrEmpty(day, 0, kClient, 10, 2);
      EXPECT_EQ(row.qt_res, c.reserved);
      EXPECT_EQ(row.qt_cons, c.used);
    }
  }
}

TEST_F(MealReservations, ARegularClientsPortionsPrintATicketEachWhereAsked) {
  std::filesystem::copy_file(SourceFolder() + "/assets/starter/config/gtrlsc00.799",
                             site.folder().path() / "config/gtrlsc00.799",
                             std::filesystem::copy_options::overwrite_existing);
  LoadPrintTemplateFile();
  ConfigureTwoPrinters(site.folder());
  ASSERT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
  const DayNumber day = kMonday + 1;
  for (const int print : {0, 1}) {
    ASSERT_TRUE(SetConfigInt("RESPEI", print));
    MealReservationSet set{.reservations = {Item(day, 1, kSoup, 2)}};
    ASSERT_TRUE(WriteDailyReservations(RequestOf({{kReserve, 2}}), set, 2));
  }
  const std::vector<std::vector<std::string>> tickets = SpooledJobs(site.folder(), 2);
  ASSERT_EQ(tickets.size(), 2u);
  const std::string ticket = testing::PrintToString(tickets[0]);
  EXPECT_THAT(ticket, testing::HasSubstr("RESERVA DE REFEICAO"));
  EXPECT_THAT(ticket, testing::HasSubstr("Regular Client"));
  EXPECT_THAT(ticket, testing::HasSubstr(Format("Dia %s", DateToText(day))));
  EXPECT_THAT(ticket, testing::HasSubstr("Soup"));
  EXPECT_EQ(gtrltres.RowOrEmpty(day, 1, kRegularClient, kSoup, 2).qt_res, 4);
}

// On the request screen of an area with the booking button: the reservations are recorded with
// the request that bills them, and a cancelled store choice sends neither.
TEST_F(MealReservations, TheRequestRecordsWhatItBillsAndACancelledStoreSendsNothing) {
  AreaRow area = gtrltloc.RowOrEmpty(kArea);
  area.mloc_autf.Set(AreaOption::kBookingButton);
  ASSERT_TRUE(gtrltloc.Update(area) && gtrltloc.Save());
  OnBar(300, "Canteen", "Tickets", {{kReserve, "Reserve"}});
  const CommandCode tuesday_first_meal = (16 * 1 + 0) * 16 + 5;
  const DayNumber tuesday = kMonday + 1;

  waiter.OpenTable(5).Press("Canteen").Press("Reserve");
  waiter.Press("Soup");
  waiter.hands().PressCode(tuesday_first_meal).PressCode(tuesday_first_meal);
  waiter.Press("OK").Request();
  EXPECT_EQ(gtrltres.RowOrEmpty(tuesday, 0, kRegularClient, kSoup, 2).qt_res, 2);
  EXPECT_DOUBLE_EQ(site.Table(5).lines.QuantityOfProduct(kReserve), 2);

  for (const auto& [code, name] : {std::pair{2, "Here"}, {3, "There"}}) {
    ASSERT_TRUE(gtrltwan.Insert({.codigo = code, .nome = name}));
  }
  waiter.Press("Reserve").Press("Soup");
  waiter.hands().PressCode(tuesday_first_meal);
  waiter.Press("OK").Request();
  EXPECT_TRUE(waiter.Shows("There"));
  waiter.Press("Cancel");
  EXPECT_EQ(gtrltres.RowOrEmpty(tuesday, 0, kRegularClient, kSoup, 2).qt_res, 2);
  EXPECT_DOUBLE_EQ(site.Table(5).lines.QuantityOfProduct(kReserve), 2);

  // The request stayed on the screen, and goes with its store the next time.
  waiter.Request().Choose("There").Press("OK");
  EXPECT_EQ(gtrltres.RowOrEmpty(tuesday, 0, kRegularClient, kSoup, 3).qt_res, 1);
  EXPECT_DOUBLE_EQ(site.Table(5).lines.QuantityOfProduct(kReserve), 3);
}

TEST_F(MealReservations, ACancelledStoreChoiceSendsNothing) {
  for (const auto& [code, name] : {std::pair{2, "Here"}, {3, "There"}}) {
    ASSERT_TRUE(gtrltwan.Insert({.codigo = code, .nome = name}));
  }
  ListaDetalhe lines = RequestOf({{kReserve, 1}});
  MealReservationSet set{.client = kClient, .reservations = {Item(kMonday + 1, 0, kSoup, 1)}};
  std::optional<int> store = 0;
  {
    Operator waiter([&] { store = PrepareDailyReservation(lines, set); });
    EXPECT_TRUE(waiter.Shows("There"));
    waiter.Press("Cancel");
    EXPECT_TRUE(waiter.Finished());
  }
  EXPECT_FALSE(store.has_value());
  EXPECT_EQ(lines.size(), 1);
  EXPECT_TRUE(gtrltres.empty());
}

TEST_F(MealReservations, TheDayCloseExportsTodaysAndLaterRowsAndForgetsOldOnes) {
  for (const int age : {-1, 0, 40, 41}) {
    ASSERT_TRUE(gtrltres.Insert(
        {.data = kMonday - age, .cliente = kClient, .artigo = kSoup, .qt_res = 1, .loja = 2}));
  }
  ASSERT_TRUE(gtrltres.Save());
  ASSERT_TRUE(gtrldiar.Insert({.days = kCurrentMealRow, .dest_product = 1}));
  ExportDailyReservations();
  EXPECT_EQ(gtrltres.size(), 3);
  EXPECT_FALSE(gtrltres.ExistsByKey(kMonday - 41));
  const std::string exported =
      site.folder().Read(Format("files/export/t%s0.002", DateToYymmdd(kMonday)));
  EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 2);
  EXPECT_EQ(GetCurrentDailyMeal(), 0);
}

TEST_F(MealReservations, TheOverviewHeadsEachColumnOnce) {
  ASSERT_TRUE(gtrltres.Insert(
      {.data = kMonday + 1, .cliente = kClient, .artigo = kSoup, .qt_res = 2.5, .loja = 2}));
  const ReservationOverview overview = BuildReservationOverview();
  EXPECT_THAT(ReservationOverviewHeads(overview),
              ElementsAre("Product", "Reserved", "Used", "Difference", "Tuesday", "Wednesday"));
  ASSERT_EQ(overview.rows.size(), 1u);
  EXPECT_EQ(overview.rows[0].next, 3);  // 2.5 portions, rounded
}

}  // namespace
