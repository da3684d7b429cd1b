/*
 * Checks how serial settings become termios flags, first on a bare structure through
 * ApplySerialSettings and then through OpenSerialLine on a pseudo-terminal, so no serial hardware
 * is needed. The fixture holds the master side open and gives the tests the path of the other
 * side. OpenSerialLine works on that path, and Settings reads back what it left there. Refusals
 * come back as a null line with an error text.
 */
#include "platform/serial_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "platform/descriptor.h"

namespace {

// A pseudo-terminal whose settings the test reads from the side that the line opens.
class PseudoTerminal : public testing::Test {
 protected:
  // When a step fails, path_ stays empty, and the tests check that first, because a constructor
  // cannot stop a test with ASSERT. grantpt and unlockpt must succeed before the other side can be
  // opened.
  PseudoTerminal() {
    master_ = platform::Descriptor(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master_.number() < 0 || ::grantpt(master_.number()) != 0 ||
        ::unlockpt(master_.number()) != 0) {
      return;
    }
    path_ = ::ptsname(master_.number());
  }

  // Opens the terminal side again, which works because termios settings belong to the terminal and
  // not to one descriptor. O_NOCTTY keeps it from becoming the test's controlling terminal.
  termios Settings() const {
    termios settings{};
    const platform::Descriptor terminal(::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    EXPECT_EQ(::tcgetattr(terminal.number(), &settings), 0);
    return settings;
  }

  platform::Descriptor master_;
  std::string path_;
};

TEST(SerialLineSettings, SetTheFrameAndTheFlowControl) {
  struct Case {
    platform::SerialSettings settings;
    // The expected bits of each flag group; 0 means that the group must be clear.
    tcflag_t size, parity, stop, rts_cts, xon;
  };
  using platform::LineControl;
  using platform::SerialParity;
  const Case cases[] = {
      {{}, CS8, 0, 0, 0, 0},
      {{.data_bits = 7, .two_stop_bits = true, .parity = SerialParity::kEven},
       CS7,
       PARENB,
       CSTOPB,
       0,
       0},
      {{.data_bits = 5, .parity = SerialParity::kOdd, .rts = LineControl::kHandshake},
       CS5,
       PARENB | PARODD,
       0,
       CRTSCTS,
       0},
      {{.data_bits = 6, .parity = SerialParity::kSpace, .xon_xoff = true},
       CS6,
       PARENB | CMSPAR,
       0,
       0,
       IXON | IXOFF},
      {{.parity = SerialParity::kMark}, CS8, PARENB | PARODD | CMSPAR, 0, 0, 0},
  };
  for (const Case& c : cases) {
    termios line{};
    line.c_cflag = CRTSCTS | CSTOPB | PARENB;  // Left over from an earlier use.
    ASSERT_TRUE(platform::ApplySerialSettings(c.settings, line));
    EXPECT_EQ(line.c_cflag & CSIZE, c.size);
    // Compares the whole parity group, so a wrong kind shows up too: mark parity is PARENB, PARODD
    // and CMSPAR together, space parity the same without PARODD.
    EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
    EXPECT_EQ(line.c_cflag & CSTOPB, c.stop);
    EXPECT_EQ(line.c_cflag & CRTSCTS, c.rts_cts);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), c.xon);
    EXPECT_EQ(line.c_lflag & (ECHO | ICANON), 0u);
  }
  // termios has no speed constant for 14400, so the settings are refused.
  termios line{};
  EXPECT_FALSE(platform::ApplySerialSettings({.bits_per_second = 14400}, line));
}

// A pseudo-terminal keeps 8 bits and no parity whatever it is told, but keeps the rest.
TEST_F(PseudoTerminal, TheLineTakesTheSpeedAndTheFlowControlOfItsSettings) {
  ASSERT_FALSE(path_.empty());
  const platform::SerialOpening opening =
      platform::OpenSerialLine(path_, {.bits_per_second = 19200,
                                       .two_stop_bits = true,
                                       .xon_xoff = true,
                                       .dtr = platform::LineControl::kOff,
                                       .rts = platform::LineControl::kOff});
  ASSERT_NE(opening.line, nullptr) << opening.error;
  const termios settings = Settings();
  EXPECT_EQ(::cfgetospeed(&settings), B19200);
  EXPECT_NE(settings.c_cflag & CSTOPB, 0u);
  EXPECT_NE(settings.c_iflag & IXON, 0u);
  EXPECT_EQ(settings.c_lflag & (ECHO | ICANON), 0u);

  // Without modem lines, CTS and DSR read as on.
  const platform::ModemSignals signals = opening.line->Signals();
  EXPECT_TRUE(signals.cts);
  EXPECT_TRUE(signals.dsr);
}

TEST_F(PseudoTerminal, ARateThatTheLineDoesNotOfferAndAMissingPortAreRefused) {
  ASSERT_FALSE(path_.empty());
  const platform::SerialOpening odd = platform::OpenSerialLine(path_, {.bits_per_second = 14400});
  EXPECT_EQ(odd.line, nullptr);
  EXPECT_THAT(odd.error, testing::HasSubstr("speed"));

  const platform::SerialOpening missing = platform::OpenSerialLine("/dev/no-such-line", {});
  EXPECT_EQ(missing.line, nullptr);
  EXPECT_THAT(missing.error, testing::HasSubstr("/dev/no-such-line"));
  EXPECT_THAT(platform::OpenSerialLine("LPT1", {}).error, testing::HasSubstr("LPT1"));
}

}  // namespace
