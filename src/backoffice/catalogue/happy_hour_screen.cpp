/*
 * Edits 99 numbered happy hours, each with a list of products in gtrltaut and a time window with a
 * price level for each area and weekday in gtrlhapy. The outer loop refills the product list of
 * the selected happy hour and carries out the product buttons. The inner loop shows the window of
 * the selected area and day, waits for a press and writes the fields back before that press is
 * acted on. Both tables are under an edit session from before the first change, and only OK
 * commits them.
 */
#include "backoffice/catalogue/happy_hour_screen.h"

#include <algorithm>

#include "backoffice/catalogue/automatic_product_quantity.h"
#include "backoffice/catalogue/products_in_automatic_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

enum Command : CommandCode {
  kAdd = 1,
  kRemove = 2,
  kRemoveAll = 3,
  kHelp = 4,
  kCancel = 5,
  kOk = 6,
  kProduct = 7,
  kAddAll = 10,
  kMark = 14,
  kTimeBox = 15,
};

constexpr HelpTopicNumber kHappyHourHelp = 5067;
constexpr int kLastHappyHour = 99;
// Item codes of the number list end in 9 in their low four bits: happy hour 2 is 16 x 2 + 9 = 41.
// The inner loop tells by those bits whether it has to end.
constexpr int kHappyHourOffset = 9;
constexpr CommandCode kFirstPriceLevel = ListItemCode(1);
constexpr ButtonFace kAddAllFace = ButtonFace{Icon::kAllRight};
constexpr ButtonFace kAddFace = ButtonFace{Icon::kRight};
constexpr ButtonFace kRemoveFace = ButtonFace{Icon::kLeft};
constexpr ButtonFace kRemoveAllFace = ButtonFace{Icon::kAllLeft};

// Decides what the product list shows. The add-all button has its own test, which takes normal and
// add-on products only, so a product of another type offered here has to be added singly.
bool Offered(const ProductRow& product) {
  return !product.deleted && product.forsale && product.product_type != ProductType::kInformation &&
         product.product_type != ProductType::kConsumption &&
         product.product_type != ProductType::kServiceTax;
}

void FillProducts(Lista& list) {
  std::vector<ProductRow> products;
  for (const ProductRow& product : gtrlmart) {
    if (Offered(product)) products.push_back(product);
  }
  // The rows are sorted before they are added; products whose folded names are equal keep their
  // table order.
  std::ranges::stable_sort(products, [](const ProductRow& a, const ProductRow& b) {
    return CompareTextFolded(a.short_name, b.short_name) < 0;
  });
  list.Clear();
  for (const ProductRow& product : products) list.AddItem(product.short_name, product.code);
}

