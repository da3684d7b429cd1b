/*
 * Edits which tables are blacklisted, as marks in a list that can be set singly, by number range
 * or all together. The marks are loaded from gtrlexcl and live only in the list while the window
 * runs. OK compares them with the stored rows, writes the differences and commits; Cancel and an
 * exit request return before any row is touched.
 */
#include "screen/card_read.h"
#include "screen/widgets.h"
#include "service/table_choice.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"

namespace {

// Builds the key under which a table's mark is stored. It must match the key used to load the
// marks, or OK would not find the existing rows.
ExclusionRow BlacklistRow(int table) {
  return {.local_code = 0,
          .ex_type = ExclusionKind::kBlacklistedTable,
          .entity = table,
          .entity_type = ExcludedEntity::kTable};
}

}  // namespace

void BlacklistScreen() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kMark = 3,
    kSet = 5,
    kClear = 6,
    kFrom = 7,
    kTo = 8,
  };
  EditSession edit(gtrlexcl);
  Window window({25, 3, 29, 45}, "Blacklist");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 16, 36}, "Tables\achair");
  Botao& mark = window.Add<Botao>(CellRect{1, 38, 16, 6}, "", kMark, ButtonFace{Icon::kMarkAll});
  list.AttachMarkButton(mark);
  window.Add<Relevo>(CellRect{18, 0, 11, 30});
  TextBox& from = window.Add<TextBox>(
      CellSpan{19, 1, 9}, "From", TextBoxOptions{.format = FieldFormat::kInteger, .code = kFrom});
  TextBox& to = window.Add<TextBox>(CellSpan{19, 8, 9}, "To",
                                    TextBoxOptions{.format = FieldFormat::kInteger, .code = kTo});
  window.Add<Botao>(CellRect{19, 15, 9, 6}, "Set", kSet);
  window.Add<Botao>(CellRect{19, 22, 9, 6}, "Clear", kClear);
  StandardButtons buttons(window, {19, 31}, kOk, kCancel);

  ForEachMesa([&](Mesa& table) {
    // Self-consumption tables are not listed, so OK leaves their rows alone.
    if (table.self_consumption) return;
    list.AddItem({.text = table.DisplayName(true),
                  .code = table.number(),
                  .marked = gtrlexcl.ExistsByKey(0, ExclusionKind::kBlacklistedTable,
                                                 table.number(), ExcludedEntity::kTable)});
  });
  list.SyncMarkButton();

  for (;;) {
    ClearCardRead();
    const CommandCode pressed = window.Run({.exitable = true});
    switch (pressed) {
      case kMark: list.MarkFromButton(); break;
      case kFrom:
        // Keeps the range from running backwards: with From 12 and To 5, To becomes 12.
        if (to.GetInt() < from.GetInt()) to.SetInt(from.GetInt());
        list.SelectCode(from.GetInt());
        break;
      case kSet:
      case kClear: {
        const int first = from.GetInt();
        // A To of 0 means one table: From 7 with To 0 covers just 7.
        const int last = to.GetInt() == 0 ? first : to.GetInt();
        for (int index = 0; index < list.size(); ++index) {
          const CommandCode table = list.items()[index].code;
          if (table >= first && table <= last) list.SetMarked(index, pressed == kSet);
        }
        list.SelectCode(first);
        list.SyncMarkButton();
        break;
      }
      case kOk:
        for (const ListItem& item : list.items()) {
          const ExclusionRow row = BlacklistRow(static_cast<int>(item.code));
          // Only differences are written, so a marked table already stored is not inserted twice.
          const bool stored = gtrlexcl.FindByKeyRow(row).has_value();
          if (item.marked && !stored) gtrlexcl.Insert(row);
          if (!item.marked && stored) gtrlexcl.Erase(row);
        }
        edit.Commit();
        return;
      case kCancel: return;
      case kNoCommand:
        if (ExitRequested()) {
          ClearEscape();
          return;
        }
        if (CardReadReady() && CardReadAccepts({CardKind::kMagnetic, CardKind::kBarCode})) {
          // No client code is wanted and no set limits the search. The card only moves the
          // selection; it marks nothing.
          const int table = TableFromClientCard(CardReadNumber(), nullptr, nullptr, nullptr);
          if (table > 0) list.SelectCode(table);
          list.SyncMarkButton();
        }
        break;
      default: list.SyncMarkButton(); break;
    }
  }
}
