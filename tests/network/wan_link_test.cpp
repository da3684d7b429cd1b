#include "network/wan_link.h"

#include <gmock/gmock.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>

#include "core/file.h"
#include "core/format.h"
#include "core/settings.h"
#include "network/terminal_network.h"
#include "shop/store_number.h"
#include "support/network_site.h"
#include "support/posts_to_server.h"
#include "support/queued_texts.h"
#include "support/scripted_terminal.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/edit_session.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::uint32_t kLoopback = platform::kLoopbackAddress;

std::uint16_t PortOfNet(int net) { return static_cast<std::uint16_t>(net + kNetBasePort); }

// Takes every order, counting how often each text came.
std::function<bool(WAN_Message&)> CountInto(std::map<std::string, int>& delivered) {
  return [&delivered](WAN_Message& message) {
    ++delivered[message.Text()];
    return true;
  };
}

// One site's link, its datagrams kept for the test to hand on, and what it delivered (or what
// `deliver` makes of each delivery order).
struct Site {
  Site(int store, std::string folder, std::function<bool(WAN_Message&)> deliver = {})
      : store(store) {
    link = std::make_unique<WanLink>(
        WanLinkPorts{.store_number = [store] { return store; },
                     .send_datagram =
                         [this](const WanDatagram& datagram) {
                           sent.push_back(datagram);
                           return true;
                         },
                     .pop_datagram = [this]() -> std::optional<WanDatagram> {
                       if (inbox.empty()) return std::nullopt;
                       WanDatagram datagram = std::move(inbox.front());
                       inbox.pop_front();
                       return datagram;
                     },
                     .send_device_message =
                         [this](int instance, Bytes message) {
                           device_messages.emplace_back(instance, std::move(message));
                         },
                     .show_text = {},
                     .deliver = deliver ? std::move(deliver) : CountInto(delivered)},
        std::move(folder));
  }

  void Receive(Bytes bytes, std::uint32_t from = kLoopback, std::uint16_t port = PortOfNet(2)) {
    inbox.push_back({.address = from, .port = port, .bytes = std::move(bytes)});
    while (link->WanReceiveTask()) {
    }
  }

  int store;
  std::unique_ptr<WanLink> link;
  std::vector<WanDatagram> sent;
  std::deque<WanDatagram> inbox;
  std::vector<std::pair<int, Bytes>> device_messages;
  std::map<std::string, int> delivered;
};

std::unique_ptr<WAN_Message> TextMessage(int network, std::string_view text, int kind = 1) {
  auto message = WanCreateMessage(kind);
  message->destination_network = network;
  Bytes payload(text.begin(), text.end());
  payload.push_back(0);
  message->SetPayload(payload);
  return message;
}

// The packets of a message as its sender builds them.
std::vector<Bytes> PacketsOf(int id, int origin, std::string_view text) {
  auto message = TextMessage(0, text, kWanDeliveryMessage);
  message->id = id;
  message->origin_network = origin;
  std::vector<Bytes> packets;
  for (int n = 1; n <= message->packet_count(); ++n) packets.push_back(*message->BuildPacket(n));
  return packets;
}

WanPacketHead HeadOf(const WanDatagram& datagram) { return ReadWanPacketHead(datagram.bytes); }

// Every order sent was taken once, and each site's queues are empty.
template <typename Sent>
void ExpectEachTakenOnce(const std::map<std::string, int>& delivered, const Sent& sent) {
  ASSERT_EQ(delivered.size(), sent.size());
  for (const auto& [order, times] : delivered) {
    EXPECT_TRUE(sent.contains(order)) << order;
    EXPECT_EQ(times, 1) << order;
  }
}

void ExpectNoQueueFiles() {
  for (const char* pattern :
       {"temp/lisboa/rs*.*", "temp/lisboa/rr*.*", "temp/porto/rs*.*", "temp/porto/rr*.*"}) {
    EXPECT_THAT(NetListDirectory(pattern), IsEmpty()) << pattern;
  }
}

class WanLinkTest : public testing::Test {
 protected:
  WanLinkTest() {
    AddNetwork(1, "Lisboa", "127.0.0.1", 1);
    AddNetwork(2, "Porto", "127.0.0.1", 2);
    AddNetwork(12, "CC 12", "192.168.0.12", 1);
  }

  static void AddNetwork(int code, std::string name, std::string addr, int net, int device = 0) {
    Transaction transaction;
    EXPECT_TRUE(gtrltwan.InsertOrUpdate({.codigo = code,
                                         .nome = std::move(name),
                                         .addr = std::move(addr),
                                         .net = net,
                                         .device = device}));
    EXPECT_TRUE(gtrltwan.Save());
    EXPECT_TRUE(transaction.Commit());
  }

  NetworkSite network;
};

