/*
 * Checks the queues that join two devices, from single blocks up to what the log may show of them.
 * A one-way queue hands out its blocks byte by byte and can hold a pause between them; a two-way
 * buffer pairs two such queues, and each end reaches it through a link that knows its side. What
 * one end sends, the other reads, and states and control messages cross the same way. The time
 * comes from the fixture's clock, so pauses pass only when a test advances it.
 */
#include "devices/device_pipe.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "support/device_site.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Stops at the first read that gives no byte, which is either the end of the queue or a pause that
// still holds. Text behind a pause therefore needs another call.
std::string ReadAll(UniDirBuffer& queue) {
  std::string text;
  for (int byte; (byte = queue.ReadByte()) != kNoByte;) text += static_cast<char>(byte);
  return text;
}

class DevicePipe : public DeviceSite {};

TEST_F(DevicePipe, BlocksAreReadInOrderAndEmptyWritesQueueNothing) {
  UniDirBuffer queue;
  // An empty write or a pause of zero or less must leave no block behind, since a reader would
  // otherwise meet a block with nothing in it.
  queue.Write({}, nullptr, nullptr);
  queue.WritePause(0, nullptr, nullptr);
  queue.WritePause(-5, nullptr, nullptr);
  EXPECT_TRUE(queue.empty());

  queue.Write(AsBytes("ABC"), nullptr, nullptr);
  queue.Write(AsBytes("DEFGH"), nullptr, nullptr);
  EXPECT_EQ(queue.count(), 2u);
  // Only the head block counts, so that a reader cuts where the writer did.
  EXPECT_EQ(queue.Available(), 3);
  EXPECT_EQ(queue.ReadByte(), 'A');
  EXPECT_EQ(queue.Available(), 2);
  EXPECT_EQ(ReadAll(queue), "BCDEFGH");
  EXPECT_EQ(queue.ReadByte(), kNoByte);
}

TEST_F(DevicePipe, APauseHoldsTheNextBlockBackForItsTime) {
  UniDirBuffer queue;
  queue.Write(AsBytes("ABC"), nullptr, nullptr);
  queue.WritePause(50, nullptr, nullptr);
  queue.Write(AsBytes("DE"), nullptr, nullptr);

  // The reader gets the three bytes before the pause and stops there, although "DE" is already
  // queued.
  EXPECT_EQ(ReadAll(queue), "ABC");
  // 49 ms falls short of the 50; the 2 ms added below bring it to 51.
  clock.AdvanceMs(49);
  EXPECT_EQ(queue.ReadByte(), kNoByte);
  EXPECT_EQ(queue.Available(), 0);
  clock.AdvanceMs(2);
  // The read that ends the pause still gives nothing.
  EXPECT_EQ(queue.ReadByte(), kNoByte);
  EXPECT_EQ(queue.ReadByte(), 'D');
}

TEST_F(DevicePipe, ALongWriteIsQueuedWholeInBlocksOfTheLargestSize) {
  UniDirBuffer queue;
  // Ten bytes over the limit make two blocks, a full one and one of 10, and no byte is lost.
  const Bytes job(kMaxPipeBlock + 10, 'x');
  queue.Write(job, nullptr, nullptr);
  EXPECT_EQ(queue.count(), 2u);
  EXPECT_EQ(queue.Available(), static_cast<int>(kMaxPipeBlock));
  EXPECT_EQ(ReadAll(queue).size(), job.size());
}

TEST_F(DevicePipe, ClearingDropsEveryBlockAndAnyRunningPause) {
  UniDirBuffer queue;
  queue.WritePause(100, nullptr, nullptr);
  // Reading first meets the pause, so that clearing has to end a pause under way and not just drop
  // a queued one.
  EXPECT_EQ(queue.ReadByte(), kNoByte);
  queue.Clear();
  queue.Write(AsBytes("Z"), nullptr, nullptr);
  EXPECT_EQ(queue.ReadByte(), 'Z');
}

