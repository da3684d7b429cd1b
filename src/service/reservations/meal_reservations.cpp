/*
 * Keeps the meal portions that a request reserves in an ordered set, turns them into texts for the
 * screen and moves them to `gtrltres` when the request is registered. Two special products tie the
 * set to the request's lines: the quantity on the reservation product's line limits the portions
 * kept, and without a line of the use product the taken product is dropped. WriteDailyReservations
 * applies both rules first, then adds to the stored quantities under the reservations' lock,
 * prints the tickets and empties the set. The day close works on the table alone, writing out
 * current and later rows and dropping old ones.
 */
#include "service/reservations/meal_reservations.h"

#include <algorithm>
#include <cmath>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "service/lines/lista_detalhe.h"
#include "service/reservations/meal_reservation_table.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/employee_identification.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "shop/startup_defaults.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kKeptDays = 40;
constexpr int kCaptionNameLength = 7;

// The sort key of a set. It leaves out the portions, so an item keeps its place while its count
// grows, and the search and the equality test agree.
auto Place(const MealReservation& item) { return std::tuple(item.day, item.meal, item.product); }

std::string ShortName(int product) { return gtrlmart.RowOrEmpty(product).short_name; }

constexpr int kReservationTicket = TemplateKey(9, 0);

std::string DayText(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%02d/%02d/%04d", date.day, date.month, date.year);
}

std::string StoreName(int store) {
  // A store without a row in the network table appears by its number.
  if (const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(store)) return row->nome;
  return Format("%d", store);
}

// One ticket a portion, from the reservation ticket's template, on this terminal's system printer.
void PrintReservationTickets(const MealReservation& item, int client, int store, double value) {
  // Two settings govern the printing, RESPRI for registered clients and RESPEI for the regular
  // one; a value other than 1 prints nothing.
  const bool registered = client != kRegularClient;
  if (GetConfigInt(registered ? "RESPRI" : "RESPEI") != 1) return;
  DocumentPrintRecord record;
  record.date_time = CurrentDate().date_time;
  record.employee_code = CurrentEmployee();
  record.client_number = client;
  if (registered) {
    const ClientRow row = gtrlmcli.RowOrEmpty(client);
    record.client_name = row.name;
    record.client_tax_number = row.tax_number;
    record.client_address = row.address;
    record.client_town = row.city;
  } else {
    record.client_name = TranslateText("Regular Client");
  }
  record.total_text = FormatMoney(value);
  record.attributes[0] = DayText(item.day);
  record.attributes[1] = GetMealName(item.meal);
  record.attributes[2] = ShortName(item.product);
  record.area_description = StoreName(store);
  record.number = Format("%d", item.day);
  record.meal = item.meal;
  record.store = store;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  PrintTemplateSection(job, kReservationTicket, TemplateSection::kHeader, record);
  PrintTemplateSection(job, kReservationTicket, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  // The job is built once and sent again for each portion: an item of 3 portions gives 3 tickets.
  for (int portion = 0; portion < item.portions; ++portion) job.Send(GetSystemPrinter(), &record);
}

}  // namespace

void AddMealReservation(DayNumber day, int meal, int product, MealReservationSet& set) {
  const MealReservation wanted{day, meal, product, 1};
  auto& items = set.reservations;
  // The search finds either the item itself or the spot where it belongs, so it serves both
  // branches and the set stays sorted without duplicates.
  const auto at = std::ranges::lower_bound(items, Place(wanted), {}, Place);
  if (at != items.end() && Place(*at) == Place(wanted)) {
    ++at->portions;
  } else {
    items.insert(at, wanted);
  }
}

void RemoveMealReservations(DayNumber day, int meal, MealReservationSet& set) {
  std::erase_if(set.reservations,
                [&](const MealReservation& item) { return item.day == day && item.meal == meal; });
}

void TrimMealReservations(MealReservationSet& set, int portions) {
  std::vector<MealReservation> kept;
  // The item is a copy, so cutting it leaves the set intact until `kept` replaces it. With a limit
  // of 3, items of 2, 2 and 1 portions become 2 and 1, and the last one goes. A limit of 0 or less
  // empties the set.
  for (MealReservation item : set.reservations) {
    if (portions <= 0) break;
    item.portions = std::min(item.portions, portions);
    portions -= item.portions;
    kept.push_back(item);
  }
  set.reservations = std::move(kept);
}

int CountMealReservations(const MealReservationSet& set) {
  int portions = 0;
  for (const MealReservation& item : set.reservations) portions += item.portions;
  return portions;
}

std::vector<std::string> MealReservationLines(const MealReservationSet& set) {
  std::vector<std::string> lines;
  for (const MealReservation& item : set.reservations) {
    const PackedDate date = DayNumberToDate(item.day);
    lines.push_back(Format("%s %02d/%02d - %s - %d %s", WeekdayName(WeekdayOfDayNumber(item.day)),
                           date.day, date.month, GetMealName(item.meal), item.portions,
                           ShortName(item.product)));
  }
  return lines;
}

std::string MealReservationCaption(DayNumber day, int meal, const MealReservationSet& set) {
  std::string caption;
  for (const MealReservation& item : set.reservations) {
    if (item.day != day || item.meal != meal) continue;
    // Each item begins with the line break, and the first break is cut off on return: 2 of "Soup"
    // and 1 of "Chicken pie" become "2 Soup\1 Chicken", the name stopping at 7 characters.
    caption += Format("\\%d %.*s", item.portions, kCaptionNameLength, ShortName(item.product));
  }
  return caption.empty() ? caption : caption.substr(1);
}

int ReservationProduct() { return StartupDefaults.reservation_setup_product; }
int UseReservationProduct() { return StartupDefaults.reservation_use_product; }

