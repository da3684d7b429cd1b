// What every order line asks of a catalogue of 50,000 products: the product of a request code and
// of a bar code, and whether it is excluded where it is ordered. Against SQLite in memory finding
// the row by an indexed column, with a prepared statement.

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <string>

#include "core/format.h"
#include "figure.h"
#include "shop/bar_codes.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Fills the product table and an in-memory SQLite table with the same codes, bar codes and
// families, then times the shop's look-ups against two prepared selects. Both sides draw the same
// products and format the bar code inside the timed part, so that cost falls on each. The
// exclusion check has no counterpart in SQLite and counts wholly against the shop's side.
constexpr int kProducts = 50'000;

// Pads the product to nine digits, so product 42 gives 560000000042. The fill and both timed sides
// must use the same form, or the bar code is not found.
std::string BarCodeOf(int product) { return Format("560%09d", product); }

const Figure kCatalogueLookup("catalogue_lookup", AtMost(2.0), [] {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE product (code INTEGER PRIMARY KEY, order_code INTEGER, bar_code TEXT,"
               " family INTEGER, forsale INTEGER, deleted INTEGER);"
               "CREATE INDEX by_order ON product (order_code);"
               "CREATE INDEX by_bar ON product (bar_code);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO product VALUES (?, ?, ?, ?, 1, 0)", -1, &insert, nullptr);
  // One transaction around the whole fill spares SQLite a commit for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int code = 1; code <= kProducts; ++code) {
    ProductRow product;
    product.code = code;
    product.order_code = code;
    // Spreads the products over families 101 to 150: code 49 gets 150 and code 50 gets 101.
    product.family_code = 101 + code % 50;
    product.short_name = "Product";
    product.bar_code = BarCodeOf(code);
    product.forsale = true;
    if (!gtrlmart.Insert(product)) throw std::runtime_error("insert");
    const std::string bar_code = BarCodeOf(code);
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_int(insert, 2, code);
    // SQLITE_TRANSIENT makes SQLite copy the text; the binding outlasts the reset, while the
    // string ends with this pass of the loop.
    sqlite3_bind_text(insert, 3, bar_code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, product.family_code);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  gtrlexcl.Insert({2, ExclusionKind::kArea, 7, ExcludedEntity::kProduct});
  sqlite3_stmt* by_order = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT code FROM product WHERE order_code = ? AND forsale AND NOT deleted",
                     -1, &by_order, nullptr);
  sqlite3_stmt* by_bar = nullptr;
  sqlite3_prepare_v2(db, "SELECT code, family FROM product WHERE bar_code = ? AND NOT deleted", -1,
                     &by_bar, nullptr);

  std::minstd_rand ours_random(5);
  std::minstd_rand theirs_random(5);
  const double ratio = TimeRatio(
      [&] {
        const int code = static_cast<int>(ours_random() % kProducts) + 1;
        const int product = FindSaleProductByRequestCode(code);
        const BarCodeMatch scanned = FindProductByBarCode(BarCodeOf(code), false);
        benchmark::DoNotOptimize(product + scanned.product_code);
        // Uses the product that the request code gave, so the check follows from the look-up as it
        // does for an order line.
        benchmark::DoNotOptimize(IsEmployeeOrProductExcluded(product, 101, 2, 1));
      },
      [&] {
        const int code = static_cast<int>(theirs_random() % kProducts) + 1;
        sqlite3_bind_int(by_order, 1, code);
        // Each code drawn lies within 1 to 50,000 and was inserted, so a missing row means that
        // the fill failed; its own steps are not checked.
        if (sqlite3_step(by_order) != SQLITE_ROW) throw std::runtime_error("select");
        benchmark::DoNotOptimize(sqlite3_column_int(by_order, 0));
        // A statement must be reset before it can be bound again for the next turn.
        sqlite3_reset(by_order);
        const std::string bar_code = BarCodeOf(code);
        sqlite3_bind_text(by_bar, 1, bar_code.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(by_bar) != SQLITE_ROW) throw std::runtime_error("select");
        benchmark::DoNotOptimize(sqlite3_column_int(by_bar, 1));
        sqlite3_reset(by_bar);
      });
  // The statements go before the connection, because sqlite3_close refuses to close while any is
  // still open.
  sqlite3_finalize(by_order);
  sqlite3_finalize(by_bar);
  sqlite3_close(db);
  return ratio;
});

}  // namespace
