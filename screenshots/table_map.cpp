// The waiter's table screens: choosing a table, the table map, the room pictures and the
// reservations, with a small restaurant of two rooms and a terrace.

#include "shop/business_day.h"
#include "core/clock.h"
#include "core/settings.h"
#include "screen/picture_container.h"
#include "screenshot.h"
#include "service/product_price_dialog.h"
#include "service/reservations/reservations.h"
#include "shop/employee_identification.h"
#include "service/table_choice_screen.h"
#include "service/table_map/graphical_map.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

// Serves as the employee's code and also as the code of that employee's session row, so the two
// inserts in AddRestaurant must keep using it.
constexpr int kWaiter = 2;
constexpr int kTerrace = 3;

// Ownership of the new table passes to AddMesa; from then on the other helpers reach it by number
// through FindMesa.
void AddTable(int number, int area) {
  auto table = std::make_unique<Mesa>();
  table->Reset(number, area, false);
  AddMesa(std::move(table));
}

// The table must already have been added, as the result of FindMesa is used without a test. The
// total is written straight into the opening and no order lines are made, so a screen that lists
// lines needs them added separately, as the table detail does.
void Open(int number, double total, int people, bool subtotal = false, int minutes = 35) {
  Mesa& table = *FindMesa(number);
  table.state.open = true;
  table.state.times_opened = 1;
  table.state.subtotal_printed = subtotal;
  // Counted back from the present in seconds: the default of 35 minutes gives an opening 2100
  // seconds ago, so the time a table has been open looks the same whenever the picture is drawn.
  table.state.opened_at = Now() - minutes * 60;
  table.opening.opening_emp = kWaiter;
  table.opening.persons = people;
  table.opening.total = total;
}

// Fills the data that the screens below share. The order matters: the tables are added before Open
// and FindMesa look for them, and the employee and session rows before SetSessionEmployee names
// the waiter.
void AddRestaurant() {
  gtrldata.Insert({.data = GetNowSplit().day});
  gtrltloc.Insert({.code = 1, .description = "Dining room", .tables = "1:30", .price_type = 1});
  gtrltloc.Insert({.code = 2, .description = "Bar", .tables = "40:49", .price_type = 1});
  gtrltloc.Insert({.code = kTerrace, .description = "Terrace", .tables = "60:71", .price_type = 1});
  // The loops repeat the ranges written as text in the area rows above, 1:30, 40:49 and 60:71,
  // which makes 30, 10 and 12 tables. A change to a range has to be made in both places.
  for (int number = 1; number <= 30; ++number) AddTable(number, 1);
  for (int number = 40; number <= 49; ++number) AddTable(number, 2);
  for (int number = 60; number <= 71; ++number) AddTable(number, kTerrace);
  gtrlmemp.Insert({.code = 1, .name = "Marta Rocha", .internal_name = "Marta", .category = 1,
                   .table_group = "1:999"});
  gtrlmemp.Insert({.code = kWaiter, .name = "Rui Costa", .internal_name = "Rui", .category = 1,
                   .table_group = "1:999"});
  gtrlses.Insert({.codigo = 1, .numero = 1});
  gtrlses.Insert({.codigo = kWaiter, .numero = 1});
  SetSessionEmployee(kWaiter, false);
  Open(3, 42.50, 2);
  Open(5, 18.20, 4, true, 80);
  Open(8, 143.00, 6, false, 95);
  Open(12, 7.80, 1);
  Open(41, 3.20, 1, true, 10);
  Open(63, 55.40, 3, false, 50);
  // These two get only a count of openings. Unlike the tables that went through Open, their open
  // flag is not set here, so they show use earlier in the day.
  FindMesa(9)->state.times_opened = 2;
  FindMesa(20)->state.times_opened = 1;
  // Dates are relative to the logical date, so the reservations stay current whenever the picture
  // is drawn. Hours are seconds from midnight: 14 * 3600 + 1800 is 52200, or 14:30.
  gtrlrsv.Insert({.Rsv_codigo = 1,
                  .Rsv_diai = GetLogicDate(),
                  .Rsv_horai = 12 * 3600,
                  .Rsv_diaf = GetLogicDate(),
                  .Rsv_horaf = 14 * 3600 + 1800,
                  .Rsv_mesas = "6,7",
                  .Rsv_pessoas = 8,
                  .Rsv_cliente = "Sofia Almeida",
                  .Rsv_telefone = "912 345 678"});
  // Begins today at 20:00 and ends two days later at 23:00, so it crosses midnight. Its tables mix
  // a single number with a range: 12, then 60 to 62. Table 12 is also open at the moment.
  gtrlrsv.Insert({.Rsv_codigo = 2,
                  .Rsv_diai = GetLogicDate(),
                  .Rsv_horai = 20 * 3600,
                  .Rsv_diaf = GetLogicDate() + 2,
                  .Rsv_horaf = 23 * 3600,
                  .Rsv_mesas = "12,60:62",
                  .Rsv_pessoas = 12,
                  .Rsv_cliente = "Company dinner",
                  .Rsv_telefone = "213 000 111"});
  gtrlrsv.Insert({.Rsv_codigo = 3,
                  .Rsv_diai = GetLogicDate() + 1,
                  .Rsv_horai = 13 * 3600,
                  .Rsv_diaf = GetLogicDate() + 1,
                  .Rsv_horaf = 15 * 3600,
                  .Rsv_mesas = "20",
                  .Rsv_pessoas = 2,
                  .Rsv_cliente = "Jorge Pires",
                  .Rsv_telefone = "934 222 111"});
}

