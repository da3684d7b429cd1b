/*
 * Plays a second-generation hand-held against the server's services and checks the exact bytes
 * that come back. A request goes in as a radio frame with an id, ports and a payload; the test
 * clock then runs until the server's queue is empty, and frames that carry an id are confirmed on
 * the way. The tests pick out the messages they want by port: 2 carries an employee's status, 0x44
 * binary answers, 0x33 the chunks of the lists and 0xEE text for the screen. A new request needs
 * another id than the one before it, because a repeated id counts as the same message sent again.
 */
#include "interfaces/handhelds/second_generation_services.h"

#include <gmock/gmock.h>

#include "second_generation_fixture.h"
#include "service/handhelds/last_radio_request.h"
#include "shop/access_options.h"
#include "shop/access_rights.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::SizeIs;

constexpr std::uint8_t kHandheld = 9;
// Both the category of employee 5 and the group that Deny writes to. If the two differed, the
// denials would not bear on that employee.
constexpr int kLevel = 3;

class SecondGenerationServices : public SecondGenerationSite {
 protected:
  // The lists tests count on this being the only employee at the start: one entry in the first
  // download, seven after six more are added. Code 77 is left unregistered for the tests that need
  // an unknown employee.
  SecondGenerationServices() {
    EXPECT_TRUE(gtrlmemp.Insert({.code = 5,
                                 .name = "Ana Lima",
                                 .internal_name = "Ana",
                                 .category = kLevel,
                                 .passwfo = EncodeEmployeePin(1234)}));
  }

  // A request from the hand-held, and every message that it is then sent, each confirmed as the
  // hand-held would.
  std::vector<SentFrame> Asked(std::uint8_t ports, const Bytes& payload, std::uint8_t id = 0x81) {
    Heard(id, kHandheld, ports, payload);
    return Delivered();
  }
  std::vector<SentFrame> Delivered() {
    std::vector<SentFrame> all;
    // The first pass runs even with an empty queue, so that a request which queues nothing still
    // gets its 100 ms. The limit of 200 passes, 20 seconds of the test clock, ends the loop if the
    // queue never drains.
    for (int pass = 0; pass < 200 && (QueuedAntennaV2Messages() > 0 || pass == 0); ++pass) {
      clock.RunForMs(100);
      for (const SentFrame& frame : NewlySent()) {
        all.push_back(frame);
        // Confirming inside the loop lets the queue empty within the passes. A frame with id 0 has
        // nothing to refer to and is not confirmed.
        if (frame.id != 0) Confirms(kHandheld, frame.id);
      }
    }
    return all;
  }
  // The messages on those ports.
  static std::vector<Bytes> On(const std::vector<SentFrame>& frames, std::uint8_t ports) {
    std::vector<Bytes> payloads;
    for (const SentFrame& frame : frames) {
      if (frame.ports == ports) payloads.push_back(frame.payload);
    }
    return payloads;
  }
  static void Deny(AccessOption option) {
    // A row with allow 0 takes the option from the whole level. Without a row the option counts as
    // allowed, which is what the first flags of the status test rest on.
    EXPECT_TRUE(gtrlaccs.InsertOrUpdate(
        {.group_code = kLevel, .access_id = static_cast<int>(option), .allow = 0}));
  }
  // The 12 flag bytes of the employee's status.
  std::vector<std::uint8_t> Flags(int employee, std::optional<int> pin = std::nullopt) {
    // The payload is two bytes without a PIN and four with one, so the server tells from the
    // length whether there is a PIN to check.
    ByteWriter asked;
    asked.U16(static_cast<std::uint16_t>(employee));
    if (pin) asked.U16(static_cast<std::uint16_t>(*pin));
    // The id moves on with each call, otherwise a second question about the same employee would be
    // taken for a repeat and get no new status.
    const std::vector<Bytes> status = On(Asked(2, asked.bytes(), next_id_++), 2);
    EXPECT_THAT(status, SizeIs(1));
    // 14 bytes are the employee's code in two and the 12 flags. The code is cut off, so index 0 of
    // the result is the first flag.
    if (status.empty() || status[0].size() != 14) return {};
    return {status[0].begin() + 2, status[0].end()};
  }

 private:
  // Starts at the default id of Asked, so a test that mixes Flags with a plain Asked has to give
  // the latter an id of its own.
  std::uint8_t next_id_ = 0x81;
};

