// A second-generation hand-held's order and the server that stops in the middle of it: whenever
// the power goes, the hand-held has been told that the order arrived only if it is stored, and the
// order that it sends again to the server started again is on the table exactly once.

#include <gmock/gmock.h>

#include "core/text.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "network/document_counters.h"
#include "service/handhelds/handheld_fixture.h"
#include "support/device_site.h"
#include "support/test_disk.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kAntenna = 0x03010002;
constexpr std::uint8_t kV2Handheld = 9;
constexpr int kCoffeeCode = 11;

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

class SecondGenerationRestart : public OnTestDisk, public HandheldTest {
 protected:
  SecondGenerationRestart() {
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n[03010002]\r\nDEV_ID=0x03010002\r\nPOSTO=1\r\n");
    InitDeviceDrivers();
    ProductRow coffee = gtrlmart.RowOrEmpty(kCoffee);
    coffee.order_code = kCoffeeCode;
    Save(coffee);
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
    StartRadioTerminalProcess();
  }
  ~SecondGenerationRestart() override {
    StopRadioTerminalProcess();
    CloseDeviceDrivers();
  }

  // The hand-held's order of one coffee on the table, with the employee and the form 0.
  static Bytes Order(int table) {
    ByteWriter order;
    order.U16(110).U8(0).U16(kWaiter).U16(static_cast<std::uint16_t>(table));
    order.U16(1).U16(kCoffeeCode);
    return order.Take();
  }

  // What the server sent for a frame from the hand-held: the confirmations of its id, and the
  // answers, each of which the hand-held confirms.
  struct Outcome {
    int confirmations = 0;
    int answers = 0;
  };
  Outcome Sends(std::uint8_t id, std::uint8_t ports, const Bytes& payload) {
    Heard(id, ports, payload);
    Outcome outcome;
    for (int pass = 0; pass < 10; ++pass) {
      network.clock.RunForMs(100);
      for (const Bytes& frame : std::exchange(antenna()->messages, {})) {
        if (frame.size() != 265) continue;  // The poll task's events.
        const std::uint8_t sent_id = frame[5];
        const bool link = frame[7] == 0;
        if (link && frame[8] == 2 && frame[9] == 1 && frame[10] == id) ++outcome.confirmations;
        if (!link) ++outcome.answers;
        if (sent_id != 0) Heard(0, 0, Bytes{1, sent_id});
      }
    }
    return outcome;
  }
  // FROM_ANTENA_V2 of a frame from the hand-held.
  static void Heard(std::uint8_t id, std::uint8_t ports, const Bytes& payload) {
    ByteWriter message;
    message.U8(28).U32(kAntenna).U8(id).U8(kV2Handheld).U8(ports);
    message.U8(static_cast<std::uint8_t>(payload.size())).Append(payload);
    message.Zeros(265 - message.size());
    HandleFromAntenaV2({message.bytes(), 2});
  }

  // As the program starts again on the disk after the power came back.
  void RestartServer(int table) {
    StopRadioTerminalProcess();
    // The tables from what the disk kept, then the counters from them.
    EXPECT_TRUE(RecoverJournal());
    EXPECT_TRUE(OpenDictionaryTables());
    PurgeOldDocumentCounters();
    FindMesa(table)->LoadTempFile();
    StartRadioTerminalProcess();
  }

  static std::vector<std::pair<int, double>> Stored(int number) {
    Mesa stored;
    stored.Reset(number, kArea, true);
    stored.LoadTempFile();
    return Quantities(stored);
  }

  std::shared_ptr<ProbeDriver> antenna() const {
    return std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(kAntenna));
  }

  const StandInDriver antennas{kAntennaV2Type, [] { return std::make_unique<ProbeDriver>(); }};
};

TEST_F(SecondGenerationRestart, AnOrderCutByThePowerIsConfirmedOnlyOnceStoredAndServedOnce) {
  ASSERT_TRUE(antenna());
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    const int table = 1 + step;
    ASSERT_LE(table, 50) << "an order takes fewer steps than there are tables";
    // A new id for each order: the hand-held's sequence runs on.
    const auto id = static_cast<std::uint8_t>(0x80 | ((step + 1) & 0x0f));

    disk.CutPowerAfter(step);
    const int told_arrived = Sends(id, 4, Order(table)).confirmations;
    const bool cut = disk.power_is_cut();
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    RestartServer(table);
    if (told_arrived > 0) {
      EXPECT_THAT(Stored(table), ElementsAre(std::pair(kCoffee, 1.0)))
          << "told that it arrived, it is stored";
    }

    // The hand-held sends it again, as it does until it is confirmed, or as when the
    // confirmation was lost on the air.
    EXPECT_EQ(Sends(id, 4, Order(table)).confirmations, 1);
    EXPECT_THAT(Stored(table), ElementsAre(std::pair(kCoffee, 1.0))) << "on the table once";
    EXPECT_THAT(Quantities(*FindMesa(table)), ElementsAre(std::pair(kCoffee, 1.0)));
    if (!cut) {
      EXPECT_EQ(told_arrived, 1);
      break;
    }
  }
}

TEST_F(SecondGenerationRestart, ARequestThatStoresNothingIsConfirmedOnceItsIdIsStored) {
  // The table's items: nothing of the table changes, only the request's id is stored.
  ByteWriter items;
  items.U16(100).U8(0).U16(kWaiter).U16(5);
  disk.FailAfter(0);
  Outcome outcome = Sends(0x81, 4, items.bytes());
  EXPECT_EQ(outcome.confirmations, 0) << "its id could not be stored";
  EXPECT_EQ(outcome.answers, 1);
  disk.Repair();
  outcome = Sends(0x81, 4, items.bytes());
  EXPECT_EQ(outcome.confirmations, 1);
  EXPECT_EQ(outcome.answers, 1) << "served again";

  RestartServer(5);
  outcome = Sends(0x81, 4, items.bytes());
  EXPECT_EQ(outcome.confirmations, 1);
  EXPECT_EQ(outcome.answers, 0) << "known after the restart, it is not served again";
  EXPECT_THAT(Stored(5), IsEmpty());
}

}  // namespace
