/*
 * Drives the coffee machine driver from both sides: production orders arrive as messages and raise
 * the credits of a beverage class, while the test plays the machine on a byte pipe and asks, frame
 * by frame, whether a cup may be served. Both meet in the gtrlbev row of the class, which the
 * tests read between steps. Settings such as Match.2.101 decide what a button costs, and replies
 * are compared byte for byte. The last test runs only the settings dialog, over a DriverInfo of
 * its own.
 */
#include "service/dispensers/coffee_machine.h"

#include <gmock/gmock.h>

#include <random>

#include "core/format.h"
#include "devices/beverage_credits.h"
#include "devices/device_config.h"
#include "printing/document_print_record.h"
#include "printing/spool_file.h"
#include "screen/keys.h"
#include "service/production/production_tickets.h"
#include "support/cash_site.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/devices.h"

namespace {

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Product codes and button numbers are separate even where the digits agree: product 102 is in
// class 4, while button 102 counts for class 2.
constexpr int kEspresso = 101;
constexpr int kTea = 102;
constexpr std::uint32_t kMachine = 0x01010003;

// A frame of the machine: its check in two upper-case digits.
std::string MachineFrame(std::string_view text) {
  // Starting from 0x03 folds the closing ETX into the XOR; the leading STX stays out of it. For I1
  // that is 03 ^ 49 ^ 31 = 7B, sent as the two characters 7 and B.
  std::uint8_t check = 0x03;
  for (const char c : text) check ^= static_cast<std::uint8_t>(c);
  return "\x02"s.append(text).append("\x03").append(Format("%02X", check)).append("\x17");
}

class CoffeeMachine : public CashSite {
 protected:
  CoffeeMachine() {
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n"
               "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n"
               "[01010003]\r\nDEV_ID=0x01010005\r\nNAME=Bar coffee\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 1));
    gtrlmart.InsertOrUpdate({.code = kEspresso, .short_name = "Espresso", .class_ = 2});
    gtrlmart.InsertOrUpdate({.code = kTea, .short_name = "Tea", .class_ = 4});
    // The machine member is built before this constructor's body, so the driver exists here. Its
    // number and settings are given before Start.
    machine.driver->instance_id = kMachine;
    // In Match.class.button the value is the units a cup costs: button 101 takes two, 102 takes
    // one, and 105, at 0, is the fill-up button.
    machine.driver->settings.SetInt("Match.2.101", 2);
    machine.driver->settings.SetInt("Match.2.102", 1);
    machine.driver->settings.SetInt("Match.2.105", 0);
    machine.driver->settings.SetInt("NUsed.200", 0);
    machine.driver->settings.SetInt("Free.201", 1);
    machine.driver->Start();
  }

  // The request data of an order of the product, as production sends it.
  void Order(int product, double quantity, RequestKind kind = RequestKind::kRequest) {
    RequestJob ticket;
    ticket.kind = static_cast<int>(kind);
    LineData line;
    line.product_code = product;
    line.qnt = quantity;
    ticket.AddLine(line);
    DocumentPrintRecord record;
    record.table_number = 5;
    EXPECT_EQ(machine.driver->Message(RequestDataMessage(record, ticket)), 0);
  }
  double Credits(int beverage_class) {
    // A missing row gives -999, which tells it apart from a class that stands at 0.
    return gtrlbev.FindByKey(3, beverage_class).value_or(BeverageCreditRow{.qtd = -999}).qtd;
  }
  // What the machine hears back for one of its frames.
  std::string Ask(std::string_view text) {
    // One Poll both reads the frame and writes the reply, and ToPort drains it, so nothing is left
    // over to be mistaken for the next answer.
    machine.PortSends(MachineFrame(text));
    machine.driver->Poll();
    return machine.ToPort();
  }

