// The dialogs that fields open: the on-screen keyboard and the number pad.

#include "screen/entry_dialog.h"
#include "screenshot.h"

namespace {

const Screenshot kKeyboard("entry-keyboard",
                           [] { RunEntryDialog({.title = "Client name", .text = "Ana Silva"}); });
const Screenshot kNumberPad("entry-number-pad", [] {
  RunEntryDialog({.title = "Price", .text = "12.50", .format = FieldFormat::kAmount});
});
const Screenshot kDate("entry-date", [] {
  RunEntryDialog({.title = "Date", .text = "14/03/2026", .format = FieldFormat::kDate});
});

}  // namespace

namespace {

const Screenshot kColour("entry-colour", [] { AskColour(colour::Cube(1, 3, 5)); });

}  // namespace
