/*
 * Seeds shared catalogue tables and builds order lines and tables on top of them. The constructor
 * stores one area and one tax row, and the static helpers then add products, menus and tables, or
 * compose lines in memory without storing them. A product named in a line is best saved first,
 * since the line is created from its code.
 */
#pragma once

// A small catalogue, with one area and its tables, for the tests of order lines.

#include <gmock/gmock.h>

#include <initializer_list>
#include <memory>

#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

class CatalogueTest : public testing::Test {
 protected:
  static constexpr int kArea = 1;
  static constexpr int kWaiter = 7;

  CatalogueTest() {
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea, .tables = "1:50", .price_type = 1}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
  }
  // Tables made by Table() live in the shared list, not in the fixture, so they are cleared before
  // the next test.
  ~CatalogueTest() override { ClearTableList(); }

  static ProductRow Product(int code, double price, ProductType type = ProductType::kNormal) {
    const ProductRow row{.code = code,
                         .order_code = code,
                         .short_name = "P" + std::to_string(code),
                         .table_tax = 2,
                         .price1 = price,
                         .product_type = type,
                         .forsale = true};
    gtrlmart.InsertOrUpdate(row);  // False when nothing changed.
    return row;
  }
  static void Save(const ProductRow& row) { gtrlmart.InsertOrUpdate(row); }

  // Each position a list of {product, extra price}.
  static void Menu(int code, double price,
                   std::initializer_list<std::initializer_list<std::pair<int, double>>> positions) {
    Product(code, price);
    int position = 0;
    // Positions count from 1 in the order given: {{{103, 0}, {104, 1.5}}, {{105, 0}}} stores 103
    // and 104 at position 1 and 105 at position 2.
    for (const auto& choices : positions) {
      ++position;
      for (const auto& [product, extra] : choices) {
        EXPECT_TRUE(gtrlprom.Insert(
            {.menu_code = code, .product_pos = position, .product_code = product, .cost = extra}));
      }
    }
  }

  static Mesa& Table(int number, int area = kArea) {
    auto table = std::make_unique<Mesa>();
    table->state.number = number;
    table->state.area = area;
    // The number and area are set before ownership passes to the list; the reference returned is
    // the list's.
    return AddMesa(std::move(table));
  }

  static LinhaDetalhe Line(int product, double quantity, double price, int table = 0) {
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product, quantity, price, kWaiter);
    line.operation = 1;
    // The rate that the constructor stored under code 2, which Product() gives its rows.
    line.tax = 23;
    line.warehouse_code = 1;
    line.relation_time = "00:00";
    line.operation_time = "20:15";
    line.table = table;
    return line;
  }

  static ListaDetalhe List(std::initializer_list<LinhaDetalhe> lines) {
    ListaDetalhe list;
    list.lines = lines;
    return list;
  }
};
