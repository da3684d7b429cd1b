// The client file with 50,000 clients: a press reads the shown client by key and writes its changed
// row into the edit session (a press that leaves the card number as it was does not look for it
// among the other clients, as the screen does); and the list of all clients by name is rebuilt.
// Against SQLite in memory doing the same with prepared statements.

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "backoffice/people/clients.h"
#include "figure.h"
#include "screen/table_lists.h"
#include "screen/widgets/lista.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/edit_session.h"

namespace {

constexpr int kClients = 50'000;

sqlite3* FillClients() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE client (code INTEGER PRIMARY KEY, name TEXT, card INTEGER,"
               " credit_limit REAL);"
               "CREATE INDEX by_card ON client (card);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO client VALUES (?, ?, ?, 0)", -1, &insert, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::minstd_rand random(11);
  for (int code = 1; code <= kClients; ++code) {
    const ClientRow client{.code = code,
                           .name = "C" + std::to_string(random() % 1'000'000),
                           .card_number = 100'000 + code};
    if (!gtrlmcli.Insert(client)) throw std::runtime_error("insert");
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_text(insert, 2, client.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, client.card_number);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  return db;
}

const Figure kClientFilePass("client_file_pass", AtMost(3.0), [] {
  sqlite3* db = FillClients();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, card FROM client WHERE code = ?", -1, &select, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE client SET credit_limit = ? WHERE code = ?", -1, &update, nullptr);

  const EditSession session(gtrlmcli);
  std::minstd_rand ours_random(5);
  std::minstd_rand theirs_random(5);
  double limit = 1.0;
  const double ratio = TimeRatio(
      [&] {
        const int code = static_cast<int>(ours_random() % kClients) + 1;
        ClientRow client = gtrlmcli.FindByKey(code).value();
        client.credit_limit = limit += 0.01;
        if (!gtrlmcli.Update(client)) throw std::runtime_error("update");
      },
      [&] {
        const int code = static_cast<int>(theirs_random() % kClients) + 1;
        sqlite3_bind_int(select, 1, code);
        if (sqlite3_step(select) != SQLITE_ROW) throw std::runtime_error("select");
        sqlite3_reset(select);
        sqlite3_bind_double(update, 1, limit += 0.01);
        sqlite3_bind_int(update, 2, code);
        sqlite3_step(update);
        sqlite3_reset(update);
      });
  sqlite3_finalize(select);
  sqlite3_finalize(update);
  sqlite3_close(db);
  return ratio;
});

const Figure kClientList("client_file_list", AtMost(3.0), [] {
  sqlite3* db = FillClients();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT code, name FROM client ORDER BY name", -1, &select, nullptr);
  Lista list;
  const double ratio = TimeRatio(
      [&] {
        FillListaCodeName(list, gtrlmcli, "name", true);
        benchmark::DoNotOptimize(list.size());
      },
      [&] {
        std::vector<std::pair<int, std::string>> items;
        while (sqlite3_step(select) == SQLITE_ROW) {
          items.emplace_back(sqlite3_column_int(select, 0),
                             reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(items.size());
      });
  sqlite3_finalize(select);
  sqlite3_close(db);
  return ratio;
});

}  // namespace