TEST_F(SecondGenerationServices, AStatusRequestIsConfirmedThenTheStatusFollowsAClearPing) {
  const std::vector<SentFrame> sent = Asked(2, {5, 0}, 0x81);

  ASSERT_THAT(sent, SizeIs(3));
  EXPECT_EQ(sent[0], Confirmation(kHandheld, 0x81));
  EXPECT_EQ(sent[1], ClearPing(kHandheld));
  EXPECT_EQ(sent[2].id, 0x81);
  EXPECT_EQ(sent[2].ports, 2);
  EXPECT_THAT(sent[2].payload, SizeIs(14));
  EXPECT_EQ(sent[2].payload[0], 5);
}

TEST_F(SecondGenerationServices, TheStatusFlagsFollowTheLevelTheClockInAndThePin) {
  // Every option allowed, not clocked in.
  EXPECT_THAT(Flags(5),
              ElementsAre(0x03, 0x06, 0x1D, 0x07, 0x09, 0x1F, 0x3F, 0x3F, 0x3F, 0x7F, 0x1F, 0x07));
  // The right PIN changes nothing against asking without one. A wrong one adds bit 0x04 to the
  // first flag: 0x03 becomes 0x07.
  EXPECT_EQ(Flags(5, 1234)[0], 0x03);
  EXPECT_EQ(Flags(5, 4321)[0], 0x07);

  // The session row is what makes the employee clocked in. The second flag gains bit 0x01 (0x06 to
  // 0x07), and the third swaps bit 0x01 for 0x02 (0x1D to 0x1E).
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = 5, .caixa = 1, .numero = 1}));
  const std::vector<std::uint8_t> clocked_in = Flags(5);
  EXPECT_EQ(clocked_in[1], 0x07);
  EXPECT_EQ(clocked_in[2], 0x1E);

  Deny(AccessOption::kReportSelfClockIn);
  Deny(AccessOption::kCloseSessionAnyone);
  Deny(AccessOption::kCloseSessionSelf);
  const std::vector<std::uint8_t> without = Flags(5);
  // Only the bits concerned are masked out. Bit 0x02 of the sixth flag goes, and of the third
  // flag's 0x0E only 0x0C is left, so clocking in no longer sets its 0x02.
  EXPECT_EQ(without[5] & 0x02, 0);
  EXPECT_EQ(without[2] & 0x0E, 0x0C);

  // An unregistered employee still gets a status of full length, with no flag set.
  EXPECT_THAT(Flags(77), ElementsAreArray(std::vector<std::uint8_t>(12, 0)));
}

