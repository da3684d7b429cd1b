/*
 * Checks the hooks through which external modules join in the program's work, with modules that
 * write each call to a list in the fixture. A module is registered under an id, and a
 * configuration key made of "EM0" and that id holds its activation. The tests follow that value
 * from the key to the hooks, then from the dialog back to the key.
 */
#include "shop/external_modules.h"

#include <gmock/gmock.h>

#include "cash/financial_close/morvena_module.h"
#include "core/format.h"
#include "core/settings.h"
#include "interfaces/external_modules_dialog.h"
#include "screen/keys.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;

class ExternalModuleHooks : public testing::Test {
 protected:
  TemporarySite site;
  std::vector<std::string> calls;

  void RegisterRecording(int id, std::string caption) {
    // The hooks keep a pointer to this fixture, so they may be called only while the test that
    // registered them is running.
    RegisterExternalModule({
        .id = id,
        .name = "Module " + std::to_string(id),
        .configure = [this](const ExternalModule& m) { calls.push_back("configure " + m.name); },
        .on_export = [this, id](int v) { calls.push_back(Format("export %d:%d", id, v)); },
        .cashier_text = [caption](int) -> std::optional<std::string> {
          // No value, unlike an empty text, lets the search for a caption go on to the next
          // module.
          if (caption.empty()) return std::nullopt;
          return caption;
        },
        .day_close = [this, id](int mode) { calls.push_back(Format("close %d:%d", id, mode)); },
    });
  }
};

TEST_F(ExternalModuleHooks, OnlyActiveModulesRunTheirHooksWithTheirActivation) {
  RegisterRecording(101, "");
  RegisterRecording(102, "Second");
  RegisterRecording(103, "Third");
  // Activation is a number and not just a yes or no: the export hook of 101 receives this 2, while
  // the day close hook receives the mode of the close. Module 103 gets no key and so stays
  // inactive.
  ASSERT_TRUE(SetConfigInt("EM0101", 2));
  ASSERT_TRUE(SetConfigInt("EM0102", 1));

  ExternalModulesOnExport();
  ExternalModulesOnDayClose(1);
  EXPECT_THAT(calls, ElementsAre("export 101:2", "export 102:1", "close 101:1", "close 102:1"));
  // The first active module that gives a caption; the inactive third is not asked.
  EXPECT_EQ(ExternalModulesGetCashierText(), "Second");
  calls.clear();
  ExternalModuleConfigure(103);  // Inactive, but configurable.
  EXPECT_THAT(calls, ElementsAre("configure Module 103"));
}

TEST_F(ExternalModuleHooks, TheCustomerModuleIsThereOnlyWithItsSetting) {
  RegisterBuiltInModules();
  // Without the setting nothing is registered at all, which differs from a module that is
  // registered but inactive.
  EXPECT_TRUE(ExternalModules().empty());
  ProgramSettings.SetInt("MORV", 1);
  RegisterBuiltInModules();
  ASSERT_EQ(ExternalModules().size(), 1u);
  EXPECT_EQ(ExternalModules()[0].name, "Morvena");
  EXPECT_EQ(ExternalModulesGetCashierText(), "");  // Not active yet.
  ASSERT_TRUE(SetConfigInt("EM0100", 1));
  EXPECT_EQ(ExternalModulesGetCashierText(), "Envelopes");
}

TEST_F(ExternalModuleHooks, TheDialogMarksEveryActiveModuleAndKeepsItsValue) {
  RegisterRecording(101, "");
  RegisterRecording(102, "");
  RegisterRecording(103, "");
  ASSERT_TRUE(SetConfigInt("EM0101", 2));
  ASSERT_TRUE(SetConfigInt("EM0102", 1));

  Operator manager([] { ExternalModulesDialog(); });
  EXPECT_TRUE(manager.Shows("Module 101"));
  manager.Choose("Module 102").Press("");  // Unmarks it.
  manager.Choose("Module 103").Press("");  // Marks it.
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  // Module 101 was marked and left alone, so its 2 must survive; writing a plain 1 for each marked
  // module would lose it. Unmarking stores 0, and a new mark stores 1.
  EXPECT_EQ(FindConfigInt("EM0101"), 2);
  EXPECT_EQ(FindConfigInt("EM0102"), 0);
  EXPECT_EQ(FindConfigInt("EM0103"), 1);
}

}  // namespace
