/*
 * Fits captions into boxes measured with the font itself, so that the expectations do not rest on
 * fixed pixel widths. FitText may wrap at blanks and then shrink the font; FitLine keeps one line,
 * shrinks a little and then cuts the text.
 */
#include "screen/text_layout.h"

#include <gtest/gtest.h>

namespace {

const Font kFont(Typeface::kRegular, 20);

TEST(FitText, WrapsAtBlanksBeforeItShrinks) {
  // Wide enough for the first two words at full size but not for the third, so a break at the
  // blank is enough.
  const int width = TextWidth(kFont, "Close table") + 2;
  const FittedText fitted = FitText("Close table now", kFont, width, 3 * TextHeight(kFont));
  EXPECT_TRUE(fitted.fits);
  EXPECT_EQ(fitted.font.pixels, kFont.pixels);
  EXPECT_EQ(fitted.lines, (std::vector<std::string>{"Close table", "now"}));
}

TEST(FitText, ShrinksWhenWrappingIsNotEnoughAndKeepsWordsWhole) {
  // Four pixels too narrow for a single word, which has no blank to break at; shrinking is what is
  // left.
  const int width = TextWidth(kFont, "Suggestions") - 4;
  const FittedText fitted = FitText("Suggestions", kFont, width, 3 * TextHeight(kFont));
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.font.pixels, kFont.pixels);
  EXPECT_EQ(fitted.lines, std::vector<std::string>{"Suggestions"});
  EXPECT_LE(TextWidth(fitted.font, "Suggestions"), width);
}

// A word held whole only below reading size does not fit, and stays whole all the same: it
// never goes on as its last letter on a line of its own.
TEST(FitText, AWordNeverBreaksWhileItCanShrink) {
  // The word's width at 7 pixels, far below the 20 it starts from.
  const int narrow = TextWidth(Font(Typeface::kRegular, 7), "Consumption");
  const FittedText tiny = FitText("Consumption", kFont, narrow, 3 * TextHeight(kFont));
  EXPECT_EQ(tiny.lines, std::vector<std::string>{"Consumption"});
  EXPECT_TRUE(tiny.words_whole);
  EXPECT_FALSE(tiny.fits);
  EXPECT_LE(TextWidth(tiny.font, "Consumption"), narrow);
}

TEST(FitText, LineFeedsBreakAndNothingThatDoesNotFitIsCalledFitting) {
  const FittedText lines = FitText("Table\n12", kFont, 200, 100);
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"Table", "12"}));
  const FittedText hopeless = FitText("A caption far too long for a stamp", kFont, 20, 10);
  EXPECT_FALSE(hopeless.fits);
  // The height reported is that of the lines as laid out, beyond the 10 pixels allowed, so a
  // caller can see by how much it fails.
  EXPECT_GT(hopeless.height(), 10);
}

TEST(FitLine, ShrinksALittleThenEndsInDots) {
  const std::string text = "Grilled sea bream with potatoes";
  const FittedText roomy = FitLine(text, kFont, 1000);
  EXPECT_TRUE(roomy.fits);
  EXPECT_EQ(roomy.lines, std::vector<std::string>{text});
  // The room of the first 11 characters at full size. The font may go down to 16 of its 20 pixels,
  // which is not enough for the whole text, so the end is cut.
  const FittedText cut = FitLine(text, kFont, TextWidth(kFont, "Grilled sea"));
  EXPECT_FALSE(cut.fits);
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_TRUE(cut.lines[0].ends_with("..."));
  EXPECT_GE(cut.font.pixels, kFont.pixels * 8 / 10);
  EXPECT_LE(TextWidth(cut.font, cut.lines[0]), TextWidth(kFont, "Grilled sea"));
}

}  // namespace
