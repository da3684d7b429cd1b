// The windows in which a request reserves a client's portions of the daily products and takes a
// reserved portion, and the choice of the store the reservations are for.

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/translation.h"
#include "screen/button_grid.h"
#include "screen/widgets.h"
#include "service/client_picker.h"
#include "service/lines/lista_detalhe.h"
#include "service/request/product_button_face_screen.h"
#include "service/reservations/daily_reservations.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"

namespace {

constexpr int kMostMeals = 6;
constexpr int kDays = 7;
constexpr int kPages = 4;
// With the "Don't Reserve" button ahead of them, the products make at most 30 buttons.
constexpr int kMostProducts = 29;
constexpr int kItemOffset = 15;
constexpr double kTolerance = 0.000001;
constexpr Colour kWorkingDayColour = 255;
constexpr Colour kWeekendColour = 201;

// Keeps the value above a low four-bit tag of 15, and ItemValue shifts it back: 37 becomes 37 * 16
// + 15 = 607, and 607 >> 4 is 37. In the reservations window that tag matches no case, so a press
// on a list row changes nothing.
CommandCode ItemCode(int value) { return CommandCode{value} * 16 + kItemOffset; }
int ItemValue(CommandCode code) { return static_cast<int>(code >> 4); }

bool IsRegistered(const MealReservationSet& set) { return set.client != kRegularClient; }

}  // namespace

// The codes are the positions of the rows, not products or days.
void FillMealReservationList(Lista& list, const MealReservationSet& set) {
  list.Clear();
  int index = 0;
  for (const std::string& line : MealReservationLines(set)) list.AddItem(line, ItemCode(index++));
}

void SetMealReservationCaption(Botao& button, DayNumber day, int meal,
                               const MealReservationSet& set) {
  button.SetCaption(MealReservationCaption(day, meal, set));
}

// Asks only when there are two stores or more. With none the answer is GetStoreNumber(), with one
// it is that store's code, so -1 comes only from the cancel button.
int SelectStoreDialog() {
  const std::vector<RemoteNetworkRow> stores = gtrltwan.Rows();
  if (stores.empty()) return GetStoreNumber();
  if (stores.size() < 2) return stores.front().codigo;
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({10, 10, 40, 30}, TranslateText("Select store"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 27, 28}, TranslateText("Stores"));
  for (const RemoteNetworkRow& store : stores) list.AddItem(store.nome, ItemCode(store.codigo));
  list.SelectIndex(0);
  window.Add<Botao>(CellRect{29, 1, 10, 6}, TranslateText("OK"), kOk, ButtonFace{Icon::kOk},
                    key::kEnter);
  window.Add<Botao>(CellRect{29, 8, 10, 6}, TranslateText("Cancel"), kCancel,
                    ButtonFace{Icon::kCancel}, key::kEscape);
  for (;;) {
    const CommandCode command = window.Run();
    if (command == kCancel) return -1;
    if (command == kOk && list.SelectedCode() != kNoCommand) return ItemValue(list.SelectedCode());
  }
}