TEST_F(WanLinkTest, ATwoThousandByteTextIsFiledLeavesInTwoDatagramsAndGoesWithTheLastAck) {
  Site lisboa(1, "temp");
  ASSERT_TRUE(lisboa.link->QueueOnServer(TextMessage(12, std::string(1999, 'x'))));
  EXPECT_TRUE(NetFileExists("temp/rs001001.012"));
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);

  lisboa.link->WanSendTask();
  ASSERT_EQ(lisboa.sent.size(), 1U);
  EXPECT_EQ(lisboa.sent[0].bytes.size(), 1058U);
  EXPECT_EQ(lisboa.sent[0].address, platform::MakeIpAddress(192, 168, 0, 12));
  EXPECT_EQ(lisboa.sent[0].port, PortOfNet(1));
  // Waiting for the acknowledgement, nothing more goes.
  lisboa.link->WanSendTask();
  EXPECT_EQ(lisboa.sent.size(), 1U);

  const std::uint32_t site12 = platform::MakeIpAddress(192, 168, 0, 12);
  lisboa.Receive(WanAckDatagram(2, 1), site12, PortOfNet(1));
  lisboa.link->WanSendTask();
  ASSERT_EQ(lisboa.sent.size(), 2U);
  EXPECT_EQ(lisboa.sent[1].bytes.size(), 990U);
  EXPECT_TRUE(NetFileExists("temp/rs001001.012"));

  lisboa.Receive(WanAckDatagram(0, 1), site12, PortOfNet(1));
  EXPECT_FALSE(NetFileExists("temp/rs001001.012"));
  EXPECT_THAT(lisboa.link->send_queue(), IsEmpty());
}

TEST_F(WanLinkTest, PacketsOfOneMessageArriveInAnyOrderAndAreAcceptedOnce) {
  Site porto(2, "temp");
  const std::vector<Bytes> packets = PacketsOf(7, 1, std::string(1500, 'o'));
  ASSERT_EQ(packets.size(), 2U);

  // Packet 2 alone, as after a lost acknowledgement: the id is not known yet, so the answer asks
  // for packet 1 in the form that names no message.
  porto.Receive(packets[1], kLoopback, PortOfNet(1));
  ASSERT_EQ(porto.sent.size(), 1U);
  EXPECT_EQ(HeadOf(porto.sent[0]).word2, 1);
  EXPECT_EQ(porto.sent[0].port, PortOfNet(1));

  // A packet that came before a new message's first one cannot be told from a late copy of the
  // message before, so it is asked for again.
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  ASSERT_EQ(porto.sent.size(), 2U);
  EXPECT_EQ(porto.sent[1].bytes, WanAckDatagram(2, 7));
  porto.Receive(packets[1], kLoopback, PortOfNet(1));
  ASSERT_EQ(porto.sent.size(), 3U);
  EXPECT_EQ(porto.sent[2].bytes, WanAckDatagram(0, 7));
  EXPECT_EQ(porto.delivered[std::string(1500, 'o')], 1);
  EXPECT_EQ(gtrltwan.FindByKey(1)->last_msg_recv, 7);

  // The same message again is acknowledged and dropped, in either order.
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  porto.Receive(packets[1], kLoopback, PortOfNet(1));
  EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 7));
  porto.Receive(packets[1], kLoopback, PortOfNet(1));
  EXPECT_EQ(HeadOf(porto.sent.back()).word2, 1);
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 7));
  EXPECT_EQ(porto.delivered.size(), 1U);
  EXPECT_EQ(porto.delivered.begin()->second, 1);
}

TEST_F(WanLinkTest, PacketsLeftByTheMessageBeforeAreNotMixedIntoTheNextOfItsSize) {
  // Two orders of one size, as two orders of as many lines are.
  const std::vector<Bytes> before = PacketsOf(3, 1, std::string(2500, 'a'));
  const std::vector<Bytes> next = PacketsOf(4, 1, std::string(2500, 'b'));
  ASSERT_EQ(next.size(), 3U);
  const struct {
    const char* what;
    std::vector<int> packets_before;
    bool before_taken;
  } cases[] = {
      {"abandoned after two packets", {0, 1}, false},
      // The network sent the last packet twice: the copy comes after the message was taken.
      {"taken, then a late copy of its last packet", {0, 1, 2, 2}, true},
  };
  for (const auto& [what, packets_before, before_taken] : cases) {
    SCOPED_TRACE(what);
    // Nothing taken from it yet.
    RemoteNetworkRow lisboa = *gtrltwan.FindByKey(1);
    lisboa.last_msg_recv = 0;
    static_cast<void>(gtrltwan.Update(lisboa));
    Site porto(2, Format("temp/%d", packets_before.size()));
    for (const int packet : packets_before) porto.Receive(before[packet], kLoopback, PortOfNet(1));

    porto.Receive(next[0], kLoopback, PortOfNet(1));
    EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(2, 4));
    porto.Receive(next[1], kLoopback, PortOfNet(1));
    porto.Receive(next[2], kLoopback, PortOfNet(1));
    EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 4));
    network.clock.AdvanceMs(1000);
    while (porto.link->WanReceiveTask()) {
    }
    std::map<std::string, int> taken = {{std::string(2500, 'b'), 1}};
    if (before_taken) taken[std::string(2500, 'a')] = 1;
    EXPECT_EQ(porto.delivered, taken);
  }
}

