#pragma once

// This program as a process of the operating system.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace platform {

std::optional<std::string> EnvironmentVariable(const std::string& name);

// Both take UTF-8 and write at once.
void WriteToConsole(std::string_view text);
void WriteToErrorConsole(std::string_view text);

// From now on SIGINT, SIGTERM and SIGHUP no longer end the process, but make the returned
// descriptor readable. SIGPIPE is ignored.
Descriptor CatchStopSignals();
// Takes the signals that have come, so that the descriptor is no longer readable. True when
// there was one.
bool TakeStopSignals(const Descriptor& signals);

// Locks a file for as long as the descriptor, or the process, lives.
struct FileLock {
  Descriptor descriptor;  // Empty when the lock was not taken.
  bool held_by_another = false;
};
FileLock LockFile(const std::string& path);

// How many descriptors the process may hold open at once.
int DescriptorLimit();
// From now on every file and folder that the process makes is its user's alone: 0600 and 0700.
void KeepNewFilesPrivate();

struct ExitRequest {
  int code = 0;
  // Run through the shell before the end, to power the machine off; empty for none.
  std::string power_off_command;
};

// Ends the process without running destructors, as waits and windows are still on the stack.
[[noreturn]] void Exit(ExitRequest request);
// Lets a test watch the end instead. The handler must not return: it throws, or parks its thread.
void ReplaceExit(std::function<void(ExitRequest)> handler);

}  // namespace platform
