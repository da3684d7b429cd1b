/*
 * Works the screens of one table at a time by running them in an Operator and passing captions,
 * keys and text on to it. OpenTable starts the Operator after Leave has ended the one before. The
 * verbs reach it through hands(), while Sees, Shows and Title first call Settle, so that they
 * report what the screens show after the server's turn. No Operator, or a finished one, means that
 * no table is open.
 */
#include "support/waiter.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "screen/toolbar_result.h"
#include "service/request_screen.h"
#include "support/table_grid.h"
#include "tabledb/dictionary/documents.h"

Waiter::~Waiter() { Leave(); }

Waiter& Waiter::OpenTable(int number) {
  Leave();
  // Copied so that the screens' function holds plain values and not this object.
  const int employee = employee_;
  screens_ = std::make_unique<Operator>([number, employee] {
    ClearExitRequest();  // As the requests mode does after each table.
    RunRequestScreen(number, employee, kNoClient, nullptr, false);
  });
  EXPECT_FALSE(screens_->Finished()) << "table " << number << " did not open";
  return *this;
}

// One Escape has to end the screens. If it does not, the test is marked as failed and the Operator
// is dropped all the same. Calling this with no table open does nothing.
Waiter& Waiter::Leave() {
  if (screens_ && !screens_->Finished()) {
    screens_->Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
    EXPECT_TRUE(screens_->Finished()) << "the table's screens did not end: " << screens_->Sees();
  }
  screens_.reset();
  return *this;
}

Operator& Waiter::hands() {
  if (!screens_) {
    ADD_FAILURE() << "no table is open";
    // Screens that end at once, so that whatever the test does next finds nothing.
    screens_ = std::make_unique<Operator>([] {});
  }
  return *screens_;
}

Waiter& Waiter::Press(std::string_view caption) {
  hands().Press(caption);
  return *this;
}

Waiter& Waiter::PressKey(KeyCode code, char character) {
  hands().PressKey(code, character);
  return *this;
}

Waiter& Waiter::Type(std::string_view text) {
  hands().Type(text);
  return *this;
}

Waiter& Waiter::Choose(std::string_view row) {
  hands().Choose(row);
  return *this;
}

// The title is checked before F2 is pressed, so a failure shows that the key went to another
// window; the steps go on regardless.
Waiter& Waiter::TransferAllTo(int table) {
  Press("Transfer");
  PressTable(hands(), table);
  EXPECT_EQ(hands().Title(), "Transfer");
  // The key that the restaurant binds to moving every line across.
  return PressKey(key::kF2).Press("OK");
}

// %g drops trailing zeros and keeps six significant digits: 12.50 is typed as 12.5.
Waiter& Waiter::PayInTwo(double amount, std::string_view first, std::string_view second) {
  Press("Advanced").Press("Value").Type(Format("%g", amount)).PressKey(key::kEnter);
  return Press(first).Press(second).Press("OK");
}

Waiter& Waiter::SplitInto(int documents) {
  Press("Advanced").Press("Multiple");
  Press("N. of Documents").Type(Format("%d", documents)).PressKey(key::kEnter).Press("OK");
  return Press("Exact Division").Press("OK");
}

// With a table open, time passes through the Operator; otherwise the clock runs by itself. Unlike
// the verbs, this does not fail the test when no table is open.
Waiter& Waiter::Settle() {
  constexpr int kServersTurnMs = 100;
  if (AtTheTables()) {
    clock_.RunForMs(kServersTurnMs);
  } else {
    screens_->LetTimePass(clock_, kServersTurnMs);
  }
  return *this;
}

std::string Waiter::Sees() {
  Settle();
  return screens_ ? screens_->Sees() : std::string();
}

bool Waiter::Shows(std::string_view text) {
  Settle();
  return screens_ && screens_->Shows(text);
}

std::string Waiter::Title() {
  Settle();
  return screens_ ? screens_->Title() : std::string();
}

// Screens that ended by themselves leave `screens_` set until the next Leave, so both cases are
// asked.
bool Waiter::AtTheTables() const { return !screens_ || screens_->Finished(); }
