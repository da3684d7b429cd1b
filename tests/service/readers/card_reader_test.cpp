#include "service/readers/card_reader.h"

#include <gmock/gmock.h>

#include "app/main_mode_loop.h"
#include "core/format.h"
#include "core/log.h"
#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "support/operator.h"
#include "support/wired_driver.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

// CardReaderDefaults fills an empty DriverInfo here, so readers built from it end a code at a line
// feed, keep digits only and time out after 200 ms.
DriverInfo Defaults() {
  DriverInfo info;
  CardReaderDefaults(info);
  return info;
}

class CardReader : public DeviceSite {
 protected:
  CardReader() { ClearCardRead(); }

  // Polls as the device task does, with the clock moving 10 ms a poll.
  template <typename Driver>
  void PollFor(WiredDriver<Driver>& reader, int milliseconds) {
    // The clock moves after the poll: 300 ms makes 30 polls, the first at 0 ms and the last at 290
    // ms, well past a 200 ms timeout.
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      reader->Poll();
      clock.AdvanceMs(10);
    }
  }
};

TEST_F(CardReader, CodesEndAtTheirTerminatorOrAfterTheSilence) {
  struct Case {
    std::string_view name;
    // Settings hold escapes as typed text, so "\\x0A" is four characters that the reader must turn
    // into one byte, while the bytes column holds the real control characters.
    std::string_view prefix_setting, terminator_setting;
    int numeric, timeout;
    std::string_view bytes;
    std::string_view code;
  };
  // In "A1B23#" the filter drops A and B, yet the # still ends the code although it is no digit.
  // In "\nx45\n" the first line feed finds nothing collected and is passed over, x is dropped, and
  // the second one ends 45.
  const Case cases[] = {
      {"defaults", "", "\\x0A", 1, 200, "123\n", "123"},
      {"letters with CR LF", "", "\\x0D\\x0A", 0, 200, "AB\r\n", "AB"},
      {"digits only, the terminator seen all the same", "", "#", 1, 0, "A1B23#", "123"},
      {"a terminator before any kept character ends nothing", "", "\\x0A", 1, 0, "\nx45\n", "45"},
      {"a backslash escaped", "", "\\\\", 0, 0, "7\\", "7"},
      {"silence alone", "", "", 1, 200, "987", "987"},
  };
  for (const Case& c : cases) {
    // Without this the code of the case before would still be ready and could hide a reader that
    // delivers nothing.
    ClearCardRead();
    DriverInfo info;
    info.SetText("PREFIX", c.prefix_setting);
    info.SetText("TERMSTR", c.terminator_setting);
    info.SetInt("NUMERIC", c.numeric);
    info.SetInt("TIMEOUT", c.timeout);
    WiredDriver<Device02020001> reader(info);
    reader.Send(c.bytes);
    PollFor(reader, 300);
    EXPECT_TRUE(CardReadReady()) << c.name;
    EXPECT_EQ(CardReadText(), c.code) << c.name;
    EXPECT_EQ(CardReadKind(), CardKind::kBarCode) << c.name;
  }
}

TEST_F(CardReader, WithoutATerminatorTheCodeWaitsForTheWholeTimeout) {
  DriverInfo info = Defaults();
  info.SetText("TERMSTR", "");
  WiredDriver<Device02010001> reader(info);
  reader.Send("42");
  reader->Poll();
  clock.AdvanceMs(190);
  reader->Poll();
  // The bytes were taken in at 0 ms, so at 190 ms the silence is still under the default 200 ms.
  // The next poll comes at 201 ms and ends the code.
  EXPECT_FALSE(CardReadReady());
  // The silence is measured on the coarse counter, a fifth of a millisecond.
  clock.AdvanceMs(11);
  reader->Poll();
  ASSERT_TRUE(CardReadReady());
  EXPECT_EQ(CardReadText(), "42");
  EXPECT_EQ(CardReadKind(), CardKind::kMagnetic);
}

