#include "interfaces/plugins.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/code_page.h"
#include "core/sml.h"
#include "shop/plugin_runs.h"
#include "support/script_plugin.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"

namespace {

// A definition whose program is a small script of the folder.
std::string Definition(std::string_view name, std::string_view parameters,
                       std::string_view extra = "") {
  return "<?xml version=\"1.0\"?><plugins><one><name><en>" + std::string(name) +
         "</en></name><properties><popup>1</popup></properties><execute><windows>"
         "<command>run.sh</command><parameters>" +
         std::string(parameters) +
         "</parameters></windows></execute><access><normal>1</normal></access>" +
         std::string(extra) + "</one></plugins>";
}

class Plugins : public testing::Test {
 protected:
  void AddPlugin(const std::string& folder, std::string_view definition, std::string_view script) {
    site.Write("plugins/" + folder + "/config", definition);
    site.Write("plugins/" + folder + "/run.sh", "#!/bin/sh\n" + std::string(script));
    std::filesystem::permissions(site.path() / "plugins" / folder / "run.sh",
                                 std::filesystem::perms::owner_all);
  }

  TemporarySite site;
};

TEST_F(Plugins, AWaitedRunGivesTheOutputOfTheProgramInItsFolder) {
  AddPlugin("beta", Definition("Beta", "-x \"two words\""),
            "pwd | sed 's|.*/||'; for a in \"$@\"; do echo \"[$a]\"; done\n");
  const std::string output = RunPluginFolder("plugins\\beta", true, true, "a b; rm -rf /");
  EXPECT_EQ(output, "beta\n[-x]\n[two words]\n[a b; rm -rf /]\n")
      << "the outside argument stays one argument and no shell reads it";
}

TEST_F(Plugins, TheArgumentAloneReplacesTheParameters) {
  AddPlugin("beta", Definition("Beta", "-x"), "echo \"$#:$1\"\n");
  EXPECT_EQ(
      RunPluginFolder("plugins\\beta", true, true, "https://example.com/?a=1&b=2", nullptr, true),
      "1:https://example.com/?a=1&b=2\n");
}

TEST_F(Plugins, OutputBeyond8192BytesIsNotCollectedNorAreErrors) {
  // Far more than a pipe holds: the output is read while the program runs.
  AddPlugin("big", Definition("Big", ""),
            "echo oops >&2; head -c 1000000 /dev/zero | tr '\\0' x; echo oops >&2\n");
  EXPECT_EQ(RunPluginFolder("plugins\\big", true, true, ""), std::string(8192, 'x'));
}

TEST_F(Plugins, AStartedPluginIsPolledByItsCaller) {
  AddPlugin("beta", Definition("Beta", ""), "echo done\n");
  std::unique_ptr<RunningPlugin> started;
  RunPluginFolder("plugins\\beta", true, false, "", &started);
  ASSERT_TRUE(started);
  while (!started->HasExited()) {
  }
  EXPECT_EQ(started->GetOutput(), "done\n");
}

TEST_F(Plugins, ABackgroundPluginsCallbackMayStartAnother) {
  TestClock clock;
  AddScriptPlugin(site, "beta", "echo \"$1\"\n");
  std::vector<std::string> outputs;
  ASSERT_TRUE(StartPluginInBackground("plugins\\beta", {"first"}, [&](const std::string& output) {
    outputs.push_back(output);
    EXPECT_TRUE(StartPluginInBackground("plugins\\beta", {"second"},
                                        [&](const std::string& next) { outputs.push_back(next); }));
  }));
  for (int pass = 0; pass < 1000000 && outputs.size() < 2; ++pass) clock.RunForMs(2000);
  EXPECT_THAT(outputs, testing::ElementsAre("first\n", "second\n"));
}

TEST_F(Plugins, OnlyAllowedPopUpDefinitionsAreListedTheFirstOfEachFolder) {
  site.Write("plugins/alpha/config",
             "<?xml version=\"1.0\"?><plugins>"
             "<a><name><en>Alpha</en></name><properties><popup>1</popup><glyph>7</glyph>"
             "</properties><execute><windows/></execute><access><normal>1</normal></access></a>"
             "<b><name><en>Second</en></name><properties><popup>1</popup></properties>"
             "<execute><windows/></execute><access><normal>1</normal></access></b></plugins>");
  site.Write("plugins/toolbar/config",
             "<?xml version=\"1.0\"?><plugins><a><name><en>Bar</en></name><execute><windows/>"
             "</execute><access><normal>1</normal></access></a></plugins>");
  site.Write("plugins/closed/config",
             "<?xml version=\"1.0\"?><plugins><a><properties><popup>1</popup></properties>"
             "<execute><windows/></execute><access><maintenance>1</maintenance></access></a>"
             "</plugins>");
  std::vector<PluginMenuEntry> entries;
  ListPluginMenuEntries(entries);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].name, "Alpha");
  EXPECT_EQ(entries[0].glyph, 7);
}

TEST(PluginDefinitions, TheNameFallsBackToEnglishThenToTheFolder) {
  SMLnode definition;
  ASSERT_TRUE(definition.ParseString("<?xml version=\"1.0\"?><p><name><fr>Nom</fr></name></p>"));
  EXPECT_EQ(GetPluginDisplayName(definition), "Nom");
  ASSERT_TRUE(definition.ParseString(
      "<?xml version=\"1.0\"?><p><execute><path>plugins\\wbrowser</path></execute></p>"));
  EXPECT_EQ(GetPluginDisplayName(definition), "wbrowser");
  ASSERT_TRUE(
      definition.ParseString("<?xml version=\"1.0\"?><p><name><en>Caf\xE9</en></name></p>"));
  EXPECT_EQ(GetPluginDisplayName(definition), "Café"_own) << "names are stored in ISO 8859-15";
}

TEST(PluginDefinitions, ParametersSplitAtBlanksOutsideQuotes) {
  EXPECT_THAT(SplitPluginParameters(" -a  \"b c\" d\"\" "), testing::ElementsAre("-a", "b c", "d"));
}

}  // namespace
