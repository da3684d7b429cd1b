#include <gtest/gtest.h>

#include "core/code_page.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/chart.h"
#include "screen/widgets/grid.h"
#include "screen/widgets/keyboard.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

TEST(Keyboard, TouchedKeysArriveAsTypedOnesAndShiftHoldsForOne) {
  std::vector<KeyEvent> keys;
  const Keyboard* shown = nullptr;
  Operator waiter([&] {
    Window window({0, 0, 70, 40}, "Type");
    Keyboard keyboard(window, {1, 1, 60, 25});
    shown = &keyboard;
    while (keys.size() < 6) {
      window.Run({.pass = PassMode::kAllKeys});
      keys.push_back(GetKey());
    }
  });
  const auto touch = [&](std::string_view caption) {
    const std::optional<PixelRect> key = shown->KeyArea(caption);
    ASSERT_TRUE(key) << caption;
    waiter.Touch(key->centre());
  };
  waiter.Press("q").Press("Shift").Press("S").Press("1");
  touch("áé"_own);
  EXPECT_TRUE(shown->accented());
  touch("ç"_own);
  touch("Shift");
  touch("Á"_own);
  waiter.Press("Space");
  EXPECT_TRUE(waiter.Finished());
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[5].code, key::kSpace);
  EXPECT_EQ(keys[0].code, 16);
  EXPECT_EQ(keys[0].character, 'q');
  EXPECT_EQ(keys[1].code, 31 | key::kShift);
  EXPECT_EQ(keys[1].character, 'S');
  EXPECT_EQ(keys[2].character, '1');
  EXPECT_EQ(std::string(1, keys[3].character), "ç"_own);
  EXPECT_EQ(std::string(1, keys[4].character), "Á"_own);
}

TEST(Chart, TakesNineSeriesOfADaysMinutes) {
  Window window({0, 0, 70, 40}, "Sales");
  Chart chart(window, {1, 1, 68, 38}, "By minute");
  for (int s = 0; s < Chart::kMaxSeries; ++s) {
    ChartSeries* series = chart.AddSeries(
        {.style = s % 2 ? ChartStyle::kLines : ChartStyle::kBars, .formatter = FormatChartAmount});
    ASSERT_NE(series, nullptr);
    for (int minute = 0; minute < Chart::kMaxPoints + 10; ++minute) {
      series->AddPoint(Format("%02d:%02d", minute / 60, minute % 60), minute % 60 == 0,
                       (minute * (s + 1)) % 97);
    }
    EXPECT_EQ(series->points().size(), static_cast<std::size_t>(Chart::kMaxPoints));
  }
  EXPECT_EQ(chart.AddSeries({}), nullptr);
  chart.series()[3]->SetVisible(false);
  window.show();
  gtrl_bitmap frame(FrameBitmap().width(), FrameBitmap().height());
  window.Draw(frame, frame.bounds());
  EXPECT_NE(frame.GetPixelRGB(chart.area().centre()),
            frame.GetPixelRGB({chart.area().x + 2, chart.area().y + 2}));
  EXPECT_EQ(FormatChartInteger(2.5), "3");
  EXPECT_EQ(FormatChartPercent(12.345), "12.35%");
  EXPECT_EQ(FormatChartAmount(3), FormatMoney(3));
  std::string label(40, 'x');
  chart.series()[0]->AddPoint(label, true, 1);
  chart.series()[0]->Clear();
  chart.series()[0]->AddPoint(label, true, 1);
  EXPECT_EQ(chart.series()[0]->points()[0].label.size(), 31u);
}

TEST(GridCell, KeepsItsFieldsInATreeDocument) {
  const GridCell cell{.text = "Rice",
                      .backcolor = 30,
                      .fontcolor = 0,
                      .fontsize = FontSize::kSmall,
                      .align = Justify::kRight,
                      .keyboard = true,
                      .editable = true};
  SMLnode node("cell");
  cell.WriteSml(node);
  EXPECT_EQ(node.GetText("data"), "Rice");
  EXPECT_EQ(node.GetInt("align"), 2);
  GridCell read;
  read.ReadSml(node);
  EXPECT_EQ(read, cell);
  SMLnode partial("cell");
  partial.AddText("data", "Beans");
  partial.AddInt("fontsize", 99);
  read.ReadSml(partial);
  EXPECT_EQ(read.text, "Beans");
  EXPECT_EQ(read.backcolor, 30);
  EXPECT_EQ(read.fontsize, FontSize::kFixed);
}

TEST(Grid, GrowsAndShrinksByRowsAndColumns) {
  Grid grid(nullptr, {0, 0, 40, 20});
  grid.Resize(3, 2);
  grid.SetCell(1, 1, {.text = "b"});
  grid.InsertColumn(0);
  EXPECT_EQ(grid.columns(), 3);
  EXPECT_EQ(grid.Cell(1, 2).text, "b");
  grid.InsertRow(0);
  EXPECT_EQ(grid.Cell(2, 2).text, "b");
  grid.RemoveRow(0);
  grid.RemoveColumn(0);
  EXPECT_EQ(grid.Cell(1, 1).text, "b");
  EXPECT_EQ(grid.Cell(7, 7).text, "");  // Outside: empty.
  grid.SetCell(7, 7, {.text = "lost"});
  grid.ClearCells();
  EXPECT_EQ(grid.Cell(1, 1).text, "");
}

TEST(Grid, APressMakesACellCurrentAndAnswers) {
  std::vector<int> current;
  Operator waiter([&] {
    Window window({0, 0, 50, 30}, "Grid");
    Grid grid(window, {1, 1, 40, 20}, {}, 7);
    grid.Resize(4, 2);
    grid.SetFixedRows(1);
    grid.SetCell(0, 0, {.text = "Name"});
    grid.SetCell(2, 1, {.text = "x"});
    EXPECT_EQ(window.Run(), 7);
    current = {grid.current_row(), grid.current_column()};
  });
  const Grob* grid = waiter.Find("Name\t");
  ASSERT_NE(grid, nullptr);
  const PixelRect area = grid->area();
  const int row = std::max(TextHeight(Font(FontSize::kNormal)) * 3 / 2, 2 * CellHeight());
  waiter.Touch({area.x + area.width * 3 / 4, area.y + 2 * row + row / 2 + 2});
  EXPECT_EQ(current, (std::vector<int>{2, 1}));
}

TEST(Window, ARefreshPeriodEndsOneRun) {
  TestClock clock;
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 30, 10}, "Poll");
    Botao ok(window, {1, 1, 10, 6}, "OK", 1);
    WindowRefreshTicks = 50;
    codes.push_back(window.Run());
    codes.push_back(window.Run());
  });
  waiter.LetTimePass(clock, 600);
  EXPECT_EQ(codes, std::vector<CommandCode>{kNoCommand});
  waiter.LetTimePass(clock, 60000);
  EXPECT_EQ(codes.size(), 1u);
  waiter.Press("OK");
  EXPECT_EQ(codes, (std::vector<CommandCode>{kNoCommand, 1}));
}

}  // namespace
