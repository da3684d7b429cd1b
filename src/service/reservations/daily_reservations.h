#pragma once

// The two special products of the meal reservations on the request screen, for areas that show
// the booking button: selling RESPAR opens the reservation window, RESPAU "Use Reservation".

#include <optional>

#include "service/reservations/meal_reservations.h"

class Botao;
class Lista;
class ListaDetalhe;
struct Mesa;

// Whether the product is one of the two special products.
bool IsBookingProduct(int product);
// The client the reservations are for: asked when `client` is 0 (the regular client when none is
// chosen). Takes the special products off the request; gives the use-reservation product for a
// registered client, which the request then sells, else 0.
int ResolveReservationClient(int client, ListaDetalhe& lines, MealReservationSet& set);
// The window of the special product: the quantity of `product` to add (0 nothing) at `price`.
int HandleReservationProduct(int& product, double& price, ListaDetalhe& lines,
                             MealReservationSet& set, const Mesa& table, int employee);
int SetupReservationsScreen(int& product, double& price, ListaDetalhe& lines,
                            MealReservationSet& set, const Mesa& table, int employee);
int UseReservationScreen(int& product, double& price, ListaDetalhe& lines, MealReservationSet& set,
                         const Mesa& table, int employee);
// The store number, or -1 when the choice was cancelled.
int SelectStoreDialog();
void FillMealReservationList(Lista& list, const MealReservationSet& set);
void SetMealReservationCaption(Botao& button, DayNumber day, int meal,
                               const MealReservationSet& set);

// Before the request is sent: asks the store of its reservations and drops the use of a
// reservation that is gone. None when the store choice was cancelled, and then nothing may be
// sent, so that no reservation is billed without being recorded.
std::optional<int> PrepareDailyReservation(ListaDetalhe& lines, MealReservationSet& set);
