/*
 * Checks how the program ends: by an orderly shutdown, a fatal error, lack of memory or a request
 * that waits for permission. The fixture replaces the platform's exit by a throw, so an ending
 * unwinds back into Ending, which hands its exit request to the test. The log lines gathered on
 * the way show what was done before the exit.
 */
#include "core/program_end.h"

#include <gmock/gmock.h>

#include <limits>

#include "core/log.h"
#include "core/memory.h"
#include "core/settings.h"
#include "platform/program.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Ended {
  platform::ExitRequest request;
};

class ProgramEnd : public testing::Test {
 protected:
  ProgramEnd() {
    platform::ReplaceExit([](platform::ExitRequest request) { throw Ended{request}; });
    AddLogTarget({.levels = {{LogClass::kFlow, 1}},
                  .write = [this](std::string_view line) { log.emplace_back(line); }});
  }

  // The exit that ending asked for.
  template <typename End>
  platform::ExitRequest Ending(End end) {
    try {
      end();
    } catch (const Ended& ended) {
      return ended.request;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty request lets the test go on.
    ADD_FAILURE() << "the program did not end";
    return {};
  }

  std::vector<std::string> log;
};

TEST_F(ProgramEnd, AShutdownStopsTheServicesOnceAndEndsWithCodeOne) {
  int stops = 0;
  SetProgramEndHooks({.stop_services = [&] {
    ++stops;
    // A shutdown asked for while stopping still ends.
    ShutdownProgram("again");
  }});
  const platform::ExitRequest inner = Ending([] { ShutdownProgram("Day closed", true); });
  EXPECT_EQ(inner.code, kShutdownExitCode);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(IsProgramEnding());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], HasSubstr("again"));
  EXPECT_THAT(log[1], HasSubstr("Program end"));
}

TEST_F(ProgramEnd, OnlyTheSitesCommandPowersTheMachineOff) {
  // Asking for power off without a configured command still ends the program, but with an empty
  // command and a log line that says why.
  EXPECT_EQ(Ending([] { ShutdownProgram({}, true); }).power_off_command, "");
  EXPECT_THAT(log.back(), HasSubstr("No PowerOffCommand is set"));
}

TEST_F(ProgramEnd, ThePowerOffCommandComesFromTheSettings) {
  ProgramSettings.SetString("PowerOffCommand", "sudo -n poweroff");
  EXPECT_EQ(Ending([] { ShutdownProgram({}, true); }).power_off_command, "sudo -n poweroff");
}

TEST_F(ProgramEnd, AFatalErrorEndsWithCodeFive) {
  bool abandoned = false;
  // A fatal error must skip the orderly stop and call abandon instead, so reaching this hook fails
  // the test.
  SetProgramEndHooks({.stop_services = [] { ADD_FAILURE() << "no orderly stop"; },
                      .abandon = [&] { abandoned = true; }});
  EXPECT_EQ(Ending([] { FatalError("disk gone"); }).code, kFatalExitCode);
  EXPECT_TRUE(abandoned);
  EXPECT_THAT(log, ElementsAre(HasSubstr("Critical error: disk gone")));
}

TEST_F(ProgramEnd, NoMemoryIsFatal) {
  EXPECT_EQ(MemAllocOrDie(3), Bytes(3));
  // No allocation of this size can succeed, and the failure must become a fatal exit instead of an
  // exception that reaches the caller.
  EXPECT_EQ(Ending([] { MemAllocOrDie(std::numeric_limits<std::size_t>::max()); }).code,
            kFatalExitCode);
  EXPECT_THAT(log, ElementsAre(HasSubstr("Not enough memory (size: ")));
}

TEST_F(ProgramEnd, ARequestedShutdownWaitsUntilItIsAllowed) {
  AllowRequestedShutdown = false;
  RequestShutdown();
  // The refused call is made outside Ending, so an unexpected exit would escape as an exception
  // and fail the test. The request stays pending and takes effect once it is allowed, without
  // being made again.
  ShutdownIfRequested();
  EXPECT_FALSE(IsProgramEnding());
  AllowRequestedShutdown = true;
  EXPECT_EQ(Ending([] { ShutdownIfRequested(); }).code, kShutdownExitCode);
}

}  // namespace
