#pragma once

// Clients buy portions of the daily products of a day and meal in advance and take them later.
// The request screen keeps what one request reserves in a MealReservationSet; nothing reaches the
// reservation table `gtrltres` until the request is registered.

#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/documents.h"

class ListaDetalhe;
struct Mesa;

// The anonymous client of a canteen, whose reservations carry kNoClient (999999).
inline constexpr int kRegularClient = kNoClient;

struct MealReservation {
  DayNumber day = 0;
  int meal = 0;  // 0 the first meal of the day.
  int product = 0;
  int portions = 0;

  bool operator==(const MealReservation&) const = default;
};

// In order of day, meal and product, at most one item each.
struct MealReservationSet {
  int client = kRegularClient;
  std::vector<MealReservation> reservations;
  int taken_product = 0;  // Taken from a reservation by "Use Reservation"; 0 none.
};

void AddMealReservation(DayNumber day, int meal, int product, MealReservationSet& set);
void RemoveMealReservations(DayNumber day, int meal, MealReservationSet& set);
// Keeps the first `portions` portions in order.
void TrimMealReservations(MealReservationSet& set, int portions);
int CountMealReservations(const MealReservationSet& set);
// "weekday dd/mm - meal - portions product", one an item.
std::vector<std::string> MealReservationLines(const MealReservationSet& set);
// The products reserved for that day and meal, one line each ("\" breaks a caption's line).
std::string MealReservationCaption(DayNumber day, int meal, const MealReservationSet& set);

// The special products that open the reservation windows: RESPAR and RESPAU.
int ReservationProduct();
int UseReservationProduct();
// The price of the product at a price level of RESPEC and the like; 0 the table's own price.
double ReservationPrice(int product, int level, const Mesa& table, int employee);
// The first line of the product on the request, if any.
std::optional<int> FindProductLine(const ListaDetalhe& lines, int product);
// Takes every line of the two special products off the request.
void RemoveReservationLines(ListaDetalhe& lines);

// The portions reserved for that product, day and meal at this store, rounded.
int ReservedQuantity(int product, DayNumber day, int meal);

// The reservation set cut to what the request carries: the reservation product's quantity.
void TrimToRequest(const ListaDetalhe& lines, MealReservationSet& set);
// Writes the set's reservations for that store and the use of its taken product, as one replicated
// change, once the request that bills them is registered; then the set is empty. False when it
// could not be stored.
[[nodiscard]] bool WriteDailyReservations(const ListaDetalhe& lines, MealReservationSet& set,
                                          int store);

// The reservations of the business date and later, for the day close; those more than 40 days
// old are forgotten, and the current meal is the first again.
void ExportDailyReservations();
