#include <gmock/gmock.h>

#include "devices/caller_id.h"
#include "devices/caller_id/avm_caller_id.h"
#include "devices/caller_id/generic_caller_id.h"
#include "devices/caller_id/zyxel_caller_id.h"
#include "devices/device_network.h"
#include "devices/driver_type.h"
#include "network/wan_link.h"
#include "support/device_site.h"
#include "tabledb/transaction.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Notice {
  int terminal = 0;
  std::string caller;
  std::string called;
  std::size_t size = 0;
  bool operator==(const Notice&) const = default;
};

template <typename Driver>
class CallerIdDriver : public DeviceSite {
 protected:
  CallerIdDriver() {
    SetDeviceNetwork({.send = [this](int destination, ByteSpan body) {
      ByteReader reader(body);
      if (reader.U8() != 50) return true;
      const std::string caller = reader.FixedText(32);
      notices.push_back({destination, caller, reader.FixedText(32), body.size()});
      return true;
    }});
    pipe->provider = port;
    pipe->consumer = driver;
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    driver->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
  }
  ~CallerIdDriver() override { SetDeviceNetwork({}); }

  void Configure(DriverInfo info) {
    const DriverType* type = FindDriverType(code);
    if (type != nullptr && type->functions.defaults) type->functions.defaults(info);
    driver->SetParameters(info);
    driver->Start();
  }
  // What the driver wrote to its port, its pauses let pass.
  std::string Written() {
    std::string written;
    for (int round = 0; round < 100; ++round) {
      for (int byte; (byte = port_end->ReadByte()) != kNoByte;) written += static_cast<char>(byte);
      if (port_end->incoming().empty()) break;
      clock.AdvanceMs(200);
    }
    return written;
  }
  void Line(std::string_view text) {
    port_end->Send(*port, AsBytes(text));
    for (std::size_t i = 0; i <= text.size(); ++i) driver->Poll();
  }

  std::uint32_t code = 0;
  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Driver> driver = std::make_shared<Driver>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
  std::vector<Notice> notices;
};

using GenericCallerId = CallerIdDriver<Device08010003>;
using ZyxelCallerId = CallerIdDriver<Device08010001>;
using AvmCallerId = CallerIdDriver<Device08010002>;

TEST_F(GenericCallerId, WithItsDefaultsItAsksForTheNumberAndSendsItToEveryTerminal) {
  code = 0x08010003;
  Configure({});
  EXPECT_EQ(Written(), "AT#CID=1\r");

  Line("RING\r\nNMBR = 212345678\r\n");
  EXPECT_THAT(notices, ElementsAre(Notice{0, "212345678", "", 65}));
  // Blanks and signs between the digits are left out.
  Line("DATE = 0314\r\nNMBR = 212 345-679\r\n");
  EXPECT_EQ(notices.back(), (Notice{0, "212345679", "", 65}));
}

TEST_F(ZyxelCallerId, ACallGoesToThePortOfItsNumber) {
  code = 0x08010001;
  DriverInfo info;
  info.SetInt("ONLY_PORT1", 1);
  info.SetInt("POSTO_PORT1", 3);
  info.SetInt("POSTO_PORT2", 3);
  info.SetText("MSN1", "2100");
  Configure(info);
  const std::string init = Written();
  EXPECT_THAT(init, HasSubstr("AT\rATE0\rATS78.2=1\rATS119.3=1\rATS87.1=1\rATS87.1=0\r"));
  EXPECT_THAT(init, HasSubstr("AT&ZI6=\r"));  // Port 1 answers every number.
  EXPECT_THAT(init, testing::EndsWith("ATS0=1\r"));

  // Both ports on terminal 3: one notice.
  Line("FM:912345678 TO:2199\r\n");
  EXPECT_THAT(notices, ElementsAre(Notice{3, "912345678", "2199", 65}));

  notices.clear();
  info.SetInt("ONLY_PORT1", 0);
  info.SetInt("POSTO_PORT2", 4);
  Configure(info);
  Line("FM:912345678 TO:212100\r\n");
  Line("FM:966000000 TO:219999\r\n");
  EXPECT_THAT(notices, ElementsAre(Notice{3, "912345678", "212100", 65},
                                   Notice{4, "966000000", "219999", 65}));
}

TEST_F(ZyxelCallerId, DataForTheConnectedNumberGoesAtOnceAndForAnotherHangsUp) {
  code = 0x08010001;
  Configure({});
  Written();
  const auto data = [](std::string_view number, std::string_view bytes) {
    ByteWriter message;
    message.U8(Device08010001::kSendData).FixedText(number, 31).I32(7);
    message.I32(static_cast<std::int32_t>(bytes.size())).Append(AsBytes(bytes));
    return message.Take();
  };
  driver->Message(data("266123456", "packet"));
  EXPECT_EQ(driver->call(), Device08010001::Call::kDialling);
  EXPECT_EQ(Written(), "ATD266123456\r");
  ASSERT_FALSE(port->messages.empty());
  EXPECT_EQ(port->messages.back(), (Bytes{2, 1}));  // DTR on.

  Line("CONNECT 64000\r\n");
  EXPECT_EQ(driver->call(), Device08010001::Call::kConnected);
  driver->Message(data("266123456", "more"));
  EXPECT_EQ(Written(), "GTRL NET7 LEN4\r\nmore");
  driver->Message(data("219999999", "other"));
  EXPECT_EQ(driver->call(), Device08010001::Call::kHangingUp);
  EXPECT_EQ(Written(), "");
}

TEST_F(ZyxelCallerId, ABlockReceivedInADataCallIsHandedToTheLink) {
  {
    Transaction transaction;
    ASSERT_TRUE(gtrltwan.Insert({.codigo = 30, .nome = "Evora", .addr = "266123456", .device = 1}));
    ASSERT_TRUE(gtrltwan.Save() && transaction.Commit());
  }
  StartWanProcess();
  code = 0x08010001;
  Configure({});
  Line("CONNECT\r\nGTRL NET30 LEN5\r\nabcde");
  EXPECT_TRUE(ServerWanLink()->WanHasIncoming());
  ASSERT_TRUE(ServerWanLink()->WanPopIncoming());

  // A block longer than any packet is not held: what follows is read as lines again.
  Line("GTRL NET30 LEN2000000000\r\n" + std::string(3000, 'x') + "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(ServerWanLink()->WanHasIncoming());
  EXPECT_EQ(driver->call(), Device08010001::Call::kIdle);
  StopWanProcess();
}

TEST_F(AvmCallerId, APortLeavingItsRestingStateSendsTheNumberLastReportedForIt) {
  code = 0x08010002;
  DriverInfo info;
  info.SetInt("POSTO_PORT2", 2);
  Configure(info);
  const auto record = [](std::array<std::uint8_t, 4> states, std::string_view port2_number) {
    Bytes bytes = {0x7E, 0xC0, 0x7D, 0x5E, 0xFF, 0xA0};
    bytes.insert(bytes.end(), states.begin(), states.end());
    bytes.resize(150, 0);
    std::copy(port2_number.begin(), port2_number.end(), bytes.begin() + 50);
    bytes.push_back(0x7E);
    return bytes;
  };
  port_end->Send(*port, record({0, 0, 0, 0}, "212345678"));
  port_end->Send(*port, record({0, 5, 0, 0}, ""));
  for (int i = 0; i < 400; ++i) driver->Poll();
  EXPECT_THAT(notices, ElementsAre(Notice{2, "212345678", "", 65}));
}

}  // namespace
