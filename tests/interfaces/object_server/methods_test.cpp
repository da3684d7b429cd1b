#include <gmock/gmock.h>

#include <climits>

#include "object_server_fixture.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/window_stack.h"
#include "tabledb/tabela.h"

namespace {

using testing::HasSubstr;

void Create(WServerTestClient& client, const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    ASSERT_EQ(ReplyStatus(client.Call(0, "CreateObject", {type, "0"})), 0) << type;
  }
}

std::string Result(WServerTestClient& client, int object, std::string_view method,
                   const std::vector<std::string>& pars = {}) {
  const SMLnode reply = client.Call(object, method, pars);
  EXPECT_EQ(ReplyStatus(reply), 0) << method << " " << ReplyResult(reply);
  return ReplyResult(reply);
}

// Two windows of one client, each with a button: 2 (code 7) in 1, and 4 (code 8) in 3.
class ClientWindows : public ObjectServerTest {
 protected:
  ClientWindows() {
    Create(client, {"Window", "Button", "Window", "Button"});
    Result(client, 1, "Init", {"2", "2", "30", "20", "First"});
    Result(client, 2, "Init", {"1", "1", "1", "10", "6", "Seven", "7", "0", "0"});
    Result(client, 3, "Init", {"40", "2", "30", "20", "Second"});
    Result(client, 4, "Init", {"3", "1", "1", "10", "6", "Eight", "8", "0", "0"});
  }
  ~ClientWindows() override { ClearExitRequest(); }

  WServerTestClient client{port};
};

TEST_F(ClientWindows, DoEventsAnswersQueuedPressesAtOnceAndWaitsForTheNext) {
  EXPECT_EQ(Result(client, 2, "Click", {"0", "0", "1"}), "7");
  EXPECT_EQ(Result(client, 2, "Click", {"0", "0", "1"}), "7");
  EXPECT_EQ(Result(client, 4, "Click", {"0", "0", "1"}), "8");
  EXPECT_EQ(Result(client, 1, "DoEvents", {"0", "0"}), "7");
  EXPECT_EQ(Result(client, 1, "PollEvents"), "7");
  // Asking the first window emptied the queue of the second.
  EXPECT_EQ(Result(client, 3, "PollEvents"), "-1");

  EXPECT_EQ(Result(client, 1, "Hide"), "");
  ASSERT_TRUE(client.Send(WServerTestClient::Request(1, "DoEvents", {"0", "0"})));
  // A second wait on the same window is answered at once; the first is shown and still waits.
  EXPECT_EQ(Result(client, 1, "DoEvents", {"0", "0"}), "-1");
  EXPECT_EQ(Result(client, 1, "IsVisible"), "1");
  ASSERT_TRUE(client.Send(WServerTestClient::Request(2, "Click", {"0", "0", "1"})));
  const SMLnode waited = client.Read();
  EXPECT_EQ(ReplyStatus(waited), 0);
  EXPECT_EQ(ReplyResult(waited), "7");
  EXPECT_EQ(ReplyResult(client.Read()), "7");
}

TEST_F(ClientWindows, TheEscapeBarAnswersTheWindowOnTop) {
  ASSERT_TRUE(client.Send(WServerTestClient::Request(3, "DoEvents", {"0", "0"})));
  EXPECT_EQ(Result(client, 0, "GetVersion"), "324");
  PressToolbarButton(ToolbarChoice::kEscape);
  ASSERT_TRUE(window_hooks.escape_bar);
  window_hooks.escape_bar();
  EXPECT_EQ(ReplyResult(client.Read()), "-2");
  // The terminal's own screens are not left.
  EXPECT_FALSE(ExitRequested());
}

TEST_F(ClientWindows, ALinkedEditTakesAnAcceptedCardRead) {
  Create(client, {"Edit"});
  Result(client, 5, "Init", {"1", "1", "8", "12", "", "0", "1", "9", "Card", "0", "0", "0", "0"});
  Result(client, 1, "SetCardEdit", {"5", std::to_string(static_cast<int>(CardKind::kMagnetic))});
  ASSERT_TRUE(client.Send(WServerTestClient::Request(1, "DoEvents", {"0", "0"})));
  EXPECT_EQ(Result(client, 0, "GetVersion"), "324");
  DeliverCardRead("5012345678", CardKind::kMagnetic);
  ForEachResource([](WServerResource& resource) {
    if (resource.window && resource.id == 1) WServerNotifyWindowResult(*resource.window, -1);
  });
  EXPECT_EQ(ReplyResult(client.Read()), "9");
  EXPECT_EQ(Result(client, 5, "GetText"), "5012345678");
  EXPECT_FALSE(CardReadReady());
}

