/*
 * Sends print jobs and checks the spool files that appear in the temp folder of a temporary site.
 * A name such as i0101002 is made of the printer, the terminal and three digits of the sequence,
 * here 01, 01 and 002. Send follows the printer's redirections, takes the next sequence from
 * SpoolCounter and writes the file, or waits for the commit when a transaction is open.
 * FindNextSpoolNumber sets the counter from the files already there, and SettlePrintedSpoolFiles
 * removes jobs that were printed before.
 */
#include "printing/print_job_send.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/print_job_checksum.h"
#include "printing/spool_file.h"
#include "support/temporary_site.h"
#include "tabledb/transaction.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class PrintJobSend : public testing::Test {
 protected:
  // Printers 1 to 5; printer 3 redirected to 5 and 5 back to 3; printer 4 switched off.
  PrintJobSend() {
    // The terminal number goes into names and sequences, so it is set before FindNextSpoolNumber
    // looks for this terminal's files; the configuration file must exist before LoadDeviceConfig
    // reads it.
    ApplyTerminalSettings(1);
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n"
               "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n"
               "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nSTATUS=3\r\nREDIREC=1\r\n\r\n"
               "[01010003]\r\nDEV_ID=0x01010001\r\nSTATUS=3\r\nREDIREC=5\r\n\r\n"
               "[01010004]\r\nDEV_ID=0x01010001\r\nSTATUS=1\r\n\r\n"
               "[01010005]\r\nDEV_ID=0x01010001\r\nSTATUS=3\r\nREDIREC=3\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
  }

  TemporarySite site;
};

TEST_F(PrintJobSend, WritesTheSpoolFileOfTheJob) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddLine("AB");
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(1, nullptr);

  const std::string file = site.Read("temp/i0101002.000");
  // 21 bytes of header, 16 of stream and 4 of checksum.
  ASSERT_EQ(file.size(), 41u);
  const Bytes bytes(file.begin(), file.end());
  // The stream is a row of chunks, each after its length in two bytes, low byte first. 04 00 comes
  // before the four start codes, 05 00 before the line with AB (41 42) and its Line Feed 87, and
  // 01 00 before End Document, 8D.
  EXPECT_THAT(Bytes(bytes.begin() + 21, bytes.end() - 4),
              ElementsAre(0x04, 0x00, 0x8C, 0x81, 0x85, 0x83, 0x05, 0x00, 0x00, 0x02, 0x41, 0x42,
                          0x87, 0x01, 0x00, 0x8D));
  // The checksum covers what precedes it: 41 - 4 = 37 bytes.
  const Bytes checksum = ByteWriter().U32(PrintJobChecksum(ByteSpan(bytes).first(37))).Take();
  EXPECT_THAT(Bytes(bytes.end() - 4, bytes.end()), ElementsAreArray(checksum));
  // The job keeps its own sequence, and names the printer that took it.
  EXPECT_EQ(job.settings.spool_sequence, 0);
  EXPECT_EQ(job.settings.printer, 1);

  // The next start goes on after the highest sequence on disk.
  SpoolCounter = 77;
  FindNextSpoolNumber();
  // Sequences go up by two, so file 002 was counter 1 and the next is 2; the 77 is overwritten.
  EXPECT_EQ(SpoolCounter, 2);
}

TEST_F(PrintJobSend, FollowsRedirectionsAndEndsACycle) {
  // Printer 2 passes to 1, the switched-off 4 gives 0, the loop from 3 to 5 and back ends where it
  // began, and 9, which is not configured, comes back unchanged.
  EXPECT_EQ(ResolvePrinterRedirection(2), 1);
  EXPECT_EQ(ResolvePrinterRedirection(4), 0);
  EXPECT_EQ(ResolvePrinterRedirection(3), 3);
  EXPECT_EQ(ResolvePrinterRedirection(9), 9);
  EXPECT_EQ(GetPrinterRedirect(0), 0);

  PrintJob job;
  job.AddLine("Soup");
  job.Send(2, nullptr);
  EXPECT_TRUE(site.Has("temp/i0101002.000"));
  job.Send(4, nullptr);  // Switched off: nothing is sent.
  job.Send(9, nullptr);  // No such printer.
  EXPECT_EQ(NetListDirectory("temp\\i*.000").size(), 1u);
}

TEST_F(PrintJobSend, MakesEvenSequencesBehindTheTerminalOrNoneWithoutTheSpool) {
  ApplyTerminalSettings(2);
  SpoolCounter = 500;
  // Terminal 2 has the sequences from 2000. The last three digits of the doubled counter are
  // added: 500 gives 1000, hence 000 and 2000.
  EXPECT_EQ(NextSpoolSequence(), 2000);
  EXPECT_EQ(NextSpoolSequence(), 2002);

  site.Write("temp/i0102998.000", "");
  site.Write("temp/i0301042.000", "");  // Another terminal's.
  SpoolCounter = 1;
  // Counts from 998 of terminal 2, so 998 / 2 + 1 = 500; the file of terminal 1 is passed over, as
  // its 042 would give 22.
  FindNextSpoolNumber();
  // After counter digits 998 the sequences begin again at 000.
  EXPECT_EQ(SpoolCounter, 500);
}

