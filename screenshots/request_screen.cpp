// The request screen of a small restaurant: a table with two dishes ordered and a third being
// typed, and the counter of a take-away with its payment panel.

#include <memory>

#include "app/site_network.h"
#include "core/settings.h"
#include "screenshot.h"
#include "service/request_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

// A restaurant or a bar is built in the tables, and the request screen is opened on one of its
// tables with some lines still being typed. AddRestaurant supplies the area, waiter, payment
// methods, catalogue and forty tables. Ordered then turns pairs of product and quantity into lines
// at catalogue prices, and OpenTable puts such lines on a registered table. The products must
// therefore exist before Ordered runs, and the tables before OpenTable. The bar picture writes its
// own smaller catalogue and shares only Ordered.
constexpr int kWaiter = 2;

// The options go straight into the area's row; the take-away picture passes one, and the table
// picture keeps the empty defaults.
void AddRestaurant(Flags<AreaOption> options = {}, Flags<AreaOption2> options2 = {}) {
  // The server alone, which answers its own lock questions.
  ProgramSettings.SetInt("DisableNet", 1);
  // Joining comes after DisableNet is set and before any table is reset.
  JoinTerminalNetwork();
  gtrltloc.Insert({.code = 1,
                   .description = "Dining room",
                   .tables = "1:40",
                   .mloc_autf = options,
                   .mloc_aut2 = options2,
                   .price_type = 1,
                   .payment_type = 1});
  gtrlmemp.Insert({.code = kWaiter, .name = "Rui Costa", .internal_name = "Rui", .category = 1});
  gtrlses.Insert({.codigo = kWaiter, .numero = 1});
  paymentmethod.Insert({.code = 1, .name = "Cash", .forpay = true});
  paymentmethod.Insert({.code = 2, .name = "Card", .forpay = true});
  // Five rising amounts are stored under numbered keys, for the whole site and not for one
  // terminal.
  gtrlsc01.Insert({kWholeSite, "TROCO1", "", 5});
  gtrlsc01.Insert({kWholeSite, "TROCO2", "", 10});
  gtrlsc01.Insert({kWholeSite, "TROCO3", "", 20});
  gtrlsc01.Insert({kWholeSite, "TROCO4", "", 50});
  gtrlsc01.Insert({kWholeSite, "TROCO5", "", 100});
  // The families are ordered on their buttons by code. No product below is filed under a round
  // hundred such as 200; the fish, for example, is in 201.
  const struct {
    int code;
    const char* name;
    int colour;
  } families[] = {{100, "Starters", 0},  {101, "Soups", 0},     {102, "Salads", 0},
                  {200, "Main dishes", 0}, {201, "Fish", 0},    {202, "Meat", 0},
                  {300, "Drinks", 0},     {301, "Soft drinks", 0}, {302, "Wines", 0},
                  {400, "Desserts", 0},   {401, "Cakes", 0}};
  for (const auto& family : families) {
    gtrlmfam.Insert({.code = family.code,
                     .name = family.name,
                     .short_name = family.name,
                     .button_name = family.name,
                     .btn_order = family.code});
  }
  const struct {
    int family;
    const char* name;
    double price;
  } products[] = {{201, "Grilled cod", 14.50},    {201, "Sea bass", 16.00},
                  {201, "Octopus", 18.50},        {201, "Salmon", 15.00},
                  {201, "Tuna steak", 17.00},     {201, "Fish of the day", 13.50},
                  {201, "Shrimp rice", 19.00},    {201, "Sardines", 11.00},
                  {202, "Steak", 16.50},          {202, "Pork cheeks", 13.00},
                  {101, "Green soup", 3.50},      {101, "Fish soup", 4.50},
                  {102, "Mixed salad", 5.00},     {301, "Lemonade", 2.50},
                  {301, "Sparkling water", 1.80}, {302, "House white", 4.00}};
  // A product's code is its place in the list: 1 is the grilled cod, 9 the steak, 11 the green
  // soup and 14 the lemonade. The pictures below order by these numbers, so a product put in the
  // middle would change what they show.
  int code = 1;
  for (const auto& product : products) {
    gtrlmart.Insert({.code = code,
                     .order_code = code,
                     .family_code = product.family,
                     .short_name = product.name,
                     .button_name = product.name,
                     .btn_order = code,
                     .price1 = product.price,
                     .forsale = true});
    ++code;
  }
  // The numbers match the area's range 1:40, so every table of the area is registered.
  for (int number = 1; number <= 40; ++number) {
    auto table = std::make_unique<Mesa>();
    // The payment pictures pass true here because they have no server to lock with; this site has
    // joined its network by now, so it passes false.
    table->Reset(number, 1, false);
    AddMesa(std::move(table));
  }
}

