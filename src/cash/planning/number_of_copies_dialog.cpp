/*
 * Asks for a number of copies in a small window that runs again until OK gives the typed number or
 * an exit request is cleared and answered with 1.
 */
#include "cash/planning/number_of_copies_dialog.h"

#include "screen/widgets.h"

int AskNumberOfCopies() {
  enum Command : CommandCode { kOk = 1 };
  Window window({17, 20, 28, 13}, "Number of copies");
  TextBox copies(window, {1, 1, 26}, "Copies",
                 {.format = FieldFormat::kInteger, .max_length = 3, .text = "1"});
  Botao ok(window, {17, 7, 10, 6}, "OK", kOk, {}, key::kEnter);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kOk) return copies.GetInt();
    if (ExitRequested()) {
      ClearEscape();
      return 1;
    }
  }
}
