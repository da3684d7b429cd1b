#pragma once

#include <functional>
#include <string_view>

inline constexpr int kShutdownExitCode = 1;
inline constexpr int kFatalExitCode = 5;

// Stops every service in order, shows the message if there is one, and exits with code 1.
[[noreturn]] void ShutdownProgram(std::string_view message = {}, bool power_off = false);

// Ends at once with "Critical error: ..." and exit code 5.
[[noreturn]] void FatalError(std::string_view text);

// True from the first moment of either.
bool IsProgramEnding();

// Who waits for a requested shutdown: an operator, or nobody, as after a stop signal.
enum class ShutdownRequest { kAttended, kUnattended };
// Asks for a shutdown at the next safe moment, from where none can be made.
void RequestShutdown(ShutdownRequest request = ShutdownRequest::kAttended);
// True once an unattended shutdown was asked for: what would wait for an operator's answer on the
// way out gives up within a bounded time.
bool IsShutdownUnattended();
// While this is false, as on a blocked terminal, a requested shutdown stays pending.
extern bool AllowRequestedShutdown;
// Makes the shutdown that was requested, when it is allowed.
void ShutdownIfRequested();

// What the layers above do at the end. Any may be empty.
struct ProgramEndHooks {
  std::function<void()> stop_services;  // Of a shutdown.
  std::function<void()> abandon;        // Of a fatal error: only what cannot fail or wait.
  // For a terminal whose console nobody sees; the console gets the text in any case.
  std::function<void(std::string_view)> show_message;
};
void SetProgramEndHooks(ProgramEndHooks hooks);
