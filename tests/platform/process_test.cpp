/*
 * Starts real programs through platform::ChildProcess and checks their arguments, piped input and
 * output, and exit codes; a last test asks the machine for its name, memory and disk. Output is
 * drained with ReadAll before WaitForExit is called. The programs printf, cat, sleep and sh must
 * be on the search path.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/system_info.h"
#include "support/temporary_site.h"

namespace {

// Waits with no time limit until the child writes or closes its end; read then returns 0 at end of
// file, or -1 on an error, and both end the loop.
std::string ReadAll(const platform::Descriptor& from) {
  std::string text;
  for (;;) {
    pollfd wanted = {from.number(), POLLIN, 0};
    poll(&wanted, 1, -1);
    char buffer[256];
    const ssize_t count = read(from.number(), buffer, sizeof buffer);
    if (count <= 0) return text;
    text.append(buffer, count);
  }
}

TEST(Process, TakesItsArgumentsAsTheyAre) {
  const TemporaryFolder folder;
  // A shell would split this text or run its touch commands, leaving a file pwned in the working
  // folder.
  const std::string hostile = "a b; touch pwned $(touch pwned) `touch pwned` \"'";
  auto child = platform::ChildProcess::Start(
      {"printf", "%s|%s", hostile, ""}, {.working_folder = folder.path(), .capture_output = true});
  ASSERT_TRUE(child);
  EXPECT_EQ(ReadAll(child->output()), hostile + "|");
  EXPECT_EQ(child->WaitForExit(), 0);
  EXPECT_FALSE(folder.Has("pwned"));
}

TEST(Process, FeedsInputAndReportsHowItEnded) {
  auto cat = platform::ChildProcess::Start({"cat"}, {.capture_output = true, .feed_input = true});
  ASSERT_TRUE(cat);
  ASSERT_EQ(write(cat->input().number(), "order", 5), 5);
  // cat ends at the end of its input, so without this ReadAll would wait for ever.
  cat->CloseInput();
  EXPECT_EQ(ReadAll(cat->output()), "order");
  EXPECT_EQ(cat->WaitForExit(), 0);

  auto sleeper = platform::ChildProcess::Start({"sleep", "600"});
  ASSERT_TRUE(sleeper);
  EXPECT_EQ(sleeper->ExitCode(), std::nullopt);
  sleeper->Kill();
  // Kill ends it with SIGKILL, number 9, reported the shell's way as 128 + 9 = 137.
  EXPECT_EQ(sleeper->WaitForExit(), 128 + 9);

  auto failing = platform::ChildProcess::Start({"sh", "-c", "exit 3"});
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->WaitForExit(), 3);
  EXPECT_FALSE(platform::ChildProcess::Start({"/no/such/program"}));
  EXPECT_FALSE(platform::ChildProcess::Start({}));
}

TEST(SystemInfo, DescribesTheMachine) {
  EXPECT_FALSE(platform::ComputerName().empty());
  const auto memory = platform::MemoryCapacity();
  ASSERT_TRUE(memory);
  EXPECT_GT(memory->total_bytes, memory->free_bytes);
  const auto disk = platform::DiskCapacity(".");
  ASSERT_TRUE(disk);
  EXPECT_GE(disk->total_bytes, disk->free_bytes);
  EXPECT_FALSE(platform::DiskCapacity("/no/such/folder"));
}

}  // namespace