TEST_F(WanLinkTest, TheLinksNumbersAreStoredWhileTheNetworksAreBeingEdited) {
  Site lisboa(1, "temp");
  Site porto(2, "temp/porto");
  {
    // The networks screen holds the table's edit session while orders come and go.
    EditSession edit(gtrltwan);
    ASSERT_TRUE(lisboa.link->QueueOnServer(TextMessage(12, "order")));
    porto.Receive(PacketsOf(7, 1, "from lisboa")[0], kLoopback, PortOfNet(1));
    EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 7));
  }
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
  EXPECT_EQ(gtrltwan.FindByKey(1)->last_msg_recv, 7);
  // The next message is numbered after the one that left, and a repeat is still known.
  ASSERT_TRUE(lisboa.link->QueueOnServer(TextMessage(12, "next")));
  EXPECT_EQ(lisboa.link->send_queue().back()->id, 2);
}

TEST_F(WanLinkTest, OnlyTheAddressOfTheOriginsRowIsHeard) {
  AddNetwork(3, "Faro", "192.168.0.3", 3);
  Site porto(2, "temp");
  // From an address that is no network's.
  porto.Receive(PacketsOf(1, 1, "order")[0], platform::MakeIpAddress(10, 0, 0, 9), PortOfNet(1));
  // From a network's address, claiming to be another network.
  porto.Receive(PacketsOf(1, 3, "order")[0], kLoopback, PortOfNet(1));
  // An announced size beyond what any message needs.
  ByteWriter huge;
  huge.U32(1U << 24).I32(1 << 30).I32(1).I32(0);
  porto.Receive(huge.Take(), kLoopback, PortOfNet(1));

  EXPECT_THAT(porto.sent, IsEmpty());
  EXPECT_THAT(porto.delivered, IsEmpty());
  EXPECT_THAT(porto.link->received(), IsEmpty());
  EXPECT_EQ(gtrltwan.FindByKey(3)->last_msg_recv, 0);
}

TEST_F(WanLinkTest, AMessageToANetworkWhoseAddressCannotBeReadIsToldAndNotFiled) {
  AddNetwork(20, "Braga", "192.168.0", 1);
  AddNetwork(21, "Beja", "12ab", 1);
  Site lisboa(1, "temp");
  TakeQueuedTexts();
  EXPECT_FALSE(lisboa.link->QueueOnServer(TextMessage(20, "hello")));
  EXPECT_FALSE(lisboa.link->QueueOnServer(TextMessage(21, "hello")));
  EXPECT_FALSE(lisboa.link->QueueOnServer(TextMessage(99, "hello")));
  const std::vector<std::string> texts = TakeQueuedTexts();
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_THAT(texts[0], HasSubstr("network 20 (Braga)"));
  EXPECT_THAT(texts[1], HasSubstr("network 21 (Beja)"));
  EXPECT_EQ(texts[2], "Unknown network (99).");
  EXPECT_THAT(NetListDirectory("temp/rs*.*"), IsEmpty());
  EXPECT_EQ(gtrltwan.FindByKey(20)->last_msg_sent, 0);
}

TEST_F(WanLinkTest, DataFromAnAdapterIsReadAndAnsweredThroughIt) {
  AddNetwork(30, "Evora", "266 123 456", 0, 4);
  Site lisboa(1, "temp");
  lisboa.link->SendTextToRemoteNetwork(30, PacketsOf(9, 30, "by phone")[0], kWanDeviceType | 4);
  ASSERT_EQ(lisboa.device_messages.size(), 1U);
  EXPECT_EQ(lisboa.device_messages[0].second[0], 1);
  EXPECT_EQ(AsText(ByteSpan(lisboa.device_messages[0].second).subspan(1, 11)), "266 123 456");

  while (lisboa.link->WanReceiveTask()) {
  }
  EXPECT_EQ(lisboa.delivered["by phone"], 1);
  // The acknowledgement goes back through the adapter: kind 0, the number, this store, the ack.
  ASSERT_EQ(lisboa.device_messages.size(), 2U);
  const auto& [instance, ack] = lisboa.device_messages[1];
  EXPECT_EQ(instance, kWanDeviceType | 4);
  ByteReader reader(ack);
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_EQ(reader.FixedText(31), "266 123 456");
  EXPECT_EQ(reader.I32(), 1);
  EXPECT_EQ(reader.I32(), kWanAckSize);
  const ByteSpan rest = reader.Rest();
  EXPECT_EQ(Bytes(rest.begin(), rest.end()), WanAckDatagram(0, 9));
}

