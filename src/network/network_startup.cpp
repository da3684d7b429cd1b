#include "network/network_startup.h"

#include <algorithm>
#include <random>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/registry.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/connected_map.h"
#include "network/lock_server.h"
#include "network/terminal_network.h"
#include "platform/clock.h"
#include "tabledb/config_keys.h"

namespace {

using enum NetMessageType;

constexpr std::size_t kDisplayNameField = 32;
constexpr std::size_t kMaxDisplayName = 31;
constexpr std::size_t kMaxUserMessage = 254;
constexpr int kLeaveMs = 100;
constexpr int kJoinWaitStepMs = 250;

SchedulerTask queued_messages;

using WarningReactions = Registry<std::string, std::function<void()>>;

WarningReactions& DayClosingWarningReactions() {
  static WarningReactions reactions;
  return reactions;
}

std::vector<int>& Clients() {
  static auto& clients = *new std::vector<int>;
  return clients;
}

void AddClient(int terminal) {
  if (std::ranges::find(Clients(), terminal) == Clients().end()) Clients().push_back(terminal);
}

// The check value that this start wrote into its slot of temp/netcheck.000; 0 for none.
std::int32_t WriteNetCheck() {
  if (IsServerTerminal() || ProgramSettings.GetInt("LURVEX") != 0) return 0;
  std::random_device seed;
  std::mt19937 random(seed() ^ static_cast<unsigned>(Now()));
  std::int32_t value = 0;
  while (value == 0) value = static_cast<std::int32_t>(random());
  File file(kNetCheckFile, FileMode::kUpdate);
  ByteWriter slot;
  slot.I32(value);
  file.Seek(static_cast<std::int64_t>(POSTO) * 4);
  if (!file.is_open() || !file.Write(slot.bytes()) || !file.Commit()) {
    FatalError("could not write to file 'temp\\netcheck.000'");
  }
  return value;
}

std::int32_t ReadNetCheck(int terminal) {
  File file(kNetCheckFile, FileMode::kRead);
  if (!file.is_open()) return 0;
  file.Seek(static_cast<std::int64_t>(terminal) * 4);
  std::array<std::uint8_t, 4> slot{};
  if (file.Read(slot) != slot.size()) return 0;
  return ByteReader(slot).I32();
}

}  // namespace

std::string TerminalDisplayName() {
  return TranslateText("Terminal %d", POSTO).substr(0, kMaxDisplayName);
}

Bytes TerminateClientMessage(bool show, std::string_view text) {
  ByteWriter writer;
  writer.U8(TypeByte(kTerminateClient)).U8(show ? 1 : 0).ZeroEndedText(text);
  return writer.Take();
}

Bytes EndOfDayMessage() {
  constexpr std::size_t kTerminateMessageSize = 64;
  ByteWriter writer;
  writer.U8(TypeByte(kTerminateClient)).U8(0);
  writer.FixedText(TranslateText("End of Day."), kTerminateMessageSize - 2);
  return writer.Take();
}

Bytes UserMessage(std::string_view text) {
  ByteWriter writer;
  writer.U8(TypeByte(kUserMessage)).Append(AsBytes(text.substr(0, kMaxUserMessage)));
  return writer.Take();
}

void StartTerminalNetwork() {
  if (!NetInit()) FatalError("Unable to start Gastrel Net");
  queued_messages = SchedulerTask("Network high level message process", NetProcessQueuedMessages,
                                  TaskFlag::kIdle);
  SetWaitStartHook(NetProcessQueuedMessages);
  SendClientStartup();
  if (IsServerTerminal()) {
    RegisterStartupLocks();
    return;
  }
  if (!IsNetworkRunning()) return;
  AskServerTime();
  // Once the server's map shows this terminal, every change that the server passes on reaches it;
  // those before are in the files that it reads next.
  while (!IsTerminalConnected(POSTO)) {
    RunScheduler(
        {.timeout_ms = kJoinWaitStepMs, .return_when_ran = true, .urgency = Urgency::kUrgentOnly},
        "NetInit");
  }
}