  // The machine on its port, which the test plays.
  struct Machine {
    Machine() {
      // The driver is the consumer of the pipe: the machine's bytes go in through to_consumer, and
      // the replies come back through to_provider.
      pipe->provider = port;
      pipe->consumer = driver;
      driver->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    }
    void PortSends(std::string_view bytes) {
      pipe->to_consumer.Write(AsBytes(bytes), nullptr, nullptr);
    }
    std::string ToPort() {
      std::string bytes;
      for (int byte; (byte = pipe->to_provider.ReadByte()) != kNoByte;)
        bytes += static_cast<char>(byte);
      return bytes;
    }
    std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
    std::shared_ptr<Device01010005> driver = std::make_shared<Device01010005>();
    std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  } machine;

  void PollFor(int milliseconds) {
    // Polls first and then moves the test clock, so 61'000 gives 1220 polls, the last of them
    // 60.95 seconds after the first.
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 50) {
      machine.driver->Poll();
      clock.AdvanceMs(50);
    }
  }
};

TEST_F(CoffeeMachine, AnOrderCreditsItsClassAndEachCupServedDebitsItsUnits) {
  machine.driver->settings.SetInt("Match.2.MaxCred", 0);
  Order(kEspresso, 3);
  EXPECT_DOUBLE_EQ(Credits(2), 3);
  // Pins the helper itself against a frame written out by hand. The literal is split because a hex
  // escape takes every hex digit after it: \x03 followed directly by 4B would be read as one
  // escape.
  EXPECT_EQ(MachineFrame("I1011"),
            "\x02I1011\x03"
            "4B\x17");
  // Asking serves: there are credits.
  EXPECT_EQ(Ask("I1010"),
            "\x06\x02I1\x03"
            "7B\x17");
  EXPECT_DOUBLE_EQ(Credits(2), 3);
  EXPECT_EQ(Ask("I1011"),
            "\x06\x02I1\x03"
            "7B\x17");
  EXPECT_DOUBLE_EQ(Credits(2), 1);
  // A second two-unit cup would take the class below its limit of 0.
  EXPECT_EQ(Ask("I1011"),
            "\x06\x02I0\x03"
            "7A\x17");
  // 1 - 2 would be -1, below the limit, so the reply turns to I0 and the balance stays as it was.
  EXPECT_DOUBLE_EQ(Credits(2), 1);
  EXPECT_THAT(Queued(), ElementsAre("Coffee Machine: Class 2:\nExtra Credits limit can't be "
                                    "exceeded: 0"));

  // The credits are printed either way; the result is false here with a credit left, and true in
  // the next test, where the class stands at -1.
  EXPECT_FALSE(PrintBeverageCredits());
  EXPECT_THAT(Printed(1), ElementsAre(Contains("Class:2 Credits:1")));
}

