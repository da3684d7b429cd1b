#include <gmock/gmock.h>

#include "interfaces/object_server/object_model.h"
#include "object_server_fixture.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/window.h"

namespace {

TEST_F(ObjectServerTest, NumbersResourcesPerConnection) {
  WServerTestClient client(port);
  EXPECT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Button", "0"})), "1");
  EXPECT_EQ(ReplyStatus(client.Call(0, "CreateObjectWithID", {"WWindow", "0", "50"})), 0);
  EXPECT_EQ(ReplyResult(client.Call(0, "CreateObject", {"WButton", "0"})), "51");
  // An id in use is taken all the same; requests reach the older resource.
  EXPECT_EQ(ReplyStatus(client.Call(0, "CreateObjectWithID", {"Label", "0", "1"})), 0);
  EXPECT_EQ(ReplyStatus(client.Call(1, "SetState", {"1"})), 0);
  for (const auto& [type, failure] : {std::pair{"button", "Unknown object type"},
                                      {"WGrob", "Error creating resource"},
                                      {"WServer", "Error creating resource"}}) {
    const SMLnode reply = client.Call(0, "CreateObject", {type, "0"});
    EXPECT_EQ(ReplyStatus(reply), -1) << type;
    EXPECT_EQ(ReplyResult(reply), failure) << type;
  }

  WServerTestClient other(port);
  EXPECT_EQ(ReplyResult(other.Call(0, "CreateObject", {"Bitmap", "0"})), "1");
}

TEST_F(ObjectServerTest, NoConnectionReachesAnothersResources) {
  WServerTestClient first(port);
  ASSERT_EQ(ReplyResult(first.Call(0, "CreateObjectWithID", {"Window", "3", "10"})), "");
  WServerTestClient second(port);
  ASSERT_EQ(ReplyResult(second.Call(0, "CreateObject", {"Button", "0"})), "1");
  EXPECT_EQ(ReplyResult(second.Call(10, "GetWidth")), "Resource not found (invalid ID)");
  // Not even as a parameter, persistent as the window is.
  const SMLnode init = second.Call(1, "Init", {"10", "1", "1", "8", "4", "Go", "7", "0", "0"});
  EXPECT_EQ(ReplyStatus(init), -1);
  EXPECT_EQ(ReplyResult(init), "Invalid resource ID");
  EXPECT_EQ(ReplyResult(second.Call(0, "DeleteObject", {"10"})), "Invalid resource ID");
}

// A later connection is a stranger to what an earlier one left, though the system gives it the
// same socket.
TEST_F(ObjectServerTest, ALaterConnectionInheritsNothing) {
  {
    WServerTestClient first(port);
    ASSERT_EQ(ReplyResult(first.Call(0, "CreateObject", {"Button", "9"})), "1");
    ASSERT_EQ(ReplyStatus(first.Call(1, "SetCode", {"99"})), 0);
    ASSERT_EQ(ReplyResult(first.Call(0, "CreateObject", {"Label", "0"})), "2");
  }
  ASSERT_TRUE(ConnectionsAre(0));
  WServerTestClient second(port);
  EXPECT_EQ(ReplyResult(second.Call(0, "GetVersion")), "324");
  // The label went with its connection; the persistent button stayed.
  EXPECT_EQ(ResourceCount(), 1);
  EXPECT_EQ(ReplyResult(second.Call(1, "GetCode")), "Resource not found (invalid ID)");
  EXPECT_EQ(ReplyResult(second.Call(0, "CreateObject", {"Button", "0"})), "1");
  EXPECT_EQ(ReplyResult(second.Call(1, "GetCode")), "-1");
  // Zero deletes nothing, not even what is not persistent.
  EXPECT_EQ(ReplyStatus(second.Call(0, "DeletePersistentObjects", {"0"})), 0);
  EXPECT_EQ(ResourceCount(), 2);
  EXPECT_EQ(ReplyStatus(second.Call(0, "DeletePersistentObjects", {"9"})), 0);
  EXPECT_EQ(ResourceCount(), 1);
}

// A persistent window outlives its application, which alone could hide it: it goes off the
// screen with the connection, so that the operator is never left behind it.
TEST_F(ObjectServerTest, APersistentWindowLeavesTheScreenWithItsConnection) {
  const auto shown_windows = [] {
    int shown = 0;
    ForEachResource([&](WServerResource& resource) {
      if (resource.window && resource.window->shown()) ++shown;
    });
    return shown;
  };
  {
    WServerTestClient client(port);
    ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Window", "9"})), "1");
    ASSERT_EQ(ReplyStatus(client.Call(1, "Init", {"2", "2", "30", "20", "Kept"})), 0);
    ASSERT_EQ(ReplyStatus(client.Call(1, "Show", {"1"})), 0);
    EXPECT_EQ(shown_windows(), 1);
  }
  ASSERT_TRUE(ConnectionsAre(0));
  EXPECT_EQ(ResourceCount(), 1);
  EXPECT_EQ(shown_windows(), 0);
}

TEST_F(ObjectServerTest, ReadsParametersByTheirLetters) {
  WServerTestClient client(port);
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Button", "0"})), "1");
  EXPECT_EQ(ReplyStatus(client.Call(1, "SetCode", {"12abc"})), 0);
  EXPECT_EQ(ReplyResult(client.Call(1, "GetCode")), "12");
  // A method without parameters ignores those it is given.
  EXPECT_EQ(ReplyResult(client.Call(1, "GetCode", {"1", "2", "3"})), "12");

  SMLnode element("p");
  element.AddText("inner", "5");
  SMLnode huge("p");
  huge.SetText("1e300");
  const struct {
    std::string_view method;
    std::vector<SMLnode> pars;
    bool without_pars = false;
    std::string_view failure;
  } cases[] = {
      {"SetCode", {element}, false, "Not a valid integer"},
      {"SetCode", {}, true, "Void arguments to non-void method call"},
      {"SetCode", {}, false, "Insuficient arguments"},
      {"SetCode", {huge, huge}, false, "Too many arguments"},
      {"SetBitmap", {huge}, false, "Invalid resource ID"},
  };
  for (const auto& c : cases) {
    SMLnode request("msg");
    SMLnode& data = request.AddElement("data");
    data.AddInt("object", 1);
    data.AddText("method", c.method);
    if (!c.without_pars) {
      SMLnode& pars = data.AddElement("pars");
      for (const SMLnode& par : c.pars) pars.AddChild(par);
    }
    ASSERT_TRUE(client.Send(WServerTestClient::Framed(request, false)));
    const SMLnode reply = client.Read();
    EXPECT_EQ(ReplyStatus(reply), -1) << c.failure;
    EXPECT_EQ(ReplyResult(reply), c.failure);
  }

  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"ListBox", "0"})), "2");
  EXPECT_EQ(ReplyStatus(client.Call(2, "AddComplete", {"x", "1e300", "1", "0"})), -1);
  EXPECT_EQ(ReplyResult(client.Call(2, "AddComplete", {"x", "1e300", "1", "0"})),
            "Not a valid floating point value");
}