TEST_F(SecondGenerationServices, AnUnknownCodeIsEchoedWithEightZeros) {
  EXPECT_THAT(On(Asked(4, {0x63, 0x00}), 0x44),
              ElementsAre(Bytes{0x63, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SecondGenerationServices, AReportIsPrintedWithoutAnAnswerWhereAnUnknownCodeIsEchoed) {
  // 2431, the cashier report of cashier 1, on printer 3; 2430 is no report.
  EXPECT_THAT(On(Asked(4, {0x7F, 0x09, 1, 0, 3, 0}, 0x81), 0x44), testing::IsEmpty());
  EXPECT_THAT(On(Asked(4, {0x7E, 0x09, 1, 0, 3, 0}, 0x82), 0x44),
              ElementsAre(Bytes{0x7E, 0x09, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SecondGenerationServices, ATextAnswerComesAsTwoLinesOfTheScreen) {
  const std::vector<Bytes> texts = On(Asked(4, {22, 0, 77, 0}), 0xEE);

  ASSERT_THAT(texts, SizeIs(1));
  const Bytes& text = texts[0];
  ASSERT_THAT(text, SizeIs(42));
  // Each line is centred in 16 columns, and the lines start 20 bytes apart, at 1 and 21.
  // "registered" has 10 letters, so (16 - 10) / 2 = 3 blanks precede it, and the zero follows at
  // 21 + 13 = 34 without closing blanks.
  EXPECT_EQ(std::string(text.begin() + 1, text.begin() + 17), "  Employee not  ");
  EXPECT_EQ(std::string(text.begin() + 21, text.begin() + 34), "   registered");
  EXPECT_EQ(text[34], 0);
}

TEST_F(SecondGenerationServices, AClockOutTellsTheStatusFirstAndThenTheAnswer) {
  const std::vector<SentFrame> sent = Asked(4, {22, 0, 5, 0});

  std::vector<std::uint8_t> ports;
  for (const SentFrame& frame : sent) {
    // Leaves out the confirmation of the request and the pings, so that only the order of the real
    // messages is compared.
    if (frame.id != 0 && frame.ports != 0) ports.push_back(frame.ports);
  }
  EXPECT_THAT(ports, ElementsAre(2, 0xEE));
  const Bytes text = On(sent, 0xEE).at(0);
  EXPECT_EQ(std::string(text.begin() + 1, text.begin() + 17), "    You have    ");
  EXPECT_EQ(std::string(text.begin() + 21, text.begin() + 35), "  clocked-out.");
}

// A request as the hand-held sends it and what the table service must be handed. The payload is
// the code in two bytes, one byte that selects a variant, the employee, the table and then
// whatever the code needs. A pair holds the product's code first and the quantity second, the
// reverse of the payload: 3, 0, 11, 0 becomes {11, 3}.
struct TableCase {
  Bytes payload;
  int letter;
  int aux;
  std::vector<RadioPair> pairs;
};

TEST_F(SecondGenerationServices, TableRequestsReachTheTableServiceAsTheirLetters) {
  // The third byte can change the letter: 110 is 'P' with 0 and 'S' with 1. For 140 it also
  // changes how the last two bytes are read: 0x02, 0x01 gives 0x0201 for 'C' but 0x0102 for 'G'.
  // Codes without a letter still arrive, with letter and aux 0 and no pairs.
  const TableCase cases[] = {
      {{110, 0, 0, 5, 0, 12, 0, 1, 0, 2, 0}, 'P', 1, {{2, 1}}},
      {{110, 0, 1, 5, 0, 12, 0}, 'S', 0, {}},
      {{120, 0, 0, 5, 0, 12, 0, 3, 0, 11, 0}, 'A', 1, {{11, 3}}},
      {{121, 0, 0, 5, 0, 12, 0, 3, 0, 11, 0}, 'A', 0, {{11, 3}}},
      {{140, 0, 0, 5, 0, 12, 0, 0x02, 0x01}, 'C', 0x0201, {}},
      {{140, 0, 1, 5, 0, 12, 0, 0x02, 0x01}, 'G', 0x0102, {}},
      {{151, 0, 0, 5, 0, 12, 0, 14, 0}, 'T', 14, {{896, 1}}},
      {{152, 0, 0, 5, 0, 12, 0, 14, 0, 1, 0, 11, 0}, 'T', 14, {{11, 1}}},
      {{130, 0, 1, 5, 0, 12, 0, 14, 0, 2, 0, 11, 0, 9}, 'T', 14, {{11, 2}}},
      {{160, 0, 1, 5, 0, 12, 0, 1, 0, 11, 0}, 'E', 1, {{11, 1}}},
      {{170, 0, 0, 5, 0, 12, 0, 10}, 'D', 10, {}},
      {{0xE8, 0x03, 0, 5, 0, 12, 0}, 0, 0, {}},  // 1000
      {{19, 0, 0, 5, 0, 12, 0}, 0, 0, {}},
      {{150, 0, 0, 5, 0, 12, 0}, 0, 0, {}},
  };
  std::uint8_t id = 0x81;
  for (const TableCase& request : cases) {
    // Two ids taken in turn are enough, as only neighbouring requests must differ.
    id = id == 0x81 ? 0x82 : 0x81;  // Each a new message.
    Asked(4, request.payload, id);
    const std::optional<LastRadioRequest>& shown = LastShownRadioRequest();
    ASSERT_TRUE(shown) << int{request.payload[0]};
    EXPECT_EQ(shown->header.letter, request.letter) << int{request.payload[0]};
    EXPECT_EQ(shown->header.aux, request.aux) << int{request.payload[0]};
    EXPECT_EQ(shown->header.employee, 5);
    EXPECT_EQ(shown->header.table, 12);
    EXPECT_EQ(shown->header.handheld, kHandheld);
    EXPECT_EQ(shown->pairs, request.pairs) << int{request.payload[0]};
    Heard(0, kHandheld, 0, {37});  // Ends the answers to it.
  }
}

TEST_F(SecondGenerationServices, TheListsDownloadEndsWithTheLinksAndTheCodeOnTheAnswerPorts) {
  const std::vector<SentFrame> sent = Asked(4, {25, 0});

  std::vector<SentFrame> confirmed;
  for (const SentFrame& frame : sent) {
    if (frame.id != 0 && frame.ports != 0) confirmed.push_back(frame);
  }
  // Four is the least that keeps the parts apart: the opening text, one chunk of a list, the links
  // and the closing code. With fewer, confirmed[1] would be the links themselves.
  ASSERT_GE(confirmed.size(), 4u);
  EXPECT_EQ(confirmed.front().ports, 0xEE);
  EXPECT_THAT(confirmed.front().payload, SizeIs(11));
  const SentFrame& links = confirmed[confirmed.size() - 2];
  EXPECT_EQ(links.ports, 0x33);
  ASSERT_THAT(links.payload, SizeIs(97));
  EXPECT_EQ(links.payload[0], 100);
  // 0x19 is 25, the code of the request, which tells the hand-held that the download is over.
  EXPECT_EQ(confirmed.back(), (SentFrame{confirmed.back().id, kHandheld, 0x44, {0x19, 0x00}}));

  // The employees' list: one entry of 19 bytes, its text plain and zero-ended.
  const Bytes& first = confirmed[1].payload;
  EXPECT_EQ(first[0], 0);  // No chunk sent yet.
  EXPECT_EQ(Bytes(first.begin() + 1, first.begin() + 8), (Bytes{0x22, 31, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(first.begin() + 8, first.begin() + 15), (Bytes{0x12, 31, 0, 0, 0, 0, 0}));
  // The list opens with three bytes, its count in two and the size of an entry, and then come the
  // entries: 3 + 19 = 22 bytes.
  EXPECT_EQ(first[15], 3 + 19);
  EXPECT_EQ(Bytes(first.begin() + 16, first.begin() + 23), (Bytes{1, 0, 19, 5, 0, 'A', 'n'}));
  // The progress runs up through the chunks.
  std::vector<int> progress;
  // Skips the opening text and stops before the links, whose progress is 100.
  for (std::size_t at = 1; at + 2 < confirmed.size(); ++at)
    progress.push_back(confirmed[at].payload[0]);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_LT(progress.back(), 100);
}

TEST_F(SecondGenerationServices, ListsTravelInChunksOf64WithTheProgressBeforeEach) {
  for (int code = 6; code <= 11; ++code) {
    ASSERT_TRUE(gtrlmemp.Insert({.code = code, .internal_name = "Waiter"}));
  }
  std::vector<Bytes> chunks = On(Asked(4, {25, 0}), 0x33);
  ASSERT_FALSE(chunks.empty());
  chunks.pop_back();  // The links.

  // Seven employees make 136 bytes, in three chunks; every other list but the empty product
  // index takes one.
  std::vector<int> progress;
  for (const Bytes& chunk : chunks) progress.push_back(chunk[0]);
  // Nine chunks in all, each preceded by the share already sent, rounded down: the third has 2 *
  // 100 / 9 = 22. The links are not counted.
  EXPECT_THAT(progress, ElementsAre(0, 11, 22, 33, 44, 55, 66, 77, 88));
  const auto data_record = [](const Bytes& chunk, std::size_t at) {
    return Bytes(chunk.begin() + static_cast<std::ptrdiff_t>(at),
                 chunk.begin() + static_cast<std::ptrdiff_t>(at) + 8);
  };
  // The first chunk has another record of seven bytes before this one, hence offset 8 here and 1
  // in the later chunks. The fourth byte is the offset in the list and the last the length: 3 + 7
  // * 19 = 136 = 64 + 64 + 8.
  EXPECT_EQ(data_record(chunks[0], 8), (Bytes{0x12, 31, 0, 0, 0, 0, 0, 64}));
  EXPECT_EQ(data_record(chunks[1], 1), (Bytes{0x12, 31, 0, 64, 0, 0, 0, 64}));
  EXPECT_EQ(data_record(chunks[2], 1), (Bytes{0x12, 31, 0, 128, 0, 0, 0, 8}));
  EXPECT_THAT(chunks[2], SizeIs(1 + 8 + 8));
}

TEST_F(SecondGenerationServices, HourlySalesSumTheProductsLinesAndDrawBarsFromSixOClock) {
  // Without sales there is no largest hour to scale by, and the answer keeps its 32 bytes: the
  // code, the quantity, the value and 24 bars from byte 8.
  EXPECT_THAT(On(Asked(4, {0xE7, 0, 11, 0}, 0x82), 0x44),
              ElementsAre(Bytes{0xE7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  ASSERT_TRUE(fdocdetail.Insert({.seq_number = 1,
                                 .operation_type = 1,
                                 .request_code = 11,
                                 .qnt = 2,
                                 .base_price = 5,
                                 .operation_time = "10:30"}));
  ASSERT_TRUE(fdocdetail.Insert({.seq_number = 2,
                                 .operation_type = 1,
                                 .request_code = 11,
                                 .qnt = 1,
                                 .base_price = 40,
                                 .operation_time = "12:05"}));
  // This line, of another product, and the next, of another operation type, must stay out. Either
  // would add 99 to the value.
  ASSERT_TRUE(fdocdetail.Insert({.seq_number = 3,
                                 .operation_type = 1,
                                 .request_code = 12,
                                 .qnt = 1,
                                 .base_price = 99,
                                 .operation_time = "12:05"}));
  ASSERT_TRUE(fdocdetail.Insert({.seq_number = 4,
                                 .operation_type = 2,
                                 .request_code = 11,
                                 .qnt = 1,
                                 .base_price = 99,
                                 .operation_time = "12:05"}));
  const std::vector<Bytes> sales = On(Asked(4, {0xE7, 0, 11, 0}, 0x83), 0x44);
  ASSERT_THAT(sales, SizeIs(1));
  const Bytes& answer = sales[0];
  ASSERT_THAT(answer, SizeIs(32));
  // 2 + 1 pieces, and 2 * 5 + 1 * 40 = 50. The bar of an hour is at 8 + hour - 6, and its height
  // is 32 * 10 / 40 = 8 for ten o'clock.
  EXPECT_EQ(answer[2], 3);       // Quantity.
  EXPECT_EQ(answer[4], 50);      // Value.
  EXPECT_EQ(answer[8 + 4], 8);   // 10:00, a quarter of the largest.
  EXPECT_EQ(answer[8 + 6], 32);  // 12:00, the largest.
}

TEST_F(SecondGenerationServices, HourlySalesBelowHalfAUnitStillDrawTheirBars) {
  ASSERT_TRUE(fdocdetail.Insert({.seq_number = 1,
                                 .operation_type = 1,
                                 .request_code = 11,
                                 .qnt = 1,
                                 .base_price = 0.4,
                                 .operation_time = "10:30"}));
  const std::vector<Bytes> sales = On(Asked(4, {0xE7, 0, 11, 0}), 0x44);
  ASSERT_THAT(sales, SizeIs(1));
  ASSERT_THAT(sales[0], SizeIs(32));
  EXPECT_EQ(sales[0][4], 0);       // The total, rounded.
  // The bars are scaled from the unrounded sums, 32 * 0.4 / 0.4. Scaled from the rounded total
  // they would vanish.
  EXPECT_EQ(sales[0][8 + 4], 32);  // 10:00, the only and so the largest.
}

// A sale of request code 11 on the day.
void Sold(int line, double quantity, double price, std::string time) {
  // A failed ASSERT leaves only this helper, not the test that called it. Each call in a test
  // takes its own line number.
  ASSERT_TRUE(fdocdetail.Insert({.seq_number = line,
                                 .operation_type = 1,
                                 .request_code = 11,
                                 .qnt = quantity,
                                 .base_price = price,
                                 .operation_time = std::move(time)}));
}

TEST_F(SecondGenerationServices, HourlySalesBelowNothingGoAsZeroNotAsWrappedBytes) {
  Sold(1, -2, 5, "10:30");  // A refund of two.
  std::vector<Bytes> sales = On(Asked(4, {0xE7, 0, 11, 0}, 0x82), 0x44);
  ASSERT_THAT(sales, SizeIs(1));
  EXPECT_EQ(sales[0], (Bytes{0xE7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "a day of refunds only: no quantity, no total, no bars";

  Sold(2, 1, 40, "12:05");
  sales = On(Asked(4, {0xE7, 0, 11, 0}, 0x83), 0x44);
  ASSERT_THAT(sales, SizeIs(1));
  ASSERT_THAT(sales[0], SizeIs(32));
  // -2 + 1 = -1 would go out as 255, 255 if it were simply cut to two bytes.
  EXPECT_EQ(sales[0][2], 0) << "a quantity of -1";
  EXPECT_EQ(sales[0][3], 0);
  EXPECT_EQ(sales[0][4], 30);      // The total.
  // 32 * -10 / 40 = -8, which as a byte would draw a bar of 248.
  EXPECT_EQ(sales[0][8 + 4], 0);   // 10:00, -8 of the largest's 32.
  EXPECT_EQ(sales[0][8 + 6], 32);  // 12:00, the largest.
}

}  // namespace
