/*
 * Times the work of a master file's screen against SQLite statements given by the caller. Both
 * timing functions prepare their statements once, outside the timed calls, and reset them after
 * each run so that they can run again. The database stays the caller's; only the statements are
 * finalized here.
 */
#include "master_file_figures.h"

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "figure.h"
#include "screen/table_lists.h"
#include "screen/widgets/lista.h"

namespace {

sqlite3_stmt* Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  // The pointer stays null when SQLite can't compile the text, which is how a failure is noticed.
  if (statement == nullptr) throw std::runtime_error("prepare");
  return statement;
}

}  // namespace

double TimeFilePress(int rows, const std::function<void(int code, double value)>& ours, sqlite3* db,
                     std::string_view select_sql, std::string_view update_sql) {
  sqlite3_stmt* select = Prepare(db, select_sql);
  sqlite3_stmt* update = Prepare(db, update_sql);
  std::minstd_rand ours_random(5);
  // The same seed gives both sides the same sequence of codes, while separate generators let each
  // side advance by its own number of calls.
  std::minstd_rand theirs_random(5);
  double value = 1.0;
  const double ratio =
      TimeRatio([&] { ours(static_cast<int>(ours_random() % rows) + 1, value += 0.01); },
                [&] {
                  // With 10,000 rows the remainder is 0 to 9,999 and the code 1 to 10,000; `rows`
                  // must not be zero.
                  const int code = static_cast<int>(theirs_random() % rows) + 1;
                  sqlite3_bind_int(select, 1, code);
                  if (sqlite3_step(select) != SQLITE_ROW) throw std::runtime_error("select");
                  sqlite3_reset(select);
                  sqlite3_bind_double(update, 1, value += 0.01);
                  sqlite3_bind_int(update, 2, code);
                  sqlite3_step(update);
                  sqlite3_reset(update);
                });
  sqlite3_finalize(select);
  sqlite3_finalize(update);
  return ratio;
}

double TimeListRebuild(const tabela& table, std::string_view name_field, sqlite3* db,
                       std::string_view select_sql) {
  sqlite3_stmt* select = Prepare(db, select_sql);
  Lista list;
  const double ratio = TimeRatio(
      [&] {
        FillListaCodeName(list, table, name_field, true);
        benchmark::DoNotOptimize(list.size());
      },
      [&] {
        std::vector<std::pair<int, std::string>> items;
        while (sqlite3_step(select) == SQLITE_ROW) {
          // SQLite's text pointer lasts only until the next step or reset, so the name is copied
          // into a string; the column must not be NULL.
          items.emplace_back(sqlite3_column_int(select, 0),
                             reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(items.size());
      });
  sqlite3_finalize(select);
  return ratio;
}
