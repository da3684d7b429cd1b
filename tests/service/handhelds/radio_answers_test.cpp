/*
 * Checks what happens to an answer after a hand-held's request has been served: queueing,
 * repeating, acknowledging, the choice of receiver, the control byte sent ahead of it, and the
 * printed slip for a refusal. A ServedRadioRequest marks whose request is being served while it is
 * in scope, and what is written in that time goes to that hand-held. The test clock then drives
 * the queue, and MessagesTo shows what reached each receiver. An unacknowledged message holds back
 * the next one for the same hand-held, so the tests call AcknowledgeRadioMessage between two
 * answers.
 */
#include <gmock/gmock.h>

#include "core/encoding.h"
#include "service/handhelds/radio_error_slip.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"
#include "support/handheld_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kReceiver = 0x03010001;
constexpr std::uint32_t kOtherReceiver = 0x03010003;

class RadioAnswers : public HandheldSite {
 protected:
  RadioAnswers() : HandheldSite(kReceiver, {kReceiver, kOtherReceiver}) {}
  // The hand-held state is reached through free functions and outlives the fixture, so it is
  // cleared for the next test.
  ~RadioAnswers() override { ClearRadioTerminals(); }

  // Answers as the table service does, for hand-held 7.
  void Answer(std::string_view text, RadioResult result = RadioResult::kDone, int handheld = 7) {
    // This has to be a named object: a temporary would end with its own statement, before the line
    // is written, and the answer would no longer belong to the hand-held.
    const ServedRadioRequest served(handheld, RadioRequest{.letter = 'P', .handheld = handheld},
                                    {});
    RadioTerminalWriteLine(text, result);
  }
};

TEST_F(RadioAnswers, AnAnswerIsRepeatedAt3To25SecondsUntilItIsDroppedAfterTheSeventhSend) {
  Answer("Command released");

  // 40 seconds is well past the last repeat at 25, so an eighth send would show up in the count.
  const std::vector<int> times = SendTimes(kReceiver, 40000);

  ASSERT_THAT(times, SizeIs(7));
  const int seconds[] = {0, 3, 6, 10, 14, 18, 25};
  for (std::size_t send = 0; send < times.size(); ++send) {
    // Times are taken relative to the first send, with 100 ms of tolerance for the steps of the
    // queue.
    EXPECT_NEAR(times[send] - times[0], seconds[send] * 1000, 100) << "send " << send;
  }
  EXPECT_EQ(MessagesTo(kReceiver)[0], HandheldTextMessage(7, "Command released"));
  EXPECT_EQ(QueuedRadioMessages(), 0u);
}

TEST_F(RadioAnswers, AnAcknowledgedAnswerIsNotSentAgainAndTheNextOneFollows) {
  Answer("first");
  Answer("second");
  // Both answers are queued, but the second waits for the acknowledgement of the first.
  clock.RunForMs(200);
  ASSERT_THAT(MessagesTo(kReceiver), ElementsAre(HandheldTextMessage(7, "first")));

  AcknowledgeRadioMessage(7);
  clock.RunForMs(200);
  AcknowledgeRadioMessage(7);
  // Repeats would start 3 seconds after a send, so 30 quiet seconds show that both
  // acknowledgements took effect.
  SendTimes(kReceiver, 30000);

  EXPECT_THAT(MessagesTo(kReceiver),
              ElementsAre(HandheldTextMessage(7, "first"), HandheldTextMessage(7, "second")));
}

TEST_F(RadioAnswers, TheReceiverThatHeardTheHandheldLastSendsAndNoneHeardMeansSlotOne) {
  // Hand-held 8 has not been heard by a receiver, so its answer takes the default one.
  Answer("to one", RadioResult::kDone, 8);
  NoteRadioTerminalHeard(7, 1);
  // Time has to pass between the two notes, so that receiver 3 is clearly the later one to have
  // heard hand-held 7.
  clock.RunForMs(100);
  NoteRadioTerminalHeard(7, 3);
  Answer("to three");
  clock.RunForMs(500);

  EXPECT_THAT(MessagesTo(kReceiver), ElementsAre(HandheldTextMessage(8, "to one")));
  EXPECT_THAT(MessagesTo(kOtherReceiver), ElementsAre(HandheldTextMessage(7, "to three")));
}

