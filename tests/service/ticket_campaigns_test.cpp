/*
 * Follows ticket campaigns through their day: a reply file is imported into the campaign tables,
 * texts are printed under documents by weight and limits, and a signed report sends the counts
 * back and starts them again. The tests share the global tables, the configuration keys and the
 * site's folder, and they call Import before printing and printing before the report. Printing has
 * a lasting effect, since it counts the document even when no text comes out. The last suite runs
 * the same steps against a second terminal that competes for the campaign lock.
 */
#include "service/ticket_campaigns.h"

#include <gmock/gmock.h>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "printing/print_job.h"
#include "service/ticket_campaign_report.h"
#include "support/device_site.h"
#include "support/network_site.h"
#include "support/rival_terminal.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/transaction.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kReceipt = 2;  // A sale document without a printed subtotal.

// The defaults are high enough that a limit takes effect only where a test sets one.
struct Campaign {
  int code;
  std::string text;
  int priority = 1;
  int count = 100;
  int daily_limit = 100;
  std::string extra;  // More members, as they stand.
};

// The value has to arrive already wrapped in its type, as Int and Text do. Nothing is escaped
// here, so a text with markup characters would change the structure of the reply.
std::string Member(std::string_view name, std::string_view value) {
  return "<member><name>" + std::string(name) + "</name><value>" + std::string(value) +
         "</value></member>";
}
std::string Int(int value) { return "<int>" + std::to_string(value) + "</int>"; }
std::string Text(std::string_view text) { return "<string>" + std::string(text) + "</string>"; }

// The reply of the campaign service, as its files have it.
std::string Reply(const std::vector<Campaign>& campaigns, std::string_view freetext = "News") {
  std::string data;
  for (const Campaign& c : campaigns) {
    // Extra members come last and may repeat one written before them. The tests rely on the later
    // value winning: a last_valid_date or print_mask in extra overrides the empty date or the 255
    // given here.
    data += "<value><struct>" + Member("code", Int(c.code)) + Member("text", Text(c.text)) +
            Member("Priority", Int(c.priority)) + Member("count", Int(c.count)) +
            Member("daily_limit", Int(c.daily_limit)) + Member("print_mask", Int(255)) +
            Member("hour_mask", Int(0)) + Member("last_valid_date", Text("")) + c.extra +
            "</struct></value>";
  }
  return "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct>" +
         Member("freetext", Text(freetext)) +
         Member("campaigns", "<array><data>" + data + "</data></array>") +
         "</struct></value></param></params></methodResponse>";
}

class TicketCampaigns : public DeviceSite {
 protected:
  const DayNumber kToday = DateToDayNumber({2026, 3, 14});  // The test clock's day.

  TicketCampaigns() {
    // The fixture sets up what a report needs: the day's row, the mode switched on, the
    // installation number that becomes its first parameter, and the key it is signed with.
    EXPECT_TRUE(gtrldata.Insert({.data = kToday}));
    EXPECT_TRUE(SetConfigInt("TCKACT", 1));
    EXPECT_TRUE(SetConfigInt("INSTNR", 4711));
    ProgramSettings.SetString(kTicketCampaignKeySetting, "shared-secret1");
  }
  // The settings outlive the fixture, so the key is taken out again before another test can sign
  // with it.
  ~TicketCampaigns() override { ProgramSettings.Remove(kTicketCampaignKeySetting); }

  // Goes through a file as the real import does. A test that imports a second reply while the
  // first name may still matter passes a different name.
  void Import(const std::string& reply, const std::string& name = "r1.rep") {
    site.Write("files/ticket/" + name, reply);
    ImportTicketCampaigns();
  }
  // The campaign text printed under one document, or empty.
  static std::string PrintedUnder(double total, int kind = kReceipt) {
    PrintJob job;
    PrintCampaignTicket(job, kind, total);
    std::vector<std::string> lines;
    for (const std::string& line : job.RenderTextLines()) {
      if (!StrIsBlank(line)) lines.push_back(StrTrim(line));
    }
    return Join(lines, "/");
  }
  std::vector<std::string> Printed(int documents, double total = 12.5) {
    std::vector<std::string> texts;
    for (int i = 0; i < documents; ++i) texts.push_back(PrintedUnder(total));
    return texts;
  }
  // A campaign without a row yields the state of an empty row, so this cannot tell whether a
  // campaign was deleted. The tests ask FindByKey for that.
  static CampaignState State(int code) { return ticket.RowOrEmpty(code).disabled; }
  SMLnode Report() {
    SMLnode report;
    EXPECT_TRUE(report.LoadFile(TicketCampaignReportPath(kToday)));
    return report;
  }
};

