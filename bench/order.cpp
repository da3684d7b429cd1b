// A request of five lines registered on an open table and stored durably, with its table image and
// summary, against a bare append of the image's bytes to a file and its sync. The server here is a
// lone one, in a site of its own.

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "app/site_network.h"
#include "core/settings.h"
#include "figure.h"
#include "service/tables/table_image.h"
#include "support/free_net.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kWaiter = 7;
constexpr int kTable = 12;

ListaDetalhe FiveLines() {
  ListaDetalhe request;
  for (int product = 1; product <= 5; ++product) {
    request.AppendAndRecompute(LinhaDetalhe::CreateForProduct(product, 1, 1.5 * product, kWaiter));
  }
  return request;
}

const Figure kOrder("order", AtMost(5.0), [] {
  TemporarySite site;
  POSTO = kServerTerminal;
  NetworkNumber = FreeNetNumber();
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Till 1"}));
  JoinTerminalNetwork();
  static_cast<void>(gtrltloc.Insert(
      {.code = 1, .tables = "1:200", .mloc_autf = AreaOption::kFastTableLoading, .price_type = 1}));
  static_cast<void>(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
  for (int product = 1; product <= 5; ++product) {
    static_cast<void>(gtrlmart.Insert({.code = product,
                                       .order_code = product,
                                       .short_name = "P" + std::to_string(product),
                                       .table_tax = 2,
                                       .price1 = 1.5 * product,
                                       .forsale = true}));
  }
  static_cast<void>(gtrlmemp.Insert({.code = kWaiter, .name = "Ana", .table_group = "1:200"}));
  BuildTableListAtStartup();
  Mesa& table = *FindMesa(kTable);
  static_cast<void>(table.Open(kWaiter, 2, 1000));  // Numbered already.
  ListaDetalhe first = FiveLines();
  if (table.AddRequest(first, kWaiter, 0, 0, 0, false) != RequestResult::kOk) {
    throw std::runtime_error("request");
  }

  const Bytes image = *table.Pack();
  const int file = ::open("appended.bin", O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (file < 0) throw std::runtime_error("open");
  const double ratio = TimeRatio(
      [&] {
        // Each request finds the table as the first left it, so that every image is alike.
        table.lines.FreeLines();
        // The request is answered only once its table is stored.
        ListaDetalhe request = FiveLines();
        if (table.AddRequest(request, kWaiter, 0, 0, 0, false) != RequestResult::kOk) {
          throw std::runtime_error("request");
        }
      },
      [&] {
        if (::write(file, image.data(), image.size()) != static_cast<ssize_t>(image.size()) ||
            ::fdatasync(file) != 0) {
          throw std::runtime_error("append");
        }
      });
  ::close(file);
  return ratio;
});

}  // namespace
