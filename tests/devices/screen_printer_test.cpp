/*
 * Checks the printer that prints on the screen: how high a document becomes, how documents stack
 * in its window and which printer's window comes up. Jobs reach a printer as a serialised message
 * followed by a poll, or straight through Render(). An Operator reads titles and text and closes
 * windows with Escape, so a window's order shows in what lies beneath it. The last tests draw to a
 * bitmap and read its pixels.
 */
#include "printing/printers/screen_printer.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "screen/display.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"
#include "support/operator.h"
#include "support/printer_bench.h"

namespace {

using testing::HasSubstr;

class ScreenPrinter : public DeviceSite {
 protected:
  // Starts a printer directly, without the device configuration. The name matters because it
  // becomes the title of the printer's window, by which the tests tell the printers apart.
  std::shared_ptr<Device01010002> Printer(std::string_view name) {
    auto printer = std::make_shared<Device01010002>();
    printer->instance_id = 0x01010009;
    printer->settings.SetText("NAME", name);
    printer->Start();
    return printer;
  }
};

TEST_F(ScreenPrinter, MeasuresADocumentByItsLinesRulesAndPictures) {
  const int line = PaperLineHeight();
  PrintJob barcode;
  barcode.AddCodeByte(PrintJobCode::kBarcode);
  barcode.AddText("123456");
  PrintJob rule;
  rule.AddCodeByte(PrintJobCode::kRule);
  // A document has three line heights besides its content: a margin above, one below and the torn
  // edge. Three lines of text thus give 6, and a barcode adds 32 pixels. A rule takes no height in
  // underline mode, as it is drawn with the text, and a full line otherwise.
  const struct {
    PrintJob job;
    bool underline_mode;
    int height;
  } cases[] = {
      {Ticket({"A", "B", "C"}), true, 6 * line},
      {barcode, true, 3 * line + 32},
      {rule, true, 3 * line},
      {rule, false, 4 * line},
  };
  for (const auto& test : cases) {
    ScreenDocument document{.underline_mode = test.underline_mode, .job = test.job};
    EXPECT_EQ(MeasureDocument(document), test.height);
  }
}

TEST_F(ScreenPrinter, StacksItsDocumentsAndShowsThemInItsWindow) {
  clock.SetNow(PackedDate{2026, 3, 14}, {14, 5, 0});
  const std::shared_ptr<Device01010002> printer = Printer("Paper");
  Operator waiter([&] {
    printer->Message(Ticket({"Soup", "Wine", "Bread"}).Serialize());
    // The message alone is not relied on to print; the poll after it gives the printer its turn.
    printer->Poll();
    Window desk({0, 0, 20, 10}, "Desk");
    desk.Run({.exitable = true});
  });

  EXPECT_EQ(waiter.Title(), "Paper");
  EXPECT_THAT(waiter.Sees(), HasSubstr("1 14:05"));
  ASSERT_EQ(printer->documents().size(), 1u);
  // Three lines of text plus three of margins and edge, at 15 pixels each. The next document
  // starts where this one ends, so its top is 90 as well.
  EXPECT_EQ(printer->documents()[0].height, 90);
  EXPECT_EQ(printer->content_height(), 90);

  waiter.Do([&] { printer->Render(Ticket({"Coffee"}), false); });
  EXPECT_THAT(waiter.Sees(), HasSubstr("2 14:05"));
  EXPECT_EQ(printer->documents()[1].top, 90);

  // The first Escape closes the paper window, the second the desk beneath it, which ends the
  // program.
  waiter.PressKey(key::kEscape).PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(ScreenPrinter, LeavesTheWindowOnThePrinterThatItShows) {
  const std::shared_ptr<Device01010002> shown = Printer("Bar");
  const std::shared_ptr<Device01010002> other = Printer("Kitchen");
  Operator waiter([&] {
    shown->Render(Ticket({"Soup"}), false);
    Window desk({0, 0, 20, 10}, "Desk");
    desk.Run({.exitable = true});
  });
  // Bar's window is still open, so Kitchen's ticket has to wait and must not take the window over.
  waiter.Do([&] { other->Render(Ticket({"Wine"}), false); });
  EXPECT_EQ(waiter.Title(), "Bar");

  // Stopping the printer closes its window, and the other printer's ticket comes up.
  waiter.Do([&] { EXPECT_TRUE(shown->Stop(true)); });
  EXPECT_EQ(waiter.Title(), "Kitchen");
  EXPECT_THAT(waiter.Sees(), HasSubstr("1 "));
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Desk");
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

// A request with a soup and a drink prints to the kitchen and the bar in one pass: each window
// comes up in turn, and none is left unseen until the next ticket.
TEST_F(ScreenPrinter, ShowsEveryPrinterThatPrintedInOnePass) {
  const std::shared_ptr<Device01010002> kitchen = Printer("Kitchen");
  const std::shared_ptr<Device01010002> bar = Printer("Bar");
  Operator waiter([&] {
    kitchen->Render(Ticket({"Soup"}), false);
    bar->Render(Ticket({"Wine"}), false);
    Window desk({0, 0, 20, 10}, "Desk");
    desk.Run({.exitable = true});
  });
  EXPECT_EQ(waiter.Title(), "Kitchen");
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Bar");
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Desk");
  // A stopped printer that waited is not shown any more.
  waiter.Do([&] {
    kitchen->Render(Ticket({"Bread"}), false);
    bar->Render(Ticket({"Beer"}), false);
    // Bar's ticket is waiting behind Kitchen's window when its printer stops. Closing Kitchen must
    // then lead to the desk and not to a printer that no longer runs.
    EXPECT_TRUE(bar->Stop(true));
  });
  EXPECT_EQ(waiter.Title(), "Kitchen");
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Desk");
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(ScreenPrinter, UnderlinesBelowTheLineOnTheSmallScreenAndOnItsLastRowElsewhere) {
  // The screen mode is shared by the whole program, so it is saved here and put back at the end
  // for the tests that follow.
  const ScreenSetup before = CurrentScreenSetup();
  for (const bool small : {true, false}) {
    ChangeScreenMode({.mode = small ? ScreenMode::k320x240 : ScreenMode::k640x480});
    gtrl_bitmap paper(100, 60);
    paper.Clear(Rgb{255, 255, 255});
    // The text is two spaces, so the underline is the only ink. It lies on row 30 on the small
    // screen and on row 34, the last of a 15 pixel line, on the large one; the row above must
    // still be white.
    DrawPaperText(paper, 8, 20, "  ", static_cast<unsigned>(PaperStyle::kUnderline), 0, 100);
    const int row = small ? 20 + 10 : 20 + 15 - 1;
    EXPECT_EQ(paper.GetPixelRGB({9, row}), (Rgb{0, 0, 0})) << small;
    EXPECT_EQ(paper.GetPixelRGB({9, row - 1}), (Rgb{255, 255, 255})) << small;
  }
  ChangeScreenMode(before);
}

TEST_F(ScreenPrinter, DrawsTheStripWithATornEdgeOrDashesWithoutOne) {
  ScreenDocument document{.job = Ticket({"Soup"})};
  // No printer handles this document, so its height has to be filled in before it is drawn.
  document.height = MeasureDocument(document);
  const std::vector<ScreenDocument> documents = {document};
  const int line = PaperLineHeight();
  const int edge = line + 1 * line + line;  // Below the margin, the line and the margin.

  for (const bool low_memory : {false, true}) {
    ProgramSettings.SetInt("LOWMEMORY", low_memory ? 1 : 0);
    // The image is kept between drawings. It must be freed and built again for the changed memory
    // setting to count.
    FreeTearImage();
    BuildTearImage();
    EXPECT_EQ(TearImage() == nullptr, low_memory);
    gtrl_bitmap paper(320, 120);
    DrawScreenPaper(paper, documents, 0, {0, 0, 320, 120});
    EXPECT_EQ(paper.GetPixelRGB({0, 0}), (Rgb{255, 255, 255}));
    // Ink of the text on the first line, and the edge below it.
    bool inked = false;
    // Looks for any dark pixel along one row of the text, so the test does not depend on the exact
    // shape of the letters.
    for (int x = 8; x < 40; ++x) inked = inked || paper.GetPixelRGB({x, line + 7}).red < 128;
    EXPECT_TRUE(inked);
    EXPECT_NE(paper.GetPixelRGB({20, edge + 8}), (Rgb{255, 255, 255})) << low_memory;
  }
}

}  // namespace