TEST_F(ClientWindows, BuildingHoldsTheScreenUntilTheWindowShows) {
  Result(client, 1, "SetCaption", {"Held"});
  EXPECT_GT(ScreenUpdateHoldUntil, 0);
  Result(client, 1, "Show", {"1"});
  EXPECT_EQ(ScreenUpdateHoldUntil, 0);
  EXPECT_EQ(Result(client, 1, "GetCaption"), "Held");
  EXPECT_EQ(Result(client, 1, "ComponentCount"), "1");
  EXPECT_EQ(Result(client, 1, "GetComponent", {"0"}), "2");
  EXPECT_EQ(ReplyResult(client.Call(1, "GetComponent", {"5"})), "");
}

// The whole grid is marked, the lower rows of a turned screen too.
TEST_F(ObjectServerTest, InvalidateScreenMarksTheWholeGrid) {
  class Repainted : public ScreenObserver {
   public:
    void OnRepainted(CellRect cells) override { bottom = std::max(bottom, cells.y + cells.height); }
    int bottom = 0;
  };
  const ScreenSetup before = CurrentScreenSetup();
  ScreenSetup turned = before;
  turned.portrait = true;
  ChangeScreenMode(turned);
  UpdateScreen();
  Repainted repainted;
  WServerTestClient client(port);
  Result(client, 0, "InvalidateScreen");
  UpdateScreen();
  EXPECT_EQ(repainted.bottom, GridRows());
  EXPECT_EQ(GridRows(), 80);
  ChangeScreenMode(before);
}

TEST_F(ObjectServerTest, DrawsOnBitmaps) {
  WServerTestClient client(port);
  Create(client, {"Bitmap", "Bitmap"});
  Result(client, 1, "Init", {"20", "10"});
  Result(client, 1, "FillRect", {"2", "2", "5", "5", "30"});
  EXPECT_EQ(Result(client, 1, "Pixel", {"3", "3"}), "30");
  EXPECT_EQ(Result(client, 1, "Pixel", {"0", "0"}), "0");
  EXPECT_EQ(Result(client, 1, "Pixel", {"6", "6"}), "0");

  // A block one byte short changes nothing, and succeeds all the same.
  SMLnode block("framebuffer");
  block.SetBinary(Bytes(20 * 10 * 3 - 1, 0xFF));
  EXPECT_EQ(ReplyStatus(client.CallWith(1, "LoadFromData", {block})), 0);
  EXPECT_EQ(Result(client, 1, "Pixel", {"3", "3"}), "30");
  block.SetBinary(Bytes(20 * 10 * 3, 0));
  EXPECT_EQ(ReplyStatus(client.CallWith(1, "LoadFromData", {block})), 0);
  EXPECT_EQ(Result(client, 1, "Pixel", {"3", "3"}), "0");

  Result(client, 1, "PatternRect", {"0", "0", "7", "7", "AA55AA55AA55AA55", "30", "0"});
  EXPECT_EQ(Result(client, 1, "Pixel", {"0", "0"}), "30");
  EXPECT_EQ(Result(client, 1, "Pixel", {"1", "0"}), "0");
  EXPECT_EQ(Result(client, 1, "Pixel", {"1", "1"}), "30");

  Result(client, 2, "Init", {"4", "4"});
  Result(client, 2, "Clear", {"30"});
  Result(client, 1, "Blit", {"10", "0", "2", "0", "0", "4", "4", "0"});
  EXPECT_EQ(Result(client, 1, "Pixel", {"13", "3"}), "30");
  EXPECT_EQ(Result(client, 1, "Pixel", {"14", "3"}), "0");
  // Sizes beyond any screen are refused, not allocated.
  Result(client, 2, "Init", {"100000", "100000"});
  Result(client, 2, "ScaleUp", {"64"});
  EXPECT_EQ(Result(client, 2, "Pixel", {"3", "3"}), "30");

  EXPECT_EQ(PercentToShade(50), 127);
  EXPECT_EQ(PercentToShade(-50), -63);
  // Any percentage that a client sends gives the nearest amount there is.
  EXPECT_EQ(PercentToShade(INT_MAX), INT_MAX);
  EXPECT_EQ(PercentToShade(INT_MIN), INT_MIN);
}

