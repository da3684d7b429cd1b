/*
 * Fills the dictionary tables and the list of table records that the tests work on. The
 * constructor adds the employees and signs in kWaiter; a test then calls Area, which creates
 * records, before Open, which looks one up. That list outlives the fixture, so the destructor
 * empties it for the next test. The widget helpers look at the topmost window and need a screen to
 * be showing.
 */
#pragma once

// A site with areas of tables and two employees who have clocked in, for the tests of the table
// choice, the table map and the reservations. Tables are opened in memory, as their images
// would leave them.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/clock.h"
#include "core/set.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "service/tables/mesa.h"
#include "shop/access_options.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

class TableSite : public testing::Test {
 protected:
  static constexpr int kWaiter = 1;
  static constexpr int kOtherWaiter = 2;
  // Both employees have this level, so Deny takes an option from both.
  static constexpr int kLevel = 1;

  TableSite() {
    EXPECT_TRUE(gtrlmemp.Insert({.code = kWaiter,
                                 .name = "Ana",
                                 .internal_name = "Ana",
                                 .category = kLevel,
                                 .table_group = "1:999"}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kOtherWaiter,
                                 .name = "Rui",
                                 .internal_name = "Rui",
                                 .category = kLevel,
                                 .table_group = "1:999"}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kWaiter, .numero = 1}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kOtherWaiter, .numero = 1}));
    SetSessionEmployee(kWaiter, false);
  }
  ~TableSite() override { ClearTableList(); }

  // Writes the area's row and adds a closed record for each number: "1:5,9001" gives six tables.
  static void Area(int code, std::string_view tables, Flags<AreaOption> options = {}) {
    EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = code,
                                         .description = "Area " + std::to_string(code),
                                         .tables = std::string(tables),
                                         .mloc_autf = options,
                                         .price_type = 1}));
    for (const int number : Set(tables)) {
      auto table = std::make_unique<Mesa>();
      table->Reset(number, code, false);
      // Reset is not given the options, so the flag is set from them here.
      table->self_consumption = options.Has(AreaOption::kSelfConsumptionArea);
      AddMesa(std::move(table));
    }
  }

  // The number must lie in an area laid out earlier, since the record found is used at once. The
  // reference is to that record itself, so a test can go on changing it.
  static Mesa& Open(int number, int employee = kWaiter, double total = 10, int people = 2) {
    Mesa& table = *FindMesa(number);
    table.state.open = true;
    table.state.times_opened = 1;
    // Twenty minutes ago, 20 * 60 = 1200 seconds, so the table has a time open to show.
    table.state.opened_at = Now() - 20 * 60;
    table.opening.opening_emp = employee;
    table.opening.persons = people;
    table.opening.total = total;
    return table;
  }

  static void TerminalKey(std::string_view key, std::string_view text) {
    EXPECT_TRUE(gtrlsc01.InsertOrUpdate({POSTO, std::string(key), std::string(text), 0}));
  }
  static void SiteKey(std::string_view key, int value) {
    EXPECT_TRUE(gtrlsc01.InsertOrUpdate({kWholeSite, std::string(key), "", value}));
  }
  // The level may not use the option.
  static void Deny(AccessOption option) {
    // Works whether or not the row exists; a test can later allow the option by updating the same
    // row.
    EXPECT_TRUE(gtrlaccs.InsertOrUpdate(
        {.group_code = kLevel, .access_id = static_cast<int>(option), .allow = 0}));
  }

  // The widget of the topmost window that answers the code; null when there is none.
  static Grob* WidgetWithCode(CommandCode code) {
    const auto windows = ShownWindows();
    if (windows.empty()) return nullptr;
    for (Grob* widget : windows.back()->widgets()) {
      // A hidden widget with the code is passed over and the search goes on.
      if (widget->code() == code && widget->visible()) return widget;
    }
    return nullptr;
  }
  static void TouchCode(Operator& person, CommandCode code) {
    Grob* widget = WidgetWithCode(code);
    // Ends this helper on a missing widget, before the null pointer would be used; the calling
    // test goes on.
    ASSERT_NE(widget, nullptr) << "No widget answers " << code;
    person.Touch(widget->area().centre());
  }

  // Members are built in this order and before the constructor's body, so the clock stands before
  // the site is made and the site before rows are inserted.
  TestClock clock;
  TemporarySite site;
};
