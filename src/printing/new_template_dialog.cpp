/*
 * Offers two lists, types and the indexes of the chosen type, and loops until OK or Cancel. List
 * items carry their number above four command bits, so one code tells both the list and the
 * choice.
 */
#include "printing/new_template_dialog.h"

#include "core/format.h"
#include "printing/print_templates.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/window.h"

namespace {

enum Command { kOk = 1, kCancel = 2, kType = 14, kIndex = 15 };
constexpr int kCommandBits = 0xF;

void FillIndexes(Lista& indexes, int type) {
  indexes.Clear();
  for (int index = 0; index < TemplateTypeIndexes(type); ++index) {
    // Index 2 shows as "3" and has the code 2 * 16 + 15 = 47.
    indexes.AddItem(Format("%d", index + 1), index * 16 + kIndex);
  }
  indexes.SelectIndex(0);
}

}  // namespace

int NewTemplateDialog() {
  Window window({17, 10, 34, 29}, "New Template");
  Lista types(window, {1, 1, 24, 20}, "Document");
  Lista indexes(window, {25, 1, 8, 20}, "Index");
  OkButton ok(window, {23, 22}, kOk);
  CancelButton cancel(window, {12, 22}, kCancel);
  for (int type = 0; type <= kLastTemplateType; ++type) {
    types.AddItem(TemplateTypeName(type), type * 16 + kType);
  }
  types.SelectIndex(0);
  // Matches the type selected above, as no press has filled the indexes yet.
  FillIndexes(indexes, 0);

  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kOk) {
      // OK without a choice in both lists leaves the window open.
      if (types.selected_index() < 0 || indexes.selected_index() < 0) continue;
      return TemplateKey(static_cast<int>(types.SelectedCode() / 16),
                         static_cast<int>(indexes.SelectedCode() / 16));
    }
    if (pressed == kCancel) return -1;
    if ((pressed & kCommandBits) == kType) FillIndexes(indexes, static_cast<int>(pressed / 16));
  }
}
