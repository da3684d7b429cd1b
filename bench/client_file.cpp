// The client file with 50,000 clients: a press reads the shown client by key and writes its changed
// row into the edit session (a press that leaves the card number as it was does not look for it
// among the other clients, as the screen does); and the list of all clients by name is rebuilt.
// Against SQLite in memory doing the same with prepared statements.

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <string>

#include "figure.h"
#include "master_file_figures.h"
#include "shop/clients.h"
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
  const EditSession session(gtrlmcli);
  const double ratio = TimeFilePress(
      kClients,
      [](int code, double limit) {
        ClientRow client = gtrlmcli.FindByKey(code).value();
        client.credit_limit = limit;
        if (!gtrlmcli.Update(client)) throw std::runtime_error("update");
      },
      db, "SELECT name, card FROM client WHERE code = ?",
      "UPDATE client SET credit_limit = ? WHERE code = ?");
  sqlite3_close(db);
  return ratio;
});

const Figure kClientList("client_file_list", AtMost(3.0), [] {
  sqlite3* db = FillClients();
  const double ratio =
      TimeListRebuild(gtrlmcli, "name", db, "SELECT code, name FROM client ORDER BY name");
  sqlite3_close(db);
  return ratio;
});

}  // namespace