double ReservationPrice(int product, int level, const Mesa& table, int employee) {
  // Levels count from 1 here and from 0 in GetProductPrice, so level 2 asks for index 1.
  return level > 0 ? GetProductPrice(product, level - 1) : table.ProductPrice(employee, product);
}

std::optional<int> FindProductLine(const ListaDetalhe& lines, int product) {
  // Product 0 means none and must not match a line whose code is 0.
  if (product == 0) return std::nullopt;
  for (int index = 0; index < lines.size(); ++index) {
    if (lines.lines[index].product_code == product) return index;
  }
  return std::nullopt;
}

void RemoveReservationLines(ListaDetalhe& lines) {
  for (const int product : {ReservationProduct(), UseReservationProduct()}) {
    // Removing a line shifts those after it, so the search starts again from the top each time. It
    // ends at once for a product code of 0.
    while (const std::optional<int> line = FindProductLine(lines, product)) {
      lines.RemoveAndRecompute(*line);
    }
  }
}

int ReservedQuantity(int product, DayNumber day, int meal) {
  const int store = GetStoreNumber();
  double reserved = 0;
  for (const MealReservationRow& row : gtrltres.RowsWithKey(day, meal)) {
    // Adds up the portions of all clients, including those already used. Rounding waits for the
    // sum: 1.5 and 1.5 give 3, where rounding each would give 4.
    if (row.artigo == product && row.loja == store) reserved += row.qt_res;
  }
  return static_cast<int>(std::round(reserved));
}

void TrimToRequest(const ListaDetalhe& lines, MealReservationSet& set) {
  const std::optional<int> line = FindProductLine(lines, ReservationProduct());
  // Without a reservation line the limit is 0, which empties the set.
  TrimMealReservations(set, line ? static_cast<int>(std::round(lines.lines[*line].qnt)) : 0);
}

bool WriteDailyReservations(const ListaDetalhe& lines, MealReservationSet& set, int store) {
  const DayNumber today = GetLogicDate();
  const int meal = GetCurrentDailyMeal();
  // Has to precede the write, which stores whatever the set still holds: portions that the request
  // no longer carries would be recorded too.
  TrimToRequest(lines, set);
  const std::optional<int> reservation_line = FindProductLine(lines, ReservationProduct());
  const double value = reservation_line ? lines.lines[*reservation_line].base_price : 0;
  if (!FindProductLine(lines, UseReservationProduct())) set.taken_product = 0;
  // The rows are read under the lock: a portion that another terminal reserved or used meanwhile
  // is counted beside this one.
  const bool stored = ChangeMealReservations([&] {
    for (const MealReservation& item : set.reservations) {
      MealReservationRow row =
          gtrltres.FindByKey(item.day, item.meal, set.client, item.product, store)
              .value_or(MealReservationRow{.data = item.day,
                                           .refeicao = item.meal,
                                           .cliente = set.client,
                                           .artigo = item.product,
                                           .loja = store});
      // Adds to what the client already has under the same key: 2 portions stored and 3 in the set
      // leave 5.
      row.qt_res += item.portions;
      static_cast<void>(gtrltres.InsertOrUpdate(row));
      // Printed once the reservation is stored, and never when it is not.
      PrintReservationTickets(item, set.client, store, value);
    }
    if (set.taken_product != 0) {
      // The use counts at this terminal's own store, for today's current meal, while the
      // reservations above go to the `store` passed in; the two may differ. Without a matching row
      // no use is counted, and the reservations are still stored.
      const int here = GetStoreNumber();
      std::optional<MealReservationRow> used =
          gtrltres.FindByKey(today, meal, set.client, set.taken_product, here);
      if (used) {
        used->qt_cons += 1;
        static_cast<void>(gtrltres.Update(*used));
      }
    }
    return true;
  });
  // The set is emptied after a failure too, so a caller cannot repeat the write from it.
  set.taken_product = 0;
  set.reservations.clear();
  return stored;
}

void ExportDailyReservations() {
  const DayNumber today = GetLogicDate();
  Transaction transaction;
  tabela exported(gtrltres);
  // Starts the copy empty, so that the file holds just the rows picked below.
  exported.Clear();
  for (const MealReservationRow& row : gtrltres.Rows()) {
    // With business day 1000, rows up to day 959 are erased, days 960 to 999 stay in the table
    // without being exported, and day 1000 onwards is exported.
    if (row.data < today - kKeptDays) {
      gtrltres.Erase(row);
    } else if (row.data >= today) {
      static_cast<void>(exported.Insert(ToRecord(row)));
    }
  }
  if (!gtrltres.Save()) return;
  if (!exported.empty()) {
    const char* folder = IsConfigOn("EXPRT8") ? "files\\modem" : "files\\export";
    NetMakeDir(folder);
    // The store number is the extension: store 7 writes a file ending in ".007".
    const std::string path = Format("%s\\t%s0.%03d", folder, DateToYymmdd(today), GetStoreNumber());
    const Flags<FileFlag> flags = ProgramSettings.GetInt("CompressExport") != 0
                                      ? Flags<FileFlag>(FileFlag::kGzip)
                                      : Flags<FileFlag>();
    // A failed export is only logged; the erased rows and the meal reset are still committed.
    if (!exported.SaveTo(path, flags)) {
      LogMessage(LogClass::kFlow, 1, "The meal reservations could not be written to %s", path);
    }
  }
  // Zeroes the products of the current meal's row where there is one; a missing row is not
  // created.
  if (gtrldiar.ExistsByKey(kCurrentMealRow)) {
    static_cast<void>(
        gtrldiar.InsertOrUpdate({.days = kCurrentMealRow, .source_product = 0, .dest_product = 0}));
    static_cast<void>(gtrldiar.Save());
  }
  static_cast<void>(transaction.Commit());
}
