// The program keeps its settings, tables and windows in globals and ends by exiting, so every test
// gets a process of its own. CTest asks for one test at a time; when a person asks for several,
// this main starts itself again for each.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/card_number_watch.h"

namespace {

bool PassesInOwnProcess(const std::string& test) {
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + test;
  std::string brief = "--gtest_brief=1";
  char* arguments[] = {program.data(), filter.data(), brief.data(), nullptr};
  pid_t child = 0;
  int status = 0;
  return posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) == 0 &&
         waitpid(child, &status, 0) == child && status == 0;
}

class OneProcessPerTest : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest& all) override {
    if (all.test_to_run_count() <= 1) return;
    std::vector<std::string> failed;
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
      const testing::TestSuite& suite = *all.GetTestSuite(s);
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const testing::TestInfo& test = *suite.GetTestInfo(t);
        const std::string name = std::string(suite.name()) + "." + test.name();
        if (test.should_run() && !PassesInOwnProcess(name)) failed.push_back(name);
      }
    }
    for (const std::string& name : failed) std::printf("FAILED: %s\n", name.c_str());
    std::printf("%zu passed, %zu failed\n", all.test_to_run_count() - failed.size(), failed.size());
    std::fflush(stdout);
    _exit(failed.empty() ? 0 : 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new OneProcessPerTest);
  WatchLogForCardNumbers();
  return RUN_ALL_TESTS();
}
