#pragma once

// Other programs, started from an argument list: no shell ever sees the arguments, so nothing in
// them can change what runs.

#include <optional>
#include <string>
#include <vector>

#include "platform/descriptor.h"

namespace platform {

struct ProcessOptions {
  std::string working_folder;   // Empty for this program's.
  bool capture_output = false;  // Its output and errors come through output().
  bool drop_errors = false;     // Its errors go nowhere.
  bool feed_input = false;      // Its input comes through input(); else it reads nothing.
};

// A program that runs beside this one. Destroying the object leaves the program running, but
// closes the pipes to it.
class ChildProcess {
 public:
  ChildProcess(ChildProcess&&) noexcept = default;
  ChildProcess& operator=(ChildProcess&&) noexcept = default;

  // The first argument names the program, looked up in PATH when it holds no "/". Empty when it
  // could not be started.
  static std::optional<ChildProcess> Start(const std::vector<std::string>& arguments,
                                           const ProcessOptions& options = {});

  int pid() const { return pid_; }
  // Non-blocking, close-on-exec. Reading gives the end when the program has closed its output.
  const Descriptor& output() const { return output_; }
  const Descriptor& input() const { return input_; }
  void CloseInput() { input_ = {}; }

  // The exit code once the program has ended, or 128 plus the signal that ended it.
  std::optional<int> ExitCode();
  int WaitForExit();
  void Kill();

 private:
  int pid_ = -1;
  Descriptor output_;
  Descriptor input_;
  std::optional<int> exit_code_;

  ChildProcess() = default;
};

}  // namespace platform
