/*
 * Turns the current process into a server and fills in the rows that the figures work with. The
 * terminal and network numbers and a till are in place before the network is joined; the area,
 * tax, product and waiter rows follow, and the table list is built last.
 */
#include "lone_server.h"

#include <string>

#include "app/site_network.h"
#include "core/settings.h"
#include "service/tables/table_image.h"
#include "support/free_net.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

void StartLoneServer(int products, int waiter) {
  POSTO = kServerTerminal;
  NetworkNumber = FreeNetNumber();
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Till 1"}));
  JoinTerminalNetwork();
  static_cast<void>(gtrltloc.Insert(
      {.code = 1, .tables = "1:200", .mloc_autf = AreaOption::kFastTableLoading, .price_type = 1}));
  static_cast<void>(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
  // Product 3, for example, has order code 3, the short name P3 and a price of 4.50.
  for (int product = 1; product <= products; ++product) {
    static_cast<void>(gtrlmart.Insert({.code = product,
                                       .order_code = product,
                                       .short_name = "P" + std::to_string(product),
                                       .table_tax = 2,
                                       .price1 = 1.5 * product,
                                       .forsale = true}));
  }
  static_cast<void>(gtrlmemp.Insert({.code = waiter, .name = "Ana", .table_group = "1:200"}));
  BuildTableListAtStartup();
}