TEST_F(TicketCampaigns, PrioritiesThreeAndOnePrintAABAAndTheReportCountsThem) {
  Import(Reply({{.code = 1, .text = "A", .priority = 3}, {.code = 2, .text = "B", .priority = 1}}));
  EXPECT_FALSE(site.Has("files/ticket/r1.rep")) << "an imported reply is deleted";
  // The order follows from adding each priority to a running weight and taking the sum of 4 from
  // the winner. The weights 3/1 give A, 2/2 give A as the first, 1/3 give B and 4/0 give A. After
  // four documents both are back at 0.
  EXPECT_THAT(Printed(4), ElementsAre("A", "A", "B", "A"));

  ASSERT_TRUE(WriteTicketCampaignReport(kToday));
  const SMLnode report = Report();
  EXPECT_EQ(report.GetText("methodname"), "UpdateCampaignData");
  const SMLnode& params = *report.Find("params");
  // The parameters are read by position: installation number, date, document counters, campaigns
  // and signature.
  ASSERT_EQ(params.ChildCount(), 5);
  EXPECT_EQ(params.Child(0)->GetText("value.i4"), "4711");
  EXPECT_EQ(params.Child(1)->GetText("value.string"), "2026-03-14");
  const SMLnode& counters = *params.Child(2)->Find("value.array.data");
  // The counters are indexed by kind of document, so the four receipts stand at position 2 and the
  // other kinds keep their place with 0.
  EXPECT_EQ(counters.Child(kReceipt)->GetText("i4"), "4");
  EXPECT_EQ(counters.Child(0)->GetText("i4"), "0");
  const SMLnode& campaigns = *params.Child(3)->Find("value.array.data");
  ASSERT_EQ(campaigns.ChildCount(), 2);
  std::vector<std::pair<std::string, std::string>> counted;
  for (const SMLnode& value : campaigns) {
    // Inside a campaign's struct, the second member is what was printed and the third what
    // remains: 3 printed leaves 100 - 3 = 97.
    counted.emplace_back(value.Child(0)->Child(1)->GetText("value.i4"),
                         value.Child(0)->Child(2)->GetText("value.i4"));
  }
  EXPECT_THAT(counted, ElementsAre(std::pair("3", "97"), std::pair("1", "99")));

  // Signed with the shared key over every leaf of the parameters before the signature.
  SMLnode unsigned_params = params;
  const std::string signature = params.Child(4)->GetText("value.string");
  // The signature cannot cover itself, so it is removed from a copy before the value is computed
  // again. The nonce is read back from the report, as the signature is the nonce, a colon and 32
  // characters.
  static_cast<void>(unsigned_params.RemoveChildAt(4));
  const std::string nonce = signature.substr(0, signature.find(':'));
  EXPECT_EQ(nonce.size(), 16u);
  EXPECT_EQ(signature, TicketCampaignSignature(unsigned_params, nonce, "shared-secret1"));
  EXPECT_EQ(signature.size(), 16u + 1 + 32);
  EXPECT_EQ(site.Read(TicketCampaignReportPath(kToday)).find("shared-secret1"), std::string::npos);

  // The counts start again, once a day.
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 0);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 0);
  // The report moves the day's prints out of cur_count, while the remaining count stays reduced by
  // them.
  EXPECT_EQ(ticket.RowOrEmpty(1).count, 97);
  EXPECT_EQ(ticket.RowOrEmpty(1).din_prio, 0);
  // The weights start again from 0.
  EXPECT_THAT(Printed(4), ElementsAre("A", "A", "B", "A"));
  // A second report on the same day succeeds without writing or resetting anything, so the four
  // new documents stay counted.
  ASSERT_TRUE(WriteTicketCampaignReport(kToday));
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 4) << "the day's file is written already";
}

