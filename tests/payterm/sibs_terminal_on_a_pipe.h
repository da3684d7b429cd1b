#pragma once

// A terminal of the interbank message family played by the test on a pipe: its STX frames, its
// status reply and the common part of its "P" replies, and what the driver sent it, frame by
// frame.

#include <gmock/gmock.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "payterm/link/stx_frame.h"
#include "payterm/terminal_on_a_pipe.h"
#include "support/card_number_watch.h"
#include "support/operator.h"

namespace sibs_terminal {

inline constexpr std::string_view kAck = "<ACK>";
inline constexpr std::string_view kNak = "<NAK>";
inline constexpr std::string_view kStatusRequest = "M00002G8";
inline constexpr std::string_view kCard = "4111111111111234";

inline std::string Frame(std::string_view message) {
  return std::string(AsText(StxFrame(message)));
}

inline std::string Padded(std::string_view text, std::size_t size) {
  return Format("%-*.*s", static_cast<int>(size), static_cast<int>(size), text);
}

// A status reply: the result, then the merchant's lines, footer and identifications.
inline std::string StatusReply(std::string_view result = "000") {
  std::string reply = Padded("M000" + std::string(result), 39);
  for (const char* line :
       {"RESTAURANTE GASTREL", "RUA DO CAIS 12", "1100-001 LISBOA", "PORTUGAL"}) {
    reply += Padded(line, 20);
  }
  reply += Padded("OBRIGADO", 20) + "501234567" + "POS000042";
  return Padded(reply, 168);
}

// The common part of a "P" reply, up to its date and time.
inline std::string Common(std::string_view code, std::string_view result, char receipt,
                          std::string_view display) {
  return std::string(code) + "00" + receipt + "123" + std::string(result) +
         Padded(std::string(display), 16) + "007" + "015" + "031" + "20261229213005";
}

// A purchase reply for 12.34 paid with kCard, with the fields of its code.
inline std::string PurchaseReply(std::string_view result = "000", char receipt = '1',
                                 std::string_view code = "P151",
                                 std::string_view display = "PAGAM. EFECTUADO") {
  std::string reply = Common(code, result, receipt, display) + "00001234" +
                      Padded(std::string(kCard), 20) + Padded("AUT 998877", 20) +
                      Padded("VISA", 20) + "1";
  if (code == "P251") reply += Padded("MERCHANT 000777", 20) + Padded("IVA INCLUIDO", 20);
  return reply + "+00000000" + "Obrigado pela visita";
}

}  // namespace sibs_terminal

template <typename Driver>
class SibsTerminalOnAPipe : public TerminalOnAPipe<Driver> {
 protected:
  using TerminalOnAPipe<Driver>::Heard;
  using TerminalOnAPipe<Driver>::PollFor;
  using TerminalOnAPipe<Driver>::TerminalSends;
  using TerminalOnAPipe<Driver>::Submit;
  using TerminalOnAPipe<Driver>::clock;
  using TerminalOnAPipe<Driver>::replies;
  using TerminalOnAPipe<Driver>::terminal;

  static SMLnode PeriodRequest(int id, std::string_view command) {
    SMLnode request = MakeEpayRequest(command, id);
    request.Find("data")->AddInt("needreply", 1);
    return request;
  }

  // Random bytes, acknowledgements, whole and cut frames of the answers given, and time, at the
  // driver while it runs a request of each of the commands in turn, chosen at random: each
  // request has exactly one reply, some paid and some not, and no card number reaches the log.
  // The driver's TIME_OUT is `time_out` seconds.
  void PlayRandomFrames(unsigned seed, const std::vector<std::string>& answers,
                        const std::vector<std::string>& commands, int time_out) {
    std::mt19937 random(seed);
    int paid = 0;
    int unpaid = 0;
    for (int round = 0; round < 150; ++round) {
      replies.clear();
      SMLnode request = PeriodRequest(round, commands[random() % commands.size()]);
      request.Find("data")->AddDouble("value", 1.00);
      Submit(request);
      for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
        std::string bytes;
        switch (random() % 6) {
          case 0: bytes = "\x06"; break;
          case 1: bytes = "\x15"; break;
          case 2:
          case 3: {
            bytes = sibs_terminal::Frame(answers[random() % answers.size()]);
            if (random() % 4 == 0) bytes.resize(random() % bytes.size());
            break;
          }
          case 4:
            for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
            break;
          case 5: clock.AdvanceMs(random() % 6000); break;
        }
        TerminalSends(bytes);
        PollFor(10);
      }
      PollFor(15000);
      if (terminal->operation_running()) {
        // Acknowledged and unanswered: the time-out ends it, asking for a purchase.
        clock.AdvanceMs(time_out * 1000);
        Operator cashier([&] { terminal->Poll(); });
        if (!cashier.Finished()) cashier.Press("No");
      }
      PollFor(100);
      ASSERT_THAT(replies, testing::SizeIs(1)) << "round " << round;
      EXPECT_EQ(replies[0].id, round);
      (replies[0].reply == 1 ? paid : unpaid) += 1;
      SentMessages();
      DiscardQueuedMessages();
    }
    EXPECT_GT(paid, 0);
    EXPECT_GT(unpaid, 0);
    for (const std::string& line : DetailedDeviceLog()) {
      EXPECT_EQ(FindCardNumberRun(line), std::nullopt) << line;
    }
  }

  // What the driver sent since the last look, each frame by its message (its check byte
  // checked), and each control byte by its name.
  std::vector<std::string> SentMessages() {
    const std::string bytes = Heard();
    std::vector<std::string> messages;
    for (std::size_t at = 0; at < bytes.size();) {
      if (bytes[at] == '\x06' || bytes[at] == '\x15') {
        messages.emplace_back(bytes[at] == '\x06' ? sibs_terminal::kAck : sibs_terminal::kNak);
        ++at;
        continue;
      }
      const std::size_t etx = bytes.find('\x03', at);
      if (bytes[at] != '\x02' || etx == std::string::npos || etx + 1 >= bytes.size()) {
        ADD_FAILURE() << "not a frame: " << testing::PrintToString(bytes.substr(at));
        break;
      }
      const std::string message = bytes.substr(at + 1, etx - at - 1);
      EXPECT_EQ(bytes.substr(at, etx - at + 2), sibs_terminal::Frame(message))
          << "check byte of " << message;
      messages.push_back(message);
      at = etx + 2;
    }
    return messages;
  }

  void Acknowledge() {
    TerminalSends("\x06");
    PollFor(10);
  }
  // The frame is taken in one poll, and what it leads to is sent in the next.
  void Answer(std::string_view message) {
    TerminalSends(sibs_terminal::Frame(message));
    PollFor(20);
  }
  // The terminal takes what was sent and answers it.
  void Exchange(std::string_view answer) {
    Acknowledge();
    Answer(answer);
  }
  // The status is asked, and the terminal is ready.
  void StatusReady() {
    EXPECT_THAT(SentMessages(), testing::ElementsAre(sibs_terminal::kStatusRequest));
    Exchange(sibs_terminal::StatusReply());
  }
};