// A resource of another type than the method expects is refused, and nothing crashes.
TEST_F(ObjectServerTest, RefusesAResourceOfTheWrongType) {
  WServerTestClient client(port);
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Bitmap", "0"})), "1");
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Button", "0"})), "2");
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Window", "0"})), "3");
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"WTable", "0"})), "4");
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"ListBox", "0"})), "5");
  const struct {
    int object;
    std::string_view method;
    std::vector<std::string> pars;
  } cases[] = {
      {2, "Init", {"1", "1", "1", "8", "4", "Go", "7", "0", "0"}},  // A bitmap as the window.
      {2, "SetBitmap", {"3"}},
      {3, "SetFocusTo", {"1"}},
      {3, "SetControlList", {"2"}},
      {1, "Blit", {"0", "0", "4", "0", "0", "1", "1", "0"}},
      {0, "Query", {"product", "3"}},
      {4, "CopyTo", {"5"}},
      {4, "AddToListBox", {"2"}},
      {5, "AddFrom", {"2"}},
      {5, "MakeCheckList", {"5"}},
  };
  for (const auto& c : cases) {
    const SMLnode reply = client.Call(c.object, c.method, c.pars);
    EXPECT_EQ(ReplyStatus(reply), -1) << c.method;
    EXPECT_EQ(ReplyResult(reply), "Invalid resource ID") << c.method;
  }
  // An edit field is what a window links card reads to; anything else unlinks.
  EXPECT_EQ(ReplyStatus(client.Call(3, "SetCardEdit", {"2", "4"})), 0);
}