TEST_F(CardReader, ACodeLongerThanTheBufferStartsOver) {
  WiredDriver<Device02020001> reader(Defaults());
  // The buffer takes 128 characters: after 128 fives the collecting starts again at zero, and the
  // two left over are what the terminator ends.
  std::string too_long(130, '5');
  too_long.push_back('\n');
  reader.Send(too_long);
  reader->Poll();
  EXPECT_EQ(CardReadText(), "55");
  // Exactly a buffer's worth wraps to nothing, and the terminator then ends nothing.
  ClearCardRead();
  std::string exactly(128, '6');
  exactly.push_back('\n');
  reader.Send(exactly);
  // Polling on past the timeout shows that silence does not deliver the wrapped code either.
  PollFor(reader, 300);
  EXPECT_FALSE(CardReadReady());
}

TEST_F(CardReader, AnInjectedCodeIsProcessedAsIfReadAndABadOneIsIgnored) {
  WiredDriver<Device02020001> reader(Defaults());
  ByteWriter message;
  // The message is a command byte, a 32-bit length and that many characters. It is handled at
  // once, with no poll needed.
  message.U8(Device02010000::kInjectCode).U32(3).Append(AsBytes("789"));
  reader->Message(message.Take());
  EXPECT_EQ(CardReadText(), "789");

  ClearCardRead();
  ByteWriter too_long;
  // The two bad messages fail differently: 500 exceeds the buffer as well as the one character
  // sent, while 5 would fit the buffer but only two characters follow.
  too_long.U8(Device02010000::kInjectCode).U32(500).Append(AsBytes("1"));
  reader->Message(too_long.Take());
  ByteWriter cut;
  cut.U8(Device02010000::kInjectCode).U32(5).Append(AsBytes("12"));
  reader->Message(cut.Take());
  EXPECT_FALSE(CardReadReady());
}

TEST_F(CardReader, ThePollTasksPauseAndResumeTheReadingOfItsPort) {
  WiredDriver<Device02020001> reader(Defaults());
  const std::uint8_t off[] = {kDeviceEventOff};
  const std::uint8_t on[] = {kDeviceEventOn};
  reader->Message(off);
  reader->Message(on);
  // The reader passes each event on to its port as a two-byte message, the command and a zero, in
  // the order received.
  EXPECT_THAT(
      reader.port->messages,
      testing::ElementsAre(Bytes{static_cast<std::uint8_t>(PortControl::kStopReading), 0},
                           Bytes{static_cast<std::uint8_t>(PortControl::kResumeReading), 0}));
}

TEST_F(CardReader, DefaultsGoOnlyToAReaderWithoutATimeoutAndOldSettingsKeepTheirMode) {
  DriverInfo kept;
  // A timeout already present marks the settings as configured, so the defaults leave them all
  // alone, even the missing CARD_MODE.
  kept.SetInt("TIMEOUT", 50);
  kept.SetText("TERMSTR", "\\x0D");
  CardReaderDefaults(kept);
  EXPECT_EQ(kept.GetText("TERMSTR"), "\\x0D");
  EXPECT_FALSE(kept.Has("CARD_MODE"));

  const DriverInfo fresh = Defaults();
  EXPECT_EQ(fresh.GetText("TERMSTR"), "\\x0A");
  EXPECT_EQ(fresh.GetInt("NUMERIC"), 1);
  EXPECT_EQ(fresh.GetInt("TIMEOUT"), 200);
  EXPECT_FALSE(fresh.Has("FORMAT"));

  // With no CARD_MODE stored, the old flag alone decides the mode.
  for (const auto& [key, mode] : {std::pair{"UIDCHECK", CardMode::kAccessControl},
                                  std::pair{"UIDBEVCHK", CardMode::kBeverage}}) {
    DriverInfo old;
    old.SetInt(key, 1);
    WiredDriver<Device02020001> reader(old);
    EXPECT_EQ(reader->mode(), mode) << key;
  }
  DriverInfo with_mode;
  // A stored CARD_MODE wins over the old flag: 3 gives tables although UIDCHECK is set.
  with_mode.SetInt("CARD_MODE", 3);
  with_mode.SetInt("UIDCHECK", 1);
  EXPECT_EQ(WiredDriver<Device02020001>(with_mode)->mode(), CardMode::kTables);
}