TEST_F(ObjectServerTest, KeepsGridCellsAndClearsARangeToTheEdge) {
  WServerTestClient client(port);
  Create(client, {"Window", "WGrid"});
  Result(client, 1, "Init", {"2", "2", "40", "20", "Cells"});
  Result(client, 2, "Init", {"1", "1", "1", "30", "12", "Stock", "9"});
  Result(client, 2, "SetSize", {"3", "3"});
  const auto leaf = [](std::string_view name, std::string_view text) {
    SMLnode node(name);
    node.SetText(text);
    return node;
  };
  const auto set = [&](int row, int column, std::string_view text) {
    SMLnode cell("data");
    cell.AddText("data", text);
    const SMLnode reply = client.CallWith(
        2, "SetCell",
        {leaf("row", std::to_string(row)), leaf("col", std::to_string(column)), cell});
    EXPECT_EQ(ReplyStatus(reply), 0);
  };
  const auto text = [&](int row, int column) {
    const SMLnode reply = client.Call(2, "GetCell", {std::to_string(row), std::to_string(column)});
    EXPECT_EQ(ReplyStatus(reply), 0);
    return reply.GetText("data.result.data");
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) set(row, column, "x");
  }
  set(7, 7, "outside");
  EXPECT_EQ(text(2, 2), "x");
  EXPECT_EQ(text(7, 7), "");

  // From row 1 and column 1 as far as there is, however far that is said.
  Result(client, 2, "ClearRange", {"1", "1", "2147483647", "2147483647"});
  EXPECT_EQ(text(0, 0), "x");
  EXPECT_EQ(text(0, 2), "x");
  EXPECT_EQ(text(1, 1), "");
  EXPECT_EQ(text(2, 2), "");
}

TEST_F(ObjectServerTest, KeepsListBoxItems) {
  WServerTestClient client(port);
  Create(client, {"ListBox"});
  EXPECT_EQ(Result(client, 1, "GetTextSelected"), "");
  Result(client, 1, "SetSelectedData", {"4", "x", "0"});
  EXPECT_EQ(Result(client, 1, "Size"), "0");
  Result(client, 1, "Add", {"b", "31"});
  Result(client, 1, "Add", {"a", "15"});
  Result(client, 1, "Sort");
  EXPECT_EQ(Result(client, 1, "CodeFromIndex", {"0"}), "15");
  EXPECT_EQ(Result(client, 1, "CodeFromIndex", {"9"}), "-1");
  EXPECT_EQ(Result(client, 1, "GetTextFromIndex", {"1"}), "b");
  EXPECT_EQ(Result(client, 1, "IndexFromCode", {"31"}), "1");
  Result(client, 1, "SetSelected", {"31"});
  Result(client, 1, "SetSelectedData", {"44", "c", "0"});
  EXPECT_EQ(Result(client, 1, "SelectedCode"), "44");
  EXPECT_EQ(Result(client, 1, "GetTextSelected"), "c");
  Result(client, 1, "OrderCodes", {"10", "100"});
  EXPECT_EQ(Result(client, 1, "CodeFromIndex", {"1"}), "110");
  // A step of any size stops at the end it goes towards.
  Result(client, 1, "Add", {"d", "7"});
  Result(client, 1, "SetSelectedIndex", {"1"});
  Result(client, 1, "MoveRel", {"2147483647"});
  EXPECT_EQ(Result(client, 1, "SelectedIndex"), "2");
  Result(client, 1, "MoveRel", {"-2147483648"});
  EXPECT_EQ(Result(client, 1, "SelectedIndex"), "0");

  // Scrolled as far as any row makes it go, a long list shows its last rows.
  Create(client, {"Window", "ListBox"});
  Result(client, 2, "Init", {"2", "2", "30", "20", "Long"});
  Result(client, 3, "Init", {"2", "1", "1", "20", "10", "Items", "0"});
  for (int item = 0; item < 60; ++item) Result(client, 3, "Add", {"item", "1"});
  Result(client, 3, "SetScrPos", {"1000"});
  const std::string last = Result(client, 3, "GetScrPos");
  EXPECT_GT(std::stoi(last), 40);
  Result(client, 3, "SetScrPos", {"0"});
  Result(client, 3, "SetScrPos", {"2147483647"});
  EXPECT_EQ(Result(client, 3, "GetScrPos"), last);
}