TEST_F(CoffeeMachine, WithinItsExtraCreditsACupIsServedOnCreditAndTheCloseRefused) {
  // With a limit of 1 the balance may fall to -1: 3 - 2 - 2 is just within it.
  machine.driver->settings.SetInt("Match.2.MaxCred", 1);
  Order(kEspresso, 3);
  Ask("I1011");
  EXPECT_EQ(Ask("I1011"),
            "\x06\x02I1\x03"
            "7B\x17");
  EXPECT_DOUBLE_EQ(Credits(2), -1);
  EXPECT_THAT(Queued(), ElementsAre("Coffee Machine: Class 2:\nExtra Credits: 1\nLimit: 1"));
  EXPECT_TRUE(PrintBeverageCredits());
  EXPECT_THAT(Printed(1), ElementsAre(Contains("Class:2 Credits:-1")));

  // Once a minute the terminal is reminded of the credit.
  PollFor(61'000);
  // Queued empties the queue as it reads, so the single entry here is the reminder and not the
  // message checked above.
  EXPECT_THAT(Queued(), ElementsAre("Coffee Machine: Class 2:\nExtra Credits: 1\nLimit: 1"));
}

TEST_F(CoffeeMachine, OnlyARegisteredOrderOrItsCancellationMovesTheCredits) {
  // Lines still being typed come at every pass of the order screen.
  Order(kEspresso, 3, RequestKind::kUnregistered);
  Order(kEspresso, 3, RequestKind::kUnregistered);
  // No row has been created at all, which is stricter than a balance of 0.
  EXPECT_FALSE(gtrlbev.FindByKey(3, 2));
  Order(kEspresso, 3);
  Order(kTea, 2);
  Order(kEspresso, 3, RequestKind::kCancellation);
  EXPECT_DOUBLE_EQ(Credits(2), 0);
  EXPECT_DOUBLE_EQ(Credits(4), 2);

  // An order with an unknown product credits nothing at all.
  RequestJob ticket;
  ticket.kind = 1;
  LineData known, unknown;
  known.product_code = kTea;
  known.qnt = 1;
  unknown.product_code = 999;
  unknown.qnt = 1;
  ticket.AddLine(known);
  ticket.AddLine(unknown);
  EXPECT_EQ(machine.driver->ReceiveBeverageOrder(RequestDataMessage({}, ticket)), 1);
  // The tea line comes first on the ticket and is still not credited, so one unknown product holds
  // back the lines before it too.
  EXPECT_DOUBLE_EQ(Credits(4), 2);
  EXPECT_EQ(machine.driver->AddCredits(4, 1), 1);
  EXPECT_DOUBLE_EQ(Credits(4), 3);
  // A reader's credit reaches the machine through its driver, and no other driver.
  EXPECT_TRUE(AddBeverageCredits(*machine.driver, 4, 1));
  EXPECT_DOUBLE_EQ(Credits(4), 4);
  EXPECT_FALSE(AddBeverageCredits(*machine.port, 4, 1));
  EXPECT_DOUBLE_EQ(Credits(4), 4);
}

TEST_F(CoffeeMachine, APaidCupGrantsItsFillUpsAndTheOtherButtonsAnswerAsConfigured) {
  // Each paid cup grants one fill-up: button 105 is refused before the cup from button 102, served
  // once after it, and refused again.
  machine.driver->settings.SetInt("Match.2.Fillup", 1);
  Order(kEspresso, 3);
  EXPECT_EQ(Ask("I1051"),
            "\x06\x02I0\x03"
            "7A\x17");
  Ask("I1021");
  EXPECT_EQ(Ask("I1051"),
            "\x06\x02I1\x03"
            "7B\x17");
  EXPECT_EQ(Ask("I1051"),
            "\x06\x02I0\x03"
            "7A\x17");
  // Only the one unit of button 102 has gone from the 3 credits; the fill-up cost nothing.
  EXPECT_DOUBLE_EQ(Credits(2), 2);

  EXPECT_EQ(Ask("I2001"),
            "\x06\x02I0\x03"
            "7A\x17");
  EXPECT_EQ(Ask("I2011"),
            "\x06\x02I1\x03"
            "7B\x17");
  EXPECT_EQ(Ask("I3331"),
            "\x06\x02I0\x03"
            "7A\x17");
  EXPECT_THAT(Queued(), ElementsAre("Button 333 is not configured on the Coffee Machine device."));
}

TEST_F(CoffeeMachine, TheMachinesOtherFramesGetTheirFixedRepliesAndBadFramesNone) {
  EXPECT_EQ(Ask("C"),
            "\x06\x02"
            "C0000000\x03"
            "70\x17");
  EXPECT_EQ(Ask("S"),
            "\x06\x02S1\x80"
            "5\x80\x03"
            "54\x17"s);
  EXPECT_EQ(Ask("X"),
            "\x06\x02"
            "X21026101\x03"
            "5C\x17");
  // V is acknowledged without a reply frame, while the unknown letter Q gets no byte back even
  // though its check is right.
  EXPECT_EQ(Ask("V"), "\x06");
  EXPECT_EQ(Ask("Q"), "");
  // Lower-case check digits, a wrong check, no ETB: nothing, not even the acknowledgement.
  machine.PortSends(
      "\x02I1011\x03"
      "4b\x17");
  machine.PortSends(
      "\x02I1011\x03"
      "4C\x17");
  machine.PortSends(
      "\x02I1011\x03"
      "4B");
  // All three bad frames are waiting when this single Poll runs, so none of them may draw an
  // answer from the others.
  machine.driver->Poll();
  EXPECT_EQ(machine.ToPort(), "");
}

}  // namespace

