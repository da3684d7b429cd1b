/*
 * Tests the driver of the sensor transceiver, its line parser and its firmware upload by playing
 * the transceiver at the other end of a pipe. A test starts the driver, sends text or bootloader
 * letters into the pipe, and lets Run poll the driver while the test clock moves. What comes out
 * is checked in four places: the bytes written to the line, the control messages left on the port,
 * the sensor messages handed to the device network, and the texts queued for the operator. The
 * driver acts on input only when polled, so each send has to be followed by a Run before its
 * effect can be checked.
 */
#include "devices/sensors/gs_transceiver.h"

#include <gmock/gmock.h>

#include "devices/device_network.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_readings.h"
#include "support/device_site.h"
#include "support/queued_texts.h"
#include "tabledb/dictionary/sensors.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kInstance = 0x03010007;

// The transceiver on a pipe whose far end the test plays, and the messages that it sends.
class GsTransceiver : public DeviceSite {
 protected:
  // One pipe joins both devices: the port is its provider and the driver its consumer, each with a
  // link of its own. The test opens a further provider link, port_end, so it reads and writes as
  // the serial line would.
  GsTransceiver() {
    driver->dev_id = 0x03010003;
    driver->instance_id = kInstance;
    pipe->provider = port;
    pipe->consumer = driver;
    port->outputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kProvider);
    driver->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    SetDeviceNetwork({.send = [this](int destination, ByteSpan body) {
      EXPECT_EQ(destination, kEveryTerminal);
      sent.emplace_back(body.begin(), body.end());
      return true;
    }});
    // Drops whatever the set-up queued, so that the exact text lists expected later hold only what
    // the test itself caused.
    DiscardQueuedMessages();
  }
  // The send callback captures this fixture, so the network is reset before the members that it
  // writes to are destroyed. The driver is stopped first, while the callback is still in place.
  ~GsTransceiver() override {
    driver->Stop(true);
    SetDeviceNetwork({});
  }

  // Polls the driver for a while, the time passing, and gives what it wrote to the line.
  std::string Run(int milliseconds = 300) {
    std::string written;
    // Both ends are included: the default of 300 polls at 0, 5, ... 300, which is 61 polls, and
    // leaves the clock 305 ms further on. Calls in a row therefore continue the same timeline.
    for (int elapsed = 0; elapsed <= milliseconds; elapsed += 5) {
      driver->Poll();
      // Empties the pipe after each poll, in the order written; byte is an int so that kNoByte can
      // be told from the data.
      for (int byte; (byte = port_end->ReadByte()) != kNoByte;) written += static_cast<char>(byte);
      clock.AdvanceMs(5);
    }
    return written;
  }
  void TransceiverSends(std::string_view text) { port_end->Send(*port, AsBytes(text)); }
  // The RTS line as the driver last set it.
  std::vector<int> RtsChanges() const {
    std::vector<int> changes;
    for (const Bytes& message : port->messages) {
      // A control message is two bytes, the control code and then the new level; messages of
      // another size or code are passed over.
      if (message.size() == 2 && message[0] == static_cast<int>(PortControl::kSetRts)) {
        changes.push_back(message[1]);
      }
    }
    return changes;
  }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Device03010003> driver = std::make_shared<Device03010003>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
  std::vector<Bytes> sent;
};

// Without a firmware file, as a site has it: the transceiver runs what it has.
TEST_F(GsTransceiver, ItListensToTheTableSensorsAndTurnsReadingsIntoMessages) {
  ASSERT_TRUE(sensor.Insert({.code = 1, .name = "Fridge", .serial = 12, .areacode = 1}));
  driver->Start();
  // The missing file costs one warning and nothing else: the RTS line goes straight to 1 and the
  // sensor list is sent.
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Could not upload firmware to the Gastrel transceiver "
                                             "(file: config\\gtrlsc00.gst)"));
  EXPECT_THAT(RtsChanges(), ElementsAre(1));
  EXPECT_EQ(Run(), "<CLEAR><ADD 12><COMMIT>");

  // The text before the opening bracket is skipped. One line with two measures becomes two network
  // messages, in the order of the line.
  TransceiverSends("noise<RECV SERIAL:12,TEMP:21.5,LIGHT:51>");
  Run();
  ASSERT_EQ(sent.size(), 2u);
  const std::optional<SensorData> temperature = ReadSensorData(sent[0]);
  const std::optional<SensorData> light = ReadSensorData(sent[1]);
  ASSERT_TRUE(temperature && light);
  EXPECT_EQ(sent[0].size(), 24u);
  EXPECT_EQ(temperature->serial, 12);
  // The 7 equals the lowest byte of kInstance, 0x03010007.
  EXPECT_EQ(temperature->device, 7);
  EXPECT_EQ(temperature->type, kTemperatureMeasure);
  EXPECT_DOUBLE_EQ(temperature->value, 21.5);
  EXPECT_EQ(light->type, kLightMeasure);
  // Light is converted on its way, 51 on the line giving 100, while the temperature of 21.5 passes
  // unchanged.
  EXPECT_NEAR(light->value, 100, 1e-9);

  // A change of the table is sent again.
  ASSERT_TRUE(sensor.Insert({.code = 2, .name = "Bar", .serial = 40, .areacode = 1}));
  // The list is sent whole again, from CLEAR to COMMIT, and not just the added serial 40.
  ASSERT_TRUE(sensor.Save());
  EXPECT_EQ(Run(), "<CLEAR><ADD 12><ADD 40><COMMIT>");
}

