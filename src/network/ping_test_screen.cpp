/*
 * Runs a window that times the link to the terminal picked in a list and adds one result line for
 * each test. The block test times the sending of one large message. The ping test sends one
 * request and then runs the scheduler, while the acknowledgement handler counts the answers and
 * sends the following requests. Both tests share the one PingTestState, so each resets its
 * counters before it sends.
 */
#include "network/ping_test_screen.h"

#include <random>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/connected_map.h"
#include "network/message_types.h"
#include "network/ping_test.h"
#include "network/terminal_network.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command { kBlock = 1, kPing };

constexpr CommandCode kRowCodeStep = 16;
constexpr CommandCode kRowCodeOffset = 15;
constexpr int kPingRequests = 5000;
constexpr Ticks kPingPatience = 1000;
constexpr int kPingWaitStepMs = 500;
// Each round trip is four frames through the server.
constexpr int kFramesPerRoundTrip = 4;

// The fine clock's counts, 1,193,180 / 256 a second, as whole milliseconds.
std::int64_t Milliseconds(std::uint32_t from, std::uint32_t to) {
  // The unsigned subtraction stays right when the counter wraps once between the two readings. The
  // product is widened to 64 bits first: 4661 counts give 4661 * 256 / 1193 = 1000 ms.
  return static_cast<std::int64_t>(to - from) * 256 / 1193;
}

std::string SendBlock(int terminal, bool random_data) {
  Bytes block(kPingBlockSize, 0);
  if (random_data) {
    std::mt19937 random(std::random_device{}());
    for (std::size_t at = 0; at + 4 <= block.size(); at += 4) {
      const std::uint32_t word = random();
      for (int byte = 0; byte < 4; ++byte)
        block[at + byte] = static_cast<std::uint8_t>(word >> (8 * byte));
    }
  }
  // Written after the random fill, which would otherwise overwrite the message type. The receiver
  // sees an ordinary ping request that happens to be long.
  block[0] = TypeByte(NetMessageType::kRequestPingTest);
  // requests_left is back at 0 once RunPings has returned, so the acknowledgement of a block is
  // counted but starts no chain of requests.
  PingTest().acknowledged = 0;
  const std::uint32_t start = HighResCounterCoarse();
  NetSendMessage(terminal, block);
  // The clock is read again as soon as NetSendMessage returns, so the time covers the send call
  // and not the acknowledgement.
  const std::int64_t ms = Milliseconds(start, HighResCounterCoarse());
  // A difference too small for a millisecond would divide by zero.
  if (ms == 0) return "packet 1Mb 0ms (INSTANT)";
  // The block is 1024 KiB, so 500 ms gives 1024 / 0.5 = 2048.00.
  return Format("packet 1Mb %.0fms (%.2fKb/s)", static_cast<double>(ms), 1024 / (ms * 0.001));
}

std::string RunPings(int terminal) {
  PingTestState& test = PingTest();
  // The first request is sent below, which leaves 4999 for HandlePingTestAck to send. The counters
  // are set before that send, as the handler works on them.
  test.requests_left = kPingRequests - 1;
  test.acknowledged = 0;
  const std::uint32_t start = HighResCounterCoarse();
  const Ticks started = TickClock();
  const std::uint8_t request[] = {TypeByte(NetMessageType::kRequestPingTest)};
  NetSendMessage(terminal, request);
  // The acknowledgements arrive through the tasks that the scheduler runs. The loop ends at the
  // full count or when the patience is used up, so a lost message cannot hold the window for good.
  while (TickClock() - started < kPingPatience && test.acknowledged < kPingRequests) {
    RunScheduler({.timeout_ms = kPingWaitStepMs, .return_when_ran = true}, "PingTest");
  }
  // Ends the chain after a timeout: an acknowledgement that comes late is still counted but sends
  // no further request.
  test.requests_left = 0;
  // At least 1 ms, as the rate divides by it. With 5000 acknowledgements in 2000 ms, the line
  // shows 20000 packets and 10000.00p/s.
  const std::int64_t ms = std::max<std::int64_t>(Milliseconds(start, HighResCounterCoarse()), 1);
  const int frames = kFramesPerRoundTrip * test.acknowledged;
  return Format("%d packets %.0fms (%.2fp/s)", frames, static_cast<double>(ms),
                frames / (ms * 0.001));
}

}  // namespace

void PingTestWindow() {
  Window window({20, 6, 38, 46}, "Ping Test");
  window.SetCloseButton(true);
  Lista& terminals = window.Add<Lista>(CellRect{1, 1, 22, 18}, "Terminal");
  for (const TerminalRow& row : gtrltpos.Rows()) {
    // The code carries the terminal number: terminal 3 gets 3 * 16 + 15 = 63, and the division by
    // 16 below gives 3 again.
    terminals.AddItem(row.mpos_nome, row.mpos_codg * kRowCodeStep + kRowCodeOffset);
  }
  window.Add<Botao>(CellRect{25, 1, 12, 5}, "Block", kBlock);
  window.Add<Botao>(CellRect{25, 7, 12, 5}, "Ping", kPing);
  CheckBox& random = window.Add<CheckBox>(CellSpan{1, 20, 36}, "Random data in block");
  Lista& results = window.Add<Lista>(CellRect{1, 24, 36, 21}, "Results");

  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    if (command != kBlock && command != kPing) continue;
    if (terminals.selected_index() < 0) continue;
    const int terminal = static_cast<int>(terminals.SelectedCode() / kRowCodeStep);
    if (terminal == POSTO) continue;
    if (!IsTerminalConnected(terminal)) {
      QueueWarningDialog(TranslateText("Terminal not connected."));
      continue;
    }
    const std::string line =
        command == kBlock ? SendBlock(terminal, random.checked()) : RunPings(terminal);
    // Each result's code is its position, and selecting the last one moves the list to the newest
    // line.
    results.AddItem(line, results.size());
    results.SelectIndex(results.size() - 1);
  }
}