TEST_F(TicketCampaigns, AReportThatCannotBeSavedKeepsTheDaysCounts) {
  Import(Reply({{.code = 1, .text = "A", .count = 1}}));
  // With a count of 1 the campaign is used up by the first document. The second prints nothing but
  // is still counted, hence the 2 below.
  EXPECT_THAT(Printed(2), ElementsAre("A", ""));
  ASSERT_EQ(State(1), CampaignState::kFinished);
  // The day's file cannot be made: its folder is a file.
  std::filesystem::remove_all(site.path() / "files/ticket");
  site.Write("files/ticket", "in the way");
  EXPECT_FALSE(WriteTicketCampaignReport(kToday));
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 2);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 1);
  EXPECT_TRUE(ticket.FindByKey(1)) << "a finished campaign is deleted only once reported";

  // The obstacle goes before the key does, so this refusal can only come from the missing key. The
  // folder is not made again here; the successful report further down has to create it.
  std::filesystem::remove(site.path() / "files/ticket");
  ProgramSettings.Remove(kTicketCampaignKeySetting);
  EXPECT_FALSE(WriteTicketCampaignReport(kToday)) << "nothing is signed without the site's key";
  EXPECT_FALSE(site.Has(TicketCampaignReportPath(kToday).c_str()));
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 2);

  ProgramSettings.SetString(kTicketCampaignKeySetting, "another-key-14");
  EXPECT_TRUE(WriteTicketCampaignReport(kToday));
  EXPECT_FALSE(ticket.FindByKey(1)) << "reported, and gone";
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 0);
}

TEST_F(TicketCampaigns, AReportCutShortAtAnyWriteCountsTheDayOnce) {
  Import(Reply({{.code = 1, .text = "A"}}));
  EXPECT_THAT(Printed(3), ElementsAre("A", "A", "A"));
  // Gives documents and prints as "3/3". A damaged file yields "torn" rather than an assertion,
  // because a fatal assertion cannot be used in a function that returns a value.
  const auto reported = [this] {
    const SMLnode report = Report();
    const SMLnode* params = report.Find("params");
    if (params == nullptr || params->ChildCount() != 5) return std::string("torn");
    return params->Child(2)->Find("value.array.data")->Child(kReceipt)->GetText("i4") + "/" +
           params->Child(3)
               ->Find("value.array.data")
               ->Child(0)
               ->Child(0)
               ->Child(1)
               ->GetText("value.i4");
  };
  // Each round cuts the power one write later than the last, restarts and reports again. The loop
  // ends with the first round in which the report finishes before the cut.
  for (int step = 0;; ++step) {
    TestDisk disk;
    // The tables' files open on this disk, as at a start.
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(OpenDictionaryTables());
    ASSERT_EQ(CampaignDocumentCount(kReceipt), 3);
    disk.CutPowerAfter(step);
    const bool written = WriteTicketCampaignReport(kToday);
    if (!disk.power_is_cut()) {
      ASSERT_TRUE(written);
      EXPECT_EQ(reported(), "3/3");
      // Guards the test itself: if the report finished within the first few writes, hardly any cut
      // would have been tried.
      EXPECT_GT(step, 2);
      break;
    }
    // The step also selects which unfinished writes survive, so a failing round can be repeated
    // exactly.
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(OpenDictionaryTables());
    // Started again, the program reports the day: its counts once, and then from 0.
    ASSERT_TRUE(WriteTicketCampaignReport(kToday)) << "cut after " << step;
    EXPECT_EQ(reported(), "3/3") << "cut after " << step;
    EXPECT_EQ(CampaignDocumentCount(kReceipt), 0) << "cut after " << step;
    EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 0) << "cut after " << step;
    // Taking the 3 prints off twice, once before the cut and once after it, would leave 94.
    EXPECT_EQ(ticket.RowOrEmpty(1).count, 97) << "cut after " << step;

    // The day as it was before the report, for the next cut.
    std::filesystem::remove(site.path() / TicketCampaignReportPath(kToday));
    ASSERT_TRUE(SetTerminalConfigText("TCKCNT", "3", kReceipt));
    TicketCampaignRow row = ticket.RowOrEmpty(1);
    row.count = 100;
    row.cur_count = 3;
    ASSERT_TRUE(ticket.Update(row));
    // The next round opens the tables from their files again, so the restored row has to be stored
    // and not just held in memory.
    ASSERT_TRUE(ticket.Save());
  }
}