TEST_F(WanLinkTest, AQueuedMessageIsSentAgainFromItsFirstPacketAfterARestart) {
  {
    Site lisboa(1, "temp");
    ASSERT_TRUE(lisboa.link->QueueOnServer(TextMessage(12, "before the restart")));
    lisboa.link->WanSendTask();
  }
  TakeQueuedTexts();
  Site lisboa(1, "temp");
  lisboa.link->RecoverWanMessages();
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("There were messages to send that were recovered."));
  ASSERT_EQ(lisboa.link->send_queue().size(), 1U);
  lisboa.link->WanSendTask();
  ASSERT_EQ(lisboa.sent.size(), 1U);
  EXPECT_EQ(HeadOf(lisboa.sent[0]).word2, 1);
  EXPECT_EQ(lisboa.link->send_queue()[0]->Text(), "before the restart");
}

TEST_F(WanLinkTest, AnOrderFiledBeforeTheReceiverStoppedIsTakenOnceAfterItsRestart) {
  const std::vector<Bytes> packets = PacketsOf(8, 1, "filed, not acknowledged");
  {
    // The order cannot be taken yet, and the program stops before its acknowledgement left.
    Site porto(2, "temp", [](WAN_Message&) { return false; });
    porto.Receive(packets[0], kLoopback, PortOfNet(1));
    EXPECT_THAT(NetListDirectory("temp/rr*.*"), testing::SizeIs(1));
  }
  TakeQueuedTexts();
  Site porto(2, "temp");
  porto.link->RecoverWanMessages();
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("There were messages received that were recovered."));
  network.clock.AdvanceMs(1000);
  // The sender heard nothing and sends it again: it is acknowledged, and taken only once.
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 8));
  network.clock.AdvanceMs(1000);
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  EXPECT_THAT(porto.delivered, ElementsAre(std::pair{std::string("filed, not acknowledged"), 1}));
  EXPECT_THAT(NetListDirectory("temp/rr*.*"), IsEmpty());
}

TEST_F(WanLinkTest, AnOrderTakenBeforeTheProgramStoppedIsNotTakenAgain) {
  const std::vector<Bytes> packets = PacketsOf(8, 1, "taken, file not yet gone");
  {
    // What takes the order writes its file empty with it; the program stops before the file goes.
    Site porto(2, "temp", [](WAN_Message& message) {
      EXPECT_TRUE(RecordJournalChange({.path = message.queue_file}));
      return false;
    });
    porto.Receive(packets[0], kLoopback, PortOfNet(1));
    ASSERT_THAT(NetListDirectory("temp/rr*.*"), testing::SizeIs(1));
  }
  TakeQueuedTexts();
  Site porto(2, "temp");
  porto.link->RecoverWanMessages();
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  EXPECT_THAT(porto.link->received(), IsEmpty());
  EXPECT_THAT(NetListDirectory("temp/rr*.*"), IsEmpty());
  // Sent again, it is a repeat: acknowledged and dropped.
  porto.Receive(packets[0], kLoopback, PortOfNet(1));
  EXPECT_EQ(porto.sent.back().bytes, WanAckDatagram(0, 8));
  EXPECT_THAT(porto.delivered, IsEmpty());
}

