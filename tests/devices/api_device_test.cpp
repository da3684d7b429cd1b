/*
 * Tests the device that exchanges tagged documents with an outside program, each ended by an ETX
 * byte. The first fixture joins the device to a pipe and plays the port itself, so it controls how
 * the bytes are cut up. The second starts configured drivers and connects a real socket over
 * loopback. A reply finds its request by command name and id, and the callback given to
 * SendRequest then receives it.
 */
#include "devices/api_device.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/scheduler.h"
#include "devices/api_events.h"
#include "devices/device_drivers.h"
#include "devices/ports/server_socket_port.h"
#include "platform/socket.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The reply field tells an answer (1) from a request (0); name and id pair the two.
SMLnode Document(std::string_view command, int id, int reply) {
  SMLnode document("msg");
  SMLnode& fields = document.AddElement("command");
  fields.AddText("name", command);
  fields.AddInt("id", id);
  fields.AddInt("reply", reply);
  return document;
}

std::string Framed(const SMLnode& document) {
  return document.Serialize(SmlForm::kTagText) + '\x03';
}

// The device on a pipe whose port end the test plays.
class ApiDevice : public DeviceSite {
 protected:
  // The pipe gets both its ends before the links are made, and the device starts last, when its
  // input is in place. The device reads the consumer side while the test keeps the provider side.
  ApiDevice() {
    pipe->provider = port;
    pipe->consumer = device;
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    device->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    device->Start();
  }

  void ProgramSends(std::string_view text) { port_end->Send(*port, AsBytes(text)); }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Device0a010001> device = std::make_shared<Device0a010001>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  // Optional because the link can be made only in the constructor's body, once the pipe has its
  // ends.
  std::optional<DeviceLink> port_end;
};

TEST_F(ApiDevice, ALongDocumentGoesOutInBlocksWithItsEtxInTheLast) {
  SMLnode document = Document("QUERY", 1, 0);
  const std::string text = document.Serialize(SmlForm::kTagText);
  // The opening and closing tags of data and filler take 30 characters, so the text comes to about
  // 39999 and its ETX makes 40000. That is two blocks of 16384 and a rest of 7232.
  document.AddElement("data").AddText("filler", std::string(39999 - text.size() - 30, 'x'));
  const std::string sent = Framed(document);
  device->SendRequest(document, false, {});

  std::vector<int> blocks;
  std::string received;
  // Available gives the size of the block at the front, so each one is read out in full before the
  // next is asked for. Zero ends the loop.
  while (const int size = port_end->incoming().Available()) {
    blocks.push_back(size);
    for (int n = 0; n < size; ++n) received += static_cast<char>(port_end->ReadByte());
  }
  EXPECT_EQ(received, sent);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0], 16384);
  EXPECT_EQ(blocks[1], 16384);
  EXPECT_EQ(blocks[2], static_cast<int>(sent.size()) - 2 * 16384);
}

TEST_F(ApiDevice, AReplyInPiecesIsHandledOnceWhenItsEtxComesAndOnlyByItsRequester) {
  std::vector<int> answered;
  // True keeps the request pending until its reply comes.
  device->SendRequest(Document("QUERY", 1, 0), true,
                      [&](const SMLnode&) { answered.push_back(1); });
  device->SendRequest(Document("QUERY", 2, 0), true,
                      [&](const SMLnode&) { answered.push_back(2); });
  const std::string reply = Framed(Document("QUERY", 2, 1));

  // These ten characters hold no ETX, so the device must keep them and wait.
  ProgramSends(reply.substr(0, 10));
  device->Poll();
  EXPECT_THAT(answered, IsEmpty());
  ProgramSends(reply.substr(10));
  device->Poll();
  // The same reply again finds no request, since the first one used it up. Only request 1 is still
  // pending.
  ProgramSends(reply);
  device->Poll();
  EXPECT_THAT(answered, ElementsAre(2));
  EXPECT_EQ(device->pending_requests(), 1u);

  // Text that does not parse is dropped, and what follows it is read.
  ProgramSends("<msg><command>\x03");
  ProgramSends(Framed(Document("QUERY", 1, 1)));
  device->Poll();
  EXPECT_THAT(answered, ElementsAre(2, 1));
}