void SendClientStartup() {
  ByteWriter writer;
  writer.U8(TypeByte(kClientStartup))
      .U8(static_cast<std::uint8_t>(POSTO))
      .U16(0)
      .I32(WriteNetCheck())
      .FixedText(TerminalDisplayName(), kDisplayNameField);
  NetSendMessage(kToServer, writer.bytes());
}

void AskServerTime() {
  const std::uint8_t body[] = {TypeByte(kAskServerTime)};
  NetSendMessage(kToServer, body);
}

void NetShutdown() {
  if (!IsServerTerminal() && IsNetworkRunning()) {
    const std::uint8_t body[] = {TypeByte(kClientTerminated)};
    NetSendMessage(kToServer, body);
    DelayMs(kLeaveMs);
  }
  queued_messages.Remove();
  SetWaitStartHook({});
  if (IsNetworkRunning()) NetClose();
}

void HandleClientStartup(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  ByteReader reader(message.body);
  reader.Skip(1);
  const int terminal = reader.U8();
  reader.Skip(2);
  const std::int32_t check = reader.I32();
  if (!reader.ok()) return;
  if (check != 0 && ReadNetCheck(terminal) != check) {
    NetSendMessage(
        message.source,
        TerminateClientMessage(true, TranslateText("The server is running on a diferent folder.")));
    return;
  }
  AddClient(terminal);
}

void HandleClientReply(const NetMessage& message) {
  if (!IsServerTerminal() || message.body.size() < 2) return;
  AddClient(message.body[1]);
}

void HandleTerminateClient(const NetMessage& message) {
  if (IsServerTerminal()) return;
  // Only the server ends a terminal: another terminal's word is no reason to stop.
  if (message.source != kServerTerminal) {
    LogMessage(LogClass::kNet, 1, "Terminal %d may not end this one: its message is dropped",
               message.source);
    return;
  }
  ByteReader reader(message.body);
  reader.Skip(1);
  const bool show = reader.U8() != 0;
  const std::string text = reader.FixedText(reader.remaining());
  if (show) FatalError(text);
  ShutdownProgram({}, GetTerminalConfigInt("PWROFF", 0, 0) != 0);
}

void HandleClientTerminated(const NetMessage& message) {
  if (IsServerTerminal()) HandleReleaseAllLocks(message);
  std::erase(Clients(), message.source);
}

void HandleWarnShutdown(const NetMessage&) {
  SetShutdownWarned();
  LogMessage(LogClass::kNet, 2, "The day is closing: lost terminals are not reported");
  for (const auto& [name, react] : DayClosingWarningReactions().entries()) react();
}

DayClosingWarningReaction::DayClosingWarningReaction(std::string_view name,
                                                     std::function<void()> react) {
  DayClosingWarningReactions().Add(std::string(name), std::move(react),
                                   "Day closing warning reaction", name);
}

void HandleAskServerTime(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  ByteWriter writer;
  writer.U8(TypeByte(kServerTime)).Zeros(3).I32(static_cast<std::int32_t>(Now()));
  NetSendMessage(message.source, writer.bytes());
}

// From the server, or from the terminal where "Set Clock" was used: only the site's own terminals
// reach this, as every frame after the hello is sealed with the site key.
void HandleServerTime(const NetMessage& message) {
  ByteReader reader(message.body);
  reader.Skip(4);
  const std::int32_t now = reader.I32();
  if (!reader.ok()) return;
  // The program keeps the server's time by itself; the machine's clock changes only when asked.
  SetSystemClock(now);
  if (ProgramSettings.GetInt("SetMachineClock") != 0 && !platform::SetMachineLocalTime(now)) {
    LogMessage(LogClass::kNet, 1, "This machine's clock may not be set by the program");
  }
}

void HandleUserMessage(const NetMessage& message) {
  if (message.body.size() < 2) return;
  QueueWarningDialog(AsText(message.body.subspan(1)));
}
