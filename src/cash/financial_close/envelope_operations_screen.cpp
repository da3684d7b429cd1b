/*
 * Records a check of the safe and then lists the logged envelope operations in a window that stays
 * open until it is closed.
 */
#include "cash/financial_close/envelopes.h"
#include "cash/financial_close/morvena_module.h"
#include "screen/widgets.h"

void EnvelopeOperationsList() {
  enum Command : CommandCode { kOk = 1, kClose = 2 };
  // Done before the lines are read, so that this very check appears in the list.
  static_cast<void>(RecordSafeCheck());
  Window window({0, 0, 70, 34}, "Envelope operations");
  window.Centre();
  Lista operations(window, {1, 1, 68, 25}, "Operation\tCode\tValue\tDate\tEmployee");
  operations.SetColumns({{0}, {12 * 8}, {40 * 8, Justify::kRight}, {42 * 8}, {54 * 8}});
  int line_code = 0;
  for (const std::string& line : EnvelopeOperationLines())
    operations.AddItem(line, 100 + ++line_code);
  OkButton ok(window, {59, 27}, kOk);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kOk || pressed == kClose) break;
  }
  window.hide();
}
