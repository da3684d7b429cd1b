// The employee commands as a hand-held reaches them: its packets heard by a receiver, decoded on
// the server and answered through the receiver.

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <map>

#include "cash/handhelds/remote_messages_screen.h"
#include "devices/handheld_messages.h"
#include "interfaces/handhelds/first_generation_requests.h"
#include "screen/widgets/text_box.h"
#include "service/handhelds/radio_send_queue.h"
#include "shop/access_rights.h"
#include "shop/day_stamp.h"
#include "support/handheld_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;

constexpr std::uint32_t kReceiver = 0x03010001;
constexpr int kEva = 5;
constexpr int kEvaPin = 4321;

class HandheldEmployeesOnAir : public HandheldSite {
 protected:
  HandheldEmployeesOnAir() : HandheldSite(kReceiver, {kReceiver}) {
    ReplaceCashCounterSource(
        [this](int counter, int increment) { return counters[counter] += increment; });
    EXPECT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2026, 3, 14})}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kEva,
                                 .name = "Eva Mota",
                                 .internal_name = "Eva",
                                 .category = 2,
                                 .passwfo = EncodeEmployeePin(kEvaPin)}));
    EXPECT_TRUE(gtrlcaix.Insert({.codigo = 1, .dscr = "Main", .aberta = 1, .turno = 1}));
    EXPECT_TRUE(SetConfigInt("ASESCM", 1));
    StartAntennaRequestsTask();
  }
  ~HandheldEmployeesOnAir() override {
    StopAntennaRequestsTask();
    ClearRadioTerminals();
    ReplaceCashCounterSource(nullptr);
  }

  // FROM_ANTENA from terminal 2, which has the receiver, and the idle passes that follow.
  void Heard(const HandheldPacket& packet) {
    HandleFromAntena({FromAntenaMessage(kReceiver, packet.Encoded()), 2});
    clock.RunForMs(100);
  }
  std::uintmax_t StoredTextsSize() const {
    return std::filesystem::file_size(site.path() / "files/data/gtrltcom.000");
  }

  std::map<int, std::int64_t> counters;
};

TEST_F(HandheldEmployeesOnAir,
       AClockInPacketWithSlotCode905AnswersTheShortNameAndBindsTheHandheld) {
  ASSERT_TRUE(SetConfigInt("AUTOUP", 0));

  Heard({.letter = 'O', .handheld = 7, .order = 1, .aux = 1, .pairs = {{905, kEvaPin}}});

  ASSERT_FALSE(MessagesTo(kReceiver).empty());
  EXPECT_EQ(MessagesTo(kReceiver)[0], HandheldTextMessage(7, "Clock-in for:   Eva"));
  const std::optional<ClockInRow> row = gtrlses.FindByKey(kEva);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->codigo, kEva);
  EXPECT_EQ(row->comando, 7);
  EXPECT_EQ(row->numero, 1);
}

TEST_F(HandheldEmployeesOnAir, InitialisingWith897UploadsEveryTextAndAgainWithoutItOnlyAnswers) {
  Heard({.letter = 'O', .handheld = 7, .order = 1, .aux = 6, .pairs = {{897, 0}}});
  // The upload's announcement, the upload, and the answer.
  EXPECT_EQ(QueuedRadioMessages(), 3U);
  EXPECT_EQ(StoredTextsSize(), 16388U);
  Heard({.letter = 'R', .handheld = 7, .order = 2});  // The announcement arrived.
  clock.RunForMs(500);
  const std::vector<Bytes> sent = MessagesTo(kReceiver);
  ASSERT_EQ(sent.size(), 2U);
  ByteReader upload(sent[1]);
  EXPECT_EQ(upload.U8(), 1);       // An upload,
  EXPECT_EQ(upload.I32(), 7);      // to hand-held 7,
  EXPECT_EQ(upload.U32(), 1014U);  // of every entry from 10 on,
  EXPECT_EQ(upload.I32(), 10);
  EXPECT_EQ(AsText(upload.Take(16)), "1Request 2Cancel");

  Heard({.letter = 'O', .handheld = 7, .order = 3, .aux = 6, .pairs = {{0, 0}}});
  // The upload that went is dropped; the first answer, which waited behind it, still goes, and
  // the new one after it.
  EXPECT_EQ(QueuedRadioMessages(), 2U);
  EXPECT_EQ(StoredTextsSize(), 16388U);
}

TEST_F(HandheldEmployeesOnAir, TheReceiverListsTheHandheldAtWorkAndItsOrder) {
  ProductRow coffee;
  coffee.code = 30;
  coffee.order_code = 11;
  coffee.short_name = coffee.name = "Coffee";
  coffee.radio_conversion = 1;
  ASSERT_TRUE(gtrlmart.Insert(coffee));
  ASSERT_TRUE(gtrlses.Insert({.codigo = kEva, .comando = 7, .caixa = 1, .numero = 1}));

  Heard({.letter = 'P', .handheld = 7, .order = 1, .table = 12, .pairs = {{11, 2}}});

  Operator manager([] { RemoteMessagesScreen(); });
  EXPECT_THAT(manager.Rows("Active employees"), ElementsAre("R\tE\tName\tShift", "7\t5\tEva\t1"));
  EXPECT_THAT(manager.Rows("Last Message"), ElementsAre("2 Coffee"));
  EXPECT_EQ(dynamic_cast<const TextBox&>(*manager.Find("Table")).text(), "12");
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
}

}  // namespace
