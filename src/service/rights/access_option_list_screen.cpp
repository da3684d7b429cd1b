/*
 * Fills the list of access options from the option table and writes its ticks back to gtrlaccs.
 * Both ways match an item to its option by item code, so the position of an item in the list does
 * not matter.
 */
#include "service/rights/access_option_list_screen.h"

#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets/lista.h"
#include "shop/access_rights.h"
#include "tabledb/dictionary/people.h"

namespace {

bool IsShown(AccessOption option) {
  return option != AccessOption::kSuperviseSafebagWithdrawals ||
         !StrIsBlank(ProgramSettings.GetString("SAFEBAG"));
}

}  // namespace

CommandCode AccessOptionItemCode(int option) { return static_cast<CommandCode>(option) * 16 + 15; }

void FillAccessOptionList(int level, Lista& list) {
  // Taken before Clear, which empties the list that the position refers to.
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const AccessOptionEntry& entry : AccessOptionTable()) {
    if (!IsShown(entry.option)) continue;
    const int code = static_cast<int>(entry.option);
    list.AddItem({.text = TranslateText(entry.text),
                  .code = AccessOptionItemCode(code),
                  .marked = PendingAccessLevelOptionAllowed(level, entry.option),
                  .indent = entry.depth});
  }
  list.RestorePosition(position);
}

void SaveAccessOptionList(int level, const Lista& list) {
  for (const AccessOptionEntry& entry : AccessOptionTable()) {
    const int code = static_cast<int>(entry.option);
    const int index = list.IndexOfCode(AccessOptionItemCode(code));
    // An option left out by IsShown has no item; skipping it keeps its stored row instead of
    // writing a refusal.
    if (index < 0) continue;
    gtrlaccs.InsertOrUpdate(
        {.group_code = level, .access_id = code, .allow = list.IsMarked(index) ? 1 : 0});
  }
}
