/*
 * Works the list widget in three uses: as a plain store of items with no window, as a scrolling
 * list in a window, and as a low selector that drops its items down. Where a simulated person
 * takes part, their function calls Window::Run, which returns the list's command if it has one and
 * otherwise the code of the chosen item, and the test drives the person and compares what was
 * collected. The widgets live inside that function, so a pointer to one holds only until the
 * function ends.
 */
#include "screen/widgets/lista.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/window.h"
#include "support/operator.h"

namespace {

enum Command { kOk = 1, kSelect, kMark };

// Codes start at 100, which keeps an item's code apart from the commands that Run may also return.
void Fill(Lista& list, int count) {
  for (int i = 0; i < count; ++i) list.AddItem("Item " + std::to_string(i), 100 + i);
}

TEST(Lista, WorksWithNoWindowAsAStoreOfItems) {
  Lista store;
  // The order ignores case: by byte value Wine would come before apple and beer.
  store.InsertSorted("Wine", 3);
  store.InsertSorted("beer", 1);
  store.InsertSorted("apple", 2);
  // The first item became selected, and stays so as others come before it.
  EXPECT_EQ(store.selected_index(), 2);
  EXPECT_EQ(store.SelectedCode(), 3);
  EXPECT_EQ(store.ItemAt(1)->text, "beer");
  EXPECT_FALSE(store.SelectCode(99));
  EXPECT_EQ(store.SelectedCode(), 3);
  // The start of the text is enough, in capitals or not.
  EXPECT_TRUE(store.SelectByText("AP"));
  EXPECT_EQ(store.SelectedCode(), 2);
  EXPECT_TRUE(store.SelectByText("WI"));
  EXPECT_EQ(store.SelectedCode(), 3);

  Lista other;
  other.AddItem(std::string(120, 'x'), 7);
  EXPECT_EQ(other.ItemAt(0)->text.size(), 95u);
  store.TakeItems(other);
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(store.size(), 4);
  store.NumberCodes(16, 15);
  EXPECT_EQ(store.ItemAt(3)->code, 15 + 3 * 16);
  store.CopyItemsTo(other);
  EXPECT_EQ(other.size(), 4);
  store.SelectIndex(3);
  // The selected last item goes, so the selection falls back to the item that is now last.
  store.RemoveAt(3);
  EXPECT_EQ(store.selected_index(), 2);
  store.Clear();
  EXPECT_EQ(store.SelectedCode(), kNoCommand);
  EXPECT_EQ(store.SelectedItem(), nullptr);
}

TEST(Lista, APressThatChangesTheSelectionAnswers) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 60, 40}, "Choose");
    Lista coded(window, {1, 1, 25, 30}, "Coded", kSelect);
    Lista by_item(window, {30, 1, 25, 30}, "By item");
    Botao ok(window, {1, 32, 10, 6}, "OK", kOk);
    coded.AddItem("Soup", 11);
    coded.AddItem("Fish", 12);
    by_item.AddItem("Red", 21);
    by_item.AddItem("White", 22);
    for (CommandCode code = kNoCommand; code != kOk;) codes.push_back(code = window.Run());
  });
  waiter.Choose("Soup");  // Already selected: nothing to answer.
  waiter.Choose("Fish").Choose("White").Press("OK");
  EXPECT_EQ(codes, (std::vector<CommandCode>{kSelect, 22, kOk}));
}

TEST(Lista, MarksFollowALinkedButton) {
  Lista* shown = nullptr;
  Operator waiter([&] {
    Window window({0, 0, 60, 40}, "Mark");
    Lista list(window, {1, 1, 30, 30}, "Lines", kSelect);
    Botao mark(window, {35, 1, 10, 6}, "Mark", kMark, {Icon::kMarkAll});
    Botao ok(window, {35, 20, 10, 6}, "OK", kOk);
    shown = &list;
    Fill(list, 3);
    // From here on the button shows the mark of the selected item. A press on it makes Run return
    // kMark, and the loop then calls MarkFromButton to put the button's state on the item.
    list.AttachMarkButton(mark);
    for (CommandCode code = kNoCommand; code != kOk;) {
      code = window.Run();
      if (code == kMark) list.MarkFromButton();
    }
    EXPECT_EQ(list.CountMarked(), 1);
    EXPECT_TRUE(list.IsMarkedByCode(101));
  });
  waiter.Choose("Item 1").Press("Mark");
  EXPECT_TRUE(shown->IsMarked(1));
  waiter.Choose("Item 2");
  EXPECT_FALSE(static_cast<Botao*>(waiter.Find("Mark"))->down());
  waiter.Choose("Item 1");
  EXPECT_TRUE(static_cast<Botao*>(waiter.Find("Mark"))->down());
  waiter.Press("OK");
  EXPECT_TRUE(waiter.Finished());
}