TEST_F(WanLinkTest, TwoSitesExchangeEveryOrderOnceOverALinkThatLosesRepeatsAndReorders) {
  Site lisboa(1, "temp/lisboa");
  Site porto(2, "temp/porto");
  constexpr int kOrders = 100;
  std::set<std::string> from_lisboa, from_porto;
  for (int i = 0; i < kOrders; ++i) {
    // Every third order takes two packets.
    const std::string padding(i % 3 == 0 ? 1200 : 10, '.');
    from_lisboa.insert(Format("lisboa %d%s", i, padding));
    from_porto.insert(Format("porto %d%s", i, padding));
    ASSERT_TRUE(lisboa.link->QueueOnServer(TextMessage(2, Format("lisboa %d%s", i, padding), 2)));
    ASSERT_TRUE(porto.link->QueueOnServer(TextMessage(1, Format("porto %d%s", i, padding), 2)))
        << i << testing::PrintToString(TakeQueuedTexts());
  }

  std::mt19937 random(7);
  std::uniform_int_distribution<int> percent(0, 99);
  int dropped = 0, repeated = 0;
  // A datagram sent by one site reaches the other, or not, or twice, at any place in its queue.
  const auto carry = [&](Site& from, Site& to) {
    for (WanDatagram& datagram : from.sent) {
      const int roll = percent(random);
      if (roll < 20) {
        ++dropped;
        continue;
      }
      const int copies = roll >= 90 ? 2 : 1;
      repeated += copies - 1;
      for (int copy = 0; copy < copies; ++copy) {
        const auto place = to.inbox.begin() + (to.inbox.empty() ? 0 : random() % to.inbox.size());
        to.inbox.insert(
            place, {.address = kLoopback, .port = PortOfNet(from.store), .bytes = datagram.bytes});
      }
    }
    from.sent.clear();
  };
  // What a sender counts as done, the receiver has taken already.
  const auto sent_files_follow_acceptance = [&](Site& sender, Site& receiver,
                                                const std::set<std::string>& orders) {
    std::set<std::string> queued;
    for (const auto& message : sender.link->send_queue()) queued.insert(message->Text());
    for (const std::string& order : orders) {
      if (!queued.contains(order)) {
        EXPECT_EQ(receiver.delivered.count(order), 1U) << order;
      }
    }
  };

  int rounds = 0;
  while ((!lisboa.link->send_queue().empty() || !porto.link->send_queue().empty()) &&
         rounds++ < 50000) {
    lisboa.link->WanSendTask();
    porto.link->WanSendTask();
    carry(lisboa, porto);
    carry(porto, lisboa);
    while (lisboa.link->WanReceiveTask() || porto.link->WanReceiveTask()) {
    }
    carry(lisboa, porto);
    carry(porto, lisboa);
    while (lisboa.link->WanReceiveTask() || porto.link->WanReceiveTask()) {
    }
    sent_files_follow_acceptance(lisboa, porto, from_lisboa);
    sent_files_follow_acceptance(porto, lisboa, from_porto);
    network.clock.AdvanceMs(5000);
  }

  EXPECT_GT(dropped, 100);
  EXPECT_GT(repeated, 20);
  EXPECT_THAT(lisboa.link->send_queue(), IsEmpty());
  EXPECT_THAT(porto.link->send_queue(), IsEmpty());
  ExpectEachTakenOnce(porto.delivered, from_lisboa);
  ExpectEachTakenOnce(lisboa.delivered, from_porto);
  ExpectNoQueueFiles();
}

// One site's link on a UDP socket of its own, its tasks on the program's scheduler.
struct UdpSite {
  explicit UdpSite(int store, std::string folder)
      : store(store), socket(platform::Socket::OpenUdp({kLoopback, 0})) {
    link = std::make_unique<WanLink>(
        WanLinkPorts{
            .store_number = [store] { return store; },
            .send_datagram =
                [this](const WanDatagram& datagram) {
                  return socket.SendTo({datagram.address, datagram.port}, datagram.bytes).status ==
                         platform::TransferStatus::kDone;
                },
            .pop_datagram = [this]() -> std::optional<WanDatagram> {
              std::array<std::uint8_t, kWanMaxDatagramSize> buffer;
              const auto datagram = socket.ReceiveFrom(buffer);
              if (!datagram) return std::nullopt;
              return WanDatagram{.address = datagram->sender.address,
                                 .port = static_cast<std::uint16_t>(datagram->sender.port),
                                 .bytes = Bytes(buffer.begin(), buffer.begin() + datagram->size)};
            },
            .send_device_message = {},
            .show_text = {},
            .deliver = CountInto(delivered)},
        std::move(folder));
    // As the server runs it: on every datagram, and now and then for what waits to be handled.
    receive_task = SchedulerTask(
        "test site receive",
        [this] {
          bool worked = false;
          while (link->WanReceiveTask()) {
            worked = true;
            if (after_datagram) after_datagram();
          }
          return worked;
        },
        {}, 250);
    receive_task.AttachSocket(socket.descriptor());
  }

  int port() const { return socket.LocalEndpoint().port; }

  int store;
  platform::Socket socket;
  std::unique_ptr<WanLink> link;
  SchedulerTask receive_task;
  std::function<void()> after_datagram;
  std::map<std::string, int> delivered;
};

// Between two sites: each sends to its own face of the relay, which hands a datagram on from the
// other face, drops one in five and sends some twice.
struct LossyRelay {
  LossyRelay()
      : face_a(platform::Socket::OpenUdp({kLoopback, 0})),
        face_b(platform::Socket::OpenUdp({kLoopback, 0})) {
    task_a = SchedulerTask("test relay a", [this] { return Carry(face_a, face_b, site_b); });
    task_a.AttachSocket(face_a.descriptor());
    task_b = SchedulerTask("test relay b", [this] { return Carry(face_b, face_a, site_a); });
    task_b.AttachSocket(face_b.descriptor());
  }

