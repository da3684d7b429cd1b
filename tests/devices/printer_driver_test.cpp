/*
 * Runs a printer driver against a bench port and a real spool directory, with a printer class that
 * records its renders instead of producing printer codes. Jobs come in through Queue or as a
 * serialized message, Poll and PrintAll move them on, and the tests then look at the renders, the
 * two job lists, the spool files and the queued error messages. Setting the printer's state by
 * hand plays the port's reports. This covers copies, reprints, holding, redirection and recovery
 * from errors.
 */
#include "printing/printers/printer_driver.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/file.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "support/printer_bench.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Renders a copy as a line of its text, and leaves the copy on its way, as a real printer does.
class RecordingPrinter : public PrinterDriver {
 public:
  // Every line ends in a bar, so the one-line ticket "Doc 4" is recorded as "Doc 4|".
  void Render(const PrintJob& job, bool) override {
    std::string text;
    for (const std::string& line : job.RenderTextLines()) text += line + "|";
    rendered.push_back(text);
    // Busy leaves the copy unfinished until the state changes, which lets a test put an error
    // between the render and its completion.
    state = device_state::kBusy;
  }
  // A printer built without a port has no input, and its jobs then stay queued.
  bool HasOutput() const override { return input() != nullptr; }

  std::vector<std::string> rendered;
};

class PrinterSpool : public DeviceSite {
 protected:
  // A job as a terminal sends it: spooled under the sequence, then delivered.
  void Send(PrinterOnPort<RecordingPrinter>& bench, PrintJob job, int sequence) {
    job.settings.spool_sequence = sequence;
    const Bytes stream = job.Serialize();
    // The printer and the sequence make up the file name: printer 3 with sequence 1009 is
    // i0301009.000. A failed assertion here leaves Send, not the test that called it.
    ASSERT_TRUE(WriteSpoolFile(stream, {3, static_cast<std::uint32_t>(sequence)}));
    bench.printer->Message(stream);
  }

  std::vector<std::string> SpoolFiles() const { return NetListDirectory("temp\\i*.000"); }

  // Takes one message off the queue per call and gives an empty text when there is none, so a
  // second call shows whether anything more was reported.
  std::string Shown() {
    const std::optional<QueuedMessage> message = TakeQueuedMessage();
    return message ? message->text : std::string();
  }
};

TEST_F(PrinterSpool, PrintsBetweenOneAndTenCopies) {
  // The number asked for is brought into the range 1 to 10: 0 prints one copy, 3 prints three and
  // 25 prints ten.
  for (const auto& [asked, printed] : {std::pair{"0", 1u}, {"3", 3u}, {"25", 10u}}) {
    PrinterOnPort<RecordingPrinter> bench(3);
    bench.printer->settings.SetText("COPIAS", asked);
    bench.printer->Start();
    bench.Queue(Ticket({"Soup"}));
    bench.PrintAll();
    EXPECT_EQ(bench.printer->rendered.size(), printed) << asked;
  }
}

TEST_F(PrinterSpool, KeepsTheLastDocumentsForAReprintAcrossARestart) {
  {
    PrinterOnPort<RecordingPrinter> bench(3);
    bench.printer->settings.SetInt("BACKLOG", 2);
    bench.printer->Start();
    // The sequences are even, 1002 to 1010. A printed job is kept under the next odd number, so
    // with a backlog of 2 the files left are 1009 for Doc 4 and 1011 for Doc 5.
    for (int n = 1; n <= 5; ++n) Send(bench, Ticket({"Doc " + std::to_string(n)}), 1000 + 2 * n);
    bench.PrintAll();
    EXPECT_EQ(bench.printer->rendered.size(), 5u);
    EXPECT_THAT(SpoolFiles(), ElementsAre("temp\\i0301009.000", "temp\\i0301011.000"));
  }
  // A second driver on the same directory stands for the restart: it finds the two odd files and
  // takes them as kept, not as waiting.
  PrinterOnPort<RecordingPrinter> restarted(3);
  restarted.printer->settings.SetInt("BACKLOG", 2);
  restarted.printer->Start();
  EXPECT_EQ(restarted.printer->kept().size(), 2u);
  EXPECT_TRUE(restarted.printer->queue().empty());

  const Bytes reprint = ByteWriter().I32(6).I32(kReprintAll).Take();
  restarted.printer->Message(reprint);
  // A reprint turns kept jobs back into waiting ones, 1009 to 1008 and 1011 to 1010, and printing
  // them turns the names round again.
  EXPECT_THAT(SpoolFiles(), ElementsAre("temp\\i0301008.000", "temp\\i0301010.000"));
  restarted.PrintAll();
  EXPECT_THAT(restarted.printer->rendered, ElementsAre("Doc 4|", "Doc 5|"));
  EXPECT_THAT(SpoolFiles(), ElementsAre("temp\\i0301009.000", "temp\\i0301011.000"));
}