TEST_F(DevicePipe, BothEndsShareTheirStatesButAFailedDriverKeepsItsOwn) {
  auto provider = std::make_shared<ProbeDriver>();
  auto consumer = std::make_shared<ProbeDriver>();
  auto pipe = std::make_shared<BiDirBuffer>();
  // The buffer does not keep its devices alive: once the test lets go of the provider further
  // down, the link finds no peer.
  pipe->provider = provider;
  pipe->consumer = consumer;
  const DeviceLink port_end(pipe, DeviceLink::Side::kProvider);
  const DeviceLink printer_end(pipe, DeviceLink::Side::kConsumer);

  printer_end.Send(*consumer, AsBytes("hi"));
  EXPECT_EQ(port_end.ReadByte(), 'h');
  port_end.Send(*provider, AsBytes("!"));
  EXPECT_EQ(printer_end.ReadByte(), '!');

  // Setting the peer's state from the provider's end changes the consumer. The two flags combine
  // to 0x20002.
  port_end.SetPeerState(device_state::kLineError | device_state::kCauseNotDelivered);
  EXPECT_EQ(consumer->state, 0x20002u);
  // A failure is the driver's own finding, so the kReady sent from the other end must not
  // overwrite it.
  consumer->state = device_state::kFailed;
  port_end.SetPeerState(device_state::kReady);
  EXPECT_EQ(port_end.GetPeerState(), device_state::kFailed);

  EXPECT_EQ(printer_end.MessagePeer(PortControl::kDiscardOutput), 0);
  EXPECT_EQ(provider->messages.back(), (Bytes{101, 0}));

  provider.reset();
  EXPECT_EQ(printer_end.Peer(), nullptr);
  // With the peer gone the message reaches nobody, yet the result is still 0, so a caller cannot
  // tell the two cases apart by it.
  EXPECT_EQ(printer_end.MessagePeer(PortControl::kDiscardOutput), 0);
}

TEST_F(DevicePipe, TheDetailedLogDumpsDataButNotWhereACardReaderHangsBelow) {
  auto port = std::make_shared<ProbeDriver>();
  port->settings.SetText("NAME", "Port");
  auto printer = std::make_shared<ProbeDriver>();
  printer->settings.SetText("NAME", "Printer");
  UniDirBuffer queue;

  // The receiver is passed first and the sender second, which is why the log line reads from
  // Printer to Port.
  queue.Write(AsBytes("PLAIN"), port.get(), printer.get());
  EXPECT_THAT(DeviceLog(), Contains("data sent from Printer to Port (size 5):"));
  EXPECT_THAT(DeviceLog(), Contains(HasSubstr("50 4C 41 49 4E")));

  // A reader on the printer's slot makes everything on the way to it secret.
  auto reader = std::make_shared<ProbeDriver>();
  // This id marks the probe as a card reader. It hangs on the printer's output, one step beyond
  // the queue being written, so the check has to look past the direct receiver.
  reader->dev_id = 0x02010001;
  auto below = std::make_shared<BiDirBuffer>();
  below->provider = printer;
  below->consumer = reader;
  printer->outputs().emplace_back(std::in_place, below, DeviceLink::Side::kProvider);
  // Without this the lines of the first write would still be there and could satisfy the check of
  // the size line.
  ClearLog();
  queue.Write(AsBytes("TRACK"), port.get(), printer.get());
  EXPECT_THAT(DeviceLog(), Contains("data sent from Printer to Port (size 5):"));
  // The bytes of "TRACK" in hexadecimal. The size line stays in the log; just the dump is left
  // out.
  EXPECT_THAT(DeviceLog(), Not(Contains(HasSubstr("54 52 41 43 4B"))));
}

TEST_F(DevicePipe, PaymentTerminalsAndThePasscodeFiscalPrinterKeepTheirBytesOutOfTheLog) {
  // The type alone settles these cases, except for the legal printer, where PRINTERTYPE decides:
  // the same type is secret in one family and open in family 1.
  const struct {
    std::uint32_t type;
    int family;
    bool secret;
  } cases[] = {{0x0B030001, 0, true},
               {kLegalPrinterType, kLegalPrinterFamilyWithPasscode, true},
               {kLegalPrinterType, 1, false},
               // Card tracks and employees' keys come through their own ports.
               {kJarltechControllerType, 0, true},
               {kBleepControllerType, 0, true},
               {kGenericPrinterType, 0, false}};
  for (const auto& c : cases) {
    auto device = std::make_shared<ProbeDriver>();
    device->dev_id = c.type;
    device->settings.SetInt("PRINTERTYPE", c.family);
    EXPECT_EQ(PipeCarriesSecrets(nullptr, device.get()), c.secret) << std::hex << c.type;
  }
}

}  // namespace
