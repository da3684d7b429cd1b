// Card terminals on a serial line, played by a script on a pseudo-terminal, while tables are
// closed with a card: a table is closed only on the terminal's acceptance, and the till's wait
// always ends.

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/text.h"
#include "devices/device_drivers.h"
#include "payterm/ccv/ccv.h"
#include "payterm/ingelink_svdi/svdi.h"
#include "payterm/ingenico_hsbc/ingenico_hsbc.h"
#include "payterm/ingenico_sibs/ingenico.h"
#include "payterm/ingenico_unicre/unicre.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/stx_frame.h"
#include "payterm/netpay/netpay.h"
#include "payterm/ocius/ocius.h"
#include "payterm/pararede/pararede.h"
#include "payterm/petrotec/petrotec.h"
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

std::string Framed(std::string_view message) { return std::string(AsText(DleFrame(message))); }

// The terminal's REPLY to the payment, with the result byte given.
std::string PaymentReply(char result, std::uint16_t sequence) {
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

class CardTerminalAtTheTable : public ClosingTest {
 protected:
  static constexpr int kCard = 4;

  struct Case {
    std::string name;
    // What the terminal sends once it has the payment.
    std::function<std::string()> answer;
    bool paid = false;
    std::string shown;
  };

  CardTerminalAtTheTable() {
    EXPECT_TRUE(
        paymentmethod.Insert({.code = kCard, .name = "Card", .sigla = "CD", .autopay = true}));
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 1));
  }
  ~CardTerminalAtTheTable() override { CloseDeviceDrivers(); }

  // The terminal, instance 1 of its type, on a serial port over the pseudo-terminal; `keys` are
  // lines of its own settings.
  template <typename Driver>
  std::shared_ptr<Driver> Install(std::uint32_t type, const std::vector<std::string>& keys = {}) {
    std::vector<std::string> lines = {"[CONNECTIONS]",
                                      Format("0106020001=01%08X", type),
                                      "",
                                      "[06020001]",
                                      "DEV_ID=0x06020004",
                                      "NAME=Serial",
                                      "POSTO=1",
                                      "PORT=" + terminal.path(),
                                      "HANDSHAKE=3",
                                      "",
                                      Format("[%08X]", type),
                                      Format("DEV_ID=0x%08X", type),
                                      "POSTO=1"};
    lines.insert(lines.end(), keys.begin(), keys.end());
    for (const std::string line :
         {"", "[01010001]", "DEV_ID=0x01010001", "NAME=Counter", "POSTO=1", ""}) {
      lines.push_back(line);
    }
    site.Write("files/data/gtrldrvs.win", JoinLines(lines, "\r\n"));
    InitDeviceDrivers();
    DiscardQueuedMessages();
    return std::dynamic_pointer_cast<Driver>(FindRunningDevice(type));
  }

  // Closes a new table of 4.00 by card while the terminal plays the case, and checks what the
  // till was left with: one reply, the table open unless paid, and receipts as the terminal
  // prints them.
  void PlayAtANewTable(const Case& c, const DeviceDriver& driver, int receipts_when_paid) {
    Mesa& table = Ordered(number_++, {{kSoup, 1}});
    bool closed = !c.paid;
    const std::size_t printed = PrintJobs();
    Operator cashier([&] { closed = Close(table, Record(1), kCard); });
    // The wait runs the drivers' task, a step of the clock a turn, until the reply ends it.
    for (int waited = 0; waited < 250'000 && !cashier.Finished(); waited += 50) {
      cashier.LetTimePass(network.clock, 50);
    }
    EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
    EXPECT_EQ(closed, c.paid);
    EXPECT_EQ(table.is_open(), !c.paid);
    EXPECT_FALSE(dynamic_cast<const PaymentTerminalDriver&>(driver).operation_running());
    const std::string shown = JoinLines(QueuedTexts(), "\n");
    if (!c.paid) {
      EXPECT_THAT(shown, HasSubstr(c.shown));
    }
    EXPECT_EQ(PrintJobs() - printed, c.paid ? receipts_when_paid : 0);
    EXPECT_EQ(terminal.pending_steps(), 0u) << testing::PrintToString(terminal.received());
  }

  // Closes a new table by card while the terminal stays silent after the request: asked whether to
  // close the table all the same, the cashier says no, and it stays open with one reply.
  void SayNoWhenAskedToCloseTheTable(int number, const DeviceDriver& driver,
                                     const std::string& shown) {
    Mesa& table = Ordered(number, {{kSoup, 1}});
    Operator cashier([&] { EXPECT_FALSE(Close(table, Record(1), kCard)); });
    for (int waited = 0; waited < 250'000 && !cashier.Shows("Do you want to close table?");
         waited += 50) {
      cashier.LetTimePass(network.clock, 50);
    }
    cashier.Press("No");
    for (int waited = 0; waited < 1000 && !cashier.Finished(); waited += 50) {
      cashier.LetTimePass(network.clock, 50);
    }
    EXPECT_TRUE(cashier.Finished());
    EXPECT_TRUE(table.is_open());
    EXPECT_FALSE(dynamic_cast<const PaymentTerminalDriver&>(driver).operation_running());
    EXPECT_EQ(terminal.pending_steps(), 0u) << testing::PrintToString(terminal.received());
    EXPECT_THAT(JoinLines(QueuedTexts(), "\n"), HasSubstr(shown));
  }

  // The print jobs that reached the system printer.
  std::size_t PrintJobs() const {
    const auto printer = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(0x01010001));
    if (!printer) return 0;
    return std::ranges::count_if(printer->messages, [](const Bytes& message) {
      return !message.empty() && message[0] == kPrintJobMessage;
    });
  }

  // The terminals of the interbank message family, which print their own receipts.
  void PlayAnInterbankTerminal(const DeviceDriver& driver,
                               const std::function<bool()>& asks_status) {
    const auto stx = [](std::string_view message) {
      return std::string(AsText(StxFrame(message)));
    };
    // A purchase reply with its result and display window.
    const auto reply = [](std::string_view result, std::string_view display) {
      std::string message = "P151001123" + std::string(result) + std::string(display);
      message.resize(60, '0');
      return message + "4111111111111234    ";
    };
    const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
    const std::vector<Case> cases = {
        {"refuses", sends("\x06" + stx(reply("006", "CANCELADO       "))), false,
         "Cancelled by the operator, client or POS"},
        {"answers a bare result code", sends("\x06" + stx("008")), false, "Pinpad error"},
        {"goes silent", sends("\x06"), false, "Communication Timeout"},
        {"drops the line in its reply",
         sends("\x06" + stx(reply("000", "PAGAM. EFECTUADO")).substr(0, 20)), false,
         "Communication Timeout"},
        {"sends garbage", sends("\x02garbage\x03\x01\x7f"), false, "Terminal is not responding"},
        {"accepts", sends("\x06" + stx(reply("000", "PAGAM. EFECTUADO"))), true, ""},
    };
    int silent_table = 20;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      terminal.ClearReceived();
      if (asks_status()) terminal.Expect(stx("M00002G8")).Reply("\x06" + stx("M000000"));
      terminal.Expect("02978200000400\x03").Reply(c.answer());
      if (c.shown == "Communication Timeout") {
        SayNoWhenAskedToCloseTheTable(silent_table++, driver, c.shown);
        continue;
      }
      PlayAtANewTable(c, driver, 0);
    }
    EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
  }

  // Closes a new table by card while the terminal stays silent after the request, and answers
  // once the cashier has said no: the late answer is refused (a terminal that reads nothing while
  // idle says nothing to it), and the table stays open.
  void AnswerLateAfterTheTimeOut(int number, const DeviceDriver& driver, const std::string& answer,
                                 const std::string& refusal = "\x15") {
    SayNoWhenAskedToCloseTheTable(number, driver, "Communication Timeout");
    terminal.ClearReceived();
    terminal.Send(answer);
    // The till waits a second, running the drivers' task meanwhile.
    Operator later([] { RunScheduler({.timeout_ms = 1000}, "a second at the till"); });
    for (int waited = 0; waited < 1000 && !later.Finished(); waited += 50) {
      later.LetTimePass(network.clock, 50);
    }
    EXPECT_EQ(terminal.received(), refusal) << "the late answer is refused";
    EXPECT_TRUE(FindMesa(number)->is_open());
    EXPECT_FALSE(dynamic_cast<const PaymentTerminalDriver&>(driver).operation_running());
  }

  PtyPeer terminal;
  StandInDriver printer{kGenericPrinterType, MakeDriver<ProbeDriver>};

 private:
  int number_ = 5;
};