TEST_F(TicketCampaigns, AReplyWithoutAnAnswerChangesNothing) {
  Import(Reply({{.code = 1, .text = "A"}, {.code = 2, .text = "B"}}));
  Printed(1);
  // Two kinds of bad reply are tried: a good one broken off halfway, and a complete document that
  // carries a fault instead of campaigns.
  const std::string whole = Reply({{.code = 3, .text = "C"}});
  const std::string fault = "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>" +
                            Member("faultCode", Int(4)) + Member("faultString", Text("Too many")) +
                            "</struct></value></fault></methodResponse>";
  for (const std::string& bad : {whole.substr(0, whole.size() / 2), fault}) {
    Import(bad, "r2.rep");
    EXPECT_EQ(ticket.size(), 2) << bad;
    EXPECT_EQ(State(1), CampaignState::kActive);
    // One text line for each of the two campaigns, plus the free text, which is kept under code 0.
    EXPECT_EQ(tickettx.size(), 3);
    EXPECT_TRUE(site.Has("files/ticket/r2.rep")) << "kept until a whole answer comes";
  }
  Import(whole, "r2.rep");
  EXPECT_EQ(ticket.size(), 2) << "campaign 1 printed a ticket: kept until the report";
  EXPECT_EQ(State(1), CampaignState::kWithdrawn);
  EXPECT_FALSE(ticket.FindByKey(2)) << "nothing printed: deleted";
  EXPECT_EQ(State(3), CampaignState::kActive);
  EXPECT_FALSE(site.Has("files/ticket/r2.rep"));
}

TEST_F(TicketCampaigns, AnImportKeepsWhatWasPrintedAndTheOperatorsCensorship) {
  Import(Reply({{.code = 1, .text = "A"}}));
  Printed(2);
  // The row is read, changed in one member and written back, so that the printed count of 2 stays
  // in it.
  TicketCampaignRow row = *ticket.FindByKey(1);
  row.disabled = CampaignState::kCensored;
  ASSERT_TRUE(ticket.Update(row));
  Import(Reply({{.code = 1, .text = "A2", .priority = 5}}));
  row = *ticket.FindByKey(1);
  EXPECT_EQ(row.cur_count, 2);
  EXPECT_EQ(row.priority, 5);
  EXPECT_EQ(row.disabled, CampaignState::kCensored);
  EXPECT_EQ(PrintedUnder(10), "") << "a censored campaign prints nothing";
}

TEST_F(TicketCampaigns, TextsAreCutAndKeepTheEuroAndPicturesAreKeptOnlyForBitmaps) {
  // The picture is told by its content: data that starts with BM is kept, while campaign 2's is
  // dropped without a file and with has_image at 0.
  const std::string bitmap = Base64Encode(std::string("BM") + std::string(60, '\x01'));
  Import(Reply({{.code = 1,
                 .text = std::string(70, 'x') + "\r\nPague 5 \xE2\x82\xAC \xE2\x98\x95!\n[bitmap]",
                 .extra = Member("image_content", Text(bitmap))},
                {.code = 2, .text = "B", .extra = Member("image_content", Text("R0lGOD"))}}));
  EXPECT_EQ(tickettx.RowOrEmpty(1, 1).text, std::string(55, 'x'));
  // The euro sign becomes the single byte 0x92. The other symbol has no counterpart and is left
  // out, with the space before it kept. The line break counts once although it is written as two
  // characters.
  EXPECT_EQ(tickettx.RowOrEmpty(1, 2).text, "Pague 5 \x92 !");
  EXPECT_EQ(tickettx.RowOrEmpty(0, 1).text, "News");
  EXPECT_EQ(ticket.RowOrEmpty(1).has_image, 1);
  EXPECT_TRUE(site.Has("temp/tck1.000"));
  EXPECT_EQ(ticket.RowOrEmpty(2).has_image, 0);
  EXPECT_FALSE(site.Has("temp/tck2.000"));

  PrintJob job;
  PrintCampaignTicket(job, kReceipt, 1);
  std::string bytes;
  for (const Bytes& chunk : job.chunks()) bytes.append(chunk.begin(), chunk.end());
  // The job carries the name of the picture file at the place of the [bitmap] line; the marker
  // itself must not reach the paper.
  EXPECT_NE(bytes.find("temp/tck1.000"), std::string::npos) << "the picture stands for its line";
  EXPECT_EQ(bytes.find("[bitmap]"), std::string::npos);

  // A reply without a picture for the campaign removes it.
  Import(Reply({{.code = 1, .text = "A"}}));
  EXPECT_FALSE(site.Has("temp/tck1.000"));
}