std::string TimeText(int seconds) {
  // 5025 seconds give 1:23:45. The longest time of day, 23:59:59, just fills the 8 characters that
  // the time boxes take.
  return Format("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

void HappyHourScreen() {
  Window window({5, 3, 55, 46}, "Happy Hour");
  Lista& numbers = window.Add<Lista>({1, 1, 10, 23}, "Code");
  Lista& products = window.Add<Lista>({13, 1, 16, 27}, "Products", kProduct);
  window.Add<Botao>({30, 1, 7, 6}, "", kAddAll, kAddAllFace, key::kCtrl + key::kRight);
  window.Add<Botao>({30, 8, 7, 6}, "", kAdd, kAddFace);
  window.Add<Botao>({30, 15, 7, 6}, "", kRemove, kRemoveFace);
  window.Add<Botao>({30, 22, 7, 6}, "", kRemoveAll, kRemoveAllFace, key::kCtrl + key::kLeft);
  Lista& chosen = window.Add<Lista>({38, 1, 16, 27}, "Things chosen");
  chosen.SetStyle(ListStyle::kTabColumns);
  chosen.SetColumns({{4 * 8, Justify::kRight}, {5 * 8}, {200 * 8}, {210 * 8}, {220 * 8}});
  window.Add<OkButton>({1, 25}, kOk);
  window.Add<CancelButton>({1, 32}, kCancel);
  window.Add<HelpButton>({1, 39}, kHelp);
  Lista& areas = window.Add<Lista>({13, 30, 12, 15}, "Local");
  Lista& days = window.Add<Lista>({26, 30, 8, 15});
  Botao& mark = window.Add<Botao>({35, 39, 6, 6}, "", kMark);
  Lista& prices = window.Add<Lista>({42, 39, 12, 6}, "Price");
  const TextBoxOptions time{.code = kTimeBox, .max_length = 8};
  TextBox& since = window.Add<TextBox>({35, 30, 9}, "Since", time);
  TextBox& until = window.Add<TextBox>({45, 30, 9}, "Until", time);

  for (int n = 1; n <= kLastHappyHour; ++n) {
    numbers.AddItem(Format("%d", n), ListItemCode(n, kHappyHourOffset));
  }
  FillProducts(products);
  window.SetQuickSelect(&products, [](int typed) -> std::optional<CommandCode> {
    if (const int code = FindSaleProductByRequestCode(typed)) return code;
    return std::nullopt;
  });
  std::vector<AreaRow> area_rows = gtrltloc.Rows();
  std::ranges::stable_sort(area_rows, [](const AreaRow& a, const AreaRow& b) {
    return CompareTextFolded(a.description, b.description) < 0;
  });
  for (const AreaRow& area : area_rows) areas.AddItem(area.description, ListItemCode(area.code));
  for (int day = 0; day < 7; ++day)
    days.AddItem(WeekdayName(day, NameLength::kShort), ListItemCode(day));
  days.AttachMarkButton(mark);
  FillParamList(prices, param::kPriceType);

  // The sessions have to be open before the loop, as the buttons and fields below change the
  // tables directly.
  EditSession products_session(gtrltaut);
  EditSession windows_session(gtrlhapy);
  for (;;) {
    const int happy_hour = ListItemNumber(numbers.SelectedCode());
    // The products of a happy hour are kept under its negated number: happy hour 3 uses key -3.
    // The add and remove buttons below must use the same sign.
    FillAutomaticProductsList(chosen, -happy_hour);
    CommandCode pressed = kNoCommand;
    for (;;) {
      // The area and day are noted before the wait, because the press may itself move the
      // selection while the fields still hold this window's values.
      const int area = ListItemNumber(areas.SelectedCode());
      const int day = ListItemNumber(days.SelectedCode());
      const ListPosition position = days.SavePosition();
      for (int d = 0; d < 7; ++d) {
        // A day is marked when a window is stored for it in the selected area; without areas no
        // day is marked.
        days.SetMarked(d, !areas.empty() && gtrlhapy.ExistsByKey(happy_hour, area, d));
      }
      days.RestorePosition(position);
      days.SyncMarkButton();
      if (const auto stored = gtrlhapy.FindByKey(happy_hour, area, day)) {
        // A stored price level that is no longer in the list shows as no selection instead of as
        // another price.
        if (!prices.SelectCode(ListItemCode(stored->price))) prices.SelectNone();
        since.SetText(TimeText(stored->starttime));
        until.SetText(TimeText(stored->endtime));
      } else {
        // A day without a window shows the first price level and zero times; no row exists until
        // the day is marked.
        prices.SelectCode(kFirstPriceLevel);
        since.SetText(TimeText(0));
        until.SetText(TimeText(0));
      }
      do {
        pressed = window.Run();
      } while (pressed == kNoCommand);
      // Without areas there is no key to store a window under, but the product buttons, OK and
      // Cancel still have to be handled.
      if (areas.empty()) break;
      const int chosen_area = ListItemNumber(areas.SelectedCode());
      const int chosen_day = ListItemNumber(days.SelectedCode());
      // The fields are written back only to a window that exists and is still selected. After a
      // move from Monday to Tuesday they hold Monday's values, which must not land on Tuesday.
      bool stores =
          chosen_area == area && chosen_day == day && gtrlhapy.ExistsByKey(happy_hour, area, day);
      if (pressed == kMark) {
        days.MarkFromButton();
        const bool marked = days.IsMarked(days.selected_index());
        // Unmarking a day deletes its window. Marking one stores the fields as they stand, even
        // though no row existed, which is why the flag is overruled here.
        if (!marked) gtrlhapy.EraseByKey(happy_hour, area, day);
        stores = marked;
        // The mark button's own code ends in 14 and would end the inner loop; as a choice in the
        // day list, the press stays inside and the marks are refreshed.
        pressed = ListItemCode(day);
      }
      if (stores) {
        const int level =
            prices.SelectedCode() == kNoCommand ? 1 : ListItemNumber(prices.SelectedCode());
        // This comes before the press is acted on, so times typed just before OK are in the table
        // when the session commits.
        gtrlhapy.InsertOrUpdate(HappyHourRow{.code = happy_hour,
                                             .local = area,
                                             .dow = day,
                                             .starttime = ParseHmsToSeconds(since.text()),
                                             .endtime = ParseHmsToSeconds(until.text()),
                                             .price = level});
      }
      // A product choice, or a code ending in 15 such as the time boxes, needs no new product
      // list. Others leave: 41 ends in 9, so choosing happy hour 2 goes back to the outer loop,
      // which reads the new number.
      if (pressed != kProduct && (pressed & 15) != 15) break;
    }
    switch (pressed) {
      case kAdd:
        if (!products.empty()) {
          // Items on the left carry the bare product code, while those in the chosen list need
          // ListItemNumber, as in the case below.
          AddOneAutomaticProduct(-happy_hour, static_cast<int>(products.SelectedCode()));
        }
        break;
      case kRemove:
        if (!chosen.empty()) {
          RemoveOneAutomaticProduct(-happy_hour, ListItemNumber(chosen.SelectedCode()));
        }
        break;
      case kRemoveAll: gtrltaut.EraseByKey(-happy_hour); break;
      case kHelp: ShowHelp(kHappyHourHelp); break;
      case kAddAll: {
        for (const ProductRow& product : gtrlmart) {
          if (!product.deleted && product.forsale &&
              (product.product_type == ProductType::kNormal ||
               product.product_type == ProductType::kAddOn)) {
            AddOneAutomaticProduct(-happy_hour, product.code);
          }
        }
        break;
      }
      default: break;
    }
    // Cancel leaves before either session has been committed.
    if (pressed == kCancel) break;
    // A session that could not be stored has said so and is kept: the screen stays, so that OK
    // can be pressed again once the disk takes it.
    if (pressed == kOk && products_session.Commit() && windows_session.Commit()) break;
  }
  window.hide();
}