  bool Carry(platform::Socket& from, platform::Socket& to, int to_port) {
    bool worked = false;
    std::array<std::uint8_t, kWanMaxDatagramSize> buffer;
    while (const auto datagram = from.ReceiveFrom(buffer)) {
      worked = true;
      const ByteSpan bytes = ByteSpan(buffer).first(datagram->size);
      const int roll = percent(random);
      if (roll < 20) {
        ++dropped;
        continue;
      }
      const ByteSpan kept = bytes;
      const WanPacketHead head = ReadWanPacketHead(kept);
      // The acknowledgement that asks for packet 0 of the message whose id byte it names.
      if (head.ok && head.total_size == 0 && head.word2 < 0 && (head.word2 & 0xFFFF) == 0) {
        final_acks[to_port].insert((head.word2 >> 16) & 0xFF);
      }
      for (int copy = 0; copy < (roll >= 90 ? 2 : 1); ++copy) {
        repeated += copy;
        EXPECT_EQ(to.SendTo({kLoopback, to_port}, kept).status, platform::TransferStatus::kDone);
      }
    }
    return worked;
  }

  platform::Socket face_a, face_b;
  int site_a = 0, site_b = 0;
  SchedulerTask task_a, task_b;
  std::mt19937 random{7};
  std::uniform_int_distribution<int> percent{0, 99};
  int dropped = 0, repeated = 0;
  std::map<int, std::set<int>> final_acks;  // By the port of the site it went to.
};

TEST_F(WanLinkTest, TwoSitesOnLoopbackExchangeEveryOrderOnceThroughARelayThatLosesAndRepeats) {
  UdpSite lisboa(1, "temp/lisboa");
  UdpSite porto(2, "temp/porto");
  LossyRelay relay;
  relay.site_a = lisboa.port();
  relay.site_b = porto.port();
  // Each site finds the other at the relay's face that it sends to.
  const auto net_of = [](const platform::Socket& face) {
    return face.LocalEndpoint().port - kNetBasePort;
  };
  AddNetwork(2, "Porto", "127.0.0.1", net_of(relay.face_a));
  AddNetwork(1, "Lisboa", "127.0.0.1", net_of(relay.face_b));

  constexpr int kOrders = 100;
  struct Queued {
    std::string file;
    int id = 0;
  };
  std::map<std::string, Queued> lisboa_files, porto_files;
  const auto queue = [](UdpSite& site, int to, const std::string& order,
                        std::map<std::string, Queued>& files) {
    ASSERT_TRUE(site.link->QueueOnServer(TextMessage(to, order, kWanDeliveryMessage)));
    const WAN_Message& queued = *site.link->send_queue().back();
    files[order] = {site.link->SendFileName(queued), queued.id};
  };
  for (int i = 0; i < kOrders; ++i) {
    // Orders of one size follow each other, as orders of as many lines do, and some take two
    // packets; the number at both ends tells them apart.
    const std::string padding(i % 4 < 2 ? 1200 : 10, '.');
    queue(lisboa, 2, Format("lisboa %03d%s%03d", i, padding, i), lisboa_files);
    queue(porto, 1, Format("porto %03d%s%03d", i, padding, i), porto_files);
  }
  ASSERT_EQ(lisboa_files.size() + porto_files.size(), 2U * kOrders);

  // Once a sender's file is gone, its order is filed or handled at the other site, and the
  // acknowledgement that asked for packet 0 of it has reached the sender.
  int checks = 0;
  const auto taken_by = [](UdpSite& site, const std::string& order) {
    if (site.delivered.contains(order)) return true;
    return std::ranges::any_of(site.link->received(),
                               [&](const auto& message) { return message->Text() == order; });
  };
  const auto files_follow_acceptance = [&] {
    ++checks;
    for (const auto& [order, queued] : lisboa_files) {
      if (!NetFileExists(queued.file)) {
        EXPECT_TRUE(taken_by(porto, order)) << order;
        EXPECT_TRUE(relay.final_acks[lisboa.port()].contains(queued.id & 0xFF)) << order;
      }
    }
    for (const auto& [order, queued] : porto_files) {
      if (!NetFileExists(queued.file)) {
        EXPECT_TRUE(taken_by(lisboa, order)) << order;
        EXPECT_TRUE(relay.final_acks[porto.port()].contains(queued.id & 0xFF)) << order;
      }
    }
  };
  lisboa.after_datagram = files_follow_acceptance;
  porto.after_datagram = files_follow_acceptance;

  const auto done = [&] {
    return lisboa.link->send_queue().empty() && porto.link->send_queue().empty() &&
           lisboa.link->received().empty() && porto.link->received().empty();
  };
  ASSERT_TRUE(WaitUntil(done, 7 * 24 * 3600 * 1000, Urgency::kAllTasks, "test"));

  EXPECT_GT(relay.dropped, 100);
  EXPECT_GT(relay.repeated, 20);
  EXPECT_GT(checks, 2 * kOrders);
  ExpectEachTakenOnce(porto.delivered, lisboa_files);
  ExpectEachTakenOnce(lisboa.delivered, porto_files);
  ExpectNoQueueFiles();
}

