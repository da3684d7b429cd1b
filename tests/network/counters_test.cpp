#include <gtest/gtest.h>

#include "core/clock.h"
#include "network/connected_map.h"
#include "network/counter_messages.h"
#include "network/document_counters.h"
#include "network/named_counters.h"
#include "network/signature_text.h"
#include "network_site.h"
#include "scripted_terminal.h"
#include "support/test_disk.h"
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
  EXPECT_EQ(GetCounter(5, 0, nullptr, "002").value, 2) << "increment 0 reads";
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

// The disk comes first: the site's files are opened on it.
struct ServerOnTestDisk {
  TestDisk disk;
  NetworkSite server;
};

TEST(Counters, ANumberAnsweredWhileTheDiskIsFullIsNeverGivenAgain) {
  ServerOnTestDisk site;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  const Bytes request = EncodeSerialNumberRequest({.increment = 1, .counter = 5, .series = "002"});
  const auto next = [&] {
    const std::size_t before = two.Received(TypeByte(kSerialNumberReply)).size();
    two.Send(kToServer, request);
    EXPECT_TRUE(two.WaitForType(TypeByte(kSerialNumberReply), before + 1));
    return ValueOf(two.Received(TypeByte(kSerialNumberReply)).back());
  };
  EXPECT_EQ(next(), 1);
  site.disk.FailAfter(0);
  EXPECT_EQ(next(), 2);
  EXPECT_EQ(next(), 3) << "the number that could not be stored was given again";
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 1) << "the full disk kept nothing";
  EXPECT_EQ(GetCounter(5, 0, nullptr, "002").value, 3) << "a read sees what was given";
  site.disk.Repair();
  {
    // A document that is dropped frees its own number, and not the ones given before it.
    Transaction dropped;
    EXPECT_EQ(GetCounter(5, 1, nullptr, "002").value, 4);
  }
  EXPECT_EQ(next(), 4);
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 4);
  ASSERT_TRUE(doccounter.Open());
  EXPECT_EQ(doccounter.FindByKey(5, std::string("002"))->value, 4) << "stored in the file";
  EXPECT_EQ(next(), 5);
}

TEST(Counters, ProcessNumbersNeverFallBehindTheClock) {
  NetworkSite server;
  const std::int64_t floor = (Now() - kProcessNumberEpoch) / kProcessNumberStepSeconds;
  EXPECT_EQ(GetCounterForCurrentSeries(0, 1), floor);
  EXPECT_EQ(GetCounterForCurrentSeries(0, 1), floor + 1);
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
