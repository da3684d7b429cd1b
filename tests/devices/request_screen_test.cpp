/*
 * Checks what a request screen keeps in its lists as messages, bumps, recalls and time reach it.
 * Orders enter through Message(), a bump moves a request to the bumped list and may lower the same
 * lines on other screens, and Poll() raises ages and looks for closed tables. The tests read
 * requests() and bumped() afterwards, with no board drawn. The last ones cover the tree form of a
 * request and the settings dialog.
 */
#include "service/production/request_screen.h"

#include <gmock/gmock.h>

#include "request_screen_fixture.h"
#include "support/operator.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class RequestScreen : public RequestScreenSite {
 protected:
  // Lets the seconds pass, with the screen looking at the ages once a second as its poll does.
  void Wait(Device01010004& screen, int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock.AdvanceMs(1000);
      screen.Poll();
    }
  }

  // Collects the quantities in line order, so that a test can compare a whole request at once.
  static std::vector<double> Quantities(const ReqDoc& request) {
    std::vector<double> quantities;
    for (const LinhaDetalhe& line : request.lines) quantities.push_back(line.qnt);
    return quantities;
  }

  // Stores a document header for the process, which is what a screen that follows table states
  // takes as the table's close. The screen notices it at a later poll, not at the insert.
  void CloseTable(int process) {
    ASSERT_TRUE(fdocheader.Open());
    ASSERT_TRUE(fdocheader.Insert(DocumentHeaderRow{.process = process, .doc_number = 1}));
  }
};

TEST_F(RequestScreen, AnOrderShowsOnEveryScreenAndABumpOnOneLowersTheOthers) {
  const auto screens = Screens(2);
  for (const auto& screen : screens) screen->Message(TwoSoups());
  for (const auto& screen : screens) {
    ASSERT_THAT(screen->requests(), SizeIs(1));
    EXPECT_EQ(screen->requests()[0].title, "Table 7");
    EXPECT_THAT(Quantities(screen->requests()[0]), ElementsAre(2));
  }

  // MARKPROD is on by default, so the bump also reports its lines as produced. The other screen
  // keeps the request and lowers its quantity from 2 to 0; the recall below gives the 2 back on
  // both.
  screens[0]->BumpSelected();
  EXPECT_THAT(screens[0]->requests(), IsEmpty());
  ASSERT_THAT(screens[1]->requests(), SizeIs(1));
  EXPECT_THAT(Quantities(screens[1]->requests()[0]), ElementsAre(0));

  screens[0]->RecallLastBumped();
  ASSERT_THAT(screens[0]->requests(), SizeIs(1));
  EXPECT_THAT(Quantities(screens[0]->requests()[0]), ElementsAre(2));
  EXPECT_THAT(Quantities(screens[1]->requests()[0]), ElementsAre(2));
}

TEST_F(RequestScreen, WithoutMarkingProductionTheOtherScreensKeepTheirQuantities) {
  const auto screens = Screens(2, {"MARKPROD=0"});
  for (const auto& screen : screens) screen->Message(TwoSoups());
  // The bump stays local here: the second screen still shows the 2 that the previous test saw drop
  // to 0.
  screens[0]->BumpSelected();
  EXPECT_THAT(Quantities(screens[1]->requests()[0]), ElementsAre(2));
}

TEST_F(RequestScreen, AnOtherScreensBumpTakesFromEveryMatchingLineInTurn) {
  const auto screens = Screens(2);
  // Two lines of one dish under one sequence number, as a regrouped order may send them.
  const Bytes order = RequestData(
      7, 12, 1, "Table 7",
      {Line(kSoup, "Soup", 2, 1), Line(kSoup, "Soup", 2, 1), Line(kBeer, "Beer", 1, 2)});
  screens[1]->Message(order);
  screens[0]->Message(RequestData(7, 12, 1, "Table 7", {Line(kSoup, "Soup", 3, 1)}));
  screens[0]->BumpSelected();
  // Three soups were produced. The first line gives up its 2 and the second the 1 left over, so 2,
  // 2 becomes 0, 1. The beer has another product and sequence number and stays at 1.
  EXPECT_THAT(Quantities(screens[1]->requests()[0]), ElementsAre(0, 1, 1));
}

