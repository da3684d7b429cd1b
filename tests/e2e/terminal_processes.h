#pragma once

// Terminals as processes of their own for the storms on a real server: each a start of this test
// program that runs one disabled test in a folder of its own, where it finds what to do and leaves
// what it saw. A terminal of the last round says when it is done and then holds until its input
// ends, so that every terminal looks at the tables once all are done.

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/digest.h"
#include "core/format.h"
#include "network/site_link.h"
#include "platform/process.h"
#include "support/temporary_site.h"

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A number from the environment, for a longer run by hand.
inline int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::atoi(value) : fallback;
}

// Starts the disabled test in the terminal's folder of the test's folder, with what it is to do in
// the file and a copy of the key of the site in the test folder's "site"; with `hold`, its output
// is read and its input fed.
inline platform::ChildProcess StartTerminalProcess(const TemporaryFolder& folder,
                                                   const std::string& terminal,
                                                   std::string_view file, const std::string& orders,
                                                   const std::string& test, bool hold) {
  folder.Write(terminal + "/" + std::string(file), orders);
  folder.Write(terminal + "/" + std::string(kSiteKeyFile),
               folder.Read("site/" + std::string(kSiteKeyFile)));
  auto process = platform::ChildProcess::Start(
      {"/proc/self/exe", "--gtest_filter=" + test, "--gtest_also_run_disabled_tests",
       "--gtest_brief=1"},
      {.working_folder = folder.path() / terminal, .capture_output = hold, .feed_input = hold});
  EXPECT_TRUE(process);
  return std::move(*process);
}

// A terminal that the server would not take in ends with this.
inline constexpr int kNotJoinedCode = 3;

// In the terminal: joins, takes its steps while the server is there, and, with `hold`, says the
// mark and waits for the end of its input; then writes what it sees. A terminal whose server is
// gone simply ends, as the storms expect. A held one says each step too, so that a long run is
// not taken for a quiet one.
template <typename Terminal>
void PlayTerminal(Terminal& self, int steps, bool hold, std::string_view mark) {
  if (!self.Join()) std::_Exit(kNotJoinedCode);
  for (int step = 0; step < steps; ++step) {
    if (!self.Step(step)) return;
    if (hold) std::cout << '.' << std::flush;
  }
  if (hold) {
    std::cout << mark << std::endl;
    while (std::cin.get() != EOF) {
    }
  }
  self.WriteSeen();
}

// Reads the terminal's output until the mark; false when it ended first, or went quiet for a
// minute.
inline bool WaitForMark(const platform::ChildProcess& terminal, std::string_view mark) {
  std::string output;
  while (output.find(mark) == std::string::npos) {
    pollfd wanted{.fd = terminal.output().number(), .events = POLLIN, .revents = 0};
    if (poll(&wanted, 1, 60'000) <= 0) return false;
    std::array<char, 4096> buffer;
    const ssize_t got = read(terminal.output().number(), buffer.data(), buffer.size());
    if (got <= 0) return false;
    output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return true;
}

// The tables that a terminal wrote it saw, as lines of the number and the CRC-32 of the image.
inline std::map<int, std::uint32_t> SeenTables(const std::string& text) {
  std::map<int, std::uint32_t> seen;
  for (const std::string& line : Lines(text)) {
    std::istringstream fields(line);
    int number = 0;
    std::uint32_t crc = 0;
    fields >> number >> crc;
    seen[number] = crc;
  }
  return seen;
}

// The same of the tables' files in the site.
inline std::map<int, std::uint32_t> StoredTables(const std::string& site,
                                                 std::span<const int> tables) {
  std::map<int, std::uint32_t> stored;
  for (const int number : tables) {
    std::ifstream in(site + "/temp/" + Format("gtrl%04d.000", number), std::ios::binary);
    if (!in) continue;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    stored[number] = Crc32OfBuffer(AsBytes(text));
  }
  return stored;
}
