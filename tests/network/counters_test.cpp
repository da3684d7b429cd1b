#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <random>

#include "core/clock.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "network/connected_map.h"
#include "network/counter_messages.h"
#include "network/document_counters.h"
#include "network/named_counters.h"
#include "network/signature_text.h"
#include "shop/document_series.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"
#include "support/signed_chain.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/transaction.h"

namespace {

using enum NetMessageType;

std::int32_t ValueOf(const NetFramePtr& frame) {
  return DecodeSerialNumberReply(frame->body())->value;
}

TEST(Counters, DocumentAndNamedCountersCountOnFromTheStoredValue) {
  NetworkSite server;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  const Bytes request = EncodeSerialNumberRequest({.increment = 1, .counter = 5, .series = "002"});
  two.Send(kToServer, request);
  two.Send(kToServer, request);
  ASSERT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), 2));
  const std::vector<NetFramePtr> replies = two.Received(TypeByte(kSerialNumberReply));
  EXPECT_EQ(ValueOf(replies[0]), 1);
  EXPECT_EQ(ValueOf(replies[1]), 2);
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 2);
  EXPECT_EQ(GetCounter(5, 0, nullptr, "002")->value, 2) << "increment 0 reads";
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 2);

  two.Send(kToServer, EncodeCounterV2Request({.increment = 1, .minimum = 120, .name = "gtrlmcli"}));
  ASSERT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), 3));
  EXPECT_EQ(ValueOf(two.Received(TypeByte(kSerialNumberReply)).back()), 121);
  EXPECT_NE(server.site.Read("files/data/counters.xml").find("121"), std::string::npos)
      << server.site.Read("files/data/counters.xml");
  EXPECT_EQ(GetV2Counter("gtrlmcli", 1, 100), 122u);

  // A file without counters gives way to the one that was being written.
  server.site.Write("files/data/counters.xml", "");
  server.site.Write("files/data/counters.xml~", "<counters><other>40</other></counters>");
  LoadNamedCounters();
  EXPECT_EQ(NamedCounters().at("other"), 40u);
  EXPECT_FALSE(server.site.Has("files/data/counters.xml~"));
}

// Terminal 2 adds a client as the server does, both with client 100 as the highest they know:
// the server's counter gives them two codes, and it answers to one spelling after a restart.
TEST(Counters, TwoTerminalsAddingAClientAtOnceGetTwoCodes) {
  NetworkSite server;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  ASSERT_TRUE(gtrlmcli.Insert({.code = 100, .name = "Ana"}));
  two.Send(kToServer,
           EncodeCounterV2Request({.increment = 1, .minimum = 100, .name = gtrlmcli.name()}));
  const int here = gtrlmcli.NewKey().value_or(0);
  ASSERT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), 1));
  const int there = ValueOf(two.Received(TypeByte(kSerialNumberReply)).back());
  EXPECT_THAT((std::set{here, there}), testing::ElementsAre(101, 102));

  EXPECT_EQ(GetV2Counter("Clients", 1, 100), 101u);
  LoadNamedCounters();
  EXPECT_EQ(GetV2Counter("Clients", 1, 0), 102u);
}

// The disk comes first: the site's files are opened on it.
struct ServerOnTestDisk {
  TestDisk disk;
  NetworkSite server;
};

// Terminal 2 asks the server for the next number of counter 5, series "002"; the reply's value.
std::int32_t NextFromTerminal(ScriptedTerminal& two, std::optional<FiscalDocRef> document = {},
                              std::string* signature = nullptr) {
  const std::size_t before = two.Received(TypeByte(kSerialNumberReply)).size();
  two.Send(kToServer, EncodeSerialNumberRequest(
                          {.increment = 1, .counter = 5, .series = "002", .document = document}));
  EXPECT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), before + 1));
  const SerialNumberReply reply =
      *DecodeSerialNumberReply(two.Received(TypeByte(kSerialNumberReply)).back()->body());
  if (signature) *signature = reply.signature;
  return reply.value;
}