TEST_F(GsTransceiver, LinesThatAreNoReadingsAndUnknownNamesAreIgnored) {
  // Lines are given without their closing bracket. Names match in either case, and values keep the
  // order of the line under their measure codes. An unknown name such as FOO yields no value but
  // does not spoil the line. In the last case the three measures after the serial are taken and
  // the fourth, RSSI:9, is left out.
  const struct {
    std::string_view line;
    std::vector<std::pair<int, double>> values;
    bool reading;
  } cases[] = {
      {"<RECV SERIAL:5,BAT:2.9,rssi:40,STATE:1", {{10, 2.9}, {11, 40}, {110, 1}}, true},
      {"<RECV SERIAL:5,FOO:1,HUMID:55", {{2, 55}}, true},
      {"<RECV SERIAL:5,TEMP:x", {}, false},  // Fewer than three fields.
      {"<RECV SERIAL:5", {}, false},
      {"<SENT SERIAL:5,TEMP:1", {}, false},
      {"<RECV SERIAL:5,TEMP:1,BAT:3,HUMID:4,RSSI:9", {{0, 1}, {10, 3}, {2, 4}}, true},
  };
  for (const auto& c : cases) {
    const std::optional<TransceiverReading> reading = ParseTransceiverLine(c.line);
    EXPECT_EQ(reading.has_value(), c.reading) << c.line;
    if (reading) {
      EXPECT_EQ(reading->values, c.values) << c.line;
    }
  }
}

TEST_F(GsTransceiver, TheFirmwareGoesThroughTheBootloaderInBlocks) {
  // Each byte holds its own position, 0 to 148, so a block that is lost, repeated or shifted shows
  // up in the comparison.
  Bytes image(149);
  for (std::size_t at = 0; at < image.size(); ++at) image[at] = static_cast<std::uint8_t>(at);
  site.Write("config/gtrlsc00.gst", std::string(image.begin(), image.end()));
  driver->Start();
  EXPECT_THAT(RtsChanges(), ElementsAre(0)) << "held off while the bootloader starts";
  // These polls reach 900 ms after the start and the next call goes on to 1105 ms, so RTS must
  // rise between the two, with nothing written to the line before the bootloader speaks.
  EXPECT_EQ(Run(900), "");
  EXPECT_THAT(RtsChanges(), ElementsAre(0));
  Run(200);
  EXPECT_THAT(RtsChanges(), ElementsAre(0, 1));

  // The transceiver sets the pace: H asks for the first 20 bytes, the first O brings the other
  // 129, and the second O ends the upload, after which the sensor list goes out.
  TransceiverSends("H");
  EXPECT_EQ(Run(), std::string(image.begin(), image.begin() + 20));
  TransceiverSends("O");
  EXPECT_EQ(Run(), std::string(image.begin() + 20, image.end()));
  // The bootloader's letters are consumed by the upload and do not reach the network as readings.
  EXPECT_THAT(sent, IsEmpty());
  TransceiverSends("O");
  EXPECT_EQ(Run(300), "<CLEAR><COMMIT>") << "running: the (empty) sensor list follows";
}

TEST_F(GsTransceiver, TheTransceiverHearsAtMostAHundredSensors) {
  for (int code = 1; code <= 101; ++code) {
    // Serials run from 1001 to 1101, one more than fits. The first hundred are sent, so the list
    // must end with 1100.
    ASSERT_TRUE(sensor.Insert({.code = code, .name = "S", .serial = 1000 + code}));
  }
  driver->Start();
  // Takes away the warning about the missing firmware file, leaving the limit warning as the only
  // text expected below.
  static_cast<void>(TakeQueuedTexts());
  const std::string written = Run(3000);
  int added = 0;
  for (std::size_t at = written.find("<ADD"); at != std::string::npos;
       at = written.find("<ADD", at + 1)) {
    ++added;
  }
  EXPECT_EQ(added, 100);
  EXPECT_TRUE(written.ends_with("<ADD 1100><COMMIT>"));
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("The transceiver only supports up to 100 sensors"));
  // Only the code is filled in, as it is enough to find the row. With a hundred sensors left the
  // list is sent without a warning, which pins the limit at more than 100.
  ASSERT_TRUE(sensor.Erase(SensorRow{.code = 101}));
  ASSERT_TRUE(sensor.Save());
  Run(3000);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty()) << "exactly a hundred";
}

}  // namespace