TEST_F(RequestScreen, AnOtherScreensBumpTakesNoMoreOverSeveralRequestsThanWasProduced) {
  const auto screens = Screens(2);
  screens[1]->Message(RequestData(7, 12, 1, "Table 7", {Line(kSoup, "Soup", 1, 1)}));
  screens[1]->Message(RequestData(7, 12, 1, "Table 7", {Line(kSoup, "Soup", 3, 1)}));
  screens[0]->Message(RequestData(7, 12, 1, "Table 7", {Line(kSoup, "Soup", 2, 1)}));
  // Two soups are produced and shared over both requests: the first gives its 1, the second the
  // other 1 and goes from 3 to 2. Were the full 2 taken from each request, the second would end at
  // 1.
  screens[0]->BumpSelected();
  ASSERT_THAT(screens[1]->requests(), SizeIs(2));
  EXPECT_THAT(Quantities(screens[1]->requests()[0]), ElementsAre(0));
  EXPECT_THAT(Quantities(screens[1]->requests()[1]), ElementsAre(2));
}

TEST_F(RequestScreen, ATypedOrderIsReplacedByItsNextPassAndEmptiedAway) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  screen.Message(RequestData(7, -1, 0, "Table 7", {Line(kSoup, "Soup", 1, 1)}));
  // The time is copied out before the next message, which replaces the request it belongs to.
  const Ticks arrived = screen.requests()[0].timestamp;
  clock.AdvanceMs(5000);

  // The registered order takes the typed one's place and keeps its arrival.
  screen.Message(TwoSoups());
  ASSERT_THAT(screen.requests(), SizeIs(1));
  EXPECT_EQ(screen.requests()[0].process, 12);
  // A registered request takes its process number as its colour, while one still being typed has
  // colour 0.
  EXPECT_EQ(screen.requests()[0].color, 12);
  EXPECT_EQ(screen.requests()[0].timestamp, arrived);
  EXPECT_THAT(Quantities(screen.requests()[0]), ElementsAre(2));

  // Another table's order, and an emptied pass of lines being typed.
  screen.Message(RequestData(8, -5, 0, "Table 8", {Line(kBeer, "Beer", 1, 1)}));
  EXPECT_EQ(screen.requests()[1].color, 0);
  // The process changes from -5 to -6 between passes, so it cannot identify the typed order; the
  // table does. An empty pass then removes the request instead of leaving a heading without lines.
  screen.Message(RequestData(8, -6, 0, "Table 8", {}));
  EXPECT_THAT(screen.requests(), SizeIs(1));
  // An empty pass with nothing to replace changes nothing.
  screen.Message(RequestData(9, -7, 0, "Table 9", {}));
  EXPECT_THAT(screen.requests(), SizeIs(1));
}

TEST_F(RequestScreen, ReadsCancellationsAndAddOnsAndRefusesACutMessage) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  LinhaDetalhe soup = Line(kSoup, "Soup", 1, 1);
  LineData cheese = Line(kBeer, "Cheese", 1, 2);
  soup.addons.push_back(cheese);
  screen.Message(RequestData(7, 12, 2, "Table 7", {soup}));
  ASSERT_THAT(screen.requests(), SizeIs(1));
  EXPECT_TRUE(screen.requests()[0].cancel);
  // The add-on becomes a line of its own right after its dish, so one ordered line gives two here.
  ASSERT_THAT(screen.requests()[0].lines, SizeIs(2));
  EXPECT_EQ(screen.requests()[0].lines[1].description, "Cheese");

  Bytes cut = TwoSoups(8, 13);
  // The cut falls in the serialised lines, after a complete heading, so the screen must read the
  // whole message before it adds anything. The two-byte message below is too short even for the
  // 4-byte message number.
  cut.resize(cut.size() - 3);
  screen.Message(cut);
  screen.Message(Bytes{3, 0});
  EXPECT_THAT(screen.requests(), SizeIs(1));
}