// The employee chooses a product, or "Don't Reserve", and then presses a day and meal to add a
// reservation or remove those there. Presses change `set` at once, and the window has no cancel.
// The quantity returned covers the whole set, not just what was added this time.
int SetupReservationsScreen(int& product, double& price, ListaDetalhe& lines,
                            MealReservationSet& set, const Mesa& table, int employee) {
  const DailyConfig config = GetDailyConfig();
  const int meals = config.meals;
  // The button array has room for six meals a day; outside 1 to 6 nothing is offered and `product`
  // stays as it was.
  if (meals < 1 || meals > kMostMeals) return 0;
  const DayNumber today = GetLogicDate();
  enum Command : CommandCode { kOk = 1, kNextPage = 3, kPreviousPage = 4 };
  // With many meals a day the window is taller than the screen, and gets smaller cells.
  Window window({1, std::max(0, 15 - 3 * meals), 66, 6 * meals + 26},
                TranslateText("Reservations"));
  // With 3 meals the window starts at row 6 and is 44 high, and the list and buttons under the
  // meals start at row 33.
  const int bottom = 6 * meals + 15;
  Lista& list = window.Add<Lista>(CellRect{1, bottom, 35, 10}, TranslateText("Reservation List"));
  Botao& previous =
      window.Add<Botao>(CellRect{37, bottom, 8, 6}, "", kPreviousPage, ButtonFace::FromValue(1279));
  window.Add<Botao>(CellRect{46, bottom, 10, 6}, TranslateText("OK"), kOk, ButtonFace{Icon::kOk},
                    key::kEnter);
  Botao& next =
      window.Add<Botao>(CellRect{57, bottom, 8, 6}, "", kNextPage, ButtonFace::FromValue(1535));

  // The line may have been lowered or deleted since the window was last used. The set is cut down
  // to its quantity first, and to 0 when there is no line.
  const std::optional<int> line = FindProductLine(lines, ReservationProduct());
  TrimMealReservations(set, line ? static_cast<int>(std::round(lines.lines[*line].qnt)) : 0);

  for (int meal = 0; meal < meals; ++meal) {
    window.Add<Texto>(CellPoint{1, 6 * meal + 16}, GetMealName(meal),
                      TextoOptions{.font = FontSize::kSmall, .colour = kWorkingDayColour});
  }
  std::array<Texto*, kDays> day_labels{};
  std::array<std::array<Botao*, kMostMeals>, kDays> day_buttons{};
  for (int day = 0; day < kDays; ++day) {
    day_labels[day] = &window.Add<Texto>(CellPoint{8 * day + 9, 12}, "",
                                         TextoOptions{.font = FontSize::kSmall, .width = 8});
    for (int meal = 0; meal < meals; ++meal) {
      // Day, meal and a tag of 5 share one code: day 2 and meal 3 give (16 * 2 + 3) * 16 + 5 =
      // 565. A press is taken apart again as 565 / 256 = 2, 565 / 16 % 16 = 3 and 565 & 15 = 5.
      day_buttons[day][meal] = &window.Add<Botao>(CellRect{8 * day + 9, 6 * meal + 14, 8, 6}, "",
                                                  ((16 * day + meal) * 16) + 5);
    }
  }
  std::vector<int> products;
  // Products are taken in table order, and those past the limit get no button.
  for (const ProductRow& row : gtrlmart) {
    if (products.size() >= kMostProducts) break;
    if (!row.deleted && IsInDailyFamily(row.family_code, config.family))
      products.push_back(row.code);
  }
  const std::vector<CellRect> places =
      LayoutButtonGrid(static_cast<int>(products.size()) + 1, 64, 10, 1, 1, 0);
  std::vector<Botao*> product_buttons;
  for (std::size_t index = 0; index < places.size(); ++index) {
    // Tag 6 with the button's index above it, so button 3 has the code 54. Index 0 is "Don't
    // Reserve", which shifts the products by one: button n stands for products[n - 1].
    const CommandCode code = 16 * static_cast<CommandCode>(index) + 6;
    if (index == 0) {
      Botao& none = window.Add<Botao>(places[index], TranslateText("Don't\\Reserve"), code,
                                      ButtonFace::FromValue(767));
      none.SetMode(Flags<ButtonMode>{ButtonMode::kToggle, ButtonMode::kGlyphAbove});
      product_buttons.push_back(&none);
      continue;
    }
    Botao& button = window.Add<Botao>(places[index], "", code);
    SetProductButtonFace(button, gtrlmart.RowOrEmpty(products[index - 1]), false);
    button.SetMode(ButtonMode::kToggle);
    product_buttons.push_back(&button);
  }

  // The first day of each page, filled in as pages are shown. Days after today come from
  // GetNextWorkingDay, so a page does not start a fixed number of days later. Paging moves one
  // step at a time, so the next start is always known; the extra slot takes the day after the last
  // page.
  std::array<DayNumber, kPages + 1> page_starts{today};
  std::array<DayNumber, kDays> shown_days{};
  int page = 0;
  // -1 is no choice yet, 0 is "Don't Reserve", and above that it is the product's button.
  int chosen = -1;
  bool refresh = true;
  for (;;) {
    if (refresh) {
      DayNumber day = page_starts[page];
      for (int column = 0; column < kDays; ++column) {
        shown_days[column] = day;
        const PackedDate date = DayNumberToDate(day);
        const int weekday = WeekdayOfDayNumber(day);
        day_labels[column]->SetText(
            Format("%s %02d/%02d", WeekdayName(weekday), date.day, date.month));
        for (int meal = 0; meal < meals; ++meal) {
          Botao& button = *day_buttons[column][meal];
          // Today's meals before the current one can no longer be reserved. Visibility is set both
          // ways on each refresh, because the same button stands for another day on the next page.
          const bool past = day == today && meal < config.current_meal;
          button.SetVisible(!past);
          if (!past) SetMealReservationCaption(button, day, meal, set);
        }
        day = GetNextWorkingDay(day);
      }
      page_starts[page + 1] = day;
      FillMealReservationList(list, set);
      refresh = false;
    }
    next.SetEnabled(page < kPages - 1);
    previous.SetEnabled(page > 0);
    const CommandCode command = window.Run();
    if (command == kOk) break;
    // The low four bits tell the kind of button: 3 and 4 turn the page, 5 is a day and meal, 6 a
    // product. OK is compared whole, before this.
    switch (command & 15) {
      case kNextPage:
        if (page < kPages - 1) ++page;
        refresh = true;
        break;
      case kPreviousPage:
        if (page > 0) --page;
        refresh = true;
        break;
      case 5: {
        const int column = static_cast<int>(command / 256);
        const int meal = static_cast<int>((command / 16) % 16);
        // A day pressed before any product is chosen does nothing.
        if (chosen < 0 || column >= kDays) break;
        if (chosen == 0) {
          RemoveMealReservations(shown_days[column], meal, set);
        } else {
          AddMealReservation(shown_days[column], meal, products[chosen - 1], set);
        }
        refresh = true;
        break;
      }
      case 6: {
        const int index = static_cast<int>(command / 16);
        if (index == chosen || index >= static_cast<int>(product_buttons.size())) break;
        if (chosen >= 0) product_buttons[chosen]->SetDown(false);
        product_buttons[index]->SetDown(true);
        chosen = index;
        break;
      }
      default: break;
    }
    // The pressed toggle flips by itself; only the chosen product stays down.
    for (std::size_t index = 0; index < product_buttons.size(); ++index) {
      product_buttons[index]->SetDown(static_cast<int>(index) == chosen);
    }
  }
  window.hide();
  // The old line goes in any case, because the quantity returned replaces it: 2 portions before
  // and 1 more give 3, not 5. Its index still holds, as nothing since the search has touched
  // `lines`.
  if (line) lines.RemoveAndRecompute(*line);

  const int portions = CountMealReservations(set);
  // Everything was removed, so with the old line gone the request sells no reservation.
  if (portions <= 0) {
    product = 0;
    return 0;
  }
  // The regular client and registered clients take their price level from separate settings.
  const int level = GetConfigInt(IsRegistered(set) ? "RESPRC" : "RESPEC");
  product = ReservationProduct();
  price = ReservationPrice(product, level, table, employee);
  return portions;
}

