// "Product Reservation": the daily products' reservations of today's meal and the next two working
// days, their reports, and the setup of the special products that take reservations.

#include <algorithm>

#include "backoffice/catalogue/dailys_menu_screen.h"
#include "backoffice/catalogue/reservation_overview.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/transaction.h"

namespace {

// The entry for number 0. Each of the six lists in the setup window has one, "(none)" for products
// and "(normal)" for price levels, so it can serve them all as the fallback.
constexpr CommandCode kNoneChosen = ListItemCode(0);

// The products are collected first because the list has to be in order of name, which the table
// does not promise. Names that compare equal keep the table's order, and the entry for no product
// goes in before the sorted ones.
void FillSoldProducts(Lista& list, std::string_view none) {
  std::vector<ProductRow> sold;
  for (const ProductRow& product : gtrlmart) {
    if (!product.deleted && product.forsale) sold.push_back(product);
  }
  std::ranges::stable_sort(sold, [](const ProductRow& a, const ProductRow& b) {
    return CompareTextFolded(a.short_name, b.short_name) < 0;
  });
  list.AddItem(TranslateText(none), kNoneChosen);
  for (const ProductRow& product : sold)
    list.AddItem(product.short_name, ListItemCode(product.code));
}

void FillPriceLevels(Lista& list) {
  FillParamList(list, param::kPriceType);
  list.AddItem(TranslateText("(normal)"), ListItemCode(0));
}

// No selection and the entry for 0 both give 0, so kNoCommand is not passed on to be converted
// into a number.
int Chosen(const Lista& list) {
  return list.SelectedCode() == kNoCommand ? 0 : ListItemNumber(list.SelectedCode());
}

}  // namespace

// The settings are read into the widgets once and written only after OK, so Cancel can simply
// return without undoing anything.
void ReservationSetupScreen() {
  enum Command : CommandCode { kCancel = 1, kOk = 2 };
  Window window({5, 10, 52, 28}, TranslateText("Setup Reservations"));
  window.Add<Texto>(CellPoint{1, 1}, TranslateText("Buy"));
  Lista& buy = window.Add<Lista>(CellRect{1, 3, 16, 6}, TranslateText("Product"));
  CheckBox& buy_regular_print = window.Add<CheckBox>(CellSpan{18, 3, 16}, TranslateText("Print"));
  Lista& buy_regular = window.Add<Lista>(CellRect{18, 6, 16, 6}, TranslateText("Regular Client"));
  CheckBox& buy_client_print = window.Add<CheckBox>(CellSpan{35, 3, 16}, TranslateText("Print"));
  Lista& buy_client = window.Add<Lista>(CellRect{35, 6, 16, 6}, TranslateText("Registered Client"));
  window.Add<Texto>(CellPoint{1, 12}, TranslateText("Use"));
  Lista& use = window.Add<Lista>(CellRect{1, 14, 16, 6}, TranslateText("Product"));
  Lista& use_regular = window.Add<Lista>(CellRect{18, 14, 16, 6}, TranslateText("Regular Client"));
  Lista& use_client =
      window.Add<Lista>(CellRect{35, 14, 16, 6}, TranslateText("Registered Client"));
  window.Add<CancelButton>(CellPoint{30, 21}, kCancel);
  window.Add<OkButton>(CellPoint{41, 21}, kOk);

  FillSoldProducts(buy, "(none)\aproduct");
  FillSoldProducts(use, "(none)\aproduct");
  for (Lista* levels : {&buy_regular, &buy_client, &use_regular, &use_client})
    FillPriceLevels(*levels);
  // A stored product that is no longer sold, or a price level that no longer exists, has no entry
  // in its list. The list then shows the entry for 0, and a following OK stores that 0.
  const auto select = [](Lista& list, int value) {
    if (!list.SelectCode(ListItemCode(value))) list.SelectCode(kNoneChosen);
  };
  // The two product codes are kept in the text half of their settings, the levels and print flags
  // in the number half. The saving below must use the same halves.
  select(buy, ParseInt(GetConfigText("RESPAR", "0")));
  select(use, ParseInt(GetConfigText("RESPAU", "0")));
  select(buy_regular, GetConfigInt("RESPEC"));
  select(buy_client, GetConfigInt("RESPRC"));
  select(use_regular, GetConfigInt("RESPEU"));
  select(use_client, GetConfigInt("RESPRU"));
  buy_regular_print.SetChecked(GetConfigInt("RESPEI") != 0);
  buy_client_print.SetChecked(GetConfigInt("RESPRI") != 0);

  for (;;) {
    const CommandCode command = window.Run();
    if (command == kCancel) return;
    if (command != kOk) continue;
    // Opened for each OK and not for the whole window, so an attempt that fails ends with this
    // pass of the loop and the next OK starts with a new transaction.
    Transaction transaction;
    SetConfigTextAndInt("RESPEC", "", Chosen(buy_regular));
    SetConfigTextAndInt("RESPRC", "", Chosen(buy_client));
    SetConfigTextAndInt("RESPEU", "", Chosen(use_regular));
    SetConfigTextAndInt("RESPRU", "", Chosen(use_client));
    SetConfigTextAndInt("RESPEI", "", buy_regular_print.checked() ? 1 : 0);
    SetConfigTextAndInt("RESPRI", "", buy_client_print.checked() ? 1 : 0);
    SetConfigTextAndInt("RESPAR", Format("%d", Chosen(buy)), 0);
    SetConfigTextAndInt("RESPAU", Format("%d", Chosen(use)), 0);
    // One replicated change; one that could not be stored has said so, and the window stays.
    if (gtrlsc01.Save() && transaction.Commit()) return;
  }
}

