#include "service/reservations/meal_reservation_table.h"

Table<MealReservationRow> gtrltres({.object = "gtrltres", .name = "files.data.gtrltres"});
