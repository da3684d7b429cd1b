#include "service/delivery/delivery_gateway.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "network/wan_link.h"
#include "service/delivery/wan_delivery_message.h"
#include "support/queued_texts.h"
#include "support/table_fixture.h"
#include "support/test_disk.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// One line of a gateway file, its fields at their places.
class GatewayLine {
 public:
  GatewayLine() : text_(594, ' ') {}

  GatewayLine& At(std::size_t position, std::string_view field) {
    text_.replace(position - 1, field.size(), field);
    return *this;
  }
  std::string Text() const { return text_ + "\r\n"; }

 private:
  std::string text_;
};

GatewayLine OrderLine(std::string_view client, std::string_view product, std::string_view quantity,
                      std::string_view kind = "0") {
  return GatewayLine()
      .At(1, client)
      .At(7, "MARIA SILVA")
      .At(47, "RUA DAS FLORES 10")
      .At(137, "212345678")
      .At(208, "0012")
      .At(302, "RING")
      .At(362, "TWICE")
      .At(542, "00")
      .At(548, "203000")
      .At(554, product)
      .At(560, quantity)
      .At(567, "00000000150")
      .At(589, "02300")
      .At(594, kind);
}

class DeliveryGateway : public TableTest {
 protected:
  DeliveryGateway() {
    EXPECT_TRUE(gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));
    FreshTable(1);
    AddLogTarget({.levels = {{LogClass::kDeliv, 1}},
                  .write = [this](std::string_view line) { log.emplace_back(line); }});
    StartWanProcess();
  }
  ~DeliveryGateway() override {
    StopDeliveryGateway();
    StopWanProcess();
  }

  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    for (const auto& message : ServerWanLink()->send_queue()) {
      const auto& delivery = dynamic_cast<const WAN_Message_Delivery&>(*message);
      names.push_back(delivery.GetClient().name);
    }
    return names;
  }

  std::vector<std::string> log;
};

// An order of a client of that name for the store of that network.
std::string NamedOrder(std::string_view name, std::string_view network = "0012") {
  return OrderLine("000042", "000101", "0001000")
      .At(7, Format("%-40s", name))
      .At(208, network)
      .Text();
}

// The orders of the clients whose names begin so that wait on the link to leave.
std::vector<std::string> SentFor(const std::vector<std::string>& sent, std::string_view prefix) {
  std::vector<std::string> names;
  for (const std::string& name : sent) {
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

TEST_F(DeliveryGateway, AnOrderFileBecomesAMessageToItsStoreWithinTenSeconds) {
  site.Write("files/gateway/ORDER42.TXT", OrderLine("000042", "000101", "0002000").Text());
  network.clock.RunForMs(10000);

  EXPECT_FALSE(NetFileExists("files/gateway/ORDER42.TXT"));
  EXPECT_TRUE(NetFileExists("temp/rs002001.012"));
  EXPECT_THAT(log, Contains(HasSubstr("Remote message 1 (size")));
  EXPECT_THAT(log, Contains(HasSubstr("to wan 12, client 42 MARIA SILVA phone 212345678")));

  const auto& message =
      dynamic_cast<const WAN_Message_Delivery&>(*ServerWanLink()->send_queue()[0]);
  const ClientRow client = message.GetClient();
  EXPECT_EQ(client.code, 42);
  EXPECT_EQ(client.address, "RUA DAS FLORES 10");
  const DeliveryOrderRow order = message.GetDeliveryRecord();
  EXPECT_EQ(order.obsf, "RING TWICE");
  EXPECT_EQ(order.mpag, 1);
  ListaDetalhe lines;
  ASSERT_TRUE(message.GetLines(lines));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].product_code, kCoffee);
  EXPECT_DOUBLE_EQ(lines.lines[0].qnt, 2);
  EXPECT_DOUBLE_EQ(lines.lines[0].tax, 23);
}