TEST_F(WanLinkTest, RandomDatagramsAtTheLinkPostNothing) {
  Site porto(2, "temp");
  std::mt19937 random(11);
  const std::vector<Bytes> real = PacketsOf(5, 1, std::string(3000, 'r'));
  for (int i = 0; i < 20000; ++i) {
    Bytes bytes;
    if (i % 4 == 0) {
      // A real packet with one byte changed (the first data byte weighs nothing in the checksum).
      bytes = real[random() % real.size()];
      std::size_t place = random() % (bytes.size() - 1);
      if (place >= kWanPacketHead) ++place;
      bytes[place] ^= static_cast<std::uint8_t>(1 + random() % 255);
    } else {
      bytes.resize(random() % 1100);
      for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
      if (bytes.size() >= 2 && i % 2 == 0) bytes[0] = bytes[1] = 0;
    }
    porto.inbox.push_back({.address = kLoopback, .port = PortOfNet(1), .bytes = bytes});
    porto.link->WanReceiveTask();
  }
  EXPECT_THAT(porto.delivered, IsEmpty());
  EXPECT_THAT(porto.link->received(), IsEmpty());
  EXPECT_THAT(NetListDirectory("temp/rr*.*"), IsEmpty());
}

TEST_F(WanLinkTest, TheServerSendsToItsOwnStoreOverTheNetworksSocket) {
  AddNetwork(GetStoreNumber(), "Here", "127.0.0.1", NetworkNumber);
  std::vector<std::string> delivered;
  SetWanDeliveryReceiver([&](WAN_Message& message) {
    delivered.push_back(message.Text());
    return true;
  });
  StartWanProcess();
  ASSERT_TRUE(PostWanMessage(TextMessage(GetStoreNumber(), "to ourselves", 2), NewWanPostId()));
  ASSERT_TRUE(WaitUntil([&] { return ServerWanLink()->send_queue().empty(); }, 60000,
                        Urgency::kAllTasks, "test"));
  EXPECT_THAT(delivered, ElementsAre("to ourselves"));
  EXPECT_THAT(NetListDirectory("temp/rs*.*"), IsEmpty());
  EXPECT_THAT(NetListDirectory("temp/rr*.*"), IsEmpty());
  StopWanProcess();
  SetWanDeliveryReceiver({});
}

// Another terminal's posts reach the server over the terminal network, and each is answered.
class WanPosts : public WanLinkTest {
 protected:
  WanPosts() { StartWanProcess(); }
  ~WanPosts() override { StopWanProcess(); }

  // The terminal's post of a text for the network, and the server's answer.
  static WanPostResult Post(ScriptedTerminal& terminal, std::uint64_t post_id, int network = 12) {
    const std::uint8_t reply = TypeByte(NetMessageType::kLanToWanReply);
    const std::size_t before = terminal.Received(reply).size();
    terminal.Send(kToServer,
                  EncodeLanToWan(*TextMessage(network, "table 4 asks for you"), post_id));
    EXPECT_TRUE(terminal.WaitForType(reply, before + 1));
    const std::optional<WanPostReply> answer =
        DecodeLanToWanReply(terminal.Received(reply).back()->body());
    EXPECT_TRUE(answer);
    EXPECT_EQ(answer->post_id, post_id);
    return answer->result;
  }

  static std::size_t QueueFiles() { return NetListDirectory("temp/rs*.*").size(); }

  ScriptedTerminal two{2};
  ScriptedTerminal three{3};
};

TEST_F(WanPosts, APostSentAgainIsAnsweredFiledAndFiledOnceAlsoAfterTheServersRestart) {
  const WanPostResult first = Post(two, 77);
  EXPECT_TRUE(first.filed);
  EXPECT_EQ(first.message_id, 1);
  // Its answer was lost: the terminal sends it again.
  const WanPostResult again = Post(two, 77);
  EXPECT_TRUE(again.filed);
  EXPECT_EQ(again.message_id, 1);
  EXPECT_EQ(QueueFiles(), 1U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
  // Another post of that terminal, and the same id from another terminal, are messages of their
  // own.
  EXPECT_EQ(Post(two, 78).message_id, 2);
  EXPECT_EQ(Post(three, 77).message_id, 3);

  // The server stopped before the answers went: at its start it still knows them.
  StopWanProcess();
  StartWanProcess();
  static_cast<void>(TakeQueuedTexts());
  EXPECT_EQ(Post(two, 77).message_id, 1);
  EXPECT_EQ(Post(three, 77).message_id, 3);
  EXPECT_EQ(QueueFiles(), 3U);
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 3U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 3);
}

TEST_F(WanPosts, ARefusedPostIsToldToItsTerminalAndFiledWhenSentAgainOnceItCanBe) {
  AddNetwork(13, "CC 13", "192.168.0", 1);
  EXPECT_THAT(Post(two, 5, 99).refusal, "Unknown network (99).");
  EXPECT_THAT(Post(two, 6, 13).refusal, HasSubstr("of network 13 (CC 13) cannot be read"));
  EXPECT_EQ(QueueFiles(), 0U);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty()) << "the terminal is told, not the server";
  AddNetwork(13, "CC 13", "192.168.0.13", 1);
  const WanPostResult filed = Post(two, 6, 13);
  EXPECT_TRUE(filed.filed);
  EXPECT_EQ(filed.message_id, 1);
  EXPECT_EQ(QueueFiles(), 1U);
}