TEST_F(TicketCampaigns, WhichCampaignsTakePart) {
  // Equal weights: each once in every three documents.
  Import(Reply({{.code = 1, .text = "A", .priority = 0},
                {.code = 2, .text = "B", .priority = 0},
                {.code = 3, .text = "C", .priority = 0}}));
  EXPECT_THAT(Printed(6), ElementsAre("A", "B", "C", "A", "B", "C"));

  // The range is in cents and includes both ends: 5.00 and 10.00 print, 4.99 and 10.01 do not. The
  // first three campaigns are withdrawn by this reply, so nothing else fills the gap.
  Import(Reply({{.code = 4, .text = "D", .extra = Member("value_range", Text("500:1000"))}}));
  EXPECT_EQ(PrintedUnder(4.99), "");
  EXPECT_EQ(PrintedUnder(5.00), "D");
  EXPECT_EQ(PrintedUnder(10.00), "D");
  EXPECT_EQ(PrintedUnder(10.01), "");

  // A campaign past its last date finishes at the first document it would print on.
  Import(Reply({{.code = 5,
                 .text = "E",
                 .priority = 9,
                 .extra = Member("last_valid_date", Text("2026-03-13"))},
                {.code = 6, .text = "F"}}));
  // E has the higher priority and would be chosen first. It is found expired and finished, and the
  // same document goes on to F instead of staying empty.
  EXPECT_EQ(PrintedUnder(1), "F");
  EXPECT_EQ(State(5), CampaignState::kFinished);

  // The daily limit, and the kinds of document.
  Import(Reply({{.code = 7,
                 .text = "G",
                 .daily_limit = 1,
                 .extra = Member("print_mask", Int(1 << kReceipt))}}));
  // The mask 1 << 2 admits receipts only. The document of kind 3 must not use up the daily limit
  // of 1, or the first receipt after it would print nothing.
  EXPECT_EQ(PrintedUnder(1, kReceipt + 1), "");
  EXPECT_THAT(Printed(2), ElementsAre("G", ""));
}

TEST_F(TicketCampaigns, TheTablesAreOpenedWithTheSitesOthers) {
  // A table left out of the dictionary would never be read from its file at start.
  for (const tabela* table : {static_cast<tabela*>(&ticket), static_cast<tabela*>(&tickettx),
                              static_cast<tabela*>(&sensor), static_cast<tabela*>(&measure)}) {
    EXPECT_THAT(DictionaryTables(), testing::Contains(table)) << table->name();
  }
}

TEST_F(TicketCampaigns, WithTheModeOffNothingIsCountedPrintedReadOrWritten) {
  ASSERT_TRUE(SetConfigInt("TCKACT", 0));
  site.Write("files/ticket/r1.rep", Reply({{.code = 1, .text = "A"}}));
  ImportTicketCampaigns();
  EXPECT_EQ(ticket.size(), 0);
  EXPECT_TRUE(site.Has("files/ticket/r1.rep"));
  EXPECT_EQ(PrintedUnder(10), "");
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 0);
  // With the mode off there is nothing to report, and that counts as success, not as failure.
  EXPECT_TRUE(WriteTicketCampaignReport(kToday));
  EXPECT_FALSE(site.Has(TicketCampaignReportPath(kToday).c_str()));
}

// The same site as the server of a network, with terminal 2 on it.
class TicketCampaignsOfTwoTerminals : public TicketCampaigns {
 protected:
  TicketCampaignsOfTwoTerminals() { ServeOwnNetwork(); }
};

// Terminal 2 prints a document of the same kind under campaign A at the same moment: both
// documents and both tickets are counted.
TEST_F(TicketCampaignsOfTwoTerminals, DocumentsPrintedOnTwoTerminalsAtOnceAreAllCounted) {
  Import(Reply({{.code = 1, .text = "A"}}));
  TicketCampaignRow theirs = ticket.RowOrEmpty(1);
  theirs.cur_count += 1;
  const ConfigKeyRow their_count{.codigo = kReceipt, .tipo = "TCKCNT", .dscr = "1"};
  // The other terminal stores whole rows, not increments. The server therefore has to read the
  // rows again once it holds the lock: 1 from there plus its own 1 gives 2, while its older copy
  // would give 1.
  RivalTerminal two(std::string(kTicketCampaignsLock),
                    {PutRows(gtrlsc01, {their_count}), PutRows(ticket, {theirs})});

  EXPECT_EQ(PrintedUnder(12.5), "A");
  ASSERT_TRUE(two.Settled());
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 2);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 2);
}

