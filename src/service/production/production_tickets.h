#pragma once

// Production tickets: the lines of a request, or of a cancellation, sent to the printers and
// kitchen screens of their printing zones. The lines are sorted into the 100 zones by their
// products' `print_zone`, cut into tickets by each zone's grouping mode and laid out from the
// request template and the request layout. A request-data device (a kitchen screen) receives the
// ticket's lines in a device message instead of a print job.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "printing/print_job.h"
#include "service/lines/lista_detalhe.h"

struct DocumentPrintRecord;
struct FechoMesa;
struct Mesa;

inline constexpr int kProductionZones = 100;

// The request kinds of a send and of a ticket.
enum class RequestKind {
  kUnregistered = 0,  // Lines still being typed: only request-data devices take them.
  kRequest = 1,
  kCancellation = 2,
  kCancellationWithWaste = 3,
};
inline bool IsCancellationKind(int kind) {
  return kind == static_cast<int>(RequestKind::kCancellation) ||
         kind == static_cast<int>(RequestKind::kCancellationWithWaste);
}

// The first word of a request-data device message.
inline constexpr std::uint32_t kRequestDataMessage = 3;
inline constexpr std::size_t kRequestDataHeaderSize = 64;
inline constexpr std::size_t kRequestDataNameSize = 48;

// One ticket being built for one printer.
struct RequestJob {
  ListaDetalhe lines;  // Copies of every line and add-on put on the ticket, without add-on lists.
  PrintJob job;
  int kind = 0;

  // Appends a copy of the line's data alone.
  void AddLine(const LineData& line);
  void Clear();
  // To a request-data device as the request-data message, else as a print job.
  void Send(int printer, DocumentPrintRecord& record);
};

// The request-data message of a ticket: kind 3, table, process, the ticket's kind, the table's
// display name in 48 bytes, then the packed lines.
Bytes RequestDataMessage(const DocumentPrintRecord& record, const RequestJob& ticket);

// `kind` is the line kind of the request (a sale, a cancellation), forced to kUnregistered by
// `unregistered`; the price factor converts the prices shown in `vc`. With a record of its own, the
// caller's fields that a send does not fill stay as they are. The table's request count follows
// what its card printers have printed.
void SendRequestToProduction(Mesa& table, ListaDetalhe& lines, int employee, int origin, int kind,
                             double price_factor, bool unregistered,
                             const DocumentPrintRecord* record, std::string_view note);

// The steps that transfer notices share with the tickets (production_lines.cpp).

// The production copy: each line with its add-ons, where an add-on that is a product of its own
// (not of `product_type` 1, and known) becomes a line right after it; equal lines merged as
// MERGE_REQUEST says, else unless `do_not_group`. `earliest_expiry` is that of the planned
// products among the lines, 0 for none.
void PrepareProductionLines(const ListaDetalhe& source, ListaDetalhe& destination,
                            bool do_not_group, int* earliest_expiry, int expiry_base);

// The lines of each zone, as indexes into the copy, and those of zones marked "Secondary".
struct ZoneLists {
  std::array<std::vector<int>, kProductionZones> zones;
  std::vector<int> secondary;
  int macro_headers = 0;  // Appended to every zone.
};
ZoneLists DistributeLinesToZones(const ListaDetalhe& copy);

// The product's `print_sort_order`, 0 for an unknown product.
int PrintSortOrder(int product_code);

// A zero-price line of a production macro; with `same_zone`, a macro limited to its own zone does
// not count.
bool IsMacroHeaderLine(const LinhaDetalhe& line, bool same_zone);

// Prints the lines, sorted by their products' `print_sort_order`, each followed by its add-ons,
// in the request layout `line_type` (add-ons in `addon_type`). On a card printer `card_counter`
// counts the printed lines and add-ons are left out. `table_total` is shown as the sub-total of a
// card printer's last line.
void AddTicketLines(std::vector<LinhaDetalhe> lines, RequestJob& ticket, int line_type,
                    int addon_type, int* card_counter, int kind, double table_total);