namespace {

TEST_F(CoffeeMachine, RandomBytesFromTheMachineLeaveItAnswering) {
  // The fixed seed repeats the same 400 blocks of 48 bytes on each run, so a failure can be
  // reproduced.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int block = 0; block < 400; ++block) {
    std::string bytes;
    for (int i = 0; i < 48; ++i) bytes += static_cast<char>(byte(random));
    machine.PortSends(bytes);
    machine.driver->Poll();
  }
  // Replies and messages the noise happened to cause are dropped, otherwise the first Ask could
  // return them as its answer.
  machine.ToPort();
  Queued();
  // A frame begun by the noise takes the next one with it; the machine asks again.
  std::string answer;
  for (int attempt = 0; attempt < 3 && answer.empty(); ++attempt) answer = Ask("C");
  EXPECT_EQ(answer,
            "\x06\x02"
            "C0000000\x03"
            "70\x17");
}

}  // namespace

namespace {

using testing::HasSubstr;

TEST_F(DeviceSite, TheCoffeeMachineSettingsListEachClasssButtonsAndRefuseAnEmptyOrUsedNumber) {
  constexpr CommandCode kAddFreeUse = 20;  // The last list's add button, under its number box.
  DriverInfo info;
  info.SetText("NAME", "Bar coffee");
  info.SetInt("Match.2.101", 2);
  info.SetInt("NUsed.200", 0);
  // Kept to show that Cancel leaves the settings as they were, although two buttons were added in
  // the dialog before it.
  const DriverInfo opened = info;
  {
    Operator person([&] { CoffeeMachineDialog(info); });
    EXPECT_EQ(person.Title(), "Coffee Machine");
    person.PressCode(kAddFreeUse);
    EXPECT_THAT(person.Sees(), HasSubstr("You must fill the button number."));
    person.Press("OK");
    // A number that any kind of button uses already, in any class.
    for (const char* used : {"200", "101"}) {
      person.Press("Button nr").Type(used).PressKey(key::kEnter).PressCode(kAddFreeUse);
      EXPECT_THAT(person.Sees(), HasSubstr("Duplicate button number.")) << used;
      person.Press("OK");
    }
    person.Press("Button nr").Type("12").PressKey(key::kEnter).PressCode(kAddFreeUse);
    person.Press("Button nr").Type("7").PressKey(key::kEnter).PressCode(kAddFreeUse);
    // Entered as 12 and then 7, but listed by number: neither the order of entry nor that of the
    // text, where 12 would come first.
    EXPECT_THAT(person.Rows("Free use"), ElementsAre("7", "12"));
    EXPECT_THAT(person.Rows("Not used"), ElementsAre("200"));
    EXPECT_THAT(person.Rows("2 Units"), IsEmpty());
    // The units lists show the buttons of the chosen class only. Button 101 was refused as a
    // duplicate above while its class was not yet on view.
    person.Choose("2");
    EXPECT_THAT(person.Rows("2 Units"), ElementsAre("101"));
    person.Press("Cancel");
    EXPECT_TRUE(person.Finished());
  }
  EXPECT_EQ(info.properties().size(), opened.properties().size());
  EXPECT_FALSE(info.Has("Free.7"));

  Operator person([&] { CoffeeMachineDialog(info); });
  person.Press("Button nr").Type("7").PressKey(key::kEnter).PressCode(kAddFreeUse);
  person.Press("OK");
  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(info.GetInt("Free.7"), 1);
  EXPECT_EQ(info.GetInt("Match.2.101"), 2);
  // OK also writes a fill-up count of 1 for a class nobody touched, while keys that are not the
  // dialog's, such as NAME, survive.
  EXPECT_EQ(info.GetInt("Match.5.Fillup"), 1);
  EXPECT_EQ(info.GetText("NAME"), "Bar coffee");
}

}  // namespace
