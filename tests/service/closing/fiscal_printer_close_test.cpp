// A table closed to a fiscal printer: the sale reaches the Legal Printer on its serial line, and
// a printer that does not answer is told to every terminal and gets the receipt once it does.

#include <gmock/gmock.h>

#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "printing/print_templates.h"
#include "shop/business_day.h"
#include "shop/day_close_participants.h"
#include "support/closing_fixture.h"
#include "support/scripted_peer.h"
#include "tabledb/dictionary/printing.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The frames of the Bematech commands: status, open receipt.
const std::string kStatusFrame = std::string("\x02\x04\x00\x1B\x13\x2E\x00      ", 13);
const std::string kOpenFrame = std::string("\x02\x04\x00\x1B\x00\x1B\x00      ", 13);
const std::string kReductionFrame = std::string("\x02\x04\x00\x1B\x05\x20\x00      ", 13);
const std::string kAnswer = std::string("\x06\x00\x00", 3);

// Where each frame begins in what the printer received, in order.
std::vector<std::size_t> Positions(const std::string& received, const std::string& frame) {
  std::vector<std::size_t> found;
  for (std::size_t at = received.find(frame); at != std::string::npos;
       at = received.find(frame, at + 1)) {
    found.push_back(at);
  }
  return found;
}

class FiscalPrinterClose : public ClosingTest {
 protected:
  static constexpr int kPrinter = 1;

  FiscalPrinterClose() {
    ports.Add("/dev/ttyS0", line);
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n0106020001=0101010001\r\n\r\n"
        "[06020001]\r\nDEV_ID=0x06020004\r\nNAME=Serial\r\nPOSTO=1\r\nPORT=/dev/ttyS0\r\n"
        "HANDSHAKE=0\r\n\r\n"
        "[01010001]\r\nDEV_ID=0x01010003\r\nNAME=Fiscal\r\nPOSTO=1\r\nPRINTERTYPE=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    for (const int zone : {1, 2}) {
      EXPECT_TRUE(
          gtrltzon.InsertOrUpdate({.zimp_czon = zone, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
    }
    PrintTemplates = {{.key = TemplateKey(kReceiptTemplate, 0),
                       .header = {"\\ds", "NIF \\nc", "\\dc \\nd"},
                       .footer = {"TOTAL \\vt"}}};
    AreaRow area = gtrltloc.RowOrEmpty(kArea);
    area.mloc_autf.Set(AreaOption::kReceiptOnClosing);
    EXPECT_TRUE(gtrltloc.Update(area));
    InitDeviceDrivers();
  }
  ~FiscalPrinterClose() override { CloseDeviceDrivers(); }

  static std::vector<std::string> PrinterErrors() {
    std::vector<std::string> errors;
    for (const std::string& text : QueuedTexts()) {
      if (text.starts_with("Printer ")) errors.push_back(text);
    }
    return errors;
  }

  FakePortIo ports;
  FakeLine line;
};

TEST_F(FiscalPrinterClose, ASilentPrinterIsToldOnceAndGetsTheReceiptWhenItAnswers) {
  static_cast<void>(QueuedTexts());
  ASSERT_TRUE(Close(Ordered(5, {{kWine, 1}}), Record(3), kCashPayMethod));
  EXPECT_TRUE(SpooledDocuments(kPrinter).empty()) << "a fiscal printer takes no print job";

  network.clock.RunForMs(14'000);
  EXPECT_THAT(line.received(), HasSubstr(kStatusFrame));
  EXPECT_THAT(PrinterErrors(), IsEmpty());
  network.clock.RunForMs(2'000);
  EXPECT_THAT(PrinterErrors(), ElementsAre("Printer Fiscal not responding. Error: Timeout"));
  network.clock.RunForMs(20'000);
  EXPECT_THAT(PrinterErrors(), IsEmpty());
  EXPECT_THAT(line.received(), testing::Not(HasSubstr(kOpenFrame)));

  // The status before the receipt, and the one after it, which says that the printer took it.
  line.Expect(kStatusFrame).Reply(kAnswer);
  line.Expect(kOpenFrame);
  line.Expect(kStatusFrame).Reply(kAnswer);
  network.clock.RunForMs(16'000);
  const std::string sent = line.received();
  ASSERT_THAT(sent, HasSubstr(kOpenFrame));
  const std::string receipt = sent.substr(sent.find(kOpenFrame));
  // The wine by its product's order code, one at 10.00, paid in cash.
  EXPECT_THAT(receipt, HasSubstr("\t102          "));
  EXPECT_THAT(receipt, HasSubstr("0001000000010000000"));
  EXPECT_THAT(receipt, HasSubstr("H0100000000001000"));
  EXPECT_THAT(receipt, HasSubstr("Obrigado, volte sempre!"));
  EXPECT_EQ(receipt.find(kOpenFrame, 1), std::string::npos) << "printed once";
}

// The reduction that the day close asks for waits behind the day's receipts, however long the
// printer kept silent, and the printer stops only once it has all of them.
TEST_F(FiscalPrinterClose, ADaysTenReceiptsGoOutBeforeItsReduction) {
  for (int table = 1; table <= 10; ++table) {
    ASSERT_TRUE(Close(Ordered(table, {{kWine, 1}}), Record(3), kCashPayMethod));
  }
  ASSERT_TRUE(RunDayCloseStage(DayCloseStage::kDateChosen,
                               {.mode = CloseMode::kManual, .day = GetLogicDate()}));
  const std::shared_ptr<DeviceDriver> printer = FindRunningDevice(0x01010001);
  ASSERT_NE(printer, nullptr);
  network.clock.RunForMs(5'000);
  EXPECT_FALSE(printer->Stop(false));
  EXPECT_THAT(line.received(), testing::Not(HasSubstr(kOpenFrame)));

  for (int answer = 0; answer < 20; ++answer) line.Expect(kStatusFrame).Reply(kAnswer);
  network.clock.RunForMs(12'000);

  const std::vector<std::size_t> receipts = Positions(line.received(), kOpenFrame);
  const std::vector<std::size_t> reductions = Positions(line.received(), kReductionFrame);
  ASSERT_EQ(receipts.size(), 10u);
  ASSERT_EQ(reductions.size(), 1u);
  EXPECT_GT(reductions[0], receipts.back());
  EXPECT_TRUE(printer->Stop(false));
}

}  // namespace