TEST_F(RequestScreen, RequestsAgeOneLevelASecondAtTheScreensDelays) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  screen.Message(TwoSoups());
  // Reads the state anew at each call, since every poll may change it.
  const auto state = [&] { return screen.requests()[0].state; };
  // The default delays put the steps at 150, 240 and 300 s after arrival. The wait of 149 s shows
  // that the first one comes no sooner, and the next second that it comes exactly then.
  Wait(screen, 149);
  EXPECT_EQ(state(), RequestAge::kNew);
  Wait(screen, 1);
  EXPECT_EQ(state(), RequestAge::kNormal);
  Wait(screen, 90);
  EXPECT_EQ(state(), RequestAge::kMedium);
  Wait(screen, 60);
  EXPECT_EQ(state(), RequestAge::kSerious);

  // A request first looked at long after it came moves up one level at each look.
  screen.Message(TwoSoups(8, 13));
  // At 400 s the request is past all three delays, yet one poll takes it from new to normal and no
  // further; medium comes with the look a second later.
  clock.AdvanceMs(400'000);
  screen.Poll();
  EXPECT_EQ(screen.requests()[1].state, RequestAge::kNormal);
  // Within the same second nothing is evaluated again.
  EXPECT_TRUE(screen.Poll());
  EXPECT_EQ(screen.requests()[1].state, RequestAge::kNormal);
  Wait(screen, 1);
  EXPECT_EQ(screen.requests()[1].state, RequestAge::kMedium);
}

TEST_F(RequestScreen, KeepsTheLastSixteenBumpsAndRecallsTheLatestInArrivalOrder) {
  const auto screens = Screens(1, {"MARKPROD=0"});
  Device01010004& screen = *screens[0];
  for (int table = 1; table <= 18; ++table) {
    screen.Message(TwoSoups(table, 100 + table));
    // Different arrival times let the recalls below restore the order.
    clock.AdvanceMs(1000);
  }
  screen.Select(1);
  // Index 1 holds the next table after every bump, as the list closes up. Seventeen bumps
  // therefore take tables 2 to 18 and leave table 1, and a list of 16 has to drop the oldest.
  for (int i = 0; i < 17; ++i) screen.BumpRequest(1);
  ASSERT_THAT(screen.bumped(), SizeIs(kMaxBumpedRequests));
  // Table 2 went first and was dropped; table 18 stays.
  EXPECT_EQ(screen.bumped().front().accumulator, 3);
  ASSERT_THAT(screen.requests(), SizeIs(1));

  // The latest bump comes back first: table 18, then 17, which arrived earlier and so goes in
  // front of 18.
  screen.RecallLastBumped();
  screen.RecallLastBumped();
  ASSERT_THAT(screen.requests(), SizeIs(3));
  EXPECT_EQ(screen.requests()[0].accumulator, 1);
  EXPECT_EQ(screen.requests()[1].accumulator, 17);
  EXPECT_EQ(screen.requests()[2].accumulator, 18);
  EXPECT_EQ(screen.selected(), 1);
}