// Terminal 2 counts a document while the server writes the day's report: the report waits for it
// and has it, and no count is left behind to be reported again.
TEST_F(TicketCampaignsOfTwoTerminals, ADocumentCountedDuringTheReportIsReportedOnce) {
  Import(Reply({{.code = 1, .text = "A"}}));
  EXPECT_EQ(PrintedUnder(12.5), "A");
  // "2" is the server's own document plus the one terminal 2 adds.
  const ConfigKeyRow their_count{.codigo = kReceipt, .tipo = "TCKCNT", .dscr = "2"};
  RivalTerminal two(std::string(kTicketCampaignsLock), {PutRows(gtrlsc01, {their_count})});

  ASSERT_TRUE(WriteTicketCampaignReport(kToday));
  ASSERT_TRUE(two.Settled());
  const SMLnode report = Report();
  const SMLnode* counters = report.Find("params")->Child(2)->Find("value.array.data");
  ASSERT_NE(counters, nullptr);
  EXPECT_EQ(counters->Child(kReceipt)->GetText("i4"), "2");
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 0);
}

// A document is counted with its close: a dropped close counts nothing; two copies of a stored one
// count twice. Terminal 2, asking for the lock meanwhile, is granted it only once the close is
// stored, behind the counts that it then reads.
TEST_F(TicketCampaignsOfTwoTerminals, ADocumentIsCountedOnlyWithItsStoredClose) {
  Import(Reply({{.code = 1, .text = "A"}}));
  {
    // The transaction is left without a Commit, so the counts are dropped with it and the lock is
    // given back.
    Transaction close;
    EXPECT_EQ(PrintedUnder(12.5), "A");
  }
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 0);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 0);
  EXPECT_TRUE(LockQueue(kTicketCampaignsLock).empty());

  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  const auto accept = TypeByte(NetMessageType::kAcceptLock);
  {
    Transaction close;
    EXPECT_EQ(PrintedUnder(12.5), "A");
    two.Send(kToServer, EncodeLockMessage(
                            {NetMessageType::kRequestLock, std::string(kTicketCampaignsLock), 0}));
    // Two entries are the server as holder and terminal 2 waiting behind it. Without this wait the
    // second copy could print before the request arrived, and the test would prove nothing about
    // the order.
    ASSERT_TRUE(WaitFor([] { return LockQueue(kTicketCampaignsLock).size() == 2; }));
    EXPECT_EQ(PrintedUnder(12.5), "A");
    EXPECT_TRUE(two.Received(accept).empty());
    ASSERT_TRUE(close.Commit());
  }
  EXPECT_EQ(CampaignDocumentCount(kReceipt), 2);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 2);
  ASSERT_TRUE(two.WaitForType(accept));
  const auto first = [&](std::uint8_t type) {
    return std::ranges::find_if(two.received(),
                                [&](const NetFramePtr& frame) { return frame->type() == type; });
  };
  // The position among the received frames is compared. If no transaction frame had come, the
  // search would give the end of the list, which is not before the grant, and the check would
  // fail.
  const auto stored = first(TypeByte(NetMessageType::kNetworkTransaction));
  const auto granted = first(accept);
  EXPECT_LT(stored, granted) << "the grant overtook the counts";
}

// Terminal 2 counts a document while the server takes in a reply: the printed count is kept.
TEST_F(TicketCampaignsOfTwoTerminals, AReplyTakenInWhileAnotherTerminalCountsKeepsItsCount) {
  Import(Reply({{.code = 1, .text = "A"}}));
  TicketCampaignRow theirs = ticket.RowOrEmpty(1);
  theirs.cur_count += 1;
  RivalTerminal two(std::string(kTicketCampaignsLock), {PutRows(ticket, {theirs})});

  // Terminal 2's row still carries the old count of 100. The import has to read that row under the
  // lock, keep its cur_count of 1 and set only the new 50.
  Import(Reply({{.code = 1, .text = "A", .count = 50}}), "r2.rep");
  ASSERT_TRUE(two.Settled());
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 1);
  EXPECT_EQ(ticket.RowOrEmpty(1).count, 50);
}

}  // namespace
