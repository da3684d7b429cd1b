/*
 * Sends, receives and applies device messages and compares the bytes, spool files and records that
 * result. The fixture catches outgoing network messages in a vector and puts probe drivers in the
 * printers' place, so one process can play both ends: a message sent as one terminal is handled
 * after switching to another. The terminal number decides which devices run here, so it is set
 * before the drivers are started.
 */
#include "devices/device_message.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "devices/print_job_checksum.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

struct Sent {
  int destination;
  Bytes body;
};

// The configuration has a printer on terminal 1, one on terminal 2 and one with no terminal: a
// local, a remote and an undeliverable case.
class DeviceMessages : public DeviceSite {
 protected:
  DeviceMessages() {
    // The span is copied because it only views the sender's bytes, and the tests read them after
    // the send has returned.
    SetDeviceNetwork({.send = [this](int destination, ByteSpan body) {
      sent.push_back({destination, Bytes(body.begin(), body.end())});
      return true;
    }});
    WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "DEV_ID=0x01010001", "NAME=Kitchen",
                       "POSTO=1", "", "[01010005]", "DEV_ID=0x01010001", "NAME=Bar", "POSTO=2", "",
                       "[01010006]", "DEV_ID=0x01010001", "NAME=Nowhere", ""});
  }
  // The send function captures this fixture's address, so it has to be taken out before the
  // fixture goes.
  ~DeviceMessages() override { SetDeviceNetwork({}); }

  std::shared_ptr<ProbeDriver> Probe(std::uint32_t id) const {
    return std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(id));
  }

  const StandInDriver printers = ProbeType(kGenericPrinterType);
  std::vector<Sent> sent;
};

TEST_F(DeviceMessages, ALocalDeviceGetsTheBytesAndOthersGoToTheirTerminal) {
  InitDeviceDrivers();
  const Bytes open = {1};

  EXPECT_TRUE(SendDeviceMessage(0x01010001, open));
  EXPECT_THAT(Probe(0x01010001)->messages, testing::Contains(open));

  EXPECT_TRUE(SendDeviceMessage(0x01010005, open));
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].destination, 2);
  // The kind 46 comes first, then the id with its lowest byte first (0x01010005 becomes 05 00 01
  // 01), then the payload unchanged.
  EXPECT_EQ(sent[0].body, (Bytes{46, 0x05, 0x00, 0x01, 0x01, 1}));

  EXPECT_FALSE(SendDeviceMessage(0x01010006, open));  // No terminal.
  EXPECT_FALSE(SendDeviceMessage(0x01010009, open));  // Not configured.
  EXPECT_THAT(sent, SizeIs(1));
}

TEST_F(DeviceMessages, ADriverThatFailedToStartStillGetsItsMessagesButOneNotRunningDoesNot) {
  InitDeviceDrivers();
  Probe(0x01010001)->state = device_state::kFailed;
  EXPECT_TRUE(SendDeviceMessage(0x01010001, Bytes{2}));
  EXPECT_EQ(Probe(0x01010001)->messages.back(), Bytes{2});

  CloseDeviceDrivers();
  EXPECT_FALSE(SendDeviceMessage(0x01010001, Bytes{2}));
}

TEST_F(DeviceMessages, AJobWithItsSpoolIsWrittenWhereThePrinterRuns) {
  Bytes job(300);
  // The product wraps at 256, so byte 37 is 259 - 256 = 3. Varied bytes reveal a shifted or
  // shortened copy that equal ones would hide.
  for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<std::uint8_t>(i * 7);
  ApplyTerminalSettings(3);
  ASSERT_TRUE(LoadDeviceConfig());
  ASSERT_TRUE(DeliverDeviceMessage(0x01010005, job, SpoolName{5, 3042}));
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].destination, 2);
  // The sending side keeps no spool file; the file name's numbers travel in the message instead.
  EXPECT_THAT(site.Has("temp/i0503042.000"), false);

  // A longer file of the same name was left over from 500 jobs ago.
  site.Write("temp/i0503042.000", std::string(900, 'x'));
  ApplyTerminalSettings(2);
  InitDeviceDrivers();
  // The captured body is handled as if it had just arrived at terminal 2.
  HandleDeviceMessage(sent[0].body);

  const std::string spool = site.Read("temp/i0503042.000");
  // 300 bytes of job and 4 of checksum. The 900 old bytes must be gone, or the checksum would not
  // be the last thing in the file.
  ASSERT_EQ(spool.size(), 304u);
  const Bytes stored(spool.begin(), spool.end());
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 300), job);
  ByteReader check(ByteSpan(stored).subspan(300));
  EXPECT_EQ(check.U32(), PrintJobChecksum(job));
  EXPECT_THAT(Probe(0x01010005)->messages, ElementsAre(job));
}

