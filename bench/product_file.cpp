// What a press in the product file costs with a catalogue of 50,000 products: the shown product
// read by key and its changed row written back into the edit session's working copy. Against
// SQLite in memory doing the same by its primary key with prepared statements.

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <string>

#include "figure.h"
#include "master_file_figures.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"

namespace {

constexpr int kProducts = 50'000;

const Figure kProductFile("product_file_pass", AtMost(3.0), [] {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE product (code INTEGER PRIMARY KEY, order_code INTEGER, name TEXT,"
               " price REAL);"
               "CREATE INDEX by_order ON product (order_code);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO product VALUES (?, ?, 'Product', 1.0)", -1, &insert, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int code = 1; code <= kProducts; ++code) {
    ProductRow product;
    product.code = product.order_code = code;
    product.family_code = 101 + code % 50;
    product.short_name = product.name = "Product";
    product.price1 = 1.0;
    product.forsale = true;
    if (!gtrlmart.Insert(product)) throw std::runtime_error("insert");
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_int(insert, 2, code);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  const EditSession session(gtrlmart);
  const double ratio = TimeFilePress(
      kProducts,
      [](int code, double price) {
        ProductRow product = gtrlmart.FindByKey(code).value();
        product.price1 = price;
        if (!gtrlmart.Update(product)) throw std::runtime_error("update");
      },
      db, "SELECT order_code, name, price FROM product WHERE code = ?",
      "UPDATE product SET price = ? WHERE code = ?");
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ratio;
});

// Rebuilding the product file's list of 50,000 products by short name, as after a new product or a
// change of filter. Against SQLite sorting the same names into a vector.
const Figure kProductList("product_file_list", AtMost(3.0), [] {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE product (code INTEGER PRIMARY KEY, short_name TEXT)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO product VALUES (?, ?)", -1, &insert, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::minstd_rand random(7);
  for (int code = 1; code <= kProducts; ++code) {
    ProductRow product;
    product.code = code;
    product.short_name = "P" + std::to_string(random() % 1'000'000);
    if (!gtrlmart.Insert(product)) throw std::runtime_error("insert");
    sqlite3_bind_int(insert, 1, code);
    sqlite3_bind_text(insert, 2, product.short_name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  const double ratio = TimeListRebuild(gtrlmart, "short_name", db,
                                       "SELECT code, short_name FROM product ORDER BY short_name");
  sqlite3_close(db);
  return ratio;
});

}  // namespace
