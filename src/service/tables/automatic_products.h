#pragma once

// Products put on a table without being ordered: on its events (opening, closing on a terminal,
// closing on the server, a new business day), whenever another product is ordered, or in place of
// an ordered product during a happy hour. A rule may take its product from a source table, whose
// lines then give up that quantity.

#include <map>
#include <set>

#include "service/lines/lista_detalhe.h"
#include "service/tables/request_result.h"

struct Mesa;

enum class TableEvent : int {
  kOpening = 1,
  kClosing = 2,
  kClosingOnServer = 4,
  kNewBusinessDay = 8,
};
using TableEvents = Flags<TableEvent>;

// The automatic lines destined to each source table, by its number.
struct ListaTransf {
  std::map<int, ListaDetalhe> transfers;
  std::set<int> drained;  // The source tables that the taken lines left without any.

  void AddLine(int table_number, LinhaDetalhe line);
  // Takes over the transfers of `other`, whose source tables stay held, and leaves it empty.
  void Absorb(ListaTransf& other);
};

// Adds the rules' lines to the request: those of the events first, then those that the ordered
// lines bring. The source tables are checked and left locked; the request drains them only once
// its own lines were accepted (ApplySourceTableTransfers), or releases them.
// A trial (the customer's note of a redirected request) only looks at the source tables.
enum class SourceTables { kLock, kLookOnly };
RequestResult AddAutomaticProducts(TableEvents events, ListaDetalhe& request, int area,
                                   int employee_code, Mesa& table, ListaTransf& transfers,
                                   SourceTables sources = SourceTables::kLock);

// With `check_only`: locks every source table and checks that it holds the transfer's lines; on
// success they stay locked for the apply pass, else none is. Otherwise: takes the lines from the
// source tables, closes those left without lines, and stores and releases them.
RequestResult ApplySourceTableTransfers(Mesa& table, ListaTransf& transfers, int employee_code,
                                        bool check_only,
                                        SourceTables sources = SourceTables::kLock);
// The apply pass in two steps, for a request that stores its table and the source tables
// together: takes the lines from the source tables, which stay held, then, once they are stored,
// closes those left without lines and releases them all.
RequestResult TakeFromSourceTables(ListaTransf& transfers);
void FinishSourceTables(ListaTransf& transfers, int employee_code);
// Releases the source tables of a refused request unchanged.
void ReleaseSourceTables(ListaTransf& transfers);

// At the server's start-up, once a business day: the day's products on every open table, as a
// request of the employee who opened it (table_request.cpp).
void AddDailyProductsToOpenTables();