TEST_F(RadioAnswers, TwoHandheldsAreServedSideBySideButOneMessageAtATimeEach) {
  Answer("7 first");
  Answer("7 second");
  Answer("8 first", RadioResult::kDone, 8);
  // One second ends before the first repeat at 3 seconds, so each message sent appears once. "7
  // second" is still waiting for an acknowledgement, which does not delay hand-held 8.
  clock.RunForMs(1000);

  EXPECT_THAT(MessagesTo(kReceiver),
              ElementsAre(HandheldTextMessage(7, "7 first"), HandheldTextMessage(8, "8 first")));
}

TEST_F(RadioAnswers, AControlByteGoesBeforeTheAnswerUntilTheHandheldAcknowledgedIt) {
  ASSERT_TRUE(SetConfigText("CMHARD", "32"));  // Print; 2 and 8 are always set.
  Answer("first");
  clock.RunForMs(200);
  ASSERT_THAT(MessagesTo(kReceiver), SizeIs(1));
  // The control byte is 32 + 8 + 2 = 42, or 0x2A, and travels as the last byte of a text message
  // of its own.
  EXPECT_EQ(MessagesTo(kReceiver)[0], HandheldTextMessage(7, "\x01\x03\x2a"));

  AcknowledgeRadioMessage(7);
  clock.RunForMs(200);
  // This one acknowledges "first". The control byte was acknowledged before it and has not
  // changed, so "second" goes out without another.
  AcknowledgeRadioMessage(7);
  Answer("second");
  clock.RunForMs(200);

  EXPECT_THAT(MessagesTo(kReceiver),
              ElementsAre(HandheldTextMessage(7, "\x01\x03\x2a"), HandheldTextMessage(7, "first"),
                          HandheldTextMessage(7, "second")));
}

// The window's ends are seconds since midnight, so 3600 is 1:00 and 79200 is 22:00. The control
// byte expected is 0x0B (8 + 2 + 1) with the light on and 0x0A with it off.
struct LightCase {
  int from;
  int to;
  HmsTime now;
  std::uint8_t control;
};

TEST_F(RadioAnswers, TheDisplayLightIsOnInsideItsWindowWhichMayRunOverMidnight) {
  ASSERT_TRUE(SetConfigText("CMHARD", "1"));
  // When from is greater than to, the window runs over midnight: 22:00 to 1:00 holds 23:00 and
  // 0:30 but not 12:00. Equal ends make an empty window, dark even at that very second, while 0 to
  // 86400 covers the whole day.
  const LightCase cases[] = {
      {3600, 7200, {1, 30}, 0x0B},    {3600, 7200, {2, 30}, 0x0A},  {79200, 3600, {23, 0}, 0x0B},
      {79200, 3600, {0, 30}, 0x0B},   {79200, 3600, {12, 0}, 0x0A}, {3600, 3600, {1, 0}, 0x0A},
      {0, 86400, {23, 59, 59}, 0x0B},
  };
  for (const LightCase& light : cases) {
    // False when the key already holds the text.
    static_cast<void>(SetConfigText("LIGHT1", std::to_string(light.from)));
    static_cast<void>(SetConfigText("LIGHT2", std::to_string(light.to)));
    clock.SetNow({2026, 12, 29}, light.now);
    EXPECT_EQ(RadioControlByte(7), light.control) << light.from << "-" << light.to;
  }
  // With one end of the window missing the result is 0, which means no control byte, and not 0x0A,
  // which would switch the light off.
  ASSERT_TRUE(EraseConfigKey("LIGHT2"));
  EXPECT_EQ(RadioControlByte(7), 0);
}

TEST_F(RadioAnswers, HandheldsOutsideTheSetAndSitesWithoutOptionsGetNoControlByte) {
  EXPECT_EQ(RadioControlByte(7), 0);
  ASSERT_TRUE(SetConfigText("CMHARD", "32"));
  EXPECT_EQ(RadioControlByte(7), 0x2A);
  // The set names hand-held 9 but not 7, so 7 loses the control byte that it had a moment ago.
  ASSERT_TRUE(SetConfigText("COMAUT", "1:5,9"));
  EXPECT_EQ(RadioControlByte(7), 0);
  EXPECT_EQ(RadioControlByte(9), 0x2A);
}