TEST_F(ObjectServerTest, WorksOnTables) {
  WServerTestClient client(port);
  Create(client, {"WTable", "WTable", "WTable"});
  SMLnode name("table_name");
  name.SetText("files.data.client_app");
  SMLnode structure("structure");
  structure.AddText("code", "INTEGER KEY");
  structure.AddText("name", "STRING(20)");
  ASSERT_EQ(ReplyStatus(client.CallWith(1, "Init", {name, structure})), 0);
  for (const auto& [code, text] : {std::pair{"1", "Ana"}, {"2", "Rui"}, {"3", "Eva"}}) {
    SMLnode record("record");
    record.AddText("code", code);
    record.AddText("name", text);
    EXPECT_EQ(ReplyResult(client.CallWith(1, "UpdateRecord", {record})), "0");
  }
  EXPECT_EQ(Result(client, 1, "Size"), "3");
  const SMLnode fetched = client.Call(1, "FetchRecord", {"1"});
  EXPECT_EQ(fetched.GetText("data.result.name"), "Rui");
  SMLnode key("key_data");
  key.AddText("code", "3");
  EXPECT_EQ(client.CallWith(1, "FetchKey", {key}).GetText("data.result.name"), "Eva");

  // 3 is ">".
  Result(client, 1, "Filter", {"2", "code", "3", "1"});
  EXPECT_EQ(Result(client, 2, "Size"), "2");
  Result(client, 1, "Sort", {"3", "name", "1"});
  EXPECT_EQ(client.Call(3, "FetchRecord", {"0"}).GetText("data.result.name"), "Ana");

  // Memory only, until the changes are applied.
  SMLnode gone("record");
  gone.AddText("code", "2");
  EXPECT_EQ(ReplyResult(client.CallWith(1, "DeleteRecord", {gone})), "0");
  EXPECT_EQ(Result(client, 1, "Size"), "2");
  Create(client, {"WTable", "WTable", "WTable", "WTable"});
  ASSERT_EQ(ReplyStatus(client.CallWith(4, "Init", {name, structure})), 0);
  EXPECT_EQ(Result(client, 4, "Size"), "0");
  Result(client, 4, "CopyTo", {"5"});
  Result(client, 4, "ApplyChanges", {"5", "1"});
  ASSERT_EQ(ReplyStatus(client.CallWith(6, "Init", {name, structure})), 0);
  EXPECT_EQ(Result(client, 6, "Size"), "2");

  // Only a table's name opens a table: no path reaches that file, or any other.
  for (const char* path : {"files/data/client_app", "./files.data.client_app",
                           "../site/files.data.client_app", "files..data.client_app"}) {
    name.SetText(path);
    ASSERT_EQ(ReplyStatus(client.CallWith(7, "Init", {name, structure})), 0);
    EXPECT_EQ(Result(client, 7, "Size"), "0") << path;
  }
}

TEST_F(ObjectServerTest, AnswersTheServerQuestions) {
  WServerTestClient client(port);
  EXPECT_EQ(Result(client, 0, "GetVersion"), "324");
  EXPECT_THAT(Result(client, 0, "GetCurrencyFormat"),
              testing::MatchesRegex("[01] [01] [0-9]+ [0-9]+ [0-9]+ [0-9]+ .*"));
  // An invalid device is only logged; applications take the success reply.
  EXPECT_EQ(ReplyStatus(client.Call(0, "SendDeviceExternalMessage", {"0x01010000", "x"})), 0);
  Create(client, {"PrintJob"});
  Result(client, 1, "AddCr", {"one"});
  Result(client, 1, "AddCr", {"two"});
  EXPECT_EQ(Result(client, 1, "LineCount"), "2");
  Result(client, 1, "Clear");
  EXPECT_EQ(Result(client, 1, "LineCount"), "0");
}

}  // namespace
