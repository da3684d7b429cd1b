/*
 * Edits the fast pages in two windows over the same two tables: gtrltprm holds a row for each page
 * with its name, gtrltpag the products on it. FastPagesScreen hands both tables to a RecordEditor,
 * whose show callback reads the selected page and whose act callback works on what show left
 * behind. Edit opens FastPageScreen, which changes gtrltpag at once and refills its list from it.
 * A row with product code 0 in gtrltpag is the page's extras flag and not a product.
 */
#include "backoffice/catalogue/fast_pages_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/transaction.h"

namespace {

enum PagesCommand : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kEdit = 4,
  kNew = 5,
  kDelete = 6,
  kName = 13,
};

enum PageCommand : CommandCode {
  kAdd = 1,
  kRemove = 2,
  kClear = 3,
  kPageHelp = 4,
  kPageOk = 6,
  kProducts = 7,
};

constexpr HelpTopicNumber kFastPagesHelp = 5055;
constexpr HelpTopicNumber kFastPageHelp = 5054;
constexpr int kLastPage = 99;
// Page 3 becomes the item code 16 x 3 + 14 = 62, and ListItemNumber turns it back into 3.
constexpr int kPageCodeOffset = 14;
constexpr int kPageProductOffset = 8;
constexpr int kExtrasFlag = 0;  // The product code of the row that marks the flag.
constexpr std::size_t kPageNameLength = 20;
constexpr ButtonFace kAddFace = ButtonFace{Icon::kRight};
constexpr ButtonFace kRemoveFace = ButtonFace{Icon::kLeft};
constexpr ButtonFace kClearFace = ButtonFace{Icon::kAllLeft};

std::string PageKey(int page) { return Format("%d", page); }

void FillPages(Lista& pages) {
  const CommandCode selected = pages.SelectedCode();
  pages.Clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kFastPage))) {
    pages.AddItem(row.description, ListItemCode(ParseInt(row.code), kPageCodeOffset));
  }
  // The selection is kept by page code, not by position; when that page has gone, the first one is
  // selected.
  if (!pages.SelectCode(selected)) pages.SelectIndex(0);
}

void FillProductsForSale(Lista& list) {
  list.Clear();
  for (const ProductRow& product : gtrlmart) {
    // These items carry the bare product code, unlike those of the page's own list, so
    // FastPageScreen may insert the selected code without decoding it.
    if (!product.deleted && product.forsale) list.AddItem(product.short_name, product.code);
  }
  list.SortByText();
  list.SelectIndex(0);
}

}  // namespace

namespace {

bool IsStoredPage(int page) {
  const IndependentWork saved;  // The table as stored, whatever the open edit holds.
  return FindParamRow(param::kFastPage, PageKey(page)).has_value();
}

}  // namespace

int NextFreeFastPageCode() {
  for (int page = 1; page <= kLastPage; ++page) {
    // A page deleted in the open edit is gone from the working copy but still stored, so its
    // number is not handed out yet: with 1, 2 and 3 stored and 2 just deleted, the answer is 4.
    if (!FindParamRow(param::kFastPage, PageKey(page)) && !IsStoredPage(page)) return page;
  }
  return -1;
}

void FillFastPageProducts(Lista& list, int page) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const FastPageRow& row : gtrltpag.RowsWithKey(page)) {
    // The flag row shares the page's key but must not show up as an "Invalid" product.
    if (row.product_code == kExtrasFlag) continue;
    const auto product = gtrlmart.FindByKey(row.product_code);
    list.AddItem(product && !product->deleted ? product->short_name : TranslateText("Invalid"),
                 ListItemCode(row.product_code, kPageProductOffset));
  }
  list.RestorePosition(position);
}

