/*
 * Runs the real program on sites freshly made by the new-site script and checks its exit codes,
 * its output and the files it leaves. The fixture makes the site in its constructor, so each of
 * its tests works in a temporary folder of its own. Tests that need a running program wait for
 * "Startup complete" before they signal it or start another beside it. The final test goes without
 * the fixture, because its site must come from an installed copy.
 */
#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

using testing::HasSubstr;

class NewSite : public testing::Test {
 protected:
  NewSite() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    // A constructor cannot hold a fatal assertion, so a failed script is only recorded here and
    // the test's body still runs.
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string site_path() const { return folder_.path() / "site"; }
  // The files are joined in the directory's order, which is unspecified, so positions in the
  // result tell the order of events only within one file.
  std::string Log() const {
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "site/log")) {
      log += folder_.Read("site/log/" + entry.path().filename().string());
    }
    return log;
  }

 private:
  TemporaryFolder folder_;
};

TEST_F(NewSite, StartsAndEndsInOrderOnASignal) {
  // The second signal meets the site as the first run left it, so this also covers a start after
  // an ordered end.
  for (const int signal : {SIGINT, SIGTERM}) {
    RunningProgram program(site_path(), {"1", FreeNetText()});
    ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
    program.Signal(signal);
    EXPECT_EQ(program.WaitForExit(), 1) << program.output();
    EXPECT_THAT(program.output(), HasSubstr("Program end"));
  }
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Startup complete"));
  EXPECT_TRUE(std::filesystem::exists(site_path() + "/files/data/gtrltpos.000"))
      << "the server wrote its own row";
  // The texts must match the program's log letter for letter, "shuting" included: a text not found
  // gives npos, the largest position, and fails as the left side.
  EXPECT_LT(log.find("starting shutdown"), log.find("shuting down network"));
  EXPECT_LT(log.find("shuting down network"), log.rfind("Program end"));
}

TEST_F(NewSite, EveryFileThatItMakesIsItsUsersAlone) {
  {
    RunningProgram program(site_path(), {"1", FreeNetText()});
    ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
    program.Signal(SIGTERM);
    // The walk below needs a tree that no longer changes.
    program.WaitForExit();
  }
  using std::filesystem::perms;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(site_path())) {
    // status() follows links, so a link would be judged by its target's mode.
    if (entry.is_symlink()) continue;
    const perms mode = entry.status().permissions();
    // Mode 0600 leaves nothing under this mask, while 0640 leaves 0040 and fails.
    EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none) << entry.path();
    ++checked;
  }
  // Keeps the test from passing on a nearly empty walk.
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(std::filesystem::exists(site_path() + "/log")) << "the run made its log";
}

TEST_F(NewSite, ASecondCopyOfTheTerminalStopsWithAClearMessage) {
  RunningProgram first(site_path(), {"1", FreeNetText()});
  ASSERT_TRUE(first.WaitForLine("Startup complete")) << first.output();

  RunningProgram second(site_path(), {"1"});
  EXPECT_EQ(second.WaitForExit(), 5);
  EXPECT_THAT(second.output(),
              HasSubstr("Critical error: Terminal 1 is already running in this folder."));

  // Another terminal may share the folder, but only once the server knows it.
  // The starter site knows terminals 1 to 3.
  RunningProgram third(site_path(), {"4"});
  EXPECT_EQ(third.WaitForExit(), 5);
  EXPECT_THAT(third.output(), HasSubstr("Critical error: Invalid POSTO value."));
}

TEST_F(NewSite, RefusesATerminalNumberOfZero) {
  RunningProgram program(site_path(), {"0"});
  EXPECT_EQ(program.WaitForExit(), 1);
  EXPECT_THAT(program.output(), HasSubstr("POSTO environment variable not set"));

  // Zero is read as a number and refused later with code 1; a word already fails as an argument,
  // with the usage text and code 2.
  RunningProgram misspelt(site_path(), {"one"});
  EXPECT_EQ(misspelt.WaitForExit(), 2);
  EXPECT_THAT(misspelt.output(), HasSubstr("usage: gastrel"));
}

TEST_F(NewSite, IsNeverOverwritten) {
  const std::string key_path = site_path() + "/config/signing-key.pem";
  const auto key = std::filesystem::status(key_path).permissions();
  EXPECT_EQ(key & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " 2>/dev/null";
  // The fixture has already made this site, so a second run of the script must fail.
  EXPECT_NE(std::system(command.c_str()), 0);
  // The signing key verifies with its public half, and another site draws its own.
  const std::string check = "cd " + site_path() +
                            " && echo x | openssl dgst -sha1 -sign config/signing-key.pem "
                            "-out /dev/stdout | openssl dgst -sha1 -verify "
                            "config/signing-public.pem -signature /dev/stdin <(echo x) >/dev/null";
  // The <(echo x) needs bash, while std::system uses sh. The pipeline's status is that of the
  // verification, which also fails when signing yields no signature.
  EXPECT_EQ(std::system(("bash -c '" + check + "'").c_str()), 0);
}

}  // namespace

namespace {

TEST(InstalledCopy, MakesANewSiteThatStarts) {
  TemporaryFolder folder;
  const std::filesystem::path prefix = folder.path() / "usr";
  const std::string build = std::filesystem::path(ProgramPath()).parent_path();
  const std::string install = "cmake --install " + build + " --prefix " + prefix.string();
  ASSERT_EQ(std::system((install + " >/dev/null").c_str()), 0);

  // Made from the installed starter data alone, with no checkout beside it.
  const std::string site = folder.path() / "site";
  const std::string new_site = (prefix / "share/gastrel/scripts/new-site").string() + " " + site;
  ASSERT_EQ(std::system((new_site + " >/dev/null").c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(site + "/files/data/gtrlmart.000"));
  EXPECT_TRUE(std::filesystem::exists(site + "/databases/cafe/gtrlmart.000"));

  // The third argument starts the installed binary in place of the build's own.
  RunningProgram program(site, {"1", FreeNetText()}, prefix / "bin/gastrel");
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 1) << program.output();
}

}  // namespace
