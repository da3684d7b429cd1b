#include "network/unique_code_requests.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "core/format.h"
#include "core/scheduler.h"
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

// Here the server's replies come while the request waits, as they do on another terminal: they
// are handed in by a task that runs in that wait, in the order given, and the server keeps still.
TEST_F(UniqueCodeRequests, ARequestTakesOnlyTheReplyThatAnswersIt) {
  const std::optional<std::string> code = ComposeUidCode(
      {.day = GetLogicDate(), .store = GetStoreNumber(), .key = 12345}, kDefaultUidLayout);
  ASSERT_TRUE(code);
  UidCodeKey key;
  ASSERT_EQ(VerifyUidCode(UidOperation::kDecodeOnly, *code, reader, key), kUidValid);
  UidCodeKey other = key;
  other.sequence += 1;

  std::vector<UidRequest> replies;
  SchedulerTask server(
      "server",
      [&] {
        if (replies.empty()) return false;
        const Bytes body = EncodeUidRequest(replies.front());
        replies.erase(replies.begin());
        HandleUidRequest({.body = body, .source = kServerTerminal});
        return true;
      },
      TaskFlag::kUrgent, 10);
  ASSERT_TRUE(SetNetHandler(kUidRequest, [](const NetMessage& message) {
    if (DecodeUidRequest(message.body)->flags == kUidReply) HandleUidRequest(message);
  }));
  // A late "used" for another code and a counter reply, then the answer to this check.
  replies = {{.kind = kUidCheck, .result = kUidUsed, .key = other},
             {.kind = kUidCounterKind, .key = {.day_meal = key.day_meal, .sequence = 5}},
             {.kind = kUidCheck, .result = kUidValid, .key = key}};
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, *code, reader, key), kUidValid);
  // A counter request does not take a code's reply for its number.
  replies = {{.kind = kUidMark, .result = kUidValid, .key = key},
             {.kind = kUidCounterKind, .key = {.day_meal = key.day_meal, .sequence = 9}}};
  const std::optional<std::string> next = ComposeUidCode(
      {.day = GetLogicDate(), .store = GetStoreNumber(), .key = 12345}, kDefaultUidLayout);
  ASSERT_TRUE(next);
  UidCodeKey next_key;
  ASSERT_EQ(VerifyUidCode(UidOperation::kDecodeOnly, *next, reader, next_key), kUidValid);
  EXPECT_EQ(next_key.sequence, 9);
  // The mark reply left from before is not taken as the answer to a mark of this code: a silent
  // server gives no answer.
  EXPECT_EQ(VerifyUidCode(UidOperation::kMark, *code, reader, key), kUidNoAnswer);
  EXPECT_TRUE(SetNetHandler(kUidRequest, HandleUidRequest));
}

}  // namespace
