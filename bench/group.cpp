/*
 * Fills a table of the engine and an SQLite table with the same random rows, then times GroupTable
 * on the one against a GROUP BY statement on the other. The rows are written once, before the
 * timing starts. Both sides hand their results to the benchmark library, so that the compiler
 * can't drop the work.
 */
#include <sqlite3.h>

#include <random>

#include "figure.h"
#include "tabledb/query/operations.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kGroups = 500;

// Sums the amounts of 100,000 order lines by product, against SQLite in memory.
const Figure kGroup("group", AtMost(0.25), [] {
  tabela lines({{"product", field::N(6)}, {"amount", field::M(8, 2)}});
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE lines (product INTEGER, amount REAL)", nullptr, nullptr, nullptr);
  // One transaction around the inserts spares a commit for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO lines VALUES (?, ?)", -1, &insert, nullptr);
  std::mt19937 random(1);
  Record record = lines.NewRecord();
  for (int i = 0; i < kRows; ++i) {
    const int product = static_cast<int>(random() % kGroups);
    const double amount = static_cast<double>(random() % 10'000) / 100;
    record.SetInt(0, product);
    record.SetDouble(1, amount);
    lines.Append(record);
    // SQLite counts parameters from 1, the record's fields from 0.
    sqlite3_bind_int(insert, 1, product);
    sqlite3_bind_double(insert, 2, amount);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  sqlite3_stmt* group = nullptr;
  sqlite3_prepare_v2(db, "SELECT product, SUM(amount) FROM lines GROUP BY product", -1, &group,
                     nullptr);
  const GroupOperation operations[] = {GroupOperation::kGroup, GroupOperation::kSum};
  const double ratio = TimeRatio(
      [&] {
        const QueryResult sums = GroupTable(lines, operations);
        benchmark::DoNotOptimize(sums->size());
      },
      [&] {
        double total = 0;
        int groups = 0;
        while (sqlite3_step(group) == SQLITE_ROW) {
          total += sqlite3_column_double(group, 1);
          ++groups;
        }
        // Puts the statement back at its start, so that the next call runs the whole query again.
        sqlite3_reset(group);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(groups);
      });
  // sqlite3_close refuses a connection that still has unfinalized statements.
  sqlite3_finalize(group);
  sqlite3_close(db);
  return ratio;
});

}  // namespace
