/*
 * Checks which key opens the quick actions panel: rows go into the terminal key table,
 * LoadTerminalKeyMap loads them, and the action that HandleGlobalInput returns is compared with
 * the panel's function.
 */
#include "app/global_keys.h"

#include <gtest/gtest.h>

#include "cash/quick_actions_panel.h"
#include "core/settings.h"
#include "shop/terminal_keys.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/site.h"

namespace {

bool OpensTheDrawerPanel(KeyCode code) {
  const std::function<void()> action = HandleGlobalInput({.code = code});
  // target gives null unless the function holds exactly a void (*)() pointer, so an action wrapped
  // in a lambda would count as not opening the panel.
  const auto* target = action ? action.target<void (*)()>() : nullptr;
  return target && *target == &ShowQuickActionsPanel;
}

TEST(GlobalKeys, TheTerminalsDrawerKeyOpensTheDrawerPanelFromAnyWindow) {
  TemporarySite site;
  constexpr int kDrawer = static_cast<int>(KeyFunction::kDrawer);
  ASSERT_TRUE(
      gtrlttec.Insert({.mtec_post = POSTO + 1, .mtec_codg = key::kF5, .mtec_func = kDrawer}));
  ASSERT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF6, .mtec_func = kDrawer}));
  ASSERT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF10, .mtec_func = kDrawer}));
  LoadTerminalKeyMap();

  EXPECT_TRUE(OpensTheDrawerPanel(key::kF6));
  EXPECT_FALSE(OpensTheDrawerPanel(key::kF10));  // Only the first of the terminal's is its key.
  EXPECT_FALSE(OpensTheDrawerPanel(key::kF5));   // Another terminal's.
  EXPECT_FALSE(HandleGlobalInput({.code = key::kF5}));

  // With F6's row gone and the map loaded again, F10 is the terminal's first drawer key.
  ASSERT_TRUE(gtrlttec.EraseByKey(POSTO, key::kF6));
  LoadTerminalKeyMap();
  EXPECT_TRUE(OpensTheDrawerPanel(key::kF10));
}

}  // namespace