TEST_F(ApiDevice, ACancelledRequestHearsNothingAndAStopForgetsTheRest) {
  int answers = 0;
  device->SendRequest(Document("EPAY", 4, 0), true, [&](const SMLnode&) { ++answers; });
  // The command name must match apart from its case. -1 means that no request matched, 0 that one
  // was cancelled.
  EXPECT_EQ(device->CancelPending("nothing", 4), -1);
  EXPECT_EQ(device->CancelPending("epay", 4), 0);
  device->SendRequest(Document("EPAY", 5, 0), true, [&](const SMLnode&) { ++answers; });
  EXPECT_TRUE(device->Stop(false));
  // Request 4 was cancelled and request 5 was dropped by Stop, so neither reply may reach a
  // callback.
  ProgramSends(Framed(Document("EPAY", 4, 1)) + Framed(Document("EPAY", 5, 1)));
  device->Poll();
  EXPECT_EQ(answers, 0);
}

TEST_F(ApiDevice, WithoutAPortNothingIsSent) {
  const auto lone = std::make_shared<Device0a010001>();
  lone->SendRequest(Document("EPAY", 1, 0), true, [](const SMLnode&) {});
  // The request is not kept either, as no reply could ever come for it.
  EXPECT_EQ(lone->pending_requests(), 0u);
  EXPECT_TRUE(lone->Poll());
}

TEST_F(ApiDevice, ADeviceMessageSendsItsDocument) {
  const SMLnode document = Document("QUERY", 3, 0);
  device->Message(ApiDeviceMessage(document));
  std::string sent;
  // The byte is held as an int so that the end mark kNoByte can be told from data.
  for (int byte; (byte = port_end->ReadByte()) != kNoByte;) sent += static_cast<char>(byte);
  EXPECT_EQ(sent, Framed(document));
  // A length beyond the message sends nothing.
  Bytes cut = ApiDeviceMessage(document);
  cut.resize(cut.size() - 1);
  device->Message(cut);
  EXPECT_EQ(port_end->ReadByte(), kNoByte);
}

// An outside program connected through a Server Socket Port.
class ApiProgram : public DeviceSite {
 protected:
  ApiProgram() {
    // The CONNECTIONS line joins the port to the API device. Port 0 lets the system pick a free
    // one, which the test later asks the server for. The section name 06060001 is the number the
    // device is found by, while DEV_ID selects its driver class.
    WriteDeviceConfig({"[CONNECTIONS]", "0106060001=010A010001", "", "[06060001]",
                       "DEV_ID=0x06060002", "NAME=Link", "POSTO=1", "PORT=0", "", "[0A010001]",
                       "DEV_ID=0x0A010001", "NAME=API", "POSTO=1", ""});
    InitDeviceDrivers();
  }

  bool Until(const std::function<bool()>& done) {
    return WaitUntil(done, 5000, Urgency::kAllTasks, "test");
  }
};

TEST_F(ApiProgram, ShowsTheProgramsMessageAndTellsItOfTheDayClose) {
  const auto server = std::dynamic_pointer_cast<Device06060002>(FindRunningDevice(0x06060001));
  ASSERT_TRUE(server);
  platform::Socket program =
      platform::Socket::Connect({platform::kLoopbackAddress, server->port()});
  ASSERT_TRUE(program.AwaitConnection(1000));
  // AwaitConnection speaks for the program's side only. The server must have taken the connection
  // too before anything is expected to pass through it.
  ASSERT_TRUE(Until([&] { return server->connection_count() == 1; }));

  SMLnode hello = Document("SHOWMESSAGE", 0, 0);
  hello.AddElement("data").AddText("text", "Hello");
  const std::string sent = Framed(hello);
  ASSERT_EQ(program.Send(AsBytes(sent)).count, sent.size());
  std::optional<QueuedMessage> shown;
  ASSERT_TRUE(Until([&] { return (shown = TakeQueuedMessage()).has_value(); }));
  EXPECT_EQ(*shown, (QueuedMessage{std::nullopt, "Hello"}));

  SendApiEvent("DAY_CLOSE");
  std::string heard;
  // The event may arrive in several pieces, so they are gathered until the last byte is the ETX.
  // It is cut off again before parsing.
  ASSERT_TRUE(Until([&] {
    std::uint8_t buffer[512];
    heard += AsText(std::span(buffer, program.Receive(buffer).count));
    return !heard.empty() && heard.back() == '\x03';
  }));
  SMLnode event;
  ASSERT_TRUE(event.ParseString(std::string_view(heard).substr(0, heard.size() - 1)));
  EXPECT_EQ(event.GetText("data.name"), "DAY_CLOSE");
  EXPECT_EQ(event.GetText("header.to"), "gsclient");
  EXPECT_EQ(event.GetText("command.name"), "event");
  // An event sent without parameters carries no element for them.
  EXPECT_EQ(event.Find("data.pars"), nullptr);
}

}  // namespace