// Two lines already on the table, one being typed.
ListaDetalhe Ordered(std::initializer_list<std::pair<int, double>> products) {
  ListaDetalhe lines;
  for (const auto& [product, quantity] : products) {
    // The price is looked up by product code, so callers give only code and quantity: {9, 1} and
    // {14, 2} become 16.50 and 5.00.
    lines.AppendAndRecompute(LinhaDetalhe::CreateForProduct(
        product, quantity, gtrlmart.RowOrEmpty(product).price1, kWaiter));
  }
  return lines;
}

// The number must be that of a registered table, as the result of FindMesa is dereferenced at
// once.
void OpenTable(int number, std::initializer_list<std::pair<int, double>> products) {
  Mesa& table = *FindMesa(number);
  static_cast<void>(table.Open(kWaiter, 2, 1));  // Numbered already.
  // Assigning the whole list replaces whatever lines the table had, so the total is worked out
  // again afterwards. For {1, 2} and {11, 2} that is 29.00 + 7.00 = 36.00.
  table.lines = Ordered(products);
  table.RecomputeTotal();
}

const Screenshot kRequestScreen("request_screen", [] {
  AddRestaurant();
  // The waiter was last on the fish.
  SetSharedInt("PBFP00E000002", 1, Broadcast::kNo);
  OpenTable(5, {{1, 2}, {11, 2}});
  // The lines being typed stay apart from those of the table and are passed by address, so this
  // list has to live until the screen returns.
  const ListaDetalhe typing = Ordered({{9, 1}, {14, 2}});
  RunRequestScreen(5, kWaiter, 999999, &typing, false);
});

const Screenshot kTakeAway("request_screen_take_away", [] {
  AddRestaurant(AreaOption::kTakeAway);
  // Table 12 is not opened beforehand, so its only lines are the typed ones, worth 14.50 + 2.50 =
  // 17.00.
  const ListaDetalhe typing = Ordered({{1, 1}, {14, 1}});
  RunRequestScreen(12, kWaiter, 999999, &typing, false);
});

// A bar with one family of twenty drinks: one large grid, no bars.
const Screenshot kSingleFamily("request_screen_one_family", [] {
  // AddRestaurant is not used here, since its eleven families would bring back the choice that
  // this picture is meant to do without.
  ProgramSettings.SetInt("DisableNet", 1);
  JoinTerminalNetwork();
  gtrltloc.Insert({.code = 1, .description = "Bar", .tables = "1:10", .price_type = 1});
  gtrlmemp.Insert({.code = kWaiter, .name = "Rui Costa", .internal_name = "Rui", .category = 1});
  gtrlses.Insert({.codigo = kWaiter, .numero = 1});
  gtrlmfam.Insert({.code = 100, .name = "Drinks", .button_name = "Drinks"});
  // All the drinks are filed under this family; 100 gets no product.
  gtrlmfam.Insert({.code = 101, .name = "Bar", .button_name = "Bar"});
  const char* drinks[] = {"Espresso", "Double espresso", "Decaf",   "Latte",     "Tea",
                          "Cola",     "Lemonade",        "Water",   "Sparkling", "Beer",
                          "Cider",    "House red",       "House white", "Port",  "Gin tonic",
                          "Orange juice", "Iced tea",    "Milkshake", "Hot chocolate", "Brandy"};
  // Codes again follow the list, from 1 for the espresso to 20 for the brandy, and also set the
  // order of the buttons.
  int code = 1;
  for (const char* name : drinks) {
    gtrlmart.Insert({.code = code,
                     .order_code = code,
                     .family_code = 101,
                     .short_name = name,
                     .button_name = name,
                     .btn_order = code,
                     .price1 = 1.50,
                     .forsale = true});
    ++code;
  }
  // The area spans tables 1 to 10, but only table 3 is registered, the one the screen is opened
  // on.
  auto table = std::make_unique<Mesa>();
  table->Reset(3, 1, false);
  AddMesa(std::move(table));
  // Two espressos and a beer, product 10, at 1.50 each come to 4.50.
  const ListaDetalhe typing = Ordered({{1, 2}, {10, 1}});
  RunRequestScreen(3, kWaiter, 999999, &typing, false);
});

}  // namespace