TEST_F(RequestScreen, FollowingTablesABumpWaitsForTheCloseAndDeletesItselfWhenAsked) {
  const auto screens = Screens(1, {"TABLESTATE=1", "DELAUTO=1"});
  Device01010004& screen = *screens[0];
  // The table is open before the first poll, so the screen can look up document headers in it.
  ASSERT_TRUE(fdocheader.Open());
  screen.Message(TwoSoups(7, 12));
  screen.Message(TwoSoups(8, 13));
  // With TABLESTATE on, a bump does not take the request off the screen.
  screen.BumpSelected();
  EXPECT_THAT(screen.requests(), SizeIs(2));

  // The header is for process 13, so table 8 leaves at the next poll without having been bumped.
  // Table 7 was bumped but is not closed, and stays.
  CloseTable(13);
  Wait(screen, 1);
  ASSERT_THAT(screen.requests(), SizeIs(1));
  EXPECT_EQ(screen.requests()[0].accumulator, 7);
}

TEST_F(RequestScreen, AProductionEndThatDoesNotReadChangesNothing) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  screen.Message(TwoSoups());
  // The first text breaks off inside its document; the second is well formed but has no document
  // at all. Neither may lower a quantity.
  for (const std::string_view text : {"<msg><sign>1</sign><doc>", "<msg><sign>1</sign></msg>"}) {
    ByteWriter out;
    out.U32(kProductionEndMessage).Append(AsBytes(text));
    screen.Message(out.Take());
  }
  EXPECT_THAT(Quantities(screen.requests()[0]), ElementsAre(2));
}

TEST_F(RequestScreen, ARequestKeepsItsFieldsThroughItsTreeForm) {
  ReqDoc request;
  request.timestamp = 4711;
  request.title = "Table 7";
  request.state = RequestAge::kMedium;
  request.accumulator = 7;
  request.process = 12;
  request.color = 12;
  request.cancel = true;
  request.lines.push_back(Line(kSoup, "Soup", 2, 1));
  ReqDoc read;
  read.FromSml(request.ToSml());
  EXPECT_EQ(read.timestamp, 4711);
  EXPECT_EQ(read.title, "Table 7");
  EXPECT_EQ(read.state, RequestAge::kMedium);
  EXPECT_EQ(read.process, 12);
  EXPECT_TRUE(read.cancel);
  ASSERT_THAT(read.lines, SizeIs(1));
  EXPECT_EQ(read.lines[0].qnt, 2);

  // The same object is read again from a node without children. Reading must reset the title and
  // the lines, or those of the earlier request would remain.
  read.FromSml(SMLnode("doc"));
  EXPECT_EQ(read.title, "");
  EXPECT_THAT(read.lines, IsEmpty());
}

}  // namespace

namespace {

TEST_F(RequestScreen, TheSettingsDialogStoresOnOkAndNothingOnCancel) {
  DriverInfo info;
  RequestScreenDefaults(info);
  info.SetText("NAME", "Kitchen");
  Operator manager([&] { RequestScreenDialog(info); });
  EXPECT_EQ(manager.Title(), "Request Screen");
  // Pressing a box flips it: the first two go from 0 to 1, and the production mark, on by default,
  // goes to 0. Settings that were not touched keep their defaults, on which other tests rely, such
  // as 3 columns and 150 s.
  manager.Press("Follows table state").Press("Delete request on close");
  manager.Press("Mark production end on bump");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(info.GetInt("TABLESTATE"), 1);
  EXPECT_EQ(info.GetInt("DELAUTO"), 1);
  EXPECT_EQ(info.GetInt("MARKPROD"), 0);
  EXPECT_EQ(info.GetInt("NOTIFYPRODPRINTER"), 0);
  EXPECT_EQ(info.GetInt("COLS"), 3);
  EXPECT_EQ(info.GetInt("FONTSIZE"), 1);
  EXPECT_EQ(info.GetInt("NORMAL"), 150);

  // A copy of all the settings is compared after the cancel, so a change to any key would show,
  // not just to the one flipped.
  const DriverInfo kept = info;
  Operator cancelled([&] { RequestScreenDialog(info); });
  cancelled.Press("Play sound when a request arrives").Press("Cancel");
  ASSERT_TRUE(cancelled.Finished());
  EXPECT_EQ(info, kept);
}

}  // namespace
