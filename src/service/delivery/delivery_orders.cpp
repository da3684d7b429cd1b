/*
 * Hands out numbers for orders that have no process yet, finds the delivery row of a table, and
 * turns promised times into seconds and back. It also keeps one archive file per client, holding a
 * running count and total of orders and the lines of the latest ones. Saving loads that file
 * again, puts the new order in front and replaces the file, all under a lock named after the
 * client.
 */
#include "service/delivery_orders.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "network/document_counters.h"
#include "network/lock_client.h"
#include "service/tables/mesa.h"

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kTomorrowAfter = 40000;

std::int64_t MidnightOf(std::int64_t seconds) { return seconds - seconds % kDaySeconds; }

}  // namespace

std::optional<int> NewTemporaryOrderNumber() {
  const std::optional<std::int64_t> value = GetCounterForCurrentSeries(kTemporaryOrderCounter, 1);
  if (!value) return std::nullopt;
  // Counter value 0 gives -2 and 5 gives -7, so these numbers stay apart from positive process
  // numbers, which OrdersOf requires.
  return static_cast<int>(-2 - *value);
}

std::optional<DeliveryOrderRow> FindDeliveryRowForTable(int table_number) {
  const Mesa* table = FindMesa(table_number);
  if (table == nullptr) return std::nullopt;
  // An open table is matched by its process alone; otherwise the first unlocked row with its
  // number is taken.
  if (table->is_open()) return gtrldlvr.FindByKey(table->opening.process);
  for (const DeliveryOrderRow& row : gtrldlvr) {
    if (row.mesa == table_number && !row.lock) return row;
  }
  return std::nullopt;
}

std::string ClientOrderArchivePath(int client) { return Format("files\\archive\\c%d.000", client); }

ClientOrderArchive LoadClientOrderArchive(int client) {
  ClientOrderArchive archive;
  const std::optional<std::string> contents = ReadWholeFile(ClientOrderArchivePath(client));
  // A missing file or a short header yields an empty archive, so a client's first order starts
  // from zero.
  if (!contents) return archive;
  ByteReader reader(AsBytes(*contents));
  const std::uint32_t count = reader.U32();
  const double total = reader.Double();
  if (!reader.ok()) return archive;
  archive.count = count;
  archive.total = total;
  for (std::size_t i = 0; i < archive.orders.size(); ++i) {
    const std::uint32_t time = reader.U32();
    ListaDetalhe lines;
    // A damaged entry ends the reading but keeps the entries before it; the time is set only once
    // its lines were read, so the two stay paired.
    if (!reader.ok() || !lines.Deserialize(reader)) break;
    archive.times[i] = time;
    archive.orders[i] = std::move(lines);
  }
  return archive;
}

std::string ClientOrderArchiveLock(int client) { return Format("CLIORDERS%d", client); }

void SaveClientOrderArchive(int client, const ListaDetalhe& lines) {
  const std::int64_t now = Now();
  const double value = lines.TotalValue();
  // Read, raised and written while this terminal holds the client's lock, so that two terminals
  // closing orders of one client at once each count on what the other wrote.
  const bool held = ChangeUnderLock(ClientOrderArchiveLock(client), [&] {
    const ClientOrderArchive before = LoadClientOrderArchive(client);
    ByteWriter file;
    // Count and total go on over every order saved, though just the new one and the two before it
    // keep their lines.
    file.U32(before.count + 1).Double(before.total + value);
    const auto entry = [&](std::int64_t time, const ListaDetalhe& order) {
      file.U32(static_cast<std::uint32_t>(time));
      if (!order.Serialize(file)) file.U32(0);
    };
    entry(now, lines);
    entry(before.times[0], before.orders[0]);
    entry(before.times[1], before.orders[1]);
    NetMakeDir("files\\archive");
    if (!ReplaceFile(ClientOrderArchivePath(client), AsText(file.bytes()))) {
      LogMessage(LogClass::kDeliv, 1, "The order archive of client %d could not be written",
                 client);
    }
  });
  if (!held) {
    LogMessage(LogClass::kDeliv, 1, "The order archive of client %d was held by another terminal",
               client);
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("The order archive of client %d was being written on another "
                                   "terminal: this order was not counted in it.",
                                   client));
  }
}

std::int64_t ParseDeliveryTime(std::string_view text) {
  const std::int64_t now = Now();
  std::int64_t time = MidnightOf(now) + ParseHmsToSeconds(text);
  // At 23:00 (82800), "0:30" is 1800, below 42800, and so means tomorrow. At 14:00, "13:00" stays
  // today although it has passed.
  if (time < now - kTomorrowAfter) time += kDaySeconds;
  return time;
}

std::string FormatDeliveryTime(std::int64_t seconds) {
  // The second remainder brings negative seconds into the day: -60 becomes 86340, shown as
  // 23:59:00.
  const std::int64_t of_day = ((seconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
  return Format("%d:%02d:%02d", static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                static_cast<int>(of_day % 60));
}
