// The small widgets: fields, boxes, bars, swatches and areas drawn by their owner.

#include <gtest/gtest.h>

#include "core/money.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "screen/widgets/scroll_window.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

// The fields have no window: values are set and read back directly, once for each format.
TEST(TextBox, ShowsEachFormatAndReadsItBack) {
  TestClock clock;
  TextBox date(nullptr, {0, 0, 20}, "Day", {.format = FieldFormat::kDate});
  date.SetInt(DateToDayNumber({.year = 2026, .month = 3, .day = 7}));
  EXPECT_EQ(date.text(), "07/03/2026");
  EXPECT_EQ(date.GetDate(), DateToDayNumber({.year = 2026, .month = 3, .day = 7}));
  // February has no 31st, so the text cannot be read as a date.
  date.SetText("31/02/2026");
  EXPECT_EQ(date.GetDate(), SecondsToDayNumber(Now()));  // Unreadable: today.

  TextBox time(nullptr, {0, 0, 20}, "At", {.format = FieldFormat::kTime});
  // Seconds since midnight: 32400 + 300 + 7 = 32707, shown as 09:05:07.
  time.SetInt(3600 * 9 + 60 * 5 + 7);
  EXPECT_EQ(time.text(), "09:05:07");
  EXPECT_EQ(time.GetInt(), 3600 * 9 + 60 * 5 + 7);

  TextBox amount(nullptr, {0, 0, 20}, "Paid", {.format = FieldFormat::kAmount});
  amount.SetNumber(12.345);
  EXPECT_DOUBLE_EQ(amount.GetNumber(), 12.345);  // Kept unrounded.
  EXPECT_EQ(amount.text(), FormatMoney(12.345));

  TextBox number(nullptr, {0, 0, 20}, "Weight", {.format = FieldFormat::kNumber});
  // The second argument is the number of decimals, so 1.5 gets two more zeros.
  number.SetNumber(1.5, 3);
  EXPECT_EQ(number.text(), "1.500");

  TextBox secret(nullptr, {0, 0, 20}, "Password", {.masked = true, .text = "1234"});
  // The caption comes first on its own line, then one star for each character.
  EXPECT_EQ(secret.ShownText(), "Password\n****");
}

// The place is given without a height, and the field works it out: a caption above takes two rows
// more than one beside it, and SetTall adds another two.
TEST(TextBox, IsSixRowsUnderItsCaptionAndFourBesideIt) {
  TextBox above(nullptr, {2, 5, 20}, "Price");
  EXPECT_EQ(above.place(), (CellRect{2, 5, 20, 6}));
  TextBox beside(nullptr, {2, 5, 20}, "Price", {.caption_width = 8});
  EXPECT_EQ(beside.place().height, 4);
  above.SetTall();
  EXPECT_EQ(above.place().height, 8);
}

TEST(TextBox, AFieldThatOnlyShowsAnswersAtOnce) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 20}, "Fields");
    // Not editable, so a press gives its code 5 straight away and opens no entry.
    TextBox shown(window, {1, 1, 20}, "Total", {.editable = false, .code = 5, .text = "9"});
    Botao ok(window, {25, 1, 10, 6}, "OK", 1);
    for (CommandCode code = kNoCommand; code != 1;) codes.push_back(code = window.Run());
  });
  waiter.Press("Total").Press("OK");
  EXPECT_EQ(codes, (std::vector<CommandCode>{5, 1}));
}

TEST(CheckBox, APressFlipsItAndAnswers) {
  bool checked = false;
  Operator waiter([&] {
    Window window({0, 0, 40, 20}, "Options");
    CheckBox box(window, {1, 1, 20}, "Print receipts", 3);
    EXPECT_EQ(box.place().height, 3);
    EXPECT_EQ(window.Run(), 3);
    // The press flips the box before Run returns, so the new state can be read here.
    checked = box.checked();
  });
  waiter.Press("Print receipts");
  EXPECT_TRUE(checked);
}

TEST(Bar, ShowsItsValueAsAShareOfItsMaximum) {
  Bar bar(nullptr, {0, 0, 30}, "Copying", 200);
  EXPECT_EQ(bar.place().height, 5);
  bar.SetValue(50);
  // 50 of 200 is a quarter.
  EXPECT_EQ(bar.ShownText(), "Copying\n25%");
  bar.SetValue(500);
  // A value above the maximum is held at the maximum.
  EXPECT_EQ(bar.value(), 200);
  // Without a caption the bar is two rows lower.
  EXPECT_EQ(Bar(nullptr, {0, 0, 30}, {}).place().height, 3);
}

