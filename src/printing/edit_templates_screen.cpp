/*
 * Edits a working copy of the print templates in a modal loop. The list chooses a template by key,
 * the memos and the copies box show it, and each press is decoded from the low four bits of its
 * code. Typed text is taken over after every press, before the press is acted on, because the
 * press may change which template is selected. Only OK puts the copy in place of the shared list.
 */
#include "printing/edit_templates_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "printing/new_template_dialog.h"
#include "printing/print_templates.h"
#include "screen/message_dialog.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/memo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {

// What the window's widgets answer, in the low four bits of the code.
enum Command {
  kOk = 1,
  kCancel = 2,
  kNew = 3,
  kDelete = 4,
  kLines = 5,
  kCopies = 6,
  kTemplate = 14,
};
constexpr int kCommandBits = 0xF;
constexpr int kMaxCopiesTyped = 127;

// The key sits above the four command bits: key 35 gives 574, from which 574 & 15 is 14 and 574 /
// 16 is 35 again.
CommandCode ItemCode(int key) { return key * 16 + kTemplate; }

std::string TemplateCaption(const PrintTemplate& entry) {
  const std::string name = TemplateTypeName(entry.type());
  // Indexes count from 0 but show from 1, and the first goes without a number: index 1 is
  // captioned with a 2.
  return entry.index() == 0 ? name : Format("%s %d", name, entry.index() + 1);
}

// A memo's text as template lines: every piece between line feeds is a line, the last one too.
std::vector<std::string> MemoLines(const std::string& text) {
  if (text.empty()) return {""};
  return Split(text, '\n');
}

std::string MemoText(const std::vector<std::string>& lines) { return Join(lines, "\n"); }

// Null when no entry has the key, as with -1 for no selection. The pointer leads into the list, so
// it is looked up anew for each use and not kept across an insertion or deletion.
PrintTemplate* Find(PrintTemplateList& list, int key) {
  const auto found = std::ranges::find(list, key, &PrintTemplate::key);
  return found != list.end() ? &*found : nullptr;
}

}  // namespace

void EditTemplatesWindow() {
  PrintTemplateList working = PrintTemplates;
  Window window({0, 3, 62, 49}, "Edit Templates");
  Lista documents(window, {1, 1, 21, 33}, "Documents");
  Memo header(window, {23, 1, 38, 21}, "Header", kLines);
  Memo footer(window, {23, 23, 38, 20}, "Footer", kLines);
  header.SetReadOnly(false);
  footer.SetReadOnly(false);
  Botao add(window, {1, 35, 10, 6}, "", kNew, {.icon = Icon::kNew});
  Botao remove(window, {12, 35, 10, 6}, "", kDelete, {.icon = Icon::kDelete});
  TextBox copies(window, {41, 44, 20}, "Number of copies",
                 {.format = FieldFormat::kInteger,
                  .code = kCopies,
                  .max_length = kMaxCopiesTyped,
                  .caption_width = 12});
  CancelButton cancel(window, {1, 42}, kCancel);
  OkButton ok(window, {12, 42}, kOk);

  int selected = -1;
  // The texts last put in the memos: a memo that reads otherwise was edited. Only an edited memo
  // is taken, so that a section without lines does not gain an empty one, which would print a
  // blank line on every document of the template.
  std::string shown_header;
  std::string shown_footer;
  // Has to follow every change of `selected`: the shown texts and the memos must belong to the
  // same template, or take_lines would store one template's lines in another.
  const auto show = [&] {
    const PrintTemplate* entry = Find(working, selected);
    shown_header = entry ? MemoText(entry->header) : "";
    shown_footer = entry ? MemoText(entry->footer) : "";
    header.SetText(shown_header);
    footer.SetText(shown_footer);
    copies.SetText(entry ? Format("%d", entry->copies) : "");
  };
  const auto fill = [&] {
    documents.Clear();
    for (const PrintTemplate& entry : working)
      documents.AddItem(TemplateCaption(entry), ItemCode(entry.key));
    // After a deletion `selected` is -1, whose item code is -2, so the first template left is
    // chosen instead. An empty list leaves -1, and the fields are cleared.
    if (!documents.SelectCode(ItemCode(selected))) {
      documents.SelectIndex(0);
      selected = documents.empty() ? -1 : static_cast<int>(documents.SelectedCode() / 16);
    }
    show();
  };
  const auto take_lines = [&] {
    PrintTemplate* entry = Find(working, selected);
    if (!entry) return;
    if (header.text() != shown_header) entry->header = MemoLines(header.text());
    if (footer.text() != shown_footer) entry->footer = MemoLines(footer.text());
    shown_header = header.text();
    shown_footer = footer.text();
  };
  fill();

  for (;;) {
    const CommandCode pressed = window.Run();
    // Typed lines reach a memo without a press.
    take_lines();
    switch (pressed & kCommandBits) {
      case kNew: {
        const int key = NewTemplateDialog();
        if (key < 0) break;
        // A key that is already in the list is only selected, and its lines are kept.
        if (!Find(working, key)) {
          // A new template starts as a copy of the first one of its type, with any edits made in
          // this window, or empty if that one is gone.
          const PrintTemplate* model = Find(working, FirstTemplateOfType(key));
          PrintTemplate added = model ? *model : PrintTemplate{};
          added.key = key;
          // Keeps the list in key order, which this search itself relies on.
          working.insert(std::ranges::upper_bound(working, key, {}, &PrintTemplate::key), added);
        }
        selected = key;
        fill();
        break;
      }
      case kDelete:
        if (Find(working, selected) &&
            AskConfirmation("Are you sure you want to delete the template?")) {
          std::erase_if(working, [&](const PrintTemplate& entry) { return entry.key == selected; });
          selected = -1;
          fill();
        }
        break;
      case kLines: break;
      case kCopies:
        if (PrintTemplate* entry = Find(working, selected)) entry->copies = copies.GetInt();
        break;
      case kTemplate:
        selected = static_cast<int>(pressed / 16);
        show();
        break;
      case kOk:
        // The loop ends here, so the emptied working copy is not used again. The broadcast takes
        // no argument and therefore has to come after the assignment.
        PrintTemplates = std::move(working);
        BroadcastPrintTemplates();
        return;
      case kCancel: return;
      default: break;
    }
  }
}