TEST(Counters, ANumberIsAnsweredOnlyOnceTheServerHasStoredIt) {
  ServerOnTestDisk site;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  EXPECT_EQ(NextFromTerminal(two), 1);
  site.disk.FailAfter(0);
  EXPECT_EQ(NextFromTerminal(two), kCounterRefused) << "a number that could not be stored";
  EXPECT_EQ(NextFromTerminal(two), kCounterRefused);
  EXPECT_FALSE(GetCounter(5, 1, nullptr, "002")) << "refused on the server's own terminal too";
  bool told = false;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    told = told ||
           message->text == "The server could not store a new number: what needed it was not done.";
  }
  EXPECT_TRUE(told) << "the operator is told";
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 1);
  EXPECT_EQ(GetCounter(5, 0, nullptr, "002")->value, 1) << "a read is never refused";
  site.disk.Repair();
  {
    // The server's own document that is dropped frees its number.
    Transaction dropped;
    EXPECT_EQ(GetCounter(5, 1, nullptr, "002")->value, 2);
  }
  EXPECT_EQ(NextFromTerminal(two), 2);
  ASSERT_TRUE(doccounter.Open());
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 2) << "stored in the file";
  {
    // Another terminal's number is stored at once, whatever the server's own transaction does.
    Transaction dropped;
    EXPECT_EQ(GetCounter(5, 1, nullptr, "002")->value, 3);
    EXPECT_EQ(NextFromTerminal(two), 4);
  }
  EXPECT_EQ(NextFromTerminal(two), 5) << "4 was answered, and stays given";
}

TEST(Counters, ANamedCounterThatCannotBeSavedHandsOutNoKey) {
  ServerOnTestDisk site;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  ASSERT_TRUE(gtrlmcli.Insert({.code = 100, .name = "Ana"}));
  EXPECT_EQ(gtrlmcli.NewKey(), 101);
  site.disk.FailAfter(0);
  two.Send(kToServer,
           EncodeCounterV2Request({.increment = 1, .minimum = 100, .name = gtrlmcli.name()}));
  ASSERT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), 1));
  EXPECT_EQ(ValueOf(two.Received(TypeByte(kSerialNumberReply)).back()), kCounterRefused);
  EXPECT_FALSE(gtrlmcli.NewKey()) << "refused on the server's own terminal too";
  EXPECT_FALSE(GetV2Counter("brand new", 1, 7));
  bool told = false;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    told = told ||
           message->text == "The server could not store a new number: what needed it was not done.";
  }
  EXPECT_TRUE(told) << "the operator is told";

  // What was refused is handed out once the disk takes it.
  site.disk.Repair();
  EXPECT_EQ(gtrlmcli.NewKey(), 102);
  EXPECT_EQ(GetV2Counter("brand new", 1, 7), 8u);
  LoadNamedCountersFile();
  EXPECT_EQ(NamedCounters().at(ToLower(gtrlmcli.name())), 102u) << "and kept in the file";
}

// Requests while the disk fills up at random bytes or fails, each followed now and then by a power
// cut and a restart on what the disk kept: a number that was answered is never answered again, and
// the signed documents that were answered form one chain, numbered without a gap or a repeat.
TEST(Counters, ANumberAnsweredBeforeAPowerCutIsNeverGivenAgain) {
  ServerOnTestDisk site;
  CountryMask = CountryFeaturesOf("PT");
  ASSERT_TRUE(DrawSigningKey());
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
  ASSERT_TRUE(CheckpointJournal());

  std::mt19937 random(5);
  std::vector<FiscalDocRef> answered;
  int refused = 0;
  int cuts = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(Format("round %d", round));
    const int fault = static_cast<int>(random() % 3);
    if (fault == 1) site.disk.FillUpAfter(static_cast<std::int64_t>(random() % 256));
    if (fault == 2) site.disk.FailAfter(static_cast<int>(random() % 4));
    FiscalDocRef document{.invoice_date = "2026-03-14",
                          .system_entry_date = Format("2026-03-14T12:%02d:00", round),
                          .invoice_type = "FS",
                          .invoice_series = "002",
                          .gross_total = Format("%d.50", round)};
    std::string signature;
    const std::int32_t value = NextFromTerminal(two, document, &signature);
    if (value == kCounterRefused) {
      ++refused;
    } else {
      document.invoice_number = std::to_string(value);
      document.hash = signature;
      answered.push_back(document);
    }
    if (random() % 2 == 0) {
      ++cuts;
      // As the server starts: the tables from what the disk kept, then the counters from them.
      site.disk.RestartKeepingSome(static_cast<unsigned>(random()));
      ASSERT_TRUE(OpenDictionaryTables());
      PurgeOldDocumentCounters();
    } else {
      site.disk.Repair();
    }
  }
  EXPECT_GT(refused, 5);
  EXPECT_GT(cuts, 10);
  ASSERT_GT(answered.size(), 10u);
  ExpectUnbrokenSignedChain(answered, ".", site.server.site.path() / "verify");
  CountryMask = {};
}