TEST_F(RadioAnswers, AnUploadIsAnnouncedAndSentOnceWhileTheAnnouncementIsRepeated) {
  {
    const ServedRadioRequest served(7, RadioRequest{.letter = 'O', .handheld = 7}, {});
    const HandheldTextEntry entries[] = {{10, "1Request 2Cancel"}, {11, "Bill"}};
    SendHandheldTextTable(entries);
  }
  // The upload waits for the announcement to be acknowledged. The 30 seconds after that would show
  // a repeat of either message.
  clock.RunForMs(200);
  AcknowledgeRadioMessage(7);
  SendTimes(kReceiver, 30000);

  const std::vector<Bytes> sent = MessagesTo(kReceiver);
  ASSERT_THAT(sent, SizeIs(2));
  EXPECT_EQ(sent[0], HandheldTextMessage(7, "\x01\x06"));
  ByteWriter upload;
  upload.U8(1).I32(7).U32(2).I32(10).Append(AsBytes("1Request 2Cancel"));
  // Texts fill 16 bytes: "1Request 2Cancel" fits exactly, and "Bill" needs 12 zeros after its 4
  // characters.
  upload.I32(11).Append(AsBytes("Bill")).Zeros(12);
  EXPECT_EQ(sent[1], upload.bytes());
  EXPECT_EQ(QueuedRadioMessages(), 1u);  // Until the receiver says it went out.
}

TEST_F(RadioAnswers, WithoutAFirstGenerationHandheldTheAnswerIsKeptAsTheLocalReply) {
  ClearLocalRadioReply();
  {
    // The first argument, 0, decides here: the answer is kept locally although the request itself
    // names hand-held 9.
    const ServedRadioRequest served(0, RadioRequest{.letter = 'A', .handheld = 9}, {});
    RadioTerminalWriteLine("A text that is longer than thirty-two", RadioResult::kDone);
    const Bytes block = {1, 12, 0, 2, 11, 0, 3, 0};
    RadioTerminalSendData(block);
  }
  // The text is cut at 32 characters, in the middle of "thirty-two". Text and data are kept side
  // by side in one reply.
  EXPECT_EQ(LocalRadioReply().text, "A text that is longer than thirt");
  EXPECT_EQ(LocalRadioReply().data, (Bytes{1, 12, 0, 2, 11, 0, 3, 0}));
  clock.RunForMs(500);
  EXPECT_THAT(MessagesTo(kReceiver), IsEmpty());
}

TEST_F(RadioAnswers, WhileTheLoadSimulatorRunsNothingIsQueuedOrKept) {
  SetLoadSimulationActive(true);
  ClearLocalRadioReply();
  // Hand-held 7 would normally use the queue and the block below, with 0, the local reply, so both
  // routes are tried.
  Answer("simulated");
  {
    const ServedRadioRequest served(0, RadioRequest{.letter = 'P', .handheld = 1}, {});
    RadioTerminalWriteLine("simulated", RadioResult::kDone);
  }
  SetLoadSimulationActive(false);
  EXPECT_EQ(QueuedRadioMessages(), 0u);
  EXPECT_EQ(LocalRadioReply().text, "");
}

// Adds the records that a slip looks names up in: payment methods 1 and 4, the product with
// request code 11, and employee 5, whose session on hand-held 7 turns that number into "Ana".
// Lines serves a request with a fixed refusal text and returns the slip's lines, or none when no
// slip is due.
class RadioErrorSlip : public RadioAnswers {
 protected:
  RadioErrorSlip() {
    EXPECT_TRUE(SetConfigInt("ERRCHM", 1));
    EXPECT_TRUE(SetConfigInt("ERRCHS", 1));
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .name = "Cash"}));
    EXPECT_TRUE(paymentmethod.Insert({.code = 4, .name = "Voucher"}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = 5, .name = "Ana Lima", .internal_name = "Ana"}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = 5, .comando = 7, .numero = 1}));
    EXPECT_TRUE(
        gtrlmart.Insert({.code = 50, .order_code = 11, .short_name = "Espresso", .forsale = true}));
    EXPECT_TRUE(gtrlmart.Save());
  }

  std::vector<std::string> Lines(RadioRequest request, std::vector<RadioPair> pairs,
                                 RadioResult result = RadioResult::kRefused, int handheld = 7) {
    const ServedRadioRequest served(handheld, request, pairs);
    return RadioErrorSlipLines("Table is closed by another user", result);
  }
};

