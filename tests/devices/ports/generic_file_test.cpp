/*
 * Drives the file port through its fixture: the consumer writes into the pipe, polling moves the
 * bytes to the file, and the consumer's state tells whether they arrived. The tests cover
 * appending, a file that cannot be opened, and a disk that fails and recovers.
 */
#include "devices/ports/generic_file.h"

#include <gmock/gmock.h>

#include "port_fixture.h"
#include "support/test_disk.h"

namespace {

class GenericFile : public PortFixture<Device06030001> {
 protected:
  GenericFile() : PortFixture(kGenericFileType) {}
};

TEST_F(GenericFile, AppendsTheJobAfterWhatTheFileHeld) {
  EXPECT_EQ(port->settings.GetText("OUTPUTFILE"), "output.prn");
  EXPECT_EQ(port->settings.GetInt("RETRYTIME"), 30);
  site.Write("output.prn", "Earlier\n");
  port->Start();
  ASSERT_EQ(port->state, device_state::kReady);
  consumer->state = device_state::kBusy;
  Write("Soup\n");
  PollFor(30);
  // The consumer was set busy by hand, so ready here shows that the port reported the end of the
  // output.
  EXPECT_EQ(consumer_state(), device_state::kReady);
  EXPECT_TRUE(port->Stop(false));
  EXPECT_EQ(site.Read("output.prn"), "Earlier\nSoup\n");
}

TEST_F(GenericFile, AFileThatCannotBeOpenedLeavesThePortFailed) {
  Set("OUTPUTFILE", "no/such/folder/output.prn");
  port->Start();
  EXPECT_EQ(port->state, device_state::kFailed);
  Write("job");
  EXPECT_TRUE(port->Poll());
  // The count is of queued entries, not bytes: the three letters of the job are one entry, which a
  // failed port leaves in place.
  EXPECT_EQ(queued(), 1u);
}

TEST_F(GenericFile, ALostDiskIsTriedWithOneBlankPerRetryTime) {
  TestDisk disk;
  Set("RETRYTIME", "2");
  port->Start();
  disk.FailAfter(0);
  Write("lost");
  PollFor(50);
  ASSERT_EQ(consumer_state(), kNotDelivered);
  // The consumer reports it, and discards its copy to render it again.
  consumer->state = device_state::kReported | device_state::kCauseNotDelivered;
  port->Message(Bytes{101, 0});
  Write("copy");

  // The tries at 2 and 4 s fail; the repaired disk is tried again only at 6 s.
  PollFor(4500);
  disk.Repair();
  // 50 + 4500 + 1400 ms makes 5950 ms, just short of the third try at 6 s; the next 200 ms pass
  // it.
  PollFor(1400);
  EXPECT_NE(consumer_state(), device_state::kReady);
  PollFor(200);
  EXPECT_EQ(consumer_state(), device_state::kReady);
  PollFor(50);
  EXPECT_TRUE(port->Stop(false));
  // The blank is the one the successful try wrote. The discarded text never reaches the file.
  EXPECT_EQ(site.Read("output.prn"), " copy");
}

TEST_F(GenericFile, OtherMessagesAreIgnored) {
  port->Start();
  Write("kept");
  EXPECT_EQ(port->Message(Bytes{5, 0}), 0);
  EXPECT_EQ(queued(), 1u);
  EXPECT_FALSE(port->Stop(false));
}

}  // namespace