// Without a key that can sign, a fiscal document gets no number: the close is refused, naming the
// key, and the next number is still free for the first document that is signed.
TEST(Counters, ADocumentThatCannotBeSignedIsNotNumbered) {
  NetworkSite server;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  const FiscalDocRef document{.invoice_date = "2026-03-14",
                              .system_entry_date = "2026-03-14T12:00:00",
                              .invoice_type = "FS",
                              .invoice_series = "002",
                              .gross_total = "4.50"};
  std::string answer;
  EXPECT_EQ(NextFromTerminal(two, document, &answer), kCounterUnsigned);
  EXPECT_EQ(answer, "config/signing-key.pem");
  FiscalDocRef own = document;
  EXPECT_FALSE(GetCounter(5, 1, &own, "002"));
  bool told = false;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    told = told || message->text.find("signing key config/signing-key.pem") != std::string::npos;
  }
  EXPECT_TRUE(told) << "the operator is told which key";
  EXPECT_FALSE(doccounter.FindByKey(5, std::string("002")));
  EXPECT_EQ(NextFromTerminal(two), 1) << "the number was not used up";
}

// Comments and blank lines may come before the date; after it, line i holds counter i.
TEST(Counters, OldSeriesCountersAreReadLineByLine) {
  NetworkSite server;
  server.site.Write("files/data/gtrltser.000", "; old counters\n\n14/3/2026\n5\n\n7\n0\n9\n");
  ImportOldSeriesCounters();
  const std::string series = GetDefaultDocumentSeries();
  EXPECT_EQ(doccounter.FindByKey(0, series)->value, 5);
  EXPECT_FALSE(doccounter.FindByKey(1, series)) << "a blank line";
  EXPECT_EQ(doccounter.FindByKey(2, series)->value, 7);
  EXPECT_FALSE(doccounter.FindByKey(3, series)) << "a value of 0";
  EXPECT_EQ(doccounter.FindByKey(4, series)->value, 9);
  EXPECT_EQ(doccounter.FindByKey(4, series)->date,
            DateToDayNumber({.year = 2026, .month = 3, .day = 14}));
  EXPECT_FALSE(server.site.Has("files/data/gtrltser.000"));
}

TEST(Counters, ProcessNumbersNeverFallBehindTheClock) {
  NetworkSite server;
  const std::int64_t floor = (Now() - kProcessNumberEpoch) / kProcessNumberStepSeconds;
  EXPECT_EQ(GetCounterForCurrentSeries(0, 1), floor);
  EXPECT_EQ(GetCounterForCurrentSeries(0, 1), floor + 1);
  EXPECT_EQ(ReadCounterForCurrentSeries(0), floor + 1);
}

TEST(SignatureText, ChainsOnlyAWholePreviousSignature) {
  const FiscalDocRef document{.invoice_date = "2026-03-14",
                              .system_entry_date = "2026-03-14T12:00:00",
                              .invoice_type = "FS",
                              .invoice_series = "001",
                              .invoice_number = "7",
                              .gross_total = "12.50"};
  EXPECT_EQ(BuildSignatureText(document, "none"), "2026-03-14;2026-03-14T12:00:00;FS 001/7;12.50;");
  const std::string previous(kSignatureLength, 'A');
  EXPECT_EQ(BuildSignatureText(document, previous),
            "2026-03-14;2026-03-14T12:00:00;FS 001/7;12.50;" + previous);
  EXPECT_EQ(SeriesFromOldCounterLine("12   none"), "none");
  EXPECT_EQ(SeriesFromOldCounterLine("12   garbage"), "none");
  EXPECT_EQ(SeriesFromOldCounterLine("3 " + previous), previous);
  // The fiscal record keeps its 312 bytes both ways.
  const Bytes record = EncodeFiscalRecord(document);
  ASSERT_EQ(record.size(), 312u);
  EXPECT_EQ(DecodeFiscalRecord(record)->gross_total, "12.50");
}

}  // namespace