// A floor plan: a wooden floor, a bar counter and the tables as light squares.
gtrl_bitmap RoomPicture(Rgb floor) {
  gtrl_bitmap room(400, 300);
  room.Clear(floor);
  // Lines every 20 pixels, from 0 to 280. The counter is painted afterwards and covers the first
  // two, at 0 and 20.
  for (int y = 0; y < 300; y += 20) room.HLine(0, 399, y, Ink(Rgb::Hex(0x000000), 8));
  room.FillRect({0, 0, 400, 30}, Rgb::Hex(0x6B4F3A));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The squares start at 40, 130, 220 and 310 across and at 70, 145 and 220 down. Being 50 by
      // 40, their centres lie at 65 + 90 * column and 90 + 75 * row, the points AddMap gives to
      // the tables; move them together.
      room.FillRoundRect({40 + column * 90, 70 + row * 75, 50, 40}, 6, Rgb::Hex(0xF5F1E8));
      room.FrameRoundRect({40 + column * 90, 70 + row * 75, 50, 40}, 6, Rgb::Hex(0x8C7A66));
    }
  }
  return room;
}

// Each map row finds its picture by name, so mapimg must match the name given to Add. The maps
// have their own numbering: the terrace is map 2 here, though its area code is 3. Only map 1 gets
// table points.
void AddMap() {
  TableMapPictures().Add("dining", RoomPicture(Rgb::Hex(0xD9C3A5)));
  TableMapPictures().Add("terrace", RoomPicture(Rgb::Hex(0xB9D3A8)));
  gtrltmap.Insert({.maparea = 1, .areadesc = "Dining room", .mapimg = "dining"});
  gtrltmap.Insert({.maparea = 2, .areadesc = "Terrace", .mapimg = "terrace"});
  int table = 1;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Pixels of the 400 by 300 picture become parts of kMapScale. The multiplication comes first
      // because 65 / 400 in whole numbers would be 0. Table 7 is in row 1, column 2, so its point
      // is pixel 245, 165.
      gtrltpoints.Insert({.maparea = 1,
                          .tablecodigo = table++,
                          .pointx = (65 + column * 90) * kMapScale / 400,
                          .pointy = (90 + row * 75) * kMapScale / 300});
    }
  }
}