TEST_F(PrinterSpool, LoadsWaitingAndKeptJobsAndDropsADamagedFile) {
  const Bytes waiting = Ticket({"waiting"}).Serialize();
  const Bytes kept = Ticket({"kept"}).Serialize();
  // Even 124 loads as waiting and odd 125 as kept. 126 is even too, but its damage costs it both
  // its place in the queue and its file.
  ASSERT_TRUE(WriteSpoolFile(waiting, {3, 124}));
  ASSERT_TRUE(WriteSpoolFile(kept, {3, 125}));
  ASSERT_TRUE(WriteSpoolFile(kept, {3, 126}));
  site.Append("temp/i0300126.000", "x");  // Its checksum no longer matches.
  // This name fits the spool pattern but has no sequence number, so loading must neither read nor
  // delete it.
  site.Write("temp/i03odd.000", "left alone");

  PrinterOnPort<RecordingPrinter> bench(3);
  bench.printer->settings.SetInt("BACKLOG", 5);
  bench.printer->Start();

  ASSERT_EQ(bench.printer->queue().size(), 1u);
  EXPECT_EQ(bench.printer->queue()[0].settings.spool_sequence, 124);
  EXPECT_EQ(bench.printer->queue()[0].settings.printer, 3);
  ASSERT_EQ(bench.printer->kept().size(), 1u);
  EXPECT_EQ(bench.printer->kept()[0].settings.spool_sequence, 125);
  EXPECT_FALSE(site.Has("temp/i0300126.000"));
  EXPECT_TRUE(site.Has("temp/i03odd.000"));
}

TEST_F(PrinterSpool, HoldsKeepsIgnoresAndKeepsAQueueWithoutAPort) {
  PrinterOnPort<RecordingPrinter> bench(3);
  // With STATUS 2 the job is held in the queue, while with STATUS 1 it leaves the queue unrendered
  // and still goes to the backlog.
  bench.printer->settings.SetInt("STATUS", 2);
  bench.printer->settings.SetInt("BACKLOG", 1);
  bench.printer->Start();
  bench.Queue(Ticket({"Soup"}));
  EXPECT_TRUE(bench.printer->Poll());
  EXPECT_EQ(bench.printer->queue().size(), 1u);

  bench.printer->settings.SetInt("STATUS", 1);
  bench.PrintAll();
  EXPECT_THAT(bench.printer->rendered, IsEmpty());
  EXPECT_EQ(bench.printer->kept().size(), 1u);

  PrinterOnPort<RecordingPrinter> unplugged(4, false);
  unplugged.printer->Start();
  unplugged.Queue(Ticket({"Soup"}));
  unplugged.PrintAll();
  EXPECT_EQ(unplugged.printer->queue().size(), 1u);
  EXPECT_EQ(Shown(), "Printer Kitchen not responding. Error: Printer not ready");
  // PrintAll reports the missing port once, however often it polls.
  EXPECT_EQ(Shown(), "");
}

TEST_F(PrinterSpool, PrintsAShortJobAgainWholeAfterAPortError) {
  PrinterOnPort<RecordingPrinter> bench(3);
  bench.printer->Start();
  bench.Queue(Ticket({"Soup"}));
  bench.printer->Poll();
  ASSERT_EQ(bench.printer->rendered.size(), 1u);

  // The bits beside kLineError carry the cause, and cause 0 is reported as "Paper out".
  bench.printer->state = device_state::kLineError | 0;
  bench.printer->Poll();
  EXPECT_EQ(Shown(), "Printer Kitchen not responding. Error: Paper out");
  EXPECT_EQ(device_state::Class(bench.printer->state), 3u);
  // The copy's end was marked at the port, then its rest discarded.
  ASSERT_EQ(bench.port->messages.size(), 2u);
  EXPECT_EQ(bench.port->messages[0][0], static_cast<std::uint8_t>(PortControl::kEndOfJob));
  EXPECT_EQ(bench.port->messages[1][0], static_cast<std::uint8_t>(PortControl::kDiscardOutput));
  bench.printer->Poll();
  EXPECT_EQ(Shown(), "");  // Once an episode.

  bench.printer->state = device_state::kReady;
  bench.PrintAll();
  // The second render is the whole ticket again: the copy cut off by the error did not count, so
  // the job had stayed in the queue.
  EXPECT_EQ(bench.printer->rendered.size(), 2u);
  EXPECT_TRUE(bench.printer->queue().empty());
}

