/*
 * Starts a program in a given folder, captures what it writes and searches that text for the lines
 * a test waits on. All reading goes through ReadSome, which appends to one growing buffer; the
 * waiting methods search the buffer first and read more only when nothing matches. The child is
 * killed and reaped with its object, so a test that stops early leaves no process behind.
 */
#include "support/running_program.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "support/paths.h"

namespace {

constexpr int kQuietLimitMs = 60'000;

platform::ChildProcess Started(const std::string& folder, std::vector<std::string> arguments,
                               const std::string& program) {
  arguments.insert(arguments.begin(), program.empty() ? ProgramPath() : program);
  auto process =
      platform::ChildProcess::Start(arguments, {.working_folder = folder, .capture_output = true});
  if (!process) throw std::runtime_error("cannot start " + arguments.front());
  return std::move(*process);
}

}  // namespace

RunningProgram::RunningProgram(const std::string& folder, const std::vector<std::string>& arguments,
                               const std::string& program)
    : process_(Started(folder, arguments, program)) {}

RunningProgram::~RunningProgram() {
  process_.Kill();
  process_.WaitForExit();
}

bool RunningProgram::ReadSome() {
  pollfd wanted = {process_.output().number(), POLLIN, 0};
  // The limit holds for each wait, not for the whole run: a program that keeps writing is not cut
  // off.
  if (poll(&wanted, 1, kQuietLimitMs) <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(process_.output().number(), buffer, sizeof buffer);
  if (count <= 0) return false;
  output_.append(buffer, count);
  return true;
}

bool RunningProgram::WaitForLine(const std::string& text) { return WaitForOneOf({text}) == 0; }

int RunningProgram::WaitForOneOf(const std::vector<std::string>& texts, std::size_t from) {
  for (;;) {
    // The whole buffer is searched again each round, so a text split over two reads is still
    // found. When several are there, the first in the list wins, not the first in the output.
    for (std::size_t at = 0; at < texts.size(); ++at) {
      if (output_.find(texts[at], from) != std::string::npos) return static_cast<int>(at);
    }
    if (!ReadSome()) return -1;
  }
}

void RunningProgram::Signal(int number) { kill(process_.pid(), number); }

int RunningProgram::WaitForExit() {
  // Drains the output before waiting, so the child is not left blocked on output that nobody
  // reads.
  while (ReadSome()) {
  }
  return process_.WaitForExit();
}

namespace {

long StatusKilobytes(int pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol skips the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

}  // namespace

long RunningProgram::ResidentKilobytes() const { return StatusKilobytes(pid(), "VmRSS:"); }

long RunningProgram::PeakResidentKilobytes() const { return StatusKilobytes(pid(), "VmHWM:"); }