TEST_F(DeliveryGateway, AFileIsDeletedOnlyOnceEveryOrderInItWasSent) {
  // Read whole: two orders, the second with a product that is not in the catalogue.
  site.Write("files/gateway/a.txt", OrderLine("000001", "000101", "0001000").Text() +
                                        OrderLine("000002", "000102", "0001000").Text() +
                                        OrderLine("000002", "000999", "0001000").Text() + "\r\n");
  // No order file at all: reported and deleted.
  site.Write("files/gateway/b.txt", "hello\r\n");
  // Half written: the second order's line is cut.
  site.Write("files/gateway/c.txt",
             OrderLine("000003", "000101", "0001000").Text() +
                 OrderLine("000004", "000101", "0001000").Text().substr(0, 300));
  // An order for a store that the link does not know.
  site.Write("files/gateway/d.txt",
             OrderLine("000005", "000101", "0001000").At(208, "0077").Text());
  site.Write("files/gateway/sub/e.txt", OrderLine("000006", "000101", "0001000").Text());
  TakeQueuedTexts();

  EXPECT_TRUE(DeliveryGatewayTask());

  EXPECT_THAT(Sent(), ElementsAre("MARIA SILVA", "MARIA SILVA", "MARIA SILVA"));
  EXPECT_FALSE(NetFileExists("files/gateway/a.txt"));
  EXPECT_FALSE(NetFileExists("files/gateway/b.txt"));
  EXPECT_TRUE(NetFileExists("files/gateway/.c.txt"));
  EXPECT_TRUE(NetFileExists("files/gateway/.d.txt"));
  EXPECT_TRUE(NetFileExists("files/gateway/sub/e.txt"));
  const std::vector<std::string> texts = TakeQueuedTexts();
  EXPECT_THAT(texts, Contains("Invalid articles on request."));
  EXPECT_THAT(texts, Contains("Invalid file format."));
  EXPECT_THAT(texts, Contains(HasSubstr("c.txt was not used whole")));
  EXPECT_THAT(texts, Contains("Unknown network (77)."));
  EXPECT_THAT(texts, Contains(HasSubstr("d.txt was not used whole")));

  // The next pass leaves the kept files alone.
  EXPECT_FALSE(DeliveryGatewayTask());
  EXPECT_EQ(Sent().size(), 3U);
}

TEST_F(DeliveryGateway, AFileTooLargeForOrdersIsKeptUnread) {
  site.Write("files/gateway/big.txt", std::string((4 << 20) + 1, 'x'));
  TakeQueuedTexts();
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_TRUE(NetFileExists("files/gateway/.big.txt"));
  EXPECT_THAT(TakeQueuedTexts(),
              ElementsAre(HasSubstr("big.txt was not used whole (it is too large)")));
}

TEST_F(DeliveryGateway, LinesOfOneOrderShareTheirFirstCharactersAndAddOnsFollowTheirLine) {
  Product(300, 0.50, ProductType::kAddOn);
  // Differs from the first line only in the payment and the time: the same order.
  GatewayLine second = OrderLine("000001", "000300", "0001000", "2");
  second.At(542, "03").At(548, "110000").At(578, "00000000010");
  site.Write("files/gateway/a.txt", OrderLine("000001", "000101", "0001000").Text() +
                                        second.Text() +
                                        OrderLine("000001", "000102", "0002000", "1").Text());
  EXPECT_TRUE(DeliveryGatewayTask());

  ASSERT_EQ(Sent().size(), 1U);
  const auto& message =
      dynamic_cast<const WAN_Message_Delivery&>(*ServerWanLink()->send_queue()[0]);
  EXPECT_EQ(message.GetDeliveryRecord().mpag, 1);
  ListaDetalhe lines;
  ASSERT_TRUE(message.GetLines(lines));
  ASSERT_EQ(lines.size(), 2);
  ASSERT_EQ(lines.lines[0].addons.size(), 1U);
  EXPECT_EQ(lines.lines[0].addons[0].product_code, 300);
  EXPECT_DOUBLE_EQ(lines.lines[0].addons[0].discount, 0.10);
  EXPECT_EQ(lines.lines[0].addons[0].promotion, 1);
  EXPECT_EQ(lines.lines[1].promotion, 1);
}

TEST_F(DeliveryGateway, AFolderWithItsLockFileIsLeftAlone) {
  ProgramSettings.SetString("DELIVERYLOCK", "busy.lck");
  site.Write("files/gateway/BUSY.LCK", "");
  site.Write("files/gateway/a.txt", OrderLine("000001", "000101", "0001000").Text());
  EXPECT_FALSE(DeliveryGatewayTask());
  EXPECT_TRUE(NetFileExists("files/gateway/a.txt"));
  EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace

namespace {

TEST_F(DeliveryGateway, EachOrderSentLeavesALineInTheGatewaysLog) {
  ProgramSettings.SetString("DELIVERYLOG", "files/gateway.log");
  site.Write("files/gateway/ab12.ord", OrderLine("000001", "000101", "0001000").Text());
  EXPECT_TRUE(DeliveryGatewayTask());
  const std::string log_file = site.Read("files/gateway.log");
  // The name's parts right-aligned in 8 and 3, the phone in 12, the time, a blank.
  ASSERT_EQ(log_file.size(), 8U + 3 + 12 + 14 + 1 + 2);
  EXPECT_EQ(log_file.substr(0, 23), "    ab12ord   212345678");
  EXPECT_TRUE(log_file.ends_with(" \r\n"));
}

}  // namespace

namespace {

// A file kept because one of its orders could not go still holds the orders that went: put back,
// it sends only the others, and once it is gone a new file of that name is new orders.
TEST_F(DeliveryGateway, AFilePutBackSendsOnlyTheOrdersThatHadNotGone) {
  const std::string orders =
      NamedOrder("FIRST") + NamedOrder("SECOND", "0077") + NamedOrder("THIRD");
  site.Write("files/gateway/k.txt", orders);
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "THIRD"));
  ASSERT_TRUE(NetFileExists("files/gateway/.k.txt"));
  TakeQueuedTexts();

  // The operator makes the store known and puts the file back.
  ASSERT_TRUE(gtrltwan.Insert({.codigo = 77, .nome = "CC 77", .addr = "192.168.0.77", .net = 1}));
  ASSERT_TRUE(NetRenameFile("files/gateway/.k.txt", "files/gateway/k.txt"));
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "THIRD", "SECOND"));
  EXPECT_FALSE(NetFileExists("files/gateway/k.txt"));
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());

  site.Write("files/gateway/k.txt", orders);
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "THIRD", "SECOND", "FIRST", "SECOND", "THIRD"));
}

