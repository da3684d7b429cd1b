// What a press in the product file costs with a catalogue of 50,000 products: the shown product
// read by key and its changed row written back into the edit session's working copy. Against
// SQLite in memory doing the same by its primary key with prepared statements.

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure.h"
#include "screen/table_lists.h"
#include "screen/widgets/lista.h"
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
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT order_code, name, price FROM product WHERE code = ?", -1, &select,
                     nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE product SET price = ? WHERE code = ?", -1, &update, nullptr);

  const EditSession session(gtrlmart);
  std::minstd_rand ours_random(5);
  std::minstd_rand theirs_random(5);
  double price = 1.0;
  const double ratio = TimeRatio(
      [&] {
        const int code = static_cast<int>(ours_random() % kProducts) + 1;
        ProductRow product = gtrlmart.FindByKey(code).value();
        product.price1 = price += 0.01;
        if (!gtrlmart.Update(product)) throw std::runtime_error("update");
      },
      [&] {
        const int code = static_cast<int>(theirs_random() % kProducts) + 1;
        sqlite3_bind_int(select, 1, code);
        if (sqlite3_step(select) != SQLITE_ROW) throw std::runtime_error("select");
        sqlite3_reset(select);
        sqlite3_bind_double(update, 1, price += 0.01);
        sqlite3_bind_int(update, 2, code);
        sqlite3_step(update);
        sqlite3_reset(update);
      });
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(select);
  sqlite3_finalize(update);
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
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT code, short_name FROM product ORDER BY short_name", -1, &select,
                     nullptr);
  Lista list;
  const double ratio = TimeRatio(
      [&] {
        FillListaCodeName(list, gtrlmart, "short_name", true);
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
