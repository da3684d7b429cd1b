// A durable transaction of ten rows, against SQLite writing ahead with synchronous FULL, and the
// same transaction on a large table against a small one.

#include <sqlite3.h>

#include <random>
#include <stdexcept>

#include "figure.h"
#include "support/temporary_site.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kRowsPerTransaction = 10;

struct SaleRow {
  // clang-format off
  TABLE_FIELDS(SaleRow,
    (int,         process,  N(10).Key()),
    (std::string, product,  C(20)),
    (double,      quantity, N(6, 3)),
    (double,      price,    M(8, 4)),
    (int,         employee, N(6)))
  // clang-format on
};

// Replaces ten rows with keys below `rows` in one transaction, durable on return.
class OurSales {
 public:
  // Fills keys 0 to `rows` - 1 and writes the whole table out, so that the timed commits begin
  // from a saved file.
  OurSales(std::string name, int rows) : rows_(rows), sales_(TableInfo{.name = std::move(name)}) {
    for (int process = 0; process < rows; ++process) {
      if (!sales_.Insert({process, "Coffee", 1, 0.8, 7})) throw std::runtime_error("insert");
    }
    if (!sales_.SaveWholeFile()) throw std::runtime_error("save");
  }

  void Commit() {
    // Opened before the first change, so that all the changes below belong to it.
    Transaction transaction;
    for (int i = 0; i < kRowsPerTransaction; ++i) {
      // The remainder stays among the keys that the constructor inserted, so rows are replaced and
      // the table keeps its size however many runs are timed. A key may be drawn twice in one
      // transaction.
      const int process = static_cast<int>(random_() % rows_);
      static_cast<void>(sales_.InsertOrUpdate({process, "Tea", 2, 1.1 + i, 3}));
    }
    if (!transaction.Commit()) throw std::runtime_error("commit");
  }

 private:
  int rows_;
  Table<SaleRow> sales_;
  // The same seed as in `SqliteSales`, so that with equal row counts both sides replace the same
  // sequence of keys.
  std::minstd_rand random_{7};
};

class SqliteSales {
 public:
  explicit SqliteSales(int rows) {
    // A relative name: the file is made in the current folder.
    if (sqlite3_open("sales.sqlite", &db_) != SQLITE_OK) throw std::runtime_error("open");
    Run("PRAGMA journal_mode=WAL");
    // In WAL mode, FULL syncs the log at every commit, which makes SQLite's commit durable like
    // the one it is compared with.
    Run("PRAGMA synchronous=FULL");
    Run("CREATE TABLE sale (process INTEGER PRIMARY KEY, product TEXT, quantity REAL, price REAL,"
        " employee INTEGER)");
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO sale VALUES (?, ?, ?, ?, ?)", -1, &insert_,
                       nullptr);
    // One transaction around the whole filling; otherwise each insert would be a commit with a
    // sync of its own.
    Run("BEGIN");
    for (int process = 0; process < rows; ++process) Insert(process, "Coffee", 1, 0.8, 7);
    Run("COMMIT");
    rows_ = rows;
  }
  ~SqliteSales() {
    // `sqlite3_close` refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }

  void Commit() {
    Run("BEGIN");
    for (int i = 0; i < kRowsPerTransaction; ++i) {
      Insert(static_cast<int>(random_() % rows_), "Tea", 2, 1.1 + i, 3);
    }
    Run("COMMIT");
  }

 private:
  void Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sql);
    }
  }
  void Insert(int process, const char* product, double quantity, double price, int employee) {
    sqlite3_bind_int(insert_, 1, process);
    // SQLITE_STATIC makes no copy, so the text must outlive the step. The callers pass string
    // literals.
    sqlite3_bind_text(insert_, 2, product, -1, SQLITE_STATIC);
    sqlite3_bind_double(insert_, 3, quantity);
    sqlite3_bind_double(insert_, 4, price);
    sqlite3_bind_int(insert_, 5, employee);
    if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error("step");
    // The statement can't be bound again for the next row until it is reset.
    sqlite3_reset(insert_);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  int rows_ = 0;
  std::minstd_rand random_{7};
};

// The site comes first so that it exists before either store makes its files, and outlives both.
const Figure kCommit("commit", AtMost(1.0), [] {
  TemporarySite site;
  OurSales ours("files.data.sale", 1000);
  SqliteSales theirs(1000);
  return TimeRatio([&] { ours.Commit(); }, [&] { theirs.Commit(); });
});

// The large table has a thousand times the rows of the small one, yet its commit may take at most
// half as long again: the cost should follow the rows changed, not the rows held.
const Figure kCommitGrowth("commit-growth", AtMost(1.5), [] {
  TemporarySite site;
  OurSales large("files.data.large", 100'000);
  OurSales small("files.data.small", 100);
  return TimeRatio([&] { large.Commit(); }, [&] { small.Commit(); });
});

}  // namespace
