#pragma once

// A waiter at a terminal of the restaurant, who works the real request and payment screens by
// their captions, as DESIGN.md's tests read:
//
//   waiter.OpenTable(5).Press("Coffee").Request();
//   waiter.OpenTable(5).Close().Press("Cash").Press("OK");
//   EXPECT_THAT(waiter.Sees(), HasSubstr("Change"));
//
// One table is open at a time: opening another one first goes back from the one on the screen,
// as the toolbar's back bar does. Every verb fails the test when no table is open. Before the
// waiter looks, the server handles what the terminal sent it, so that what is seen is its answer.

#include <memory>
#include <string>
#include <string_view>

#include "screen/keys.h"
#include "support/operator.h"
#include "support/test_clock.h"

class Waiter {
 public:
  Waiter(int employee, TestClock& clock) : employee_(employee), clock_(clock) {}
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
  // Goes back from the table that is still on the screen.
  ~Waiter();

  // The request screen of the table, after going back from the one before.
  Waiter& OpenTable(int number);
  // Goes back from the table to the choice of tables: the screens end.
  Waiter& Leave();

  // What the operator does, on the screens of the open table.
  Waiter& Press(std::string_view caption);
  Waiter& PressKey(KeyCode code, char character = 0);
  Waiter& Type(std::string_view text);
  Waiter& Choose(std::string_view row);

  // The request screen's own verbs.
  Waiter& Request() { return Press("Request"); }
  // Every line of the table moved to another table, on the table choice's number grid.
  Waiter& TransferAllTo(int table);
  // Opens the payment of the table.
  Waiter& Close() { return Press("Close"); }
  // On the payment screen: all in one method, as it stands.
  Waiter& PayIn(std::string_view method) { return Press(method).Press("OK"); }
  // On the payment screen: `amount` in `first`, the rest in `second`.
  Waiter& PayInTwo(double amount, std::string_view first, std::string_view second);
  // On the payment screen: the bill divided into equal documents.
  Waiter& SplitInto(int documents);

  // Lets the server handle what waits in its queue, such as a close, and the screens show its
  // answer.
  Waiter& Settle();

  // What the screens show, the topmost window first, one thing a line; empty at the choice of
  // tables.
  std::string Sees();
  bool Shows(std::string_view text);
  std::string Title();
  // True when no table is open: the screens have ended, or none was opened.
  bool AtTheTables() const;
  // The hands themselves, for what the verbs do not say.
  Operator& hands();

 private:
  int employee_;
  TestClock& clock_;
  std::unique_ptr<Operator> screens_;
};