// Takes one portion reserved for the current meal of today. The reserved product is added to the
// request here, while the use-reservation product is handed back for the caller to add. A single
// candidate is taken without asking.
int UseReservationScreen(int& product, double& price, ListaDetalhe& lines, MealReservationSet& set,
                         const Mesa& table, int employee) {
  const int meal = GetCurrentDailyMeal();
  const DayNumber today = GetLogicDate();
  const int store = GetStoreNumber();
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({10, 10, 35, 26}, TranslateText("Use Reservation"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 33, 17}, "");
  list.SetStyle(ListStyle::kTabColumns);
  list.SetColumns({{0}, {235, Justify::kRight}});
  window.Add<Botao>(CellRect{24, 19, 10, 6}, TranslateText("OK"), kOk, ButtonFace{Icon::kOk},
                    key::kEnter);
  window.Add<Botao>(CellRect{12, 19, 10, 6}, TranslateText("Cancel"), kCancel,
                    ButtonFace{Icon::kCancel}, key::kEscape);
  for (const MealReservationRow& row : gtrltres.RowsWithKey(today, meal, set.client)) {
    // With 3 reserved and 2 consumed, 1 is left. Rows of another store, rows with nothing left and
    // products without a catalogue row are skipped.
    const double left = row.qt_res - row.qt_cons;
    const std::optional<ProductRow> reserved = gtrlmart.FindByKey(row.artigo);
    if (row.loja != store || std::fabs(left) <= kTolerance || !reserved) continue;
    list.AddItem(Format("%s\t%s", reserved->short_name, FormatProductQuantity(left, *reserved)),
                 ItemCode(row.artigo));
  }
  // The earlier use goes before the new choice, even if the list is empty or the choice is then
  // cancelled.
  if (const std::optional<int> line = FindProductLine(lines, UseReservationProduct())) {
    lines.RemoveAndRecompute(*line);
  }
  if (list.empty()) return 0;
  list.SelectIndex(0);
  if (list.size() > 1) {
    for (;;) {
      const CommandCode command = window.Run();
      if (command == kCancel) {
        // Zero tells PrepareDailyReservation that no reservation is being used.
        set.taken_product = 0;
        product = 0;
        return 0;
      }
      if (command == kOk && list.SelectedCode() != kNoCommand) break;
    }
  }
  window.hide();
  // Remembered in the set because PrepareDailyReservation checks, just before sending, that this
  // reservation still exists.
  set.taken_product = ItemValue(list.SelectedCode());
  const int level = GetConfigInt(IsRegistered(set) ? "RESPRU" : "RESPEU");
  LineSelection selection;
  static_cast<void>(lines.AddProduct(set.taken_product, 1,
                                     ReservationPrice(set.taken_product, level, table, employee),
                                     employee, selection, &table, true));
  product = UseReservationProduct();
  price = ReservationPrice(product, level, table, employee);
  return 1;
}