TEST_F(PrintJobSend, GoesOnAfterTheNewestSequenceWhenTheyCameRoundAndSkipsNamesInUse) {
  // Two jobs waiting from before the sequences came round, two from after.
  for (const char* name : {"i0101996", "i0101998", "i0101000", "i0101002"}) {
    site.Write(Format("temp/%s.000", name), name);
  }
  // The highest number, 998, would give counter 500. But 000 and 002 are the newer files, so the
  // counter becomes 2 and the next sequence 1004.
  FindNextSpoolNumber();
  EXPECT_EQ(SpoolCounter, 2);

  site.Write("temp/i0101005.000", "kept");  // A printed job of sequence 1004, kept.
  PrintJob job;
  job.AddLine("Soup");
  // Sequence 1004 is skipped because its kept copy holds the name 1005, so the two jobs take 1006
  // and 1008.
  job.Send(1, nullptr);
  job.Send(1, nullptr);
  EXPECT_EQ(site.Read("temp/i0101000.000"), "i0101000");
  EXPECT_EQ(site.Read("temp/i0101002.000"), "i0101002");
  EXPECT_FALSE(site.Has("temp/i0101004.000"));
  EXPECT_TRUE(ReadSpoolFile("temp\\i0101006.000"));
  EXPECT_TRUE(ReadSpoolFile("temp\\i0101008.000"));
}

TEST_F(PrintJobSend, InsideATransactionTheJobIsSpooledOnlyOnceTheTransactionIsStored) {
  PrintJob job;
  job.AddLine("Soup");
  {
    // Goes out of scope without Commit, so its job is thrown away.
    Transaction dropped;
    job.Send(1, nullptr);
    EXPECT_TRUE(NetListDirectory("temp\\i01*").empty());
  }
  EXPECT_TRUE(NetListDirectory("temp\\i01*").empty());

  Transaction stored;
  job.Send(1, nullptr);
  EXPECT_TRUE(NetListDirectory("temp\\i01*").empty());
  ASSERT_TRUE(stored.Commit());
  // The number is 004 because the dropped job had already used up 1002.
  EXPECT_THAT(NetListDirectory("temp\\i01*"), ElementsAre("temp\\i0101004.000"));
  EXPECT_TRUE(ReadSpoolFile("temp\\i0101004.000"));
}

TEST_F(PrintJobSend, AtStartAJobThatWasPrintedBeforeTheJournalWroteItAgainIsDropped) {
  PrintJob job;
  job.AddLine("Soup");
  // Two different contents: stream is what waits in the spool, other stands for an earlier job
  // under the same sequence.
  const Bytes stream = job.Serialize();
  job.AddLine("Bread");
  const Bytes other = job.Serialize();
  // Printed; never printed; its slot marked by the same sequence's job of an earlier round; the
  // kept copy of a printed job; another terminal's, printed.
  struct Spooled {
    SpoolName spool;
    std::optional<Bytes> printed;
  };
  for (const Spooled& spooled :
       {Spooled{{1, 1002}, stream}, Spooled{{1, 1004}, {}}, Spooled{{1, 1006}, other},
        Spooled{{1, 1009}, stream}, Spooled{{1, 2002}, stream}}) {
    // Writes the job and marks it printed; the file is then written again below, the state that a
    // replayed journal leaves.
    if (spooled.printed) {
      ASSERT_TRUE(WriteSpoolFile(*spooled.printed, spooled.spool));
      MarkSpoolFilePrinted(spooled.spool.printer, static_cast<int>(spooled.spool.sequence));
    }
    ASSERT_TRUE(WriteSpoolFile(stream, spooled.spool));
  }

  // Drops 1002 alone, where the mark belongs to the same bytes. 1004 has no mark, 1006 has one for
  // other contents, 1009 is odd and so a kept copy, and 2002 belongs to terminal 2.
  SettlePrintedSpoolFiles();
  // Terminal 2's job waits for terminal 2.
  EXPECT_THAT(NetListDirectory("temp\\i01*.000"),
              ElementsAre("temp\\i0101004.000", "temp\\i0101006.000", "temp\\i0101009.000",
                          "temp\\i0102002.000"));
  EXPECT_EQ(ReadSpoolFile("temp\\i0101004.000"), stream);
}

TEST_F(PrintJobSend, WritesNoSpoolFileWhenTheReceivingTerminalDoesOrTheSpoolIsOff) {
  PrintJob job;
  job.AddLine("Soup");
  ProgramSettings.SetInt("LURVEX", 1);
  job.Send(1, nullptr);
  // ProgramSettings outlives the test, so the setting is put back before the check.
  ProgramSettings.SetInt("LURVEX", 0);
  EXPECT_TRUE(NetListDirectory("temp\\i*.000").empty());
}

}  // namespace

namespace {

TEST_F(PrintJobSend, WritesThePrintAuditWithTheJobsLines) {
  std::vector<std::string> log;
  AddLogTarget({.levels = {{LogClass::kControl, 2}},
                .write = [&log](std::string_view line) { log.emplace_back(line); }});
  PrintJob job;
  job.AddLine("Soup");
  job.Send(2, nullptr);

  // One line for the start, one for the text Soup and one for the end. The start names both
  // printers: the job sent to 2, Kitchen, went to 1, Bar.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_THAT(log[0], testing::HasSubstr("[AUTO] PRINT_START, pr_code:1, orig_pr_code:2, "
                                         "emp_code:0, doc_type:OTHER [DESC] Print start, "
                                         "printer name:Bar, original printer name:Kitchen"));
  EXPECT_THAT(log[1], testing::HasSubstr("Soup"));
  EXPECT_THAT(log[2], testing::HasSubstr("[AUTO] PRINT_END, [DESC] Print end"));
}

}  // namespace