TEST(Lista, RowsReadAsColumnsWithTheirAmount) {
  Lista list;
  list.SetStyle(ListStyle::kAmounts);
  list.AddItem({.text = "2\t" + GlyphMark(Icon::kPrint) + "Coffee\tBar", .code = 1, .amount = 1.6});
  // The glyph mark is left out of the text, and the amount follows as a last column of its own.
  EXPECT_EQ(list.RowText(*list.ItemAt(0)), "2\tCoffee\tBar\t" + FormatMoney(1.6));
  EXPECT_EQ(GlyphMark(Icon::kPrint), std::string({'@', static_cast<char>(7)}));
}

TEST(Lista, SixRowsHighItIsASelectorThatDropsDown) {
  CommandCode code = 0;
  Operator waiter([&] {
    Window window({0, 0, 40, 30}, "Selector");
    Lista rate(window, {1, 1, 20, 6}, "Tax rate", kSelect);
    rate.AddItem("Normal", 1);
    rate.AddItem("Reduced", 2);
    rate.AddItem("Exempt", 3);
    EXPECT_TRUE(rate.IsSelector());
    code = window.Run();
    EXPECT_EQ(rate.SelectedCode(), 3);
  });
  EXPECT_EQ(waiter.Find("Tax rate")->ShownText(), "Tax rate\nNormal");
  waiter.Press("Tax rate");
  EXPECT_EQ(waiter.Sees().find("Exempt") != std::string::npos, true);
  waiter.Choose("Exempt");
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(code, kSelect);
}

// The list that drops down holds few rows for few choices: a touch on one chooses it and closes
// the list, whatever its height, rather than dropping down a list of its own.
TEST(Lista, ASelectorOfOneOrTwoChoicesTakesTheTouchedOne) {
  for (const int choices : {1, 2}) {
    int chosen = 0;
    Operator waiter([&] {
      Window window({0, 0, 40, 30}, "Selector");
      Lista cashier(window, {1, 1, 20, 6}, "Cashier", kSelect);
      Botao ok(window, {1, 20, 10, 6}, "OK", kOk);
      cashier.AddItem("Bar", 1);
      if (choices == 2) cashier.AddItem("Terrace", 2);
      // Choosing an item may answer before OK does, so the loop goes on until kOk; with one choice
      // the touched item is selected already.
      while (window.Run() != kOk) {
      }
      chosen = cashier.SelectedCode();
    });
    waiter.Press("Cashier");
    waiter.Choose(choices == 2 ? "Terrace" : "Bar");
    // The window's own title shows that no dropped list is left open on top.
    EXPECT_EQ(waiter.Title(), "Selector") << choices << " choices";
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Finished());
    EXPECT_EQ(chosen, choices);
  }
}

// A refresh that comes while the list is down (a table stored elsewhere, the redraws of a
// rotation) leaves it down, so that the tap on an item chooses it and never reaches the button
// that the list covers.
TEST(Lista, ADroppedDownListOutlastsRefreshesAndTakesTheTap) {
  for (const bool burst : {false, true}) {
    CommandCode code = 0;
    int chosen = 0;
    Operator waiter([&] {
      Window window({0, 0, 40, 30}, "Clock-Out");
      Lista employee(window, {1, 1, 20, 6}, "Employee", kSelect);
      // The selector ends just above this button, and its list drops over it. If a refresh closed
      // the list, the tap meant for Ines could land here and Run would return kOk.
      Botao help(window, {1, 8, 20, 6}, "Help", kOk);
      // The size is read before the item is added, so the codes are 1, 2 and 3.
      for (const char* name : {"Marta", "Rui", "Ines"}) employee.AddItem(name, employee.size() + 1);
      code = window.Run();
      chosen = employee.SelectedCode();
    });
    waiter.Press("Employee");
    if (burst) {
      waiter.Do([] { PostRefreshBurst(); });
    } else {
      waiter.Refresh();
    }
    ASSERT_TRUE(waiter.Shows("Ines")) << burst;
    waiter.Choose("Ines");
    EXPECT_TRUE(waiter.Finished()) << burst;
    EXPECT_EQ(code, kSelect) << burst;
    EXPECT_EQ(chosen, 3) << burst;
  }
}

// Every item of a list that drops down takes the tap: one without a code of its own, and each
// of several that share one, as the lines of a hardware list do.
TEST(Lista, ADroppedDownItemIsChosenByItsPlaceWhateverItsCode) {
  const struct {
    std::vector<CommandCode> codes;
    int tapped;
  } cases[] = {{{0, 16, 32}, 0}, {{15, 15, 15}, 2}, {{15, 15, 15}, 1}};
  for (const auto& c : cases) {
    int chosen = -1;
    Operator waiter([&] {
      Window window({0, 0, 40, 30}, "Hardware");
      Lista rotation(window, {1, 1, 20, 6}, "Screen rotation", kSelect);
      for (std::size_t n = 0; n < c.codes.size(); ++n) {
        rotation.AddItem(std::to_string(90 * n), c.codes[n]);
      }
      // The selection starts on an item other than the tapped one, since a tap on the selected
      // item changes nothing and Run would not return.
      rotation.SelectIndex(c.tapped == 0 ? 1 : 0);
      EXPECT_EQ(window.Run(), kSelect);
      chosen = rotation.selected_index();
    });
    // An item's text is its place times 90, so place 2 is found as 180.
    waiter.Press("Screen rotation").Choose(std::to_string(90 * c.tapped));
    EXPECT_TRUE(waiter.Finished()) << c.tapped;
    EXPECT_EQ(chosen, c.tapped);
  }
}