// Without the first test, product 0 would match a special product whose number is 0.
bool IsBookingProduct(int product) {
  return product != 0 && (product == ReservationProduct() || product == UseReservationProduct());
}

// `product` and `price` go in as what was pressed and can come back changed by the window. Other
// products are left alone and give 0.
int HandleReservationProduct(int& product, double& price, ListaDetalhe& lines,
                             MealReservationSet& set, const Mesa& table, int employee) {
  if (product == UseReservationProduct()) {
    return UseReservationScreen(product, price, lines, set, table, employee);
  }
  if (product == ReservationProduct()) {
    return SetupReservationsScreen(product, price, lines, set, table, employee);
  }
  return 0;
}

// Leaving the picker without a client and an answer of 0 both end as the regular client. With the
// special products off the request, the next SetupReservationsScreen finds no line and cuts the
// set to 0.
int ResolveReservationClient(int client, ListaDetalhe& lines, MealReservationSet& set) {
  if (client == 0) client = ClientPickerDialog(0).value_or(kRegularClient);
  if (client == 0) client = kRegularClient;
  set.client = client;
  RemoveReservationLines(lines);
  return client == kRegularClient ? 0 : UseReservationProduct();
}

// The set is first cut to what the request still sells, so that reservations no longer on it do
// not bring up the store question. With none left the result is GetStoreNumber(), still a value,
// and the caller goes on.
std::optional<int> PrepareDailyReservation(ListaDetalhe& lines, MealReservationSet& set) {
  TrimToRequest(lines, set);
  int store = GetStoreNumber();
  if (!set.reservations.empty()) {
    store = SelectStoreDialog();
    if (store < 0) return std::nullopt;
  }
  // A reservation used up meanwhile is not taken: the request does not bill its use.
  const std::optional<int> use = FindProductLine(lines, UseReservationProduct());
  // When the line of the use was deleted from the request, the product taken is forgotten with it.
  if (!use) set.taken_product = 0;
  // The use is looked up under GetStoreNumber(), as in UseReservationScreen, and not under the
  // store just chosen, which is for the new reservations.
  if (set.taken_product != 0 && use &&
      !gtrltres.ExistsByKey(GetLogicDate(), GetCurrentDailyMeal(), set.client, set.taken_product,
                            GetStoreNumber())) {
    lines.RemoveAndRecompute(*use);
    set.taken_product = 0;
  }
  return store;
}