TEST_F(CardTerminalAtTheTable, OnlyTheNetpayTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b010001>(kNetpayType);
  ASSERT_NE(driver, nullptr);
  const auto replies = [&](char result, std::size_t cut = std::string::npos) {
    return [&driver, result, cut] {
      return "\x06" + Framed(PaymentReply(result, driver->sequence())).substr(0, cut);
    };
  };
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    terminal.Expect(Framed(NetpayPurchaseMessage(driver->sequence(), 400))).Reply(c.answer());
    PlayAtANewTable(c, *driver, 2);
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

TEST_F(CardTerminalAtTheTable, OnlyTheParaRedeTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b020001>(kParaRedeType);
  ASSERT_NE(driver, nullptr);
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
  const std::vector<Case> cases = {
      {"refuses", sends("\x06" + Framed("C00001005")), false,
       "Cancelled by the operator, client or POS"},
      {"ends on a message of its own", sends("\x06" + Framed("C00201000")), false,
       "Transaction not completed"},
      {"drops the line in its reply", sends("\x06" + Framed("C00001000PAGAM").substr(0, 9)), false,
       "Communication Timeout"},
      {"sends garbage", sends("\x10\x02garbage\x10\x03\x01\x7f"), false,
       "Terminal is not responding"},
      {"accepts", sends("\x06" + Framed("C00001000PAGAM. EFECTUADO")), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    // A terminal whose period is not known to be open is asked first.
    if (driver->terminal_status() == 0) {
      terminal.Expect(Framed(ParaRedeStatusRequest()))
          .Reply("\x06" + Framed("M00101000                1"));
    }
    terminal.Expect(Framed(ParaRedePurchaseMessage(400))).Reply(c.answer());
    // A silent terminal asks whether to close the table: the cashier says no.
    if (c.shown == "Communication Timeout") {
      SayNoWhenAskedToCloseTheTable(20, *driver, c.shown);
      continue;
    }
    PlayAtANewTable(c, *driver, 0);
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

TEST_F(CardTerminalAtTheTable, OnlyTheIngenicoTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b030001>(kIngenicoType);
  ASSERT_NE(driver, nullptr);
  // A terminal whose status is not known is asked first.
  PlayAnInterbankTerminal(*driver, [&] { return !driver->status_known(); });
}

// A Petrotec that prints its own receipts is never asked its status first.
TEST_F(CardTerminalAtTheTable, OnlyThePetrotecTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b100001>(kPetrotecType);
  ASSERT_NE(driver, nullptr);
  PlayAnInterbankTerminal(*driver, [] { return false; });
}

// Every operation of a Unicre terminal asks the terminal's status first.
TEST_F(CardTerminalAtTheTable, OnlyTheUnicreTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b090001>(kUnicreType);
  ASSERT_NE(driver, nullptr);
  const auto stx = [](std::string_view message) { return std::string(AsText(StxFrame(message))); };
  // A purchase answer of 4.00, its response code and operator message given.
  const auto answer = [](std::string_view response, std::string message) {
    message.resize(16, ' ');
    std::string text = "P051001123" + std::string(response) + message;
    text.resize(119, ' ');
    return text + "4111111111111234";
  };
  std::string declined("DECLINED");
  declined.resize(13, '\0');
  declined += "116";
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
  const std::vector<Case> cases = {
      {"refuses", sends("\x06" + stx(answer("009", declined))), false, "Insufficient funds"},
      {"goes silent", sends("\x06"), false, "Communication Timeout"},
      {"drops the line in its answer", sends("\x06" + stx(answer("000", "")).substr(0, 40)), false,
       "Communication Timeout"},
      {"answers late", sends("\x06"), false, "late"},
      {"accepts", sends("\x06" + stx(answer("000", "APROVADA"))), true, ""},
  };
  int silent_table = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    terminal.Expect(stx("M00002G8")).Reply("\x06" + stx("M000000"));
    terminal.Expect("02978200000400\x03").Reply(c.answer());
    if (c.shown == "late") {
      AnswerLateAfterTheTimeOut(silent_table++, *driver, stx(answer("000", "APROVADA")));
    } else if (c.shown == "Communication Timeout") {
      SayNoWhenAskedToCloseTheTable(silent_table++, *driver, c.shown);
    } else {
      PlayAtANewTable(c, *driver, 0);
    }
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

TEST_F(CardTerminalAtTheTable, OnlyTheCcvTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b060001>(kCcvType);
  ASSERT_NE(driver, nullptr);
  const auto stx = [](std::string_view message) { return std::string(AsText(StxFrame(message))); };
  // An answer with its result character at 26.
  const auto answer = [](char result) { return "00D1" + std::string(22, '0') + result + "00"; };
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
  const std::vector<Case> cases = {
      {"refuses", sends("\x06" + stx(answer('1'))), false, "Not OK"},
      {"goes silent", sends("\x06"), false, "Communication Timeout"},
      {"drops the line in its answer", sends("\x06" + stx(answer('0')).substr(0, 20)), false,
       "Communication Timeout"},
      {"answers late", sends("\x06"), false, "late"},
      {"sends garbage", sends("\x02garbage\x03\x01\x7f"), false, "Terminal is not responding"},
      {"accepts", sends("\x06" + stx(answer('0'))), true, ""},
  };
  int silent_table = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    terminal.Expect(stx(CcvPurchaseMessage(4.00))).Reply(c.answer());
    if (c.shown == "late") {
      AnswerLateAfterTheTimeOut(silent_table++, *driver, stx(answer('0')));
    } else if (c.shown == "Communication Timeout") {
      SayNoWhenAskedToCloseTheTable(silent_table++, *driver, c.shown);
    } else {
      PlayAtANewTable(c, *driver, 0);
    }
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

// The payment application is sent the sale again after each silent wait, three times in all; an
// answer that comes after it gave up pays nothing, and is not taken for the next sale.
TEST_F(CardTerminalAtTheTable, OnlyTheOciusApplicationsAcceptanceClosesTheTable) {
  constexpr int kTimeOut = 20;
  const auto driver = Install<Device0b050001>(kOciusType, {Format("TIME_OUT=%d", kTimeOut)});
  ASSERT_NE(driver, nullptr);
  const auto answer = [](std::string_view result, std::string_view reason) {
    std::string fields(result);
    for (int field = 1; field < 17; ++field) fields += ",";
    return "\x06\r\n" + fields + "," + std::string(reason) + "\r\n";
  };
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
  const std::string record = OciusPurchaseRecord(4.00);
  const std::vector<Case> cases = {
      {"goes silent", sends(""), false, "Terminal is not responding"},
      // Cut short after its result: what came is no answer to the next sale.
      {"drops the line in its answer", sends(answer("0", "OK").substr(0, 9)), false,
       "Terminal is not responding"},
      {"refuses", sends(answer("5", "RECUSADO")), false, "RECUSADO"},
      {"accepts", sends(answer("0", "CONFIRMED")), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    terminal.Expect(record).Reply(c.answer());
    if (c.shown == "Terminal is not responding") {
      terminal.Expect(record).Reply("");
      terminal.Expect(record).Reply("");
    }
    PlayAtANewTable(c, *driver, 0);
    if (c.name == "goes silent") {
      // Its answer comes once the driver gave up: the next sale is refused all the same.
      terminal.Send(answer("0", "LATE"));
    }
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

// A payment server on the line: blocks of fixed size, no acknowledgement.
TEST_F(CardTerminalAtTheTable, OnlyTheIngelinkServersAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b080001>(kSvdiType, {"TIME_OUT=30"});
  ASSERT_NE(driver, nullptr);
  const auto block = [](std::uint32_t code, std::string_view fields) {
    std::string answer(svdi::kAnswerSize, '\0');
    answer[0] = static_cast<char>(code);
    answer[9] = static_cast<char>(fields.size());
    answer.replace(10, fields.size(), fields);
    return answer;
  };
  const std::string paid = block(0, std::string("A030\x04P151", 9));
  const auto sends = [](std::string bytes) { return [bytes] { return bytes; }; };
  std::string request(svdi::kRequestSize, '\0');
  request.replace(0, 10, "S000000400");
  request.replace(11, 22, std::string(22, '0'));
  const std::vector<Case> cases = {
      {"goes silent and answers late", sends(""), false, "Communication Timeout"},
      {"refuses", sends(block(16, "")), false, "The transaction was rejected by host"},
      {"drops the line in its answer", sends(paid.substr(0, 3000)), false, "Communication Timeout"},
      {"ends with another message", sends(block(0, std::string("A030\x04P999", 9))), false,
       "The transaction did not complete"},
      {"accepts", sends(paid), true, ""},
  };
  int silent_table = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.ClearReceived();
    terminal.Expect(request).Reply(c.answer());
    if (c.shown == "Communication Timeout") {
      SayNoWhenAskedToCloseTheTable(silent_table++, *driver, c.shown);
      // The rest of the answer, or the whole of it, after the question: the next sale's
      // refusal is not taken for paid.
      terminal.Send(c.name == "goes silent and answers late" ? paid : paid.substr(3000));
      continue;
    }
    PlayAtANewTable(c, *driver, 0);
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

// An ICT-220 in pounds: each side announces its message by ENQ, and the terminal's answer comes
// in STX blocks, whose third character is its status.
TEST_F(CardTerminalAtTheTable, OnlyTheIngenicoHsbcTerminalsAcceptanceClosesTheTable) {
  const auto driver = Install<Device0b070001>(kIngenicoHsbcType);
  ASSERT_NE(driver, nullptr);
  const auto block = [](char status) {
    const std::string text = std::string("01") + status + "00000400 4111111111111234 AUTH 1234";
    std::string frame = "\x02" + text + "\x03";
    char check = 0;
    for (std::size_t i = 1; i < frame.size(); ++i) check ^= frame[i];
    return frame + check;
  };
  const std::string request = "9900000400200826          A010B012";
  // The terminal takes the request, announces its answer and sends these bytes.
  const auto answers = [&](const std::string& bytes) {
    terminal.Expect("\x05").Reply("\x06");
    terminal.Expect(std::string(AsText(StxFrame(request)))).Reply("\x06");
    terminal.Expect("\x04").Reply("\x05");
    terminal.Expect("\x06").Reply(bytes);
  };
  struct HsbcCase {
    Case play;
    std::string bytes;
  };
  // The silent terminal's acceptance comes late, after the cashier said no: it is dropped
  // unread, and the next payment, which the terminal refuses, does not take it for its own.
  const std::vector<HsbcCase> cases = {
      {{"answers late", nullptr, false, "late"}, ""},
      {{"refuses", nullptr, false, "Transaction refused"}, block('4')},
      {{"goes silent", nullptr, false, "Communication Timeout"}, ""},
      {{"drops the line in its answer", nullptr, false, "Communication Timeout"},
       block('0').substr(0, 20)},
      {{"accepts", nullptr, true, ""}, block('0')},
  };
  int silent_table = 20;
  for (const HsbcCase& c : cases) {
    SCOPED_TRACE(c.play.name);
    terminal.ClearReceived();
    answers(c.bytes);
    if (c.play.shown == "late") {
      AnswerLateAfterTheTimeOut(silent_table++, *driver, "\x05" + block('0'), "");
    } else if (c.play.shown == "Communication Timeout") {
      SayNoWhenAskedToCloseTheTable(silent_table++, *driver, c.play.shown);
    } else {
      PlayAtANewTable(c.play, *driver, 0);
    }
  }
  EXPECT_THAT(fdocfooter.Rows(), SizeIs(1));
}

}  // namespace