// What refers to a deleted resource forgets it: drawing and reading cards touch nothing freed.
TEST_F(ObjectServerTest, UnlinksADeletedResourceFromWhatReferredToIt) {
  WServerTestClient client(port);
  for (const char* type : {"Window", "Bitmap", "Button", "PaintBox", "Edit", "ListBox", "Window"}) {
    client.Call(0, "CreateObject", {type, "0"});
  }
  ASSERT_EQ(ReplyStatus(client.Call(1, "Init", {"2", "2", "40", "30", "Client"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(2, "Init", {"16", "16"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(3, "Init", {"1", "1", "1", "8", "4", "Go", "7", "0", "0"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(3, "SetBitmap", {"2"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(4, "Init", {"1", "10", "1", "8", "8", "2"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(
                5, "Init", {"1", "20", "1", "10", "", "0", "1", "9", "Card", "0", "0", "0", "0"})),
            0);
  ASSERT_EQ(ReplyStatus(client.Call(6, "Init", {"1", "1", "12", "30", "10", "List", "0"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(7, "SetControlList", {"6"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(1, "SetCardEdit", {"5", "4"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(1, "Show", {"1"})), 0);
  for (const char* id : {"2", "5", "6"}) {
    ASSERT_EQ(ReplyStatus(client.Call(0, "DeleteObject", {id})), 0);
  }
  InvalidateScreen();
  UpdateScreen();
  DeliverCardRead("1234", CardKind::kMagnetic);
  ForEachResource([](WServerResource& resource) {
    if (resource.window && resource.id == 1) WServerNotifyWindowResult(*resource.window, -1);
  });
  ClearCardRead();
  EXPECT_EQ(ReplyResult(client.Call(1, "PollEvents")), "-1");
  // A window goes before its widgets, which stay, on no window.
  ASSERT_EQ(ReplyStatus(client.Call(0, "DeleteObject", {"1"})), 0);
  EXPECT_EQ(ReplyResult(client.Call(3, "IsVisible")), "1");
  EXPECT_EQ(ReplyStatus(client.Call(3, "Click", {"0", "0", "1"})), 0);
}

TEST_F(ObjectServerTest, DescribesItsInterface) {
  WServerTestClient client(port);
  const SMLnode reply = client.Call(0, "QueryInterface");
  ASSERT_EQ(ReplyStatus(reply), 0);
  const SMLnode* result = reply.Find("data.result");
  ASSERT_NE(result, nullptr);
  // A tree result stands before the status.
  EXPECT_TRUE(reply.Find("data")->Child(0)->IsNamed("result"));
  EXPECT_EQ(result->GetInt("properties.version"), 324);
  EXPECT_EQ(result->GetText("objects.wbutton.parent"), "WGrob");
  EXPECT_EQ(result->Find("objects.wserver.parent"), nullptr);
  EXPECT_EQ(result->GetText("objects.wserver.methods.getversion.return"), "int");
  const SMLnode* init = result->Find("objects.wlistbox.methods.init.params");
  ASSERT_NE(init, nullptr);
  std::vector<std::string> names;
  for (const SMLnode& par : *init) names.push_back(par.name() + "=" + par.Text());
  EXPECT_THAT(names, testing::ElementsAre("window=resource", "left=int", "top=int", "width=int",
                                          "height=int", "caption=string", "hotkey=int"));
  EXPECT_EQ(result->GetText("objects.wbitmap.methods.loadfromdata.params.framebuffer"), "binblob");
}

}  // namespace