TEST_F(PrinterSpool, CountsALongJobOnlyWhenItsCopyWentOut) {
  // The length is the point: a one-line ticket is rendered again after an error, but a job of 1200
  // lines is not once its copy was rendered.
  std::vector<std::string> lines(1200, "line");
  PrintJob long_job;
  long_job.AddCode(PrintJobCode::kStartDocument);
  for (const std::string& line : lines) long_job.AddLine(line);

  PrinterOnPort<RecordingPrinter> bench(3);
  bench.printer->Start();
  // The port is in error before the job comes: nothing went out, so it waits.
  bench.printer->state = device_state::kLineError | device_state::kCauseCannotOpen;
  bench.Queue(long_job);
  bench.printer->Poll();
  EXPECT_EQ(Shown(), "Printer Kitchen not responding. Error: Printer not ready");
  EXPECT_EQ(bench.printer->queue().size(), 1u);

  // Going back to ready also ends the error episode, so the next error is reported anew.
  bench.printer->state = device_state::kReady;
  bench.printer->Poll();
  EXPECT_EQ(bench.printer->rendered.size(), 1u);
  bench.printer->state = device_state::kLineError | device_state::kCauseNotReady;
  bench.printer->Poll();
  EXPECT_EQ(Shown(), "Printer Kitchen not responding. Error: Timeout");
  EXPECT_TRUE(bench.printer->queue().empty());
}

TEST_F(PrinterSpool, DropsAJobThatCannotBeReadAndSaysSo) {
  PrinterOnPort<RecordingPrinter> bench(3);
  bench.printer->Start();
  Bytes broken = Ticket({"Soup"}).Serialize();
  // Three missing bytes make the job unreadable, so it must be refused on arrival and not be
  // queued.
  broken.resize(broken.size() - 3);
  bench.printer->Message(broken);

  EXPECT_TRUE(bench.printer->queue().empty());
  EXPECT_EQ(Shown(), "Printer Kitchen not responding. Error: Invalid File");
}

TEST_F(PrinterSpool, PagesAnInvertedCopyAndPrintsItsCopiesAsPages) {
  PrinterOnPort<RecordingPrinter> bench(3);
  for (const auto& [key, value] :
       {std::pair{"INVERTE", 1}, {"IMPCARD", 1}, {"PAGELINES", 4}, {"COPIAS", 2}}) {
    bench.printer->settings.SetInt(key, value);
  }
  bench.printer->Start();
  // Two lines fit one page of four. Turned they read B, A, and the second copy follows in the same
  // render, where the copies test above gets one render per copy.
  bench.Queue(Ticket({"A", "B"}));
  bench.PrintAll();

  // One render carries both copies of the one page, turned.
  ASSERT_EQ(bench.printer->rendered.size(), 1u);
  EXPECT_EQ(bench.printer->rendered[0], "B|A|B|A|");
}

}  // namespace

namespace {

TEST_F(PrinterSpool, SendsEveryCopyToThePrinterItIsRedirectedTo) {
  WriteDeviceConfig(
      {"[CONNECTIONS]", "", "[01010005]", "DEV_ID=0x01010001", "NAME=Bar", "POSTO=1", ""});
  // The configuration must be loaded so that redirection to 5 can find device 01010005.
  ASSERT_TRUE(LoadDeviceConfig());
  PrinterOnPort<RecordingPrinter> bench(3);
  for (const auto& [key, value] : {std::pair{"STATUS", 3}, {"REDIREC", 5}, {"COPIAS", 2}}) {
    bench.printer->settings.SetInt(key, value);
  }
  bench.printer->Start();
  bench.Queue(Ticket({"Soup"}));
  bench.PrintAll();

  EXPECT_THAT(bench.printer->rendered, IsEmpty());
  // Printer 5 does not run here, so each copy waits for it in a spool file of its own.
  EXPECT_EQ(SpoolFiles().size(), 2u);
  // The name carries the target printer, 05, and not printer 3 that took the job.
  for (const std::string& file : SpoolFiles()) EXPECT_TRUE(file.starts_with("temp\\i05"));
}

}  // namespace

namespace {

TEST_F(PrinterSpool, PrintsItselfWhatARedirectionWouldSendBackToIt) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010003]", "DEV_ID=0x01010001", "NAME=Kitchen",
                     "POSTO=1", "STATUS=3", "REDIREC=5", "", "[01010005]", "DEV_ID=0x01010001",
                     "NAME=Bar", "POSTO=1", "STATUS=3", "REDIREC=3", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  PrinterOnPort<RecordingPrinter> bench(3);
  // The settings come from the loaded configuration, where 3 redirects to 5 and 5 back to 3.
  // Following both would send the job round without end, so printer 3 prints it.
  bench.printer->settings = *FindDeviceInfo(0x01010003);
  bench.printer->Start();
  bench.Queue(Ticket({"Soup"}));
  bench.PrintAll();

  EXPECT_EQ(bench.printer->rendered.size(), 1u);
  EXPECT_TRUE(bench.printer->queue().empty());
  EXPECT_TRUE(SpoolFiles().empty());
}

}  // namespace
