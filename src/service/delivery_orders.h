#pragma once

// Delivery orders: the temporary-order row of a table, the client's archive of last orders, the
// delivery times, and the record of a delivered order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/lines/lista_detalhe.h"
#include "tabledb/dictionary/orders.h"

struct Mesa;

// The temporary process numbers of orders whose table is not open yet: -3 and below.
inline constexpr int kTemporaryOrderCounter = 32;
inline constexpr int kDeliveryRunCounter = 9;
// Minus 2 minus a fresh value of counter 32; none when the server gave no number.
std::optional<int> NewTemporaryOrderNumber();

// The row of the table's order: while the table is open the one of its process, else the one of its
// number that is not locked. None for a number without a table.
std::optional<DeliveryOrderRow> FindDeliveryRowForTable(int table_number);

// files/archive/c<client>.000: how many orders the client placed, their total, and the last three,
// newest first (a time of 0 is an empty slot).
struct ClientOrderArchive {
  unsigned count = 0;
  double total = 0;
  std::array<ListaDetalhe, 3> orders;
  std::array<std::int64_t, 3> times{};
};
std::string ClientOrderArchivePath(int client);
ClientOrderArchive LoadClientOrderArchive(int client);
// The server's lock under which a terminal reads, raises and writes a client's archive.
std::string ClientOrderArchiveLock(int client);
// Puts the lines in front of the last two orders, and counts them, under the client's lock. An
// archive that another terminal holds for long is left as it is, and the operator told.
void SaveClientOrderArchive(int client, const ListaDetalhe& lines);

// Hours, minutes and seconds today (tomorrow when that is over 40000 seconds ago), in local seconds
// since 1970.
std::int64_t ParseDeliveryTime(std::string_view text);
// The time of day, "%d:%02d:%02d".
std::string FormatDeliveryTime(std::int64_t seconds);

// Records one delivered order of a closing run in fdocorder, and takes it out of gtrldlvr. Nothing
// for a temporary number, an order that is not there, or a process without a document.
void UpdateDeliveryOrderRecord(int process, int run, int count);
