#include "screen/widgets/botao.h"

#include <gtest/gtest.h>

#include "screen/display.h"
#include "screen/theme.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

TEST(Botao, ACornerNumberAndLineBreaksAreNotPartOfTheCaption) {
  Window window({0, 0, 40, 20}, "Tables");
  Botao table(window, {1, 1, 10, 6}, "#12#Terrace\\left", 12);
  EXPECT_EQ(table.ShownText(), "Terrace left\n12");
  Botao plain(window, {12, 1, 10, 6}, "#x#Odd", 13);
  EXPECT_EQ(plain.ShownText(), "#x#Odd");
  EXPECT_TRUE(table.TextFits());
}

TEST(Botao, ModesDecideWhatAPressLeaves) {
  Botao toggle(nullptr, {0, 0, 10, 6}, "Toggle", 1);
  toggle.SetMode(ButtonMode::kToggle);
  EXPECT_EQ(toggle.Press(), 1);
  EXPECT_TRUE(toggle.down());
  toggle.Press();
  EXPECT_FALSE(toggle.down());

  Botao latching(nullptr, {0, 0, 10, 6}, "Latch", 2);
  latching.SetMode(ButtonMode::kLatching);
  latching.Press();
  latching.Press();
  EXPECT_TRUE(latching.down());

  Botao plain(nullptr, {0, 0, 10, 6}, "Plain", 3);
  plain.Press();
  EXPECT_FALSE(plain.down());
}

TEST(Botao, StoredValuesHoldAGlyphAndAColour) {
  EXPECT_EQ(ButtonFace::FromValue(511), (ButtonFace{Icon::kOk, colour::kDefault}));
  EXPECT_EQ(ButtonFace::FromValue(767).icon, Icon::kCancel);
  EXPECT_EQ((ButtonFace{Icon::kHelp, colour::kDefault}.value()), 1023);
  Botao table(nullptr, {0, 0, 10, 6}, "5", 5);
  table.SetTableLook(TableLook::kReserved);
  EXPECT_TRUE(table.mode().Has(ButtonMode::kTable));
  EXPECT_EQ(table.face().colour, static_cast<int>(TableLook::kReserved));
}

TEST(StandardButtons, StandInAColumnOrARowWithTheirKeys) {
  Window window({0, 0, 60, 30}, "Form");
  StandardButtons column(window, {40, 1}, 1, 2, 3);
  EXPECT_EQ(column.ok.place(), (CellRect{40, 1, 10, 6}));
  EXPECT_EQ(column.cancel.place(), (CellRect{40, 8, 10, 6}));
  EXPECT_EQ(column.help.place(), (CellRect{40, 15, 10, 6}));
  EXPECT_EQ(column.ok.hotkey(), key::kEnter);
  EXPECT_EQ(column.cancel.hotkey(), key::kEscape);
  EXPECT_EQ(column.help.hotkey(), key::kF1);

  StandardButtons row(window, {1, 20}, 1, 2, kNoCommand, ButtonLayout::kRow);
  EXPECT_EQ(row.cancel.place().x, 1);
  EXPECT_EQ(row.ok.place().x, 12);
  EXPECT_EQ(row.help.window(), nullptr);
}

TEST(Texto, ReachesToTheWindowsEdgeAndWraps) {
  Window window({0, 0, 24, 20}, "Labels");
  Texto label(window, {4, 1}, "Records");
  EXPECT_EQ(label.place().width, 20);
  EXPECT_EQ(label.GetText(), "Records");
  Texto note(window, {12, 5},
             "The kitchen closes at eleven, but the bar serves drinks and cold plates until one "
             "in the morning; the terrace closes at midnight, whatever the weather, and its "
             "tables are then cleared and folded away by the staff of the late shift");
  EXPECT_FALSE(note.TextFits());
  note.SetWrap(12, 14);
  EXPECT_TRUE(note.TextFits());
}

}  // namespace

namespace {

// A payment method's button of the split payment, on the smallest screen: two words under a
// glyph have no room, so the caption takes the glyph's place rather than being cut off.
TEST(Botao, ACaptionThatDoesNotFitBesideItsGlyphTakesTheWholeFace) {
  ChangeScreenMode({.mode = ScreenMode::k640x480});
  Window window({0, 0, 40, 20}, "Payment");
  Botao method(window, {1, 1, 6, 5}, "Client account", 1, ButtonFace{Icon::kPaymentNotes});
  EXPECT_TRUE(method.TextFits());
  const ButtonParts long_caption = CurrentTheme().LayOutButton(
      method.area(), {.caption = "Client account", .face = ButtonFace{Icon::kPaymentNotes}});
  EXPECT_TRUE(long_caption.icon.empty());
  const ButtonParts short_caption = CurrentTheme().LayOutButton(
      method.area(), {.caption = "Card", .face = ButtonFace{Icon::kPaymentNotes}});
  EXPECT_FALSE(short_caption.icon.empty()) << "a caption that fits keeps its glyph";
  EXPECT_TRUE(short_caption.caption.fits);
  ChangeScreenMode({});
}

}  // namespace
