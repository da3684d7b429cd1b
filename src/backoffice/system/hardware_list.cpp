/*
 * Collects the system information of the connected terminals over the network.
 * GetNetworkHardwareList sends the request, HandleRequestHardware answers it on each terminal that
 * receives it, and HandleReplyHardware files the answers in the shared Replies map. The collecting
 * call watches that map grow while it keeps the scheduler running, then empties it.
 */
#include "backoffice/system/hardware_list.h"

#include <map>

#include "backoffice/system/system_info_text.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/connected_map.h"
#include "network/terminal_network.h"
#include "screen/message_dialog.h"
#include "tabledb/dictionary/site.h"

namespace {

using enum NetMessageType;

// Hundredths of a second: 400 of them make 4 s.
constexpr Ticks kReplyPatience = 400;
constexpr int kWaitStepMs = 1000;

// By terminal number.
std::map<int, std::string>& Replies() {
  // Held by a reference to a heap object that is never deleted, so no destructor runs on it at
  // program end.
  static auto& replies = *new std::map<int, std::string>;
  return replies;
}

}  // namespace

void HandleRequestHardware(const NetMessage& message) {
  std::string text;
  for (const std::string& line : BuildSystemInfoText()) text += line + "\r\n";
  ByteWriter writer;
  // HandleReplyHardware reads in this same order: four bytes of type, the terminal number, then
  // the text up to the end. Change both together.
  writer.U32(TypeByte(kReplyHardware)).I32(POSTO).ZeroEndedText(text);
  NetSendMessage(message.source, writer.bytes());
}

void HandleReplyHardware(const NetMessage& message) {
  ByteReader reader(message.body);
  reader.Skip(4);
  const int terminal = reader.I32();
  const std::string text = reader.FixedText(reader.remaining());
  // A message too short to read is dropped. A second answer from the same terminal replaces the
  // first, so it does not raise the count that ends the wait.
  if (reader.ok()) Replies()[terminal] = text;
}

std::vector<std::string> GetNetworkHardwareList() {
  // Drops answers that came too late for an earlier call, which would otherwise count towards this
  // one.
  Replies().clear();
  const std::uint8_t request[] = {TypeByte(kRequestHardware)};
  NetSendMessage(kToEveryTerminal, request);
  // Counted by their numbers, whatever they are.
  std::size_t expected = 0;
  for (const TerminalRow& row : gtrltpos.Rows()) {
    if (IsTerminalConnected(row.mpos_codg)) ++expected;
  }
  const Ticks start = TickClock();
  // The wait ends early once enough terminals have answered; with none expected it does not run at
  // all.
  while (Replies().size() < expected && TickClock() - start < kReplyPatience) {
    RunScheduler(
        {.timeout_ms = kWaitStepMs, .return_when_ran = true, .urgency = Urgency::kUrgentWhenNested},
        "GetNetworkHardwareList");
  }
  if (Replies().size() < expected) {
    ShowWarningDialog(TranslateText("Some netowrk terminals failed to reply."));
  }
  std::vector<std::string> lines;
  // The map gives the answers by ascending terminal number, not in the order they arrived.
  for (const auto& [terminal, text] : Replies()) {
    for (const std::string& line : SplitLines(text)) lines.push_back(line);
    lines.emplace_back();
  }
  Replies().clear();
  return lines;
}
