// A request of five lines registered on an open table and stored durably, with its table image and
// summary, against a bare append of the image's bytes to a file and its sync. The server here is a
// lone one, in a site of its own.

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "figure.h"
#include "lone_server.h"
#include "service/tables/table_image.h"
#include "support/temporary_site.h"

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
  StartLoneServer(5, kWaiter);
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