TEST_F(RadioErrorSlip, ARefusalShowsWhoAskedTheFramedAnswerAndWhatWasAsked) {
  // The answer is wrapped to 16 characters a line inside the frame. Code 11 is found and printed
  // by its short name, while code 99 belongs to no product and is shown as invalid.
  EXPECT_THAT(
      Lines({.letter = 'P', .handheld = 7, .table = 12, .aux = 2}, {{11, 2}, {99, 1}}),
      ElementsAre("ERROR MESSAGE", "", "Emp.Ana", "", "  ----------------  ", " |Table is closed |",
                  " |by another user |", "  ----------------  ", "", "Request T. 12", "persons 2",
                  "", "Espresso           2", "Invalid >99<"));
}

TEST_F(RadioErrorSlip, TheDetailsOfEachLetter) {
  const struct {
    RadioRequest request;
    std::vector<std::string> details;
  } cases[] = {
      // Bits 0-6 name the method, as the table service reads them.
      {{.letter = 'C', .table = 3, .aux = 0x84}, {"Table 3 Bill", "Pay option Voucher"}},
      {{.letter = 'S', .table = 3, .aux = 0}, {"Table 3 SubTotal", "Pay option Cash"}},
      {{.letter = 'C', .table = 3, .aux = 6}, {"Table 3 Bill"}},
      {{.letter = 'A', .table = 3, .aux = 1}, {"Cancel. Table 3", "without waste", ""}},
      {{.letter = 'A', .table = 3, .aux = 0}, {"Cancel. Table 3", "with waste", ""}},
      {{.letter = 'T', .table = 3, .aux = 4}, {"Transf.Table 3", "to Table 4", ""}},
      {{.letter = 'D', .table = 3, .aux = 10}, {"Discount Table 3", "percentage 10%"}},
  };
  for (const auto& [request, details] : cases) {
    const std::vector<std::string> lines = Lines(request, {});
    // The first nine lines are the heading, the employee and the frame with its blank lines. The
    // check must stop the test here, because begin() + 9 is not valid on a shorter list.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), details)
        << static_cast<char>(request.letter) << " " << request.aux;
  }
}

TEST_F(RadioErrorSlip, ACommandErrorAndAnEditRequestShowNoDetailsAndAnUnknownEmployeeTheHandheld) {
  const std::vector<std::string> error =
      Lines({.letter = 'P', .handheld = 8, .table = 3}, {{11, 1}}, RadioResult::kCommandError, 8);
  // The slip ends with the blank line below the frame, as it does before details.
  ASSERT_THAT(error, SizeIs(9));
  // Hand-held 8 has no session, so there is no employee to name.
  EXPECT_EQ(error[2], "Remote 8");
  EXPECT_EQ(error.back(), "");

  // The pair {0, 0} marks an 'A' as a request for the list to edit, so no cancellation details
  // follow the nine lines.
  EXPECT_THAT(Lines({.letter = 'A', .table = 3}, {{0, 0}}), SizeIs(9));
  // A letter that has no details gives the blank line up.
  EXPECT_THAT(Lines({.letter = 'X', .table = 3}, {}), SizeIs(8));
  // An answer that is not a refusal or error gives no slip, and neither does a refusal once ERRCHM
  // is 0.
  EXPECT_THAT(Lines({.letter = 'P'}, {}, RadioResult::kDone), IsEmpty());
  ASSERT_TRUE(SetConfigInt("ERRCHM", 0));
  EXPECT_THAT(Lines({.letter = 'P'}, {}), IsEmpty());
}

}  // namespace
