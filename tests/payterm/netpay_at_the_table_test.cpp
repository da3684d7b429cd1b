// A Netpay terminal on a serial line, played by a script on a pseudo-terminal, while a table is
// closed with a card: the table is closed only on the terminal's acceptance, and the till's wait
// always ends.

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/text.h"
#include "devices/device_drivers.h"
#include "payterm/dle_frame.h"
#include "payterm/netpay.h"
#include "printing/print_job.h"
#include "support/closing_fixture.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "support/scripted_peer.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Gives the frame as a std::string, so that a case can put an acknowledgement in front of it or
// cut it short.
std::string Framed(std::string_view message) { return std::string(AsText(DleFrame(message))); }

// The terminal's REPLY to the payment, with the result byte given.
std::string PaymentReply(char result, std::uint16_t sequence) {
  // The fields sit at fixed offsets in 146 blanks, and each replace puts in as many characters as
  // it takes out, so no later offset moves. The sequence goes in as two raw bytes, high byte
  // first: 258 becomes 0x01 at 8 and 0x02 at 9.
  std::string frame(146, ' ');
  frame.replace(0, 8, "REPLYEPA");
  frame[8] = static_cast<char>(sequence >> 8);
  frame[9] = static_cast<char>(sequence & 0xff);
  frame.replace(14, 8, "12345678");
  frame[51] = result;
  frame[52] = '0';
  frame.replace(79, 16, "5555444433332222");
  frame.replace(130, 8, "00000400");
  return frame;
}

// Sets up a till whose Netpay driver talks to the pseudo-terminal. The members are built before
// the constructor's body runs, so terminal.path() already names a port when the device file is
// written.
class NetpayAtTheTable : public ClosingTest {
 protected:
  static constexpr int kCard = 4;

  NetpayAtTheTable() {
    EXPECT_TRUE(
        paymentmethod.Insert({.code = kCard, .name = "Card", .sigla = "CD", .autopay = true}));
    site.Write("files/data/gtrldrvs.win",
               JoinLines(std::vector<std::string>{"[CONNECTIONS]",
                                                  "0106020001=010B010001",
                                                  "",
                                                  "[06020001]",
                                                  "DEV_ID=0x06020004",
                                                  "NAME=Serial",
                                                  "POSTO=1",
                                                  "PORT=" + terminal.path(),
                                                  "HANDSHAKE=3",
                                                  "",
                                                  "[0B010001]",
                                                  "DEV_ID=0x0B010001",
                                                  "NAME=Netpay",
                                                  "POSTO=1",
                                                  "",
                                                  "[01010001]",
                                                  "DEV_ID=0x01010001",
                                                  "NAME=Counter",
                                                  "POSTO=1",
                                                  ""},
                         "\r\n"));
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 1));
    // The drivers start last, once the payment method, the device file and IMPSIS are in place.
    // Messages queued up to here are dropped, so that the cases see only their own.
    InitDeviceDrivers();
    DiscardQueuedMessages();
  }
  ~NetpayAtTheTable() override { CloseDeviceDrivers(); }

  PtyPeer terminal;
  StandInDriver printer{kGenericPrinterType, MakeDriver<ProbeDriver>};
};

TEST_F(NetpayAtTheTable, OnlyTheTerminalsAcceptanceClosesTheTable) {
  struct Case {
    std::string name;
    // What the terminal sends once it has the payment of that sequence.
    std::function<std::string(std::uint16_t)> answer;
    bool paid = false;
    std::string shown;
  };
  // The default cut, npos, sends the whole frame. A cut at 40 ends it before the result byte,
  // which stands at offset 51 of the message, so a '0' there never reaches the till.
  const auto replies = [](char result, std::size_t cut = std::string::npos) {
    return [result, cut](std::uint16_t sequence) {
      return "\x06" + Framed(PaymentReply(result, sequence)).substr(0, cut);
    };
  };
  const auto sends = [](std::string bytes) { return [bytes](std::uint16_t) { return bytes; }; };
  // The paying case has to stay last. The receipts' messages are not cleared between cases, so a
  // refusal after it would still find its two receipts and fail the count of 0.
  const std::vector<Case> cases = {
      {"refuses", replies('1'), false, "Payment not successful."},
      {"is cancelled on the terminal", sends("\x06" + Framed("CANCL")), false,
       "Operation cancelled"},
      {"goes silent", sends("\x06"), false, "Communication Timeout"},
      {"drops the line in its reply", replies('0', 40), false, "Communication Timeout"},
      {"sends garbage", sends("\x10\x02garbage\x10\x03\x01\x7f"), false,
       "The Netpay terminal is not responding"},
      {"accepts", replies('0'), true, ""},
  };
  const auto driver = std::dynamic_pointer_cast<Device0b010001>(FindRunningDevice(0x0B010001));
  ASSERT_NE(driver, nullptr);
  const auto receipts = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(0x01010001));
  ASSERT_NE(receipts, nullptr);
  int number = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused table stays open, so each case orders at a table number of its own, from 5 to 10.
    Mesa& table = Ordered(number++, {{kSoup, 1}});
    terminal.ClearReceived();
    // The sequence is read before the payment starts, because the script must know the exact
    // purchase message to wait for and the reply has to repeat its number.
    const std::uint16_t sequence = driver->sequence();
    terminal.Expect(Framed(NetpayPurchaseMessage(sequence, 400))).Reply(c.answer(sequence));
    // Starts as the opposite of what is expected, so a Close that never returns fails the check
    // below and cannot pass by its initial value.
    bool closed = !c.paid;
    Operator cashier([&] { closed = Close(table, Record(1), kCard); });
    // The wait runs the drivers' task, a step of the clock a turn, until the reply ends it.
    for (int waited = 0; waited < Device0b010001::kReplyWait * 10 + 1000 && !cashier.Finished();
         waited += 50) {
      cashier.LetTimePass(network.clock, 50);
    }
    // The loop also stops at its limit, 1000 past kReplyWait * 10, so this check is what tells a
    // wait that ended from one that did not.
    EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
    EXPECT_EQ(closed, c.paid);
    EXPECT_EQ(table.is_open(), !c.paid);
    EXPECT_FALSE(driver->operation_running());
    const std::string shown = JoinLines(QueuedTexts(), "\n");
    if (!c.paid) {
      EXPECT_THAT(shown, HasSubstr(c.shown));
    }
    // The merchant's and the customer's receipt, and only for a payment made.
    EXPECT_EQ(std::ranges::count_if(receipts->messages,
                                    [](const Bytes& message) {
                                      return !message.empty() && message[0] == kPrintJobMessage;
                                    }),
              c.paid ? 2 : 0);
    // No step left means that the terminal received exactly the expected purchase; a refusal
    // without a payment sent would leave the step pending.
    EXPECT_EQ(terminal.pending_steps(), 0u) << testing::PrintToString(terminal.received());
  }
  // Six tables were tried and one was paid, so one document footer exists: the five failures wrote
  // none.
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

}  // namespace