TEST(Lista, ScrollsByDraggingWithoutChoosing) {
  Lista* shown = nullptr;
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 40}, "Long");
    Lista list(window, {1, 1, 30, 20}, {}, kSelect);
    Botao ok(window, {1, 30, 10, 6}, "OK", kOk);
    Fill(list, 200);
    shown = &list;
    for (CommandCode code = kNoCommand; code != kOk;) codes.push_back(code = window.Run());
    codes.push_back(list.SelectedCode());
  });
  const PixelRect viewport = shown->Viewport();
  // The finger moves up from near the bottom edge to near the top, which brings later rows into
  // view.
  waiter.Drag({viewport.centre().x, viewport.bottom() - 5}, {viewport.centre().x, viewport.y + 5});
  EXPECT_GT(shown->TopRow(), 3);
  EXPECT_EQ(shown->selected_index(), 0);
  waiter.Choose("Item 150").Press("OK");
  // The drag added no answer, and 250 is the code of item 150, pushed after the loop.
  EXPECT_EQ(codes, (std::vector<CommandCode>{kSelect, kOk, 250}));
}

TEST(Lista, KeepsItsPlaceAcrossARefillByCodeElseByIndex) {
  Window window({0, 0, 40, 40}, "Refill");
  Lista list(window, {1, 1, 30, 20});
  Fill(list, 50);
  list.SelectCode(120);
  list.SetTopRow(15);
  const ListPosition position = list.SavePosition();
  list.Clear();
  Fill(list, 50);
  list.RestorePosition(position);
  EXPECT_EQ(list.SelectedCode(), 120);
  EXPECT_EQ(list.TopRow(), 15);
  list.Clear();
  for (int i = 0; i < 30; ++i) list.AddItem("Other", i);
  // Codes now run from 0 to 29, so 120 is not found and the saved index, 20, is used.
  list.RestorePosition(position);
  EXPECT_EQ(list.selected_index(), 20);
}

TEST(Lista, TheKeyboardMovesTheSelectionAndTypedLettersFindAnItem) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 40}, "Keys");
    Lista list(window, {1, 1, 30, 30}, {}, kNoCommand);
    for (const char* name : {"Beer", "Cider", "Coffee", "Tea", "Water"}) {
      // The first two letters make the code, so that Cider (775) and Coffee (781) differ.
      list.AddItem(name, name[0] * 10 + name[1]);
    }
    window.SetQuickSelect(&list);
    while (codes.size() < 3) codes.push_back(window.Run());
  });
  waiter.PressKey(key::kDown);
  // The c alone finds Cider, which the Down key has already selected, so it gives no answer; co
  // moves on to Coffee. The End key then brings the third answer, which ends the loop.
  waiter.Type("co");
  waiter.PressKey(key::kEnd);
  EXPECT_EQ(codes, (std::vector<CommandCode>{'C' * 10 + 'i', 'C' * 10 + 'o', 'W' * 10 + 'a'}));
}

}  // namespace

namespace {

TEST(Lista, WalksOverItsItems) {
  Lista list;
  Fill(list, 3);
  std::vector<CommandCode> codes;
  // An empty list has no first item, so such a loop is not entered for it.
  for (const ListItem* item = list.FirstItem(); item; item = list.NextItem(item)) {
    codes.push_back(item->code);
  }
  EXPECT_EQ(codes, (std::vector<CommandCode>{100, 101, 102}));
  EXPECT_EQ(Lista().FirstItem(), nullptr);
}

}  // namespace

namespace {

TEST(Lista, PaintsOnlyTheRowsInViewAndLetsItsOwnerDrawThem) {
  Window window({0, 0, 40, 40}, "Owner");
  Lista list(window, {1, 1, 30, 30});
  Fill(list, 50000);
  list.SelectIndex(30000);
  std::vector<std::pair<CommandCode, bool>> painted;
  // The painter is called for the rows being drawn, so what it collects shows how much of the list
  // is painted.
  list.SetRowPainter([&](gtrl_bitmap&, PixelRect, const ListItem& item, bool selected) {
    painted.push_back({item.code, selected});
  });
  window.show();
  gtrl_bitmap frame(FrameBitmap().width(), FrameBitmap().height());
  window.Draw(frame, frame.bounds());
  ASSERT_FALSE(painted.empty());
  EXPECT_LT(painted.size(), 20u);
  EXPECT_TRUE(std::ranges::count(painted, std::pair<CommandCode, bool>{30100, true}) == 1);
  // Selecting a row far below scrolls just enough to make it the last one in view, so the top row
  // plus the painted rows less one is its index.
  EXPECT_EQ(list.TopRow() + static_cast<int>(painted.size()) - 1, 30000);
}

}  // namespace