TEST_F(DeviceMessages, AMessageForADriverThatDoesNotRunHereIsDroppedWithoutItsSpool) {
  ApplyTerminalSettings(2);
  InitDeviceDrivers();
  const Bytes job = {0, 1, 2};
  // Behind the kind 76 and the id come three numbers of four bytes, lowest first: the length 3,
  // then 1 and 0x2A. The last two make the file name, 42 giving i0100042.
  Bytes body = {76, 0x01, 0x00, 0x01, 0x01, 3, 0, 0, 0, 1, 0, 0, 0, 0x2A, 0, 0, 0};
  body.insert(body.end(), job.begin(), job.end());

  HandleDeviceMessage(body);
  EXPECT_FALSE(site.Has("temp/i0100042.000"));

  // A length beyond the message is not trusted.
  Bytes cut = {76, 0x05, 0x00, 0x01, 0x01, 200, 0, 0, 0, 5, 0, 0, 0, 0x2A, 0, 0, 0, 9};
  HandleDeviceMessage(cut);
  EXPECT_FALSE(site.Has("temp/i0500042.000"));
  EXPECT_THAT(Probe(0x01010005)->messages, IsEmpty());

  // Sequence 0 writes no file but delivers.
  Bytes unspooled = {76, 0x05, 0x00, 0x01, 0x01, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 9};
  HandleDeviceMessage(unspooled);
  EXPECT_EQ(Probe(0x01010005)->messages.back(), Bytes{9});
  EXPECT_FALSE(site.Has("temp/i0500000.000"));
}

TEST_F(DeviceMessages, NewSettingsReachTheRecordTheDriverAndOnTheServerTheFile) {
  InitDeviceDrivers();
  // A copy, so that the stored record stays as it was until the message is handled.
  DriverInfo changed = *FindDeviceInfo(0x01010001);
  changed.SetInt("STATUS", 2);
  Bytes body = DeviceSetInfoMessage(changed);
  EXPECT_EQ(body.size(), 37u + 100u * changed.properties().size());
  body.resize(body.size() + 40);  // A partial record is ignored.

  HandleDeviceSetInfo(body);

  EXPECT_EQ(*FindDeviceInfo(0x01010001), changed);
  EXPECT_EQ(Probe(0x01010001)->settings.GetInt("STATUS"), 2);
  // Loading again replaces what is in memory, so the value found next must have come from the
  // file.
  ASSERT_TRUE(LoadDeviceConfig());
  EXPECT_EQ(FindDeviceInfo(0x01010001)->GetInt("STATUS"), 2);

  // The message replaces the whole record, so one without properties empties it. An id that is not
  // configured is not added.
  HandleDeviceSetInfo(DeviceSetInfoMessage(DriverInfo("01010001")));
  EXPECT_THAT(FindDeviceInfo(0x01010001)->properties(), IsEmpty());
  HandleDeviceSetInfo(DeviceSetInfoMessage(DriverInfo("0101000F")));
  EXPECT_EQ(FindDeviceInfo(0x0101000F), nullptr);
}

TEST(PrintJobChecksum, KeepsItsWeakFormWithTheLowBitsFixed) {
  // In all three results the low 16 bits are 0x0C00, whatever the data: 0x580C00 for no bytes and
  // 0x2A20C00 for "abc".
  EXPECT_EQ(PrintJobChecksum({}), 0x580C00u);
  EXPECT_EQ(PrintJobChecksum(AsBytes("abc")), 0x2A20C00u);
  EXPECT_EQ(PrintJobChecksum(Bytes(70000, 0xff)) & 0xffff, 0x0C00u);
}

}  // namespace