// Each picture's process starts without the restaurant, so every screen here that needs it calls
// AddRestaurant itself before opening.
const Screenshot kTableSelection("table-selection", [] {
  AddRestaurant();
  AddMap();
  ChooseTableByNumberGrid(kWaiter, false, nullptr, nullptr);
});
const Screenshot kDestinationByCard("destination-by-card", [] {
  AddRestaurant();
  ChooseDestinationTableByCard(kWaiter, true, nullptr, nullptr);
});
const Screenshot kSelfRequests("employee-self-requests", [] {
  AddRestaurant();
  SetSelfConsumptionBase(9000);
  // The range 9001:9002 is the base 9000 plus the two employee codes, 1 and 2. The base and the
  // range have to change together.
  gtrltloc.Insert({.code = 9, .description = "Staff", .tables = "9001:9002",
                   .mloc_autf = AreaOption::kSelfConsumptionArea});
  ChooseSelfConsumptionTable(gtrlmemp.RowOrEmpty(kWaiter));
});
const Screenshot kPriceQuestion("price-question", [] {
  AddRestaurant();
  // The product is a row made on the spot and is not inserted in the catalogue.
  AskProductPrice(4.5, 1, ProductRow{.code = 1, .short_name = "Fish"});
});
const Screenshot kTablePages("table-pages", [] {
  AddRestaurant();
  TableButtonPages(kWaiter);
});
const Screenshot kOpenTables("open-tables", [] {
  AddRestaurant();
  OpenTablesList(kWaiter);
});
const Screenshot kTableDetail("table-detail", [] {
  AddRestaurant();
  Mesa& table = *FindMesa(8);
  const struct {
    int code;
    const char* name;
    double quantity;
    // Quantities times prices come to 7 + 33 + 72 + 28 + 3 = 143.00, the total AddRestaurant gave
    // table 8. Change an item and that total must follow.
    double price;
  } ordered[] = {{101, "Soup", 2, 3.50}, {201, "Grilled cod", 2, 16.50}, {202, "Steak", 4, 18.00},
                 {301, "Red wine", 2, 14.00}, {302, "Water", 3, 1.00}};
  for (const auto& item : ordered) {
    // The product goes into the catalogue before the line that refers to it by code; its name is
    // given only here, not to CreateForProduct.
    gtrlmart.Insert({.code = item.code, .order_code = item.code, .short_name = item.name,
                     .price1 = item.price});
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(item.code, item.quantity, item.price, kWaiter);
    line.operation_time = "20:15";
    table.lines.lines.push_back(line);
  }
  // The figures of the whole day, larger than the present bill of 143.00 for six people. The time
  // is in seconds: 3 hours and 25 minutes are 12300.
  table.state.day_total = 312.40;
  table.state.day_people = 14;
  table.state.day_seconds = 3 * 3600 + 25 * 60;
  TableDetailWindow(8);
});
const Screenshot kTotals("table-totals", [] {
  AddRestaurant();
  TableTotalsWindow();
});
const Screenshot kBlacklist("blacklist", [] {
  AddRestaurant();
  BlacklistScreen();
});
const Screenshot kGraphicalMap("graphical-map", [] {
  AddRestaurant();
  AddMap();
  SetSharedInt("UME000002", 3, Broadcast::kNo);
  GraphicalTableSelection();
});
const Screenshot kMapAreas("map-areas", [] {
  AddRestaurant();
  AddMap();
  EditTableMapAreas();
});
const Screenshot kMapLearning("map-learning", [] {
  AddRestaurant();
  AddMap();
  // Map 1 is the one AddMap gives points to.
  LearnTablePoints(1);
});
const Screenshot kReservations("reservations", [] {
  AddRestaurant();
  ReservationListScreen();
});
const Screenshot kNewReservation("new-reservation", [] {
  AddRestaurant();
  // Both customers carry the names and telephones of reservations 1 and 3.
  gtrlmcli.Insert({.code = 1, .name = "Sofia Almeida", .phone = "912 345 678"});
  gtrlmcli.Insert({.code = 2, .name = "Jorge Pires", .phone = "934 222 111"});
  NewReservationDialog();
});
const Screenshot kReservationChart("reservation-chart", [] {
  AddRestaurant();
  ReservationChart();
});

}  // namespace
