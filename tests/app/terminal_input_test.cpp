#include <gtest/gtest.h>

#include <fstream>

#include "app/startup_steps.h"
#include "core/code_page.h"
#include "core/settings.h"
#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/input.h"
#include "screen/keyboard_map.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

TEST(TerminalInput, TheTerminalsRowsSetUpItsKeyboardAndCardReaders) {
  TemporarySite site;
  std::ifstream portuguese(SourceFolder() + "/assets/starter/config/gtrlsc00.501");
  site.Write("config/gtrlsc00.501", std::string(std::istreambuf_iterator<char>(portuguese), {}));
  POSTO = 2;
  ASSERT_TRUE(gtrlsc01.Open());
  ASSERT_TRUE(gtrltpos.Open());
  ASSERT_TRUE(gtrlttec.Open());
  TerminalRow terminal;
  terminal.mpos_codg = 2;
  terminal.mpos_ttec = 2;
  ASSERT_TRUE(gtrltpos.Insert(terminal));
  for (const TerminalKeyRow& row :
       {TerminalKeyRow{2, 4096 + 60, 0, 1}, TerminalKeyRow{2, 2 * 4096 + 60, 0, 30 * 256 + 'a'},
        TerminalKeyRow{1, 4096 + 61, 0, 0}}) {
    ASSERT_TRUE(gtrlttec.Insert(row));
  }
  ASSERT_TRUE(SetTerminalConfigInt("CARD01", 0));
  ASSERT_TRUE(SetTerminalConfigText("BR0059", "Manager"));
  ASSERT_TRUE(SetTerminalConfigText("FLTIBR", "%d"));
  ASSERT_TRUE(SetTerminalConfigText("FLTOBR", "%06d"));

  InitCardReaders();

  EXPECT_EQ(CurrentKeyboardMap().name(), "Português"_own);
  PostKey(60);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey().code, 30);
  PostKey(61);  // Another terminal's sequence.
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey().code, 61);
  EXPECT_EQ(EnabledCardFormats(), std::vector<int>{1});
  // Case aside, the card's text is the one assigned to F1.
  DeliverCardRead("MANAGER", CardKind::kMagnetic);
  EXPECT_FALSE(CardReadReady());
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey().code, 59);
  DeliverCardRead("77", CardKind::kBarCode);
  EXPECT_EQ(CardReadText(), "000077");
}

}  // namespace
