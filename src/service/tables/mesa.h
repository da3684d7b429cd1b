#pragma once

// A table of an area, open or closed, with its order lines, opening record and state, and the
// list of every table of the site, sorted by number.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/lines/lista_detalhe.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"

inline constexpr int kHighestTableNumber = 99999;

// The part of a table's record that its image keeps as it is.
struct MesaState {
  bool open = false;
  std::int64_t opened_at = 0;  // Seconds since 1970, local time.
  bool opening_mark = false;
  int number = 0;
  int area = 0;
  int times_opened = 0;  // This business day, as are the three day figures.
  int change_counter = 0;
  double day_total = 0;
  int day_seconds = 0;
  int day_people = 0;
  int request_count = 0;  // Production requests of this opening.
  bool subtotal_printed = false;
  std::string fiscal_tax_number;
  std::string fiscal_name;
  std::string fiscal_address;
};

struct Mesa {
  ListaDetalhe lines;
  // Pairs: a copy of the cancelled line with kind kNone, then its cancellation line.
  ListaDetalhe cancellations;
  DocumentHeaderRow opening{.client_code = kNoClient};
  MesaState state;
  bool detached = false;  // A working copy, outside the table list.
  bool self_consumption = false;
  int lock_count = 0;
  std::string name;

  int number() const { return state.number; }
  int area() const { return state.area; }
  // The area's row; zeros for an unknown area.
  AreaRow Area() const;
  Flags<AreaOption> AreaFlags() const { return Area().mloc_autf; }
  // The area's price type less one, 0 to 4.
  int PriceLevel() const;
  // The unit price of the product on this table for the employee, 0 for an unknown product.
  double ProductPrice(int employee_code, int product_code) const;
  // In percent, with the area's take-away tax where it applies.
  double ProductTaxRate(int product_code) const;
  // The name shown for the table.
  std::string DisplayName(bool generic = false) const;
  // The card series whose range holds the table's number.
  std::optional<CardSeriesRow> FindCardSeries() const;

  // `total` with the service charge, whose lines are taken off again.
  void RecomputeTotal();
  // The quantity of the time product from the times of its start and end lines, after a request.
  void UpdateTimeProduct();
};

// The price level that the owner of a self-consumption table pays at, when the employee may order
// there at it.
std::optional<int> SelfConsumptionPriceLevel(const Mesa& table, int employee_code);

// Null for a number outside 1..99999 or not in the list.
Mesa* FindMesa(int number);
// Puts the table in the list, in its place by number, in place of one of the same number.
Mesa& AddMesa(std::unique_ptr<Mesa> table);
void ClearTableList();