// A kept file that the operator deletes takes its record with it: a new file of that name holds new
// orders, even one that reads as an order that went before.
TEST_F(DeliveryGateway, ANewFileInThePlaceOfADeletedKeptOneSendsAllItsOrders) {
  site.Write("files/gateway/k.txt", NamedOrder("FIRST") + NamedOrder("SECOND", "0077"));
  EXPECT_TRUE(DeliveryGatewayTask());
  ASSERT_TRUE(NetFileExists("files/gateway/.k.txt"));
  TakeQueuedTexts();
  NetRemoveFile("files/gateway/.k.txt");
  static_cast<void>(DeliveryGatewayTask());

  site.Write("files/gateway/k.txt", NamedOrder("FIRST"));
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "FIRST"));
  EXPECT_FALSE(NetFileExists("files/gateway/k.txt"));
}

// A file of a name that an earlier kept file holds is kept beside it, not over it, and each one put
// back sends only its own orders that had not gone.
TEST_F(DeliveryGateway, TwoKeptFilesOfOneNameAreBothKeptAndEachPutBackSendsWhatHadNotGone) {
  site.Write("files/gateway/k.txt", NamedOrder("FIRST") + NamedOrder("SECOND", "0077"));
  EXPECT_TRUE(DeliveryGatewayTask());
  site.Write("files/gateway/k.txt", NamedOrder("THIRD") + NamedOrder("FOURTH", "0077"));
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "THIRD"));
  ASSERT_THAT(site.Read("files/gateway/.k.txt"), HasSubstr("SECOND"));
  ASSERT_THAT(site.Read("files/gateway/.k.txt.1"), HasSubstr("FOURTH"));
  EXPECT_THAT(TakeQueuedTexts(), Contains(HasSubstr(".k.txt.1")));

  ASSERT_TRUE(gtrltwan.Insert({.codigo = 77, .nome = "CC 77", .addr = "192.168.0.77", .net = 1}));
  ASSERT_TRUE(NetRenameFile("files/gateway/.k.txt", "files/gateway/k.txt"));
  EXPECT_TRUE(DeliveryGatewayTask());
  ASSERT_TRUE(NetRenameFile("files/gateway/.k.txt.1", "files/gateway/k.txt.1"));
  EXPECT_TRUE(DeliveryGatewayTask());
  EXPECT_THAT(Sent(), ElementsAre("FIRST", "THIRD", "SECOND", "FOURTH"));
  EXPECT_THAT(NetListDirectory("files/gateway/*.*"), IsEmpty());
}

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

class GatewayThatStops : public OnTestDisk, public DeliveryGateway {
 protected:
  GatewayThatStops() {
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }

  // As the program starts again on what the disk kept.
  static void Restart() {
    StopDeliveryGateway();
    StopWanProcess();
    DiscardQueuedMessages();
    EXPECT_TRUE(RecoverJournal());
    EXPECT_TRUE(OpenDictionaryTables());
    StartWanProcess();
  }
};

TEST_F(GatewayThatStops, EachOrderOfAFileGoesOnceWhereverTheProgramStops) {
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_LE(step, 500);
    const std::string round = Format("R%03d ", step);
    site.Write("files/gateway/three.txt",
               NamedOrder(round + "A") + NamedOrder(round + "B") + NamedOrder(round + "C"));
    const int before = disk.steps();
    disk.CutPowerAfter(step);
    static_cast<void>(DeliveryGatewayTask());
    const bool undisturbed = disk.steps() < before + step;
    disk.RestartKeepingAll();
    Restart();

    static_cast<void>(DeliveryGatewayTask());
    EXPECT_FALSE(NetFileExists("files/gateway/three.txt"));
    EXPECT_FALSE(NetFileExists("files/gateway/.three.txt"));
    EXPECT_THAT(SentFor(Sent(), round),
                UnorderedElementsAre(round + "A", round + "B", round + "C"));
    if (undisturbed) break;
  }
}

}  // namespace
