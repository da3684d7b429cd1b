#include "network/unique_code_requests.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "core/format.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"
#include "tabledb/dictionary/network.h"

namespace {

using enum NetMessageType;

class UniqueCodeRequests : public testing::Test {
 protected:
  // Asks the server from terminal 2 and gives its reply.
  UidRequest Ask(const UidRequest& request) {
    const std::size_t before = two.Received(TypeByte(kUidRequest)).size();
    two.Send(kToServer, EncodeUidRequest(request));
    EXPECT_TRUE(two.WaitForType(TypeByte(kUidRequest), before + 1));
    return *DecodeUidRequest(two.Received(TypeByte(kUidRequest)).back()->body());
  }

  int UsedBits(const UidCodeKey& key) const {
    const std::optional<std::string> bytes = ReadWholeFile(UidUsedCodesPath(key));
    int bits = 0;
    for (const char byte : bytes.value_or(std::string())) {
      bits += std::popcount(static_cast<unsigned char>(byte));
    }
    return bits;
  }

  NetworkSite server;
  ScriptedTerminal two{2};
  UidReaderSettings reader{.key = 12345};
};

TEST_F(UniqueCodeRequests, APrintedCodeIsFreeThenMarkedOnceThenUsed) {
  const std::optional<std::string> code = ComposeUidCode(
      {.day = GetLogicDate(), .store = GetStoreNumber(), .key = 12345}, kDefaultUidLayout);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->size(), 12u);
  EXPECT_THAT(*code, testing::MatchesRegex("[0-9]{12}"));

  UidCodeKey key;
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, *code, reader, key), kUidValid);
  EXPECT_EQ(key.sequence, 1);
  const std::string used_file = Format("temp/uid%05d.000", key.day_meal);
  EXPECT_EQ(UidUsedCodesPath(key), used_file);
  EXPECT_EQ(UsedBits(key), 0);
  // Marking is done by the flags that the server acts on, not the kind alone.
  EXPECT_EQ(VerifyUidCode(UidOperation::kMark, *code, reader, key), kUidValid);
  EXPECT_EQ(UsedBits(key), 1);
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, *code, reader, key), kUidUsed);
  EXPECT_EQ(VerifyUidCode(UidOperation::kMark, *code, reader, key), kUidUsed);
  EXPECT_EQ(UsedBits(key), 1);
  // Decoding alone asks nothing.
  EXPECT_EQ(VerifyUidCode(UidOperation::kDecodeOnly, *code, reader, key), kUidValid);
}

TEST_F(UniqueCodeRequests, TheCounterOfADayAndMealCountsOnFromItsStoredRow) {
  ASSERT_TRUE(two.connected());
  const UidRequest first =
      Ask({.flags = kUidCheck, .kind = kUidCounterKind, .key = {.day_meal = 77}});
  EXPECT_EQ(first.flags, kUidReply);
  EXPECT_EQ(first.key.day_meal, 77);
  EXPECT_EQ(first.key.sequence, 1);
  EXPECT_EQ(
      Ask({.flags = kUidCheck, .kind = kUidCounterKind, .key = {.day_meal = 77}}).key.sequence, 2);
  EXPECT_EQ(
      Ask({.flags = kUidCheck, .kind = kUidCounterKind, .key = {.day_meal = 78}}).key.sequence, 1);
  EXPECT_EQ(uidcount.FindByKey(77)->count, 2);
}

TEST_F(UniqueCodeRequests, AReservedCodeAnswersSevenUntilItIsReleased) {
  const UidCodeKey key{.day_meal = 9, .store = 2, .sequence = 40};
  EXPECT_EQ(Ask({.flags = kUidReserve, .kind = kUidReserve, .key = key}).result, kUidValid);
  EXPECT_EQ(Ask({.flags = kUidReserve, .kind = kUidReserve, .key = key}).result, kUidReserved);
  EXPECT_EQ(Ask({.flags = kUidCheck, .kind = kUidCheck, .key = key}).result, kUidReserved);
  EXPECT_FALSE(NetFileExists(UidUsedCodesPath(key))) << "not looked up";
  UidCodeKey other = key;
  other.sequence = 41;
  EXPECT_EQ(Ask({.flags = kUidCheck, .kind = kUidCheck, .key = other}).result, kUidValid);
  EXPECT_EQ(Ask({.flags = kUidRelease, .kind = kUidRelease, .key = key}).result, kUidValid);
  EXPECT_EQ(Ask({.flags = kUidCheck, .kind = kUidCheck, .key = key}).result, kUidValid);
}

TEST_F(UniqueCodeRequests, SequencesBeyondTheFirstPageAreMarkedInTheirOwnPage) {
  const UidCodeKey key{.day_meal = 12, .sequence = 40000, .issuer = 3};
  EXPECT_EQ(UidUsedBit(key, true), kUidValid);
  const std::string bytes = *ReadWholeFile("temp/uid00012.003");
  ASSERT_EQ(bytes.size(), 2u * 4096);
  EXPECT_EQ(bytes[4096 + 904], '\x01');
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 2 * 4096 - 1);
  // The first page, never written, reads as zeros.
  EXPECT_EQ(UidUsedBit({.day_meal = 12, .sequence = 8, .issuer = 3}, false), kUidValid);
  EXPECT_EQ(UidUsedBit(key, false), kUidUsed);
}

TEST_F(UniqueCodeRequests, ARegisterThatCannotBeOpenedAnswersEight) {
  ASSERT_TRUE(NetMakeDir("temp/uid00013.000"));
  EXPECT_EQ(UidUsedBit({.day_meal = 13, .sequence = 1}, false), kUidFileError);
  EXPECT_EQ(
      Ask({.flags = kUidMark, .kind = kUidMark, .key = {.day_meal = 13, .sequence = 1}}).result,
      kUidFileError);
}

}  // namespace
