// A server whose printer is gone for good still ends on a stop signal, and what it could not print
// waits in its spool for the next start.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "devices/device_message.h"
#include "network_printer.h"
#include "printing/print_job.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

constexpr std::string_view kTicket = "Soup for table 5";
// Relative to the temporary folder, not to the site; the name has to match printer 1 and sequence
// 1002 given to WriteSpoolFile below.
constexpr std::string_view kSpoolFile = "site/temp/i0101002.000";

TEST(PrinterShutdown, AStopSignalEndsTheServerWithItsPrinterGoneAndTheJobPrintsAtTheNextStart) {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  const std::string command = SourceFolder() + "/scripts/new-site " + site + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  NetworkPrinter printer;
  folder.Write("site/files/data/gtrldrvs.win", NetworkPrinterConfig(printer.port()));
  // The job is spooled before a server runs, so the first start already finds it waiting.
  InFolder(site, [] {
    PrintJob job;
    job.AddCode(PrintJobCode::kStartDocument);
    job.AddLine(kTicket);
    job.AddCode(PrintJobCode::kEndDocument);
    EXPECT_TRUE(WriteSpoolFile(job.Serialize(), {.printer = 1, .sequence = 1002}));
  });
  // Off before the start, so the first server never reaches its printer.
  printer.SwitchOff();
  const std::string net = FreeNetText();

  {
    RunningProgram server(site, {"1", net});
    ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(), 1) << server.output();
  }
  // Still spooled and nothing received: the job was neither lost nor printed.
  EXPECT_TRUE(folder.Has(std::string(kSpoolFile)));
  EXPECT_EQ(printer.Read(), "");

  printer.SwitchOn();
  RunningProgram server(site, {"1", net});
  ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();
  // 600 waits of 100 ms bound the loop to about 60 seconds; it ends sooner once the ticket
  // arrives.
  constexpr int kMostWaits = 600;
  constexpr int kWaitMs = 100;
  for (int wait = 0; printer.Read().find(kTicket) == std::string::npos && wait < kMostWaits;
       ++wait) {
    printer.WaitForMore(kWaitMs);
  }
  // Searches the same text again, so Read() has to keep what earlier calls returned.
  EXPECT_NE(printer.Read().find(kTicket), std::string::npos) << server.output();
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
  // Checked only after the exit, since the ticket can arrive before its spool file is removed.
  EXPECT_FALSE(folder.Has(std::string(kSpoolFile)));
}

}  // namespace
