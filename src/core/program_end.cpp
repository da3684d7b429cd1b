/*
 * Ends the program in one of two ways. ShutdownProgram stops the services, shows the message and
 * exits; FatalError runs only the abandon hook before its message. RequestShutdown merely sets
 * flags, which ShutdownIfRequested acts on later. The layers above take part through hooks that
 * SetProgramEndHooks stores.
 */
#include "core/program_end.h"

#include <utility>

#include "core/code_page.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/program.h"

bool AllowRequestedShutdown = true;

namespace {

ProgramEndHooks end_hooks;
bool ending = false;
bool shutdown_requested = false;
bool shutdown_unattended = false;

// Each hook runs once, so that an end from inside a hook still ends.
template <typename Hook, typename... Arguments>
void RunOnce(Hook& hook, Arguments... arguments) {
  // The hook is emptied before it is called, so if it ends the program again, the second end skips
  // it and goes on to the exit.
  if (const Hook taken = std::exchange(hook, nullptr)) taken(arguments...);
}

void ShowFinalMessage(std::string_view message) {
  // Log and console come before the hook, so the text is already out if the hook waits or fails.
  LogLine(LogClass::kFlow, 1, message);
  platform::WriteToErrorConsole(OwnTextToUtf8(StrTrimRight(message)) + "\n");
  RunOnce(end_hooks.show_message, message);
}

}  // namespace

void ShutdownProgram(std::string_view message, bool power_off) {
  // The text may belong to a service that is about to stop.
  const std::string final_message(message);
  // Set before the hooks run, so that a ShutdownIfRequested reached while services stop does not
  // start a second shutdown.
  ending = true;
  RunOnce(end_hooks.stop_services);
  if (!final_message.empty()) ShowFinalMessage(final_message);
  LogMessage(LogClass::kFlow, 1, "Program end");
  // Only the site says how its machine is powered off.
  std::string command = power_off ? ProgramSettings.GetString("PowerOffCommand") : std::string();
  if (power_off && command.empty()) {
    LogMessage(LogClass::kFlow, 1, "No PowerOffCommand is set: the machine stays on");
  }
  platform::Exit({kShutdownExitCode, std::move(command)});
}

void FatalError(std::string_view text) {
  const std::string message = Format("Critical error: %s", text);
  ending = true;
  // The services are not stopped here, since after a fatal error their state cannot be relied on.
  RunOnce(end_hooks.abandon);
  ShowFinalMessage(message);
  platform::Exit({kFatalExitCode});
}

bool IsProgramEnding() { return ending; }

void RequestShutdown(ShutdownRequest request) {
  shutdown_requested = true;
  // Once set, this stays: a later attended request does not take it back.
  if (request == ShutdownRequest::kUnattended) shutdown_unattended = true;
}

bool IsShutdownUnattended() { return shutdown_unattended; }

void ShutdownIfRequested() {
  if (shutdown_requested && AllowRequestedShutdown && !ending) ShutdownProgram();
}

void SetProgramEndHooks(ProgramEndHooks hooks) { end_hooks = std::move(hooks); }