TEST_F(CardReader, TheSeriesOfUniqueCodesIsTakenAtTheStart) {
  DriverInfo info = Defaults();
  info.SetText("UIDCODE", "987654321012");
  info.SetInt("UIDVALIDITY", 4);
  info.SetInt("CARD_MODE", 1);
  WiredDriver<Device02020001> access(info);
  // The key needs 64 bits, as 987654321012 is far beyond the 32-bit limit of 4294967295.
  EXPECT_EQ(access->uid_series().key, 987654321012u);
  EXPECT_EQ(access->uid_series().layout, "C557D0");
  EXPECT_EQ(access->uid_series().tolerance_days, 4);
  EXPECT_TRUE(access->uid_series().check_store);
  EXPECT_TRUE(access->uid_series().check_item);

  // In mode 2 neither store nor item is checked, and a FORMAT in the settings replaces the layout
  // used when there is none.
  info.SetInt("CARD_MODE", 2);
  info.SetText("FORMAT", "D557D0");
  WiredDriver<Device02020001> beverage(info);
  EXPECT_EQ(beverage->uid_series().layout, "D557D0");
  EXPECT_FALSE(beverage->uid_series().check_store);
  EXPECT_FALSE(beverage->uid_series().check_item);
}

TEST_F(CardReader, ReadsAreLoggedByLengthOnly) {
  // Static because the log target stays registered after the test ends and would otherwise write
  // to a destroyed vector.
  static std::vector<std::string> lines;
  AddLogTarget({.levels = {{LogClass::kGui, 3}},
                .write = [](std::string_view line) { lines.emplace_back(line); }});
  WiredDriver<Device02010001> reader(Defaults());
  reader.Send("4711\n");
  reader->Poll();
  EXPECT_EQ(CardReadText(), "4711");
  ASSERT_THAT(lines, testing::Contains(testing::HasSubstr("card read: 4 characters (4 -1)")));
  EXPECT_THAT(lines, testing::Each(testing::Not(testing::HasSubstr("4711"))));
}

TEST_F(CardReader, ABarCodeReadLogsInTheEmployeeWhoseCardItIs) {
  // The card number equals the digits left of "A1B23" once the letters are filtered out, which is
  // how the read finds this employee.
  gtrlmemp.Insert({.code = 30, .name = "Tomas", .card_number = 123});
  for (int mode = 1; mode <= 6; ++mode) {
    EXPECT_TRUE(SetTerminalConfigInt(Format("OPC%d", mode), 3));
  }
  WiredDriver<Device02020001> reader(Defaults());
  Operator waiter([] { MainModeLoop(); });
  EXPECT_EQ(waiter.Title(), "Login");
  // Starts as a kind the bar code reader does not report, so the check below fails if the step
  // never ran.
  CardKind kind = CardKind::kGeneric;
  waiter.Do([&] {
    reader.Send("A1B23\n");
    reader->Poll();
    kind = CardReadKind();
  });
  EXPECT_EQ(kind, CardKind::kBarCode);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace

namespace {

TEST_F(CardReader, CancelPutsBackWhatTheAdvancedSettingsChangedAndTheirValidityIsBounded) {
  DriverInfo info = Defaults();
  info.SetInt("CARD_MODE", 1);
  info.SetInt("TARGETTABLE", 12);
  const DriverInfo opened = info;
  {
    Operator person([&] { GenericReaderDialog(info); });
    // 250 is over the limit and is stored as 190.
    person.Press("Advanced").Press("0").Type("250").PressKey(key::kEnter);
    person.PressKey(key::kEscape);
    // Escape leaves only the advanced settings and keeps the change in info. It is the Cancel of
    // the outer dialog that undoes it.
    EXPECT_EQ(person.Title(), "Generic Reader");
    EXPECT_EQ(info.GetInt("UIDVALIDITY"), 190);
    person.Press("Cancel");
    EXPECT_TRUE(person.Finished());
  }
  EXPECT_EQ(info.GetInt("UIDVALIDITY"), opened.GetInt("UIDVALIDITY"));
  // Equal numbers alone would not show that the key was removed again rather than stored with some
  // value.
  EXPECT_FALSE(info.Has("UIDVALIDITY"));

  Operator person([&] { GenericReaderDialog(info); });
  // The box starts on because TARGETTABLE is 12. Pressing it turns it off, and OK then keeps the
  // 0.
  person.Press("Advanced").Press("Automatically request reserved product");
  person.PressKey(key::kEscape).Press("OK");
  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(info.GetInt("TARGETTABLE"), 0) << "the box was turned off";
  EXPECT_EQ(info.GetInt("CARD_MODE"), 1);
}

}  // namespace