// This program is terminal 2 as it posts, and the server as it takes the post.
class WanPostAnswers : public WanLinkTest {
 protected:
  WanPostAnswers() { StartWanProcess(); }
  ~WanPostAnswers() override { StopWanProcess(); }

  PostsToServer server;
};

TEST_F(WanPostAnswers, ATerminalTakesOnlyTheServersAnswerToItsPostAsItIsNow) {
  const auto text = [] { return TextMessage(12, "two more pizzas"); };
  const std::uint32_t content = WanPostContent(*text());
  const struct {
    const char* why;
    std::uint64_t id;
    std::uint32_t content;
    int source;
  } strays[] = {
      {"from another terminal", 99, content, 3},
      {"to another post", 98, content, kServerTerminal},
      {"to this post as it was before a change", 99, content + 1, kServerTerminal},
  };
  for (const auto& stray : strays) {
    SCOPED_TRACE(stray.why);
    server.at_server = [&] {
      HandleLanToWanReply(
          {.body = EncodeLanToWanReply(stray.id, stray.content, {.filed = true, .message_id = 9}),
           .source = stray.source});
      return false;  // The server's own answer is lost.
    };
    bool posted = true;
    server.AsTerminal([&] { posted = PostWanMessage(text(), 99); });
    EXPECT_FALSE(posted);
    EXPECT_THAT(TakeQueuedTexts(), ElementsAre(HasSubstr("The server did not answer")));
  }
  server.at_server = [] { return true; };
  bool posted = false;
  server.AsTerminal([&] { posted = PostWanMessage(text(), 99); });
  EXPECT_TRUE(posted);
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
}

TEST_F(WanPosts, TheServerKeepsTheLastPostsItFiledAndNoMore) {
  for (std::uint64_t id = 1; id <= kWanMostFiledPosts + 10; ++id) {
    ASSERT_TRUE(ServerWanLink()->FilePost(TextMessage(12, "text"), {2, 1, id}).filed);
  }
  ASSERT_EQ(ServerWanLink()->filed_posts().size(), kWanMostFiledPosts);
  EXPECT_EQ(ServerWanLink()->filed_posts().front().key.id, 11U);
  StopWanProcess();
  StartWanProcess();
  ASSERT_EQ(ServerWanLink()->filed_posts().size(), kWanMostFiledPosts);
  EXPECT_EQ(ServerWanLink()->filed_posts().back().key.id, kWanMostFiledPosts + 10);
}

TEST_F(WanPosts, APostThatWaitsForNoAnswerIsFiledAsBefore) {
  two.Send(kToServer, EncodeLanToWan(*TextMessage(12, "from an older terminal"), std::nullopt));
  ASSERT_TRUE(WaitFor([] { return !ServerWanLink()->send_queue().empty(); }));
  EXPECT_EQ(ServerWanLink()->send_queue()[0]->Text(), "from an older terminal");
  EXPECT_THAT(two.Received(TypeByte(NetMessageType::kLanToWanReply)), IsEmpty());
}

// A power cut at any step of filing a post leaves the post known exactly when its message was
// filed, so that the post sent again is filed once.
TEST(WanPostsAtAPowerCut, APostIsKnownExactlyWhenItsMessageWasFiled) {
  const WanPostKey post{.terminal = 2, .kind = kWanTextMessage, .id = 77};
  const auto known = [&](const WanLink& link) {
    return std::ranges::any_of(link.filed_posts(),
                               [&](const WanFiledPost& filed) { return filed.key == post; });
  };
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    TemporarySite site;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(gtrltwan.Open());
    ASSERT_TRUE(gtrltwan.InsertOrUpdate(
        {.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1, .last_msg_sent = 0}));
    ASSERT_TRUE(gtrltwan.Save());
    {
      Site lisboa(1, "temp");
      disk.CutPowerAfter(step);
      static_cast<void>(lisboa.link->FilePost(TextMessage(12, "an order"), post));
    }
    if (!disk.power_is_cut()) {
      EXPECT_GT(step, 3);
      break;
    }
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(gtrltwan.Open());
    Site restarted(1, "temp");
    restarted.link->RecoverWanMessages();
    const bool filed = restarted.link->send_queue().size() == 1;
    EXPECT_EQ(known(*restarted.link), filed);
    EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, filed ? 1 : 0);
    EXPECT_TRUE(restarted.link->FilePost(TextMessage(12, "an order"), post).filed);
    EXPECT_EQ(restarted.link->send_queue().size(), 1U);
    static_cast<void>(TakeQueuedTexts());
  }
}

}  // namespace
