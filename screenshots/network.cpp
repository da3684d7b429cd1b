// The windows of the terminal network, on a site of three terminals of which only the server runs.

#include "network/ping_test_screen.h"
#include "service/staff_message_screen.h"
#include "service/staff_messages.h"
#include "network/wait_for_terminals_screen.h"
#include "screenshot.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

// Three windows are pictured on the same set of terminals, which ThreeTerminals inserts before
// anything else in each body. The ping and waiting windows need no more than that. The message
// window also gets employees, their sessions and a short exchange of messages, whose numbers refer
// to the codes of those terminals and employees.
void ThreeTerminals() {
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"}));
  static_cast<void>(gtrltpos.Insert({.mpos_codg = 2, .mpos_nome = "Bar"}));
  static_cast<void>(gtrltpos.Insert(
      {.mpos_codg = 3, .mpos_nome = "Terrace", .mpos_tipo = TerminalRole::kImportant}));
}

const Screenshot kNetwork("network", [] {
  ThreeTerminals();
  WaitForTerminalsWindow();
});

const Screenshot kPingTest("ping_test", [] {
  ThreeTerminals();
  PingTestWindow();
});

// Marta at the counter has two messages and has answered one; Rui and Ines are clocked in.
const Screenshot kStaffMessages("staff-messages", [] {
  ThreeTerminals();
  const struct {
    int code;
    const char* name;
  } staff[] = {{1, "Marta"}, {2, "Rui"}, {3, "Ines"}};
  for (const auto& [code, name] : staff) {
    static_cast<void>(gtrlmemp.Insert({.code = code, .name = name, .internal_name = name}));
    // The session takes the employee's own code, which is what ties the two rows together.
    static_cast<void>(gtrlses.Insert({.codigo = code, .numero = 1}));
  }
  // A message names either an employee or a terminal as its receiver and leaves the other at 0.
  // Message 1 goes to employee 1 and message 3 to terminal 1, so Marta at the counter gets both;
  // message 2 is her answer to Rui.
  const struct {
    int id;
    int from_terminal;
    int from_employee;
    int to_terminal;
    int to_employee;
    const char* text;
    std::int64_t sent;
  } sent[] = {
      {1, 2, 2, 0, 1, "Table 12 asks for the bill|and a receipt with a tax number", 1773489600},
      {2, 1, 1, 0, 2, "On my way", 1773489660},
      {3, 3, 3, 1, 0, "The terrace is out of lemons: please bring two from the store room before "
                      "the lunch service starts", 1773490200},
  };
  for (const auto& m : sent) {
    // Every message is a single row, so seq_number stays 1 and the id tells them apart.
    static_cast<void>(message.Insert({.id = m.id,
                                      .seq_number = 1,
                                      .from_terminal = m.from_terminal,
                                      .from_employee = m.from_employee,
                                      .to_terminal = m.to_terminal,
                                      .to_employee = m.to_employee,
                                      .message = m.text,
                                      .sent_timestamp = m.sent}));
  }
  // The counter's terminal and Marta share the number 1, which the rows above rely on as well.
  StaffMessageWindow(1);
});

}  // namespace