void ProductReservationScreen() {
  enum Command : CommandCode { kSetup = 1, kPrint = 2, kClients = 3 };
  // Built once, before the window opens. The list and the printed report both use it and therefore
  // agree, while the client report is given only the meal.
  const ReservationOverview overview = BuildReservationOverview();
  const std::vector<std::string> heads = ReservationOverviewHeads(overview);
  Window window({4, 10, 50, 30}, Format("%s - %s", TranslateText("Product Reservation"),
                                        GetMealName(overview.meal)));
  // The heads are joined by tabs, one for each column. The first is read without a check, so there
  // must be at least one.
  std::string caption = heads[0];
  for (std::size_t column = 1; column < heads.size(); ++column) caption += "\t" + heads[column];
  Lista& list = window.Add<Lista>(CellRect{1, 1, 48, 21}, caption);
  list.SetStyle(ListStyle::kTabColumns);
  // Six columns, to match the name and the five numbers of the rows below. A column added here
  // needs a tab field in the row format and a head as well.
  list.SetColumns({{0},
                   {13 * 8, Justify::kRight},
                   {19 * 8, Justify::kRight},
                   {28 * 8, Justify::kRight},
                   {37 * 8, Justify::kRight},
                   {46 * 8, Justify::kRight}});
  for (const ReservationOverviewRow& row : overview.rows) {
    // The fourth column is not stored but worked out: 12 reserved and 5 used show 7, and the
    // figure turns negative when more are used than were reserved.
    list.AddItem(Format("%s\t%d\t%d\t%d\t%d\t%d", row.name, row.reserved, row.used,
                        row.reserved - row.used, row.next, row.after),
                 ListItemCode(row.product));
  }
  window.Add<Botao>(CellRect{1, 23, 13, 6}, TranslateText("Setup"), kSetup,
                    ButtonFace{Icon::kSetup});
  window.Add<Botao>(CellRect{22, 23, 13, 6}, TranslateText("Print"), kPrint,
                    ButtonFace{Icon::kPrint});
  window.Add<Botao>(CellRect{36, 23, 13, 6}, TranslateText("Client\\Report"), kClients,
                    ButtonFace{Icon::kPrint});
  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    // Tested before the commands, so that leaving the window does not also open the setup or print
    // a report.
    if (ExitRequested()) break;
    if (command == kSetup) ReservationSetupScreen();
    if (command == kPrint) PrintReservationReport(overview);
    if (command == kClients) PrintClientReservations(overview.meal);
  }
  ClearEscape();
}
