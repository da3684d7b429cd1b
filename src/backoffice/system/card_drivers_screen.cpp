/*
 * Lets the user mark the card formats that a terminal reads, and keeps each mark as the mere
 * presence of a CARDnn row in gtrlsc01. The list is marked from the stored rows, then changed by
 * hand or by the automatic detection. Nothing is written until the panel is left, when marks and
 * rows are compared and only the differences are stored.
 */
#include <vector>

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/system/terminal_hardware_screen.h"
#include "core/format.h"
#include "core/settings.h"
#include "screen/card_wedge.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kHelp = 3, kAuto = 4, kMark = 14 };

// Lies just past kMark (14), the highest of the button commands.
constexpr CommandCode kFormatCodeBase = 15;

std::string CardKey(int slot) { return Format("CARD%02d", slot); }

// Only the row's existence counts: DriversScreen writes it with an empty text and the value 0.
bool HasCardKey(int terminal, int slot) {
  return gtrlsc01.FindByKey(terminal, CardKey(slot)).has_value();
}

}  // namespace

void DriversScreen(int terminal) {
  Window window({18, 17, 40, 22}, "Drivers");
  Lista& formats = window.Add<Lista>({1, 1, 27, 20});
  Botao& mark = window.Add<Botao>({29, 1, 10, 6}, "", kMark, ButtonFace{Icon::kLeft}, key::kF2);
  formats.AttachMarkButton(mark);
  window.Add<HelpButton>(CellPoint{29, 8}, kHelp);
  Botao& automatic = window.Add<Botao>({29, 15, 10, 6}, "Auto", kAuto, ButtonFace{}, key::kF3);
  // The readers can only be tried on the terminal they are plugged into.
  automatic.SetEnabled(terminal == POSTO);

  FillCardFormatList(formats, kFormatCodeBase);
  // Takes the slot from the item's code, so places in the list and slot numbers need not agree.
  // The index must be that of an existing item, since the item is dereferenced without a test.
  const auto slot_of = [&](int index) { return ListItemNumber(formats.ItemAt(index)->code); };
  formats.MarkAll(false);
  for (int n = 0; n < formats.size(); ++n) formats.SetMarked(n, HasCardKey(terminal, slot_of(n)));
  formats.SelectIndex(0);
  formats.SyncMarkButton();

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      if (ToolbarResult == ToolbarChoice::kEscape) break;
      ClearExitRequest();  // Only the escape bar leaves this panel.
      continue;
    }
    switch (pressed) {
      case kMark: formats.MarkFromButton(); break;
      case kHelp:
        if (formats.SelectedItem()) ShowCardFormatHelp(slot_of(formats.selected_index()));
        break;
      case kAuto: {
        std::vector<int> marked;
        for (int n = 0; n < formats.size(); ++n) {
          if (formats.IsMarked(n)) marked.push_back(slot_of(n));
        }
        const std::optional<std::vector<int>> found = SelfConfigureCardReaders(marked);
        // Without a result the marks stay as they were; a result that is an empty list clears them
        // all.
        if (!found) break;
        for (int n = 0; n < formats.size(); ++n) {
          // The result replaces the marks rather than adding to them: a slot marked before but not
          // found loses its mark.
          formats.SetMarked(n, std::ranges::find(*found, slot_of(n)) != found->end());
        }
        formats.SyncMarkButton();
        break;
      }
      default: break;
    }
  }
  ClearExitRequest();
  // Escape is also what saves, as there is no cancel here. A slot whose mark agrees with its row
  // is left untouched.
  for (int n = 0; n < formats.size(); ++n) {
    const int slot = slot_of(n);
    const bool stored = HasCardKey(terminal, slot);
    if (formats.IsMarked(n) && !stored) {
      (void)gtrlsc01.InsertOrUpdate({terminal, CardKey(slot), "", 0});
    } else if (!formats.IsMarked(n) && stored) {
      (void)EraseConfigKey(CardKey(slot), terminal);
    }
  }
}