TEST(ColorBox, TakesColourNumbersAndKeepsPaletteIndexes) {
  ColorBox box(nullptr, {1, 1}, 256 + 30);
  // 286 is kept as the palette index 30.
  EXPECT_EQ(box.colour(), 30);
  EXPECT_EQ(box.place(), (CellRect{1, 1, 6, 6}));
  EXPECT_EQ(box.Press(), kNoCommand);
}

TEST(PaintBox, ReportsTouchesFromItsOwnCorner) {
  std::vector<PixelPoint> touches;
  CommandCode code = 0;
  PixelRect area;
  Operator waiter([&] {
    Window window({0, 0, 40, 20}, "Signature");
    PaintBox box(window, {2, 2, 20, 10},
                 {.draw = [](gtrl_bitmap& bitmap, PixelRect at) { bitmap.FillRect(at, 30); },
                  .press = [&](PixelPoint point) { touches.push_back(point); },
                  .release = [&](PixelPoint point) { touches.push_back(point); }},
                 9);
    // The box lives inside the lambda, so its area is copied out for the touch that follows.
    area = box.area();
    code = window.Run();
  });
  waiter.Touch({area.x + 5, area.y + 7});
  EXPECT_EQ(code, 9);
  // One touch gives a press and a release at the same point, both counted from the corner of the
  // box.
  EXPECT_EQ(touches, (std::vector<PixelPoint>{{5, 7}, {5, 7}}));
}

TEST(Memo, WrapsItsTextAndAnEditableOneTakesTypedKeys) {
  std::string text;
  Operator waiter([&] {
    Window window({0, 0, 40, 30}, "Notes");
    Memo memo(window, {1, 1, 30, 20}, "Note");
    memo.SetText("First line\r\nsecond line");
    // The carriage return is dropped and the line feed stays.
    EXPECT_EQ(memo.text(), "First line\nsecond line");
    memo.SetReadOnly(false);
    // Typed keys reach the memo when it takes input and has the focus; both are set up here.
    window.SetFocus(&memo);
    Botao ok(window, {32, 1, 6, 6}, "OK", 1);
    window.Run();
    // Copied while the memo still exists, because it ends with the lambda.
    text = memo.text();
  });
  // Backspace takes the "x" away again, and Enter starts a new line in the memo.
  waiter.Type("!x").PressKey(key::kBackspace).PressKey(key::kEnter).Type("ok").Press("OK");
  EXPECT_EQ(text, "First line\nsecond line!\nok");
}

TEST(ScrollWindow, DrawsItsOwnersContentAtTheScrolledPlace) {
  std::vector<int> tops;
  Window window({0, 0, 40, 30}, "Preview");
  ScrollWindow paper(window, {1, 1, 30, 20}, 2000,
                     [&](gtrl_bitmap&, PixelRect viewport, PixelPoint origin) {
                       // How far the content's origin lies above the visible top, which is the
                       // distance scrolled.
                       tops.push_back(viewport.y - origin.y);
                     });
  window.show();
  paper.SetScrollOffset(300);
  // Drawing into a bitmap of its own calls the owner's function now, without a screen update.
  gtrl_bitmap frame(FrameBitmap().width(), FrameBitmap().height());
  window.Draw(frame, frame.bounds());
  ASSERT_FALSE(tops.empty());
  // The last drawing counts, since earlier ones may have been made before the scroll.
  EXPECT_EQ(tops.back(), 300);
  paper.SetScrollOffset(100000);
  // Held at the content's height less the visible height, so that the last page still fills the
  // view.
  EXPECT_EQ(paper.scroll_offset(), 2000 - paper.Viewport().height);
}

}  // namespace

namespace {

// Run must not get the typed key a second time: a replayed "5" would start another entry, and the
// last Enter would go there and leave the form open.
TEST(TextBox, AKeyTypedIntoItStartsItsEntryAndIsNotReplayed) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 20}, "Fields");
    TextBox quantity(window, {1, 1, 20}, "Quantity", {.format = FieldFormat::kInteger, .code = 4});
    Botao ok(window, {25, 1, 10, 6}, "OK", 1, {}, key::kEnter);
    window.SetFocus(&quantity);
    for (CommandCode code = kNoCommand; code != 1;) codes.push_back(code = window.Run());
  });
  waiter.Type("5");
  // The entry dialog, when there is one, has the key and takes Enter.
  if (waiter.Title() != "Fields") waiter.PressKey(key::kEnter);
  waiter.PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Finished());
  ASSERT_FALSE(codes.empty());
  // The entry may put its own code before this one, so the test looks at the last.
  EXPECT_EQ(codes.back(), 1);
}

}  // namespace
