#pragma once

// What one run of the request screen knows: the table it works on, who orders, the lines being
// typed and where the button bars stand. The state holds the table by its number and looks the
// record up again after every wait, since the list of tables may change meanwhile.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "screen/grob.h"
#include "service/lines/lista_detalhe.h"
#include "service/reservations/meal_reservations.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

struct Mesa;

inline constexpr int kClientsUnknown = -1;
inline constexpr int kNoSuggestion = -1;
inline constexpr int kSuggestionSlots = 4;
// The queue takes the codes a command adds for the same pass; a pub tab may queue itself again, so
// more than this many commands in one pass stop the queueing.
inline constexpr int kMaxCommandsInPass = 10;

// How the area's options shape the screen.
struct RequestModes {
  bool delivery = false;
  bool payment_panel = false;  // Take-away, safe take-away, refund and pub areas pay at once.
  bool safe_take_away = false;
  bool refund = false;
  bool pub = false;
  bool booking = false;
  bool big_list = false;
  bool single_family = false;  // One large product grid without bars.

  static RequestModes ForArea(const AreaRow& area);
};

// One bar of latching buttons over a list of codes, in pages.
struct ButtonBar {
  std::vector<int> codes;
  int page = 0;
  int position = 0;  // The selected button on the page.
  int per_page = 6;  // What the settings allow, before the pages are evened out.

  int Pages() const;
  // Buttons on each page: the entries spread evenly over the pages.
  int ButtonsPerPage() const;
  // The code under button `k` of the page shown, or none past the end.
  std::optional<int> CodeAt(int k) const;
  std::optional<int> SelectedCode() const { return CodeAt(position); }
  // A stored page or position that is out of range reads as 0.
  void Restore(int stored_page, int stored_position);
};

// The shape of the product grid for a page size and a product count.
struct GridShape {
  int buttons = 1;
  int rows = 1;
  int columns = 1;

  bool operator==(const GridShape&) const = default;
};
GridShape ChooseGridShape(int per_page, int product_count);

struct RequestState {
  // Who and where.
  int table_number = 0;
  int employee_code = 0;
  EmployeeRow employee;
  int opened_by = 0;  // The employee the screen was opened for.
  AreaRow area;
  RequestModes modes;
  std::optional<CardSeriesRow> card_series;  // Only for a table that was closed at entry.
  int origin = 0;
  bool pay_only = false;

  // The request.
  ListaDetalhe lines;
  int client = kNoClient;
  int clients = kClientsUnknown;
  bool first_request_done = true;  // False while lines handed in have not been requested.
  std::string refund_reference;
  std::string refund_tax_number;
  int refund_process = 0;
  MealReservationSet reservations;  // What the request reserves, for its client.

  // The bars and the grid.
  ButtonBar families;
  ButtonBar subfamilies;
  std::vector<int> products;
  int product_page = 0;
  int products_per_page = 24;
  GridShape grid;
  bool show_request_code = false;
  bool extras_shown = false;
  std::array<int, kSuggestionSlots> suggestions{kNoSuggestion, kNoSuggestion, kNoSuggestion,
                                                kNoSuggestion};
  int last_product = 0;

  // The pass.
  std::deque<CommandCode> queue;
  int handled_in_pass = 0;
  bool just_paid = false;
  bool table_changed = false;  // A saved table has automatic products: rebuild the buttons.
  bool handed_client_pending = false;
  int result = 0;
  bool ending = false;

  Mesa* table() const;
  // The table's total, 0 while it is closed.
  double TableTotal() const;
  int ProductPages() const;
};