void FastPageScreen(int page) {
  Window window({11, 5, 51, 43}, "Fast Page");
  Lista& products = window.Add<Lista>({1, 1, 20, 34}, "Products", kProducts);
  window.Add<Botao>({22, 4, 7, 8}, "", kAdd, kAddFace);
  window.Add<Botao>({22, 13, 7, 8}, "", kRemove, kRemoveFace);
  window.Add<Botao>({22, 23, 7, 7}, "", kClear, kClearFace);
  Lista& in_page = window.Add<Lista>({30, 1, 20, 34}, "Products in Page");
  CheckBox& extras = window.Add<CheckBox>({1, 37, 26}, "Show Extras Automaticaly");
  window.Add<HelpButton>({29, 36}, kPageHelp);
  window.Add<OkButton>({40, 36}, kPageOk);
  FillProductsForSale(products);
  window.SetQuickSelect(&products, [](int typed) -> std::optional<CommandCode> {
    // A result of 0 counts as not found and selects nothing; otherwise the product code is itself
    // the item code in this list.
    if (const int code = FindSaleProductByRequestCode(typed)) return code;
    return std::nullopt;
  });
  FillFastPageProducts(in_page, page);
  extras.SetChecked(gtrltpag.ExistsByKey(page, kExtrasFlag));

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Leaving by an exit request does the same as OK: what was added or removed stays in the open
    // edit.
    if (pressed == kPageOk || ExitRequested()) break;
    switch (pressed) {
      case kAdd:
        // A product stands on a page once at most; adding it again does nothing.
        if (!products.empty() && !gtrltpag.ExistsByKey(page, products.SelectedCode())) {
          gtrltpag.Insert({page, static_cast<int>(products.SelectedCode())});
        }
        break;
      case kRemove:
        if (!in_page.empty()) {
          // The items of this list are coded as 16 x product + 8, so the product number has to be
          // decoded first.
          gtrltpag.EraseByKey(page, ListItemNumber(in_page.SelectedCode()));
        }
        break;
      case kClear:
        // The rows are taken by page alone, so the flag row goes too; the tick box keeps its
        // state, and the code after the loop writes the flag again from it.
        for (const FastPageRow& row : gtrltpag.RowsWithKey(page)) gtrltpag.Erase(row);
        break;
      case kPageHelp: ShowHelp(kFastPageHelp); break;
      // A command without a case here, such as a choice in the product list, changes nothing on
      // the page, so the refill below is skipped.
      default: continue;
    }
    FillFastPageProducts(in_page, page);
  }
  ClearEscape();
  window.hide();
  // The flag row stands exactly when the box is ticked, whatever was cleared meanwhile.
  if (extras.checked()) {
    if (!gtrltpag.ExistsByKey(page, kExtrasFlag)) gtrltpag.Insert({page, kExtrasFlag});
  } else {
    gtrltpag.EraseByKey(page, kExtrasFlag);
  }
}

void FastPagesScreen() {
  Window window({10, 10, 38, 31}, "Fast Pages");
  Lista& pages = window.Add<Lista>({1, 1, 14, 22}, "Pages");
  TextBox& name = window.Add<TextBox>({16, 1, 21}, "Name",
                                      TextBoxOptions{.code = kName, .max_length = kPageNameLength});
  Botao& edit = window.Add<Botao>({21, 8, 11, 6}, "Edit", kEdit);
  window.Add<Botao>({16, 16, 10, 6}, "New", kNew, kNewButtonFace, key::kInsert);
  Botao& erase = window.Add<Botao>({27, 16, 10, 6}, "Delete", kDelete, kDeleteButtonFace);
  window.Add<HelpButton>({1, 24}, kHelp);
  window.Add<CancelButton>({16, 24}, kCancel);
  window.Add<OkButton>({27, 24}, kOk);

  RecordEditor editor(
      window,
      {.help_topic = kFastPagesHelp,
       .cancel_question = "Changes have been made. Do you want to clear all changes?"},
      gtrltpag, gtrltprm);
  // Renaming a page alone is not worth the question.
  editor.has_changes = [] { return gtrltpag.HasUnsavedEdits(); };
  // Both callbacks share these two by reference: show sets them, and act uses them as the page
  // that a press is about.
  std::optional<ParamRow> shown;
  int shown_page = 0;
  editor.show = [&] {
    FillPages(pages);
    // New pages are numbered from 1, so 0 stands for no page; the lookup then finds no row, and
    // Edit and Delete are disabled.
    shown_page = pages.empty() ? 0 : ListItemNumber(pages.SelectedCode());
    shown = FindParamRow(param::kFastPage, PageKey(shown_page));
    edit.SetEnabled(shown.has_value());
    erase.SetEnabled(shown.has_value());
    name.SetText(shown ? shown->description : "");
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kNew:
        // When the 99 numbers are taken, New does nothing.
        if (const int page = NextFreeFastPageCode(); page != -1) {
          gtrltprm.Insert({.param_type = std::string(param::kFastPage),
                           .code = PageKey(page),
                           .description = TranslateText("New Page").substr(0, kPageNameLength)});
        }
        break;
      case kDelete:
        if (shown && AskOkCancel("Do you want to delete this fast page?")) {
          gtrltprm.Erase(*shown);
          // The product rows must go with the page: rows left behind would appear on a later page
          // that is given the same number.
          for (const FastPageRow& row : gtrltpag.RowsWithKey(shown_page)) gtrltpag.Erase(row);
        }
        break;
      case kEdit:
        if (shown) FastPageScreen(shown_page);
        break;
      case kName:
        if (shown) {
          // The name is cut to 20 characters and goes into the working copy, where the next show
          // reads it back.
          shown->description = name.text().substr(0, kPageNameLength);
          gtrltprm.Update(*shown);
        }
        break;
      default: break;
    }
  };
  editor.Run();
}
