#pragma once

// A lone server of a site with a small catalogue, one area of tables and a waiter who has clocked
// in, for the tests of tables and requests.

#include <gmock/gmock.h>

#include "core/settings.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "support/catalogue_fixture.h"
#include "support/network_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

class TableTest : public CatalogueTest {
 protected:
  static constexpr int kCoffee = 101;
  static constexpr int kWine = 102;

  TableTest() {
    Product(kCoffee, 1.50);
    Product(kWine, 10.00);
    EXPECT_TRUE(gtrlmemp.Insert({.code = kWaiter, .name = "Ana", .table_group = "1:50"}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kWaiter, .numero = 1}));
  }

  // A table of the area as the start-up makes it.
  static Mesa& FreshTable(int number, int area = kArea) {
    auto table = std::make_unique<Mesa>();
    table->Reset(number, area, false);
    return AddMesa(std::move(table));
  }

  static ListaDetalhe Request(std::initializer_list<std::pair<int, double>> products) {
    ListaDetalhe request;
    for (const auto& [product, quantity] : products) {
      const double price = gtrlmart.RowOrEmpty(product).price1;
      request.AppendAndRecompute(LinhaDetalhe::CreateForProduct(product, quantity, price, kWaiter));
    }
    return request;
  }

  static std::vector<std::pair<int, double>> Quantities(const Mesa& table) {
    std::vector<std::pair<int, double>> found;
    for (const LinhaDetalhe& line : table.lines.lines)
      found.emplace_back(line.product_code, line.qnt);
    return found;
  }

  // Lets the server handle what waits in its queue, such as the release of a lock.
  void Settle() { network.clock.RunForMs(100); }

  NetworkSite network;
  TemporarySite& site = network.site;
};
