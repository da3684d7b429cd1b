#pragma once

// The booking products of a request and the client they are booked for, for areas that show the
// booking button.

class ListaDetalhe;
struct Mesa;

// Whether the product is one of the two booking products.
bool IsBookingProduct(int product);
// May ask for the client (`client` 0); gives the booking product to add, 0 for none, and leaves
// the client to use in `request_client`.
int ResolveReservationClient(int client, const ListaDetalhe& lines, int& request_client);
// The booking product's screen: the quantity to add (below 0.000001: nothing) and its price.
double HandleReservationProduct(int product, double& price, ListaDetalhe& lines,
                                int& request_client, const Mesa& table, int employee);
// Records the bookings of a request; true when they were refused.
bool RecordDailyReservation(const ListaDetalhe& lines, int& request_client);
// The day close's file of the day's meal reservations.
void ExportDailyReservations();
