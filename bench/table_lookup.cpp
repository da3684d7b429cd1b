// Finding a row by its key among 100,000, against SQLite in memory with a prepared statement.

#include <sqlite3.h>

#include <random>
#include <stdexcept>

#include "figure.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

namespace {

constexpr int kRows = 100'000;

struct ProductRow {
  // clang-format off
  TABLE_FIELDS(ProductRow,
    (int,         code,       N(8).Key()),
    (std::string, short_name, C(13)),
    (double,      price1,     M(8, 4)),
    (int,         family,     N(6)))
  // clang-format on
};

// The bound asks for a lookup in about a third of SQLite's time or less.
const Figure kLookup("lookup", AtMost(0.33), [] {
  Table<ProductRow> products;
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE product (code INTEGER PRIMARY KEY, short_name TEXT, price1 REAL,"
               " family INTEGER)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO product VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kRows; ++i) {
    // The keys run from 0 to 99,999 * 7 = 699,993.
    const int code = i * 7;  // Keys with gaps, as products have.
    if (!products.Insert({code, "Product", i * 0.01, i % 500})) throw std::runtime_error("insert");
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_text(insert, 2, "Product", -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 3, i * 0.01);
    sqlite3_bind_int(insert, 4, i % 500);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT code, short_name, price1, family FROM product WHERE code = ?", -1,
                     &select, nullptr);

  // A generator for each side, with the same seed: both look up the same sequence of keys, however
  // the runs of the two are interleaved.
  std::minstd_rand ours_random(3);
  std::minstd_rand theirs_random(3);
  const double ratio = TimeRatio(
      [&] {
        // Multiplying the drawn row number by 7 gives only keys that were inserted, so the row is
        // there to be read below. A draw of 3 looks up key 21, whose price is 0.03.
        const std::optional<ProductRow> row =
            products.FindByKey(static_cast<int>(ours_random() % kRows) * 7);
        benchmark::DoNotOptimize(row->price1);
      },
      [&] {
        sqlite3_bind_int(select, 1, static_cast<int>(theirs_random() % kRows) * 7);
        if (sqlite3_step(select) != SQLITE_ROW) throw std::runtime_error("select");
        // Both columns are fetched because our side returns a whole row, text included. This has
        // to come before the reset, which invalidates the text pointer.
        benchmark::DoNotOptimize(sqlite3_column_double(select, 2));
        benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
        sqlite3_reset(select);
      });
  // The statement must go before the connection, which can't be closed while one is left.
  sqlite3_finalize(select);
  sqlite3_close(db);
  return ratio;
});

}  // namespace
