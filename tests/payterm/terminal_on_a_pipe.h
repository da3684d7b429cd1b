#pragma once

// A payment-terminal driver whose port is a pipe that the test plays as the terminal, with the
// test clock: what the driver sent, what the terminal sends back, and the replies that reached
// the requester.

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_queue.h"
#include "core/log.h"
#include "devices/device_driver.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/epay_message.h"
#include "support/device_site.h"

// The texts of the queued error and warning windows, taken from the queue.
inline std::vector<std::string> Queued() {
  std::vector<std::string> texts;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    texts.push_back(message->text);
  }
  return texts;
}

// Every device line down to level 5: the frames, and the fields that the receipts test for
// blanks.
inline std::vector<std::string>& DetailedDeviceLog() {
  static std::vector<std::string> captured;
  static const bool capturing = [] {
    AddLogTarget({.levels = {{LogClass::kDevice, 5}},
                  .write = [](std::string_view line) { captured.emplace_back(line); }});
    return true;
  }();
  static_cast<void>(capturing);
  return captured;
}

struct EpayReplySeen {
  int id = 0;
  int command_reply = 0;
  int reply = 0;
  double paid = 0;
  std::string reason;

  bool operator==(const EpayReplySeen&) const = default;
};

template <typename Driver>
class TerminalOnAPipe : public DeviceSite {
 protected:
  void Connect(std::shared_ptr<Driver> driver) {
    terminal = std::move(driver);
    pipe = std::make_shared<BiDirBuffer>();
    pipe->provider = port;
    pipe->consumer = terminal;
    line.emplace(pipe, DeviceLink::Side::kProvider);
    terminal->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    terminal->Start();
  }

  static SMLnode Request(int id, double value, std::string_view command = epay::kPay) {
    SMLnode request = MakeEpayRequest(command, id);
    request.Find("data")->AddDouble("value", value);
    request.Find("data")->AddInt("needreply", 1);
    return request;
  }

  void Submit(const SMLnode& request) {
    terminal->SubmitEpayRequest(request, true, [this](const SMLnode& reply) {
      replies.push_back({reply.GetInt("command.id", -1), reply.GetInt("command.reply", -1),
                         reply.GetInt("data.reply", -1), reply.GetDouble("data.paid"),
                         reply.GetText("data.reason")});
      reply_headers.push_back(reply.GetText("header.to") + ">" + reply.GetText("header.from"));
    });
  }
  void Submit(int id, double value) { Submit(Request(id, value)); }

  void PollFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      terminal->Poll();
      clock.AdvanceMs(10);
    }
  }

  // What the driver sent the terminal since the last look. The read that ends a pause gives
  // nothing, so an empty read is tried once more.
  std::string Sent() {
    std::string sent;
    for (int empty = 0; empty < 2;) {
      const int byte = line->ReadByte();
      if (byte == kNoByte) {
        ++empty;
      } else {
        sent += static_cast<char>(byte);
      }
    }
    return sent;
  }
  // Everything that the driver sent, across the pauses before its acknowledgements: each pause
  // begins when a read reaches it.
  std::string Heard() {
    std::string heard;
    for (;;) {
      std::string got = Sent();
      clock.AdvanceMs(150);
      got += Sent();
      if (got.empty()) return heard;
      heard += got;
    }
  }
  void TerminalSends(std::string_view bytes) { line->Send(*port, AsBytes(bytes)); }
  void TerminalAnswers(std::string_view answer) {
    const Bytes frame = DleFrame(answer);
    TerminalSends(AsText(frame));
  }
  // The terminal takes the request frame, and answers it.
  void AcknowledgeAndAnswer(std::string_view answer) {
    PollFor(10);
    TerminalSends("\x06");
    PollFor(10);
    TerminalAnswers(answer);
    PollFor(200);
  }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Driver> terminal;
  std::shared_ptr<BiDirBuffer> pipe;
  std::optional<DeviceLink> line;
  std::vector<EpayReplySeen> replies;
  std::vector<std::string> reply_headers;
};
