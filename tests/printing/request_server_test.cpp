/*
 * Calls the request server's XML-RPC methods as an ordering client would and checks the replies,
 * the table and the kitchen's tickets. The order in progress travels with the calls: InsertRequest
 * and UpdateQuantity answer a selected row and the pending lines, and the client sends those lines
 * back with its next call until Order puts them on the table. Call, Lines and Pending carry a test
 * through that loop, and Fault tells refusals by number. One test goes through the HTTP server,
 * the others run the methods directly.
 */
#include "interfaces/request_server.h"

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/sml.h"
#include "core/xmlrpc_methods.h"
#include "interfaces/http_server.h"
#include "production_fixture.h"
#include "support/http_test_client.h"
#include "support/test_disk.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::SizeIs;

// XML-RPC values as a client writes them.
std::string Int(int value) { return Format("<value><i4>%d</i4></value>", value); }
// %g keeps six significant digits and turns to an exponent for large values: 1e9 goes out as
// 1e+09.
std::string Dbl(double value) { return Format("<value><double>%g</double></value>", value); }
std::string Str(std::string_view text) {
  return Format("<value><string>%s</string></value>", text);
}
// The values must already be wrapped in their value element, as the other helpers return them. An
// empty list stands for no pending lines.
std::string Array(std::initializer_list<std::string> values) {
  std::string text = "<value><array><data>";
  for (const std::string& value : values) text += value;
  return text + "</data></array></value>";
}
std::string Struct(std::initializer_list<std::pair<std::string, std::string>> members) {
  std::string text = "<value><struct>";
  for (const auto& [name, value] : members) {
    text += "<member><name>" + name + "</name>" + value + "</member>";
  }
  return text + "</struct></value>";
}
// One line as a client sends it; addons, when given, is an Array of further lines. No total_price
// is written, so a line that is read back without being priced has a total of 0.
std::string LineValue(int product, double quantity, std::string addons = {}) {
  if (addons.empty()) return Struct({{"product_code", Int(product)}, {"qnt", Dbl(quantity)}});
  return Struct({{"product_code", Int(product)}, {"qnt", Dbl(quantity)}, {"addons", addons}});
}

class RequestServer : public ProductionTest {
 protected:
  static constexpr int kTable = 5;
  static constexpr int kMenu = 300;

  // The reply to the method with these parameters.
  SMLnode Call(std::string_view method, const std::vector<std::string>& values) {
    // Puts the values into params in the order given and runs the method in this process. A
    // refused call still counts as run: RunXmlRpcMethod answers true and the fault is in the
    // reply. An unknown method name gives false.
    std::string text = "<?xml version=\"1.0\"?><params>";
    for (const std::string& value : values) text += "<param>" + value + "</param>";
    SMLnode params;
    EXPECT_TRUE(params.ParseString(text + "</params>"));
    SMLnode reply("methodResponse");
    EXPECT_TRUE(RunXmlRpcMethod(method, {.request = params, .params = params}, reply));
    return reply;
  }
  // 0 stands for a reply without a fault, so tests ask for 0 where they expect success.
  static int Fault(const SMLnode& reply) {
    return reply.GetInt("fault.value.struct.member.value.int", 0);
  }
  // The lines of the reply's second result, each {product, quantity, total}.
  static std::vector<std::tuple<int, double, double>> Lines(const SMLnode& reply) {
    std::vector<std::tuple<int, double, double>> lines;
    // The first result is the selected row, the second the lines. A reply without a second result,
    // such as a fault, gives an empty list, so check Fault before taking an empty list for an
    // order without lines.
    const SMLnode* data = reply.Child(0) ? reply.Child(0)->Child(1) : nullptr;
    data = data ? data->Find("value.array.data") : nullptr;
    if (data == nullptr) return lines;
    for (const SMLnode& value : *data) {
      // Members are matched by name in whatever order they come, and an absent one leaves its 0.
      // Add-ons are not reported.
      int product = 0;
      double quantity = 0;
      double total = 0;
      for (const SMLnode& member : *value.FindChild("struct")) {
        const std::string name = member.GetText("name");
        if (name == "product_code") product = member.GetInt("value.i4");
        if (name == "qnt") quantity = member.GetDouble("value.double");
        if (name == "total_price") total = member.GetDouble("value.double");
      }
      lines.emplace_back(product, quantity, total);
    }
    return lines;
  }
  // The pending lines of a reply, as the next call sends them back.
  static std::string Pending(const SMLnode& reply) {
    // Needs a reply without a fault, as nothing is checked on the way to the second result. The
    // whole value element is copied, add-ons and totals included, ready to be a parameter.
    const SMLnode* value = reply.Child(0)->Child(1)->FindChild("value");
    return value->ToString(SmlForm::kTagText);
  }
};

TEST_F(RequestServer, OrdersFromAClientReachTheTableAndTheKitchen) {
  // The parameters are table, waiter, selected row, product, quantity and pending lines. 2 soups
  // at 2.50 give the total of 5.0.
  const SMLnode inserted = Call("RequestServer.InsertRequest",
                                {Int(kTable), Int(kWaiter), Int(0), Int(kSoup), Dbl(2), Array({})});
  ASSERT_EQ(Fault(inserted), 0) << inserted.ToString();
  // The default of -1 keeps a missing result from passing as row 0.
  EXPECT_EQ(inserted.GetInt("params.param.value.i4", -1), 0);
  EXPECT_THAT(Lines(inserted), testing::ElementsAre(std::tuple{kSoup, 2.0, 5.0}));

  const SMLnode ordered =
      Call("RequestServer.Order", {Int(kTable), Int(kWaiter), Pending(inserted)});
  ASSERT_EQ(Fault(ordered), 0) << ordered.ToString();
  EXPECT_EQ(ordered.GetInt("params.param.value.i4"), 1);
  EXPECT_THAT(Quantities(*FindMesa(kTable)), Contains(std::pair{kSoup, 2.0}));
  // The lock and the tickets are looked at after Settle. A lock status of -1 goes with a
  // lock_count of 0.
  Settle();
  EXPECT_EQ(FindMesa(kTable)->LockStatus(), -1);
  const auto kitchen = Tickets(kKitchen);
  ASSERT_THAT(kitchen, SizeIs(1));
  EXPECT_THAT(kitchen[0], Contains(HasSubstr("Soup")));

  const SMLnode state = Call("RequestServer.GetTableState", {Int(kTable), Int(kWaiter)});
  EXPECT_EQ(state.GetInt("params.param.value.i4", -1), 0);
  EXPECT_THAT(Lines(state), Contains(std::tuple{kSoup, 2.0, 5.0}));
}

TEST_F(RequestServer, RefusesWithTheCodeOfTheFirstCheckThatFails) {
  // Waiter 8 fails two checks at table 5: he is not clocked in, and his tables are 40 to 50. The
  // expected 113 shows which comes first.
  EXPECT_TRUE(gtrlmemp.Insert({.code = 8, .name = "Rui", .table_group = "40:50"}));
  const std::string none = Array({});
  struct Case {
    std::string method;
    std::vector<std::string> values;
    int fault;
  };
  // Table 999 with waiter 99 breaks two rules and gives 110, the table's code; waiter 99 at a real
  // table gives 111. InsertRequest takes its item as a product and a quantity, or as one line
  // value, which makes five parameters instead of six. Bread is no add-on of soup (102), and an
  // add-on may not have add-ons of its own (107).
  const std::vector<Case> cases = {
      {"RequestServer.GetTableState", {Int(999), Int(99)}, 110},
      {"RequestServer.GetTableState", {Int(kTable), Int(99)}, 111},
      // Not clocked in comes before the access to the table.
      {"RequestServer.GetTableState", {Int(kTable), Int(8)}, 113},
      {"RequestServer.GetTableState", {Int(kTable)}, 101},
      {"RequestServer.InsertRequest",
       {Int(kTable), Int(kWaiter), Int(0), Int(9999), Dbl(1), none},
       105},
      {"RequestServer.InsertRequest",
       {Int(kTable), Int(kWaiter), Int(0), Int(kSoup), Dbl(0), none},
       104},
      {"RequestServer.InsertRequest",
       {Int(kTable), Int(kWaiter), Int(0), LineValue(kSoup, 1, Array({LineValue(kBread, 1)})),
        none},
       102},
      {"RequestServer.InsertRequest",
       {Int(kTable), Int(kWaiter), Int(0),
        LineValue(kSoup, 1, Array({LineValue(kCheese, 1, Array({LineValue(kCheese, 1)}))})), none},
       107},
      {"RequestServer.UpdateQuantity", {Int(kTable), Int(kWaiter), Int(0), Dbl(0), none}, 108},
      {"RequestServer.UpdateQuantity", {Int(kTable), Int(kWaiter), Int(0), Dbl(1), none}, 109},
      {"RequestServer.SetPaymentInfo", {Int(kTable), Int(kWaiter), Str("1"), Str("a")}, 101},
  };
  for (const Case& c : cases) {
    std::string text = "<?xml version=\"1.0\"?><params>";
    for (const std::string& value : c.values) text += "<param>" + value + "</param>";
    SMLnode params;
    ASSERT_TRUE(params.ParseString(text + "</params>"));
    SMLnode reply("methodResponse");
    EXPECT_TRUE(RunXmlRpcMethod(c.method, {.request = params, .params = params}, reply));
    EXPECT_EQ(Fault(reply), c.fault) << c.method << " " << text;
  }
  SMLnode reply("methodResponse");
  const SMLnode no_params("params");
  EXPECT_FALSE(
      RunXmlRpcMethod("RequestServer.Nothing", {.request = no_params, .params = no_params}, reply));
}

TEST_F(RequestServer, ChangesQuantitiesOfThePendingLines) {
  // 3 soups for 7.5 make 2.5 each, so one more gives 4 for 10.0. The number sent is a change, not
  // the new quantity: -3 then leaves 1 for 2.5, and -1 leaves 0, which removes the line without a
  // fault.
  const std::string pending =
      Array({Struct({{"product_code", Int(kSoup)}, {"qnt", Dbl(3)}, {"total_price", Dbl(7.5)}})});
  // The client's total reads back as its unit price.
  SMLnode changed =
      Call("RequestServer.UpdateQuantity", {Int(kTable), Int(kWaiter), Int(0), Dbl(1), pending});
  EXPECT_THAT(Lines(changed), testing::ElementsAre(std::tuple{kSoup, 4.0, 10.0}));
  changed = Call("RequestServer.UpdateQuantity",
                 {Int(kTable), Int(kWaiter), Int(0), Dbl(-3), Pending(changed)});
  EXPECT_THAT(Lines(changed), testing::ElementsAre(std::tuple{kSoup, 1.0, 2.5}));
  changed = Call("RequestServer.UpdateQuantity",
                 {Int(kTable), Int(kWaiter), Int(0), Dbl(-1), Pending(changed)});
  EXPECT_EQ(Fault(changed), 0);
  EXPECT_THAT(Lines(changed), testing::IsEmpty());

  // Taking more of an add-on than it has takes it off its line, whatever it had.
  const std::string with_cheese = Array({LineValue(kSoup, 1, Array({LineValue(kCheese, 2)}))});
  // Row 1 is the cheese, as rows count a line and then its add-ons. 2 less 3 is below zero, so the
  // cheese goes and the soup stays. The soup's total is 0.0 because with_cheese carried no
  // total_price.
  changed = Call("RequestServer.UpdateQuantity",
                 {Int(kTable), Int(kWaiter), Int(1), Dbl(-3), with_cheese});
  ASSERT_EQ(Fault(changed), 0) << changed.ToString();
  EXPECT_THAT(Lines(changed), testing::ElementsAre(std::tuple{kSoup, 1.0, 0.0}));
  // Lines leaves add-ons out, so the cheese's code is searched for in the whole reply.
  EXPECT_THAT(changed.ToString(), testing::Not(HasSubstr(Format("<i4>%d</i4>", kCheese))));
}

// The client keeps the row that a reply selects, among the lines and their add-ons, and sends it
// with its next change.
TEST_F(RequestServer, EachChangeSelectsTheRowThatTheRequestScreenWould) {
  // row is what the client sends as selected and selected is what it must get back; both count
  // add-ons. products lists the lines alone, without add-ons.
  struct Step {
    const char* what;
    bool insert;
    int row;
    std::vector<std::string> item;  // The product and its quantity, or the change of quantity.
    int selected;
    std::vector<int> products;
  };
  // The steps build on one another. Taking the first cheese away leaves soup 0, beer 1, soup 2,
  // cheese 3, so row 2 in the step after is the second soup, which goes with its cheese. In the
  // last step row 9 is taken as the last row, the beer, and the soup remains at row 0.
  const std::vector<Step> steps = {
      {"a first line", true, 0, {Int(kSoup), Dbl(1)}, 0, {kSoup}},
      {"a line after it", true, 0, {Int(kBeer), Dbl(1)}, 1, {kSoup, kBeer}},
      // The add-on goes under the selected soup; the soup's own row is selected.
      {"an add-on", true, 0, {Int(kCheese), Dbl(1)}, 0, {kSoup, kBeer}},
      // Rows: soup, cheese, beer, soup, cheese.
      {"a line with its add-on",
       true,
       2,
       {LineValue(kSoup, 1, Array({LineValue(kCheese, 1)}))},
       3,
       {kSoup, kBeer, kSoup}},
      {"more of a selected add-on", false, 4, {Dbl(1)}, 4, {kSoup, kBeer, kSoup}},
      // The add-on goes, and its line is selected.
      {"less of the add-on of the first line", false, 1, {Dbl(-1)}, 0, {kSoup, kBeer, kSoup}},
      // The last line goes with its add-on: the row before it, the beer, is selected.
      {"the last line", false, 2, {Dbl(-1)}, 1, {kSoup, kBeer}},
      {"a row past the end", false, 9, {Dbl(-1)}, 0, {kSoup}},
  };
  std::string pending = Array({});
  for (const Step& step : steps) {
    std::vector<std::string> values = {Int(kTable), Int(kWaiter), Int(step.row)};
    values.insert(values.end(), step.item.begin(), step.item.end());
    values.push_back(pending);
    const SMLnode reply =
        Call(step.insert ? "RequestServer.InsertRequest" : "RequestServer.UpdateQuantity", values);
    // Later steps start from this reply's lines, so a fault ends the test.
    ASSERT_EQ(Fault(reply), 0) << step.what << reply.ToString();
    EXPECT_EQ(reply.GetInt("params.param.value.i4", -1), step.selected) << step.what;
    std::vector<int> products;
    for (const auto& [product, quantity, total] : Lines(reply)) products.push_back(product);
    EXPECT_EQ(products, step.products) << step.what;
    pending = Pending(reply);
  }
}

TEST_F(RequestServer, BuildsMenusFromTheirEntries) {
  // Two groups with one product each, so the menu line brings two entries, soup and beer. Three
  // entries are refused with 114.
  Menu(kMenu, 6.00, {{{kSoup, 0}}, {{kBeer, 0.5}}});
  const SMLnode menu =
      Call("RequestServer.InsertRequest",
           {Int(kTable), Int(kWaiter), Int(0),
            LineValue(kMenu, 1, Array({LineValue(kSoup, 1), LineValue(kBeer, 1)})), Array({})});
  ASSERT_EQ(Fault(menu), 0) << menu.ToString();
  const auto lines = Lines(menu);
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_EQ(std::get<0>(lines[0]), kMenu);
  // The quantity of a line that is a menu cannot be changed this way: 103.
  EXPECT_EQ(Fault(Call("RequestServer.UpdateQuantity",
                       {Int(kTable), Int(kWaiter), Int(0), Dbl(1), Pending(menu)})),
            103);
  const SMLnode too_many = Call(
      "RequestServer.InsertRequest",
      {Int(kTable), Int(kWaiter), Int(0),
       LineValue(kMenu, 1, Array({LineValue(kSoup, 1), LineValue(kBeer, 1), LineValue(kBread, 1)})),
       Array({})});
  EXPECT_EQ(Fault(too_many), 114);
  // Inside a menu, an entry that is not a readable line refuses the request.
  EXPECT_EQ(Fault(Call("RequestServer.InsertRequest",
                       {Int(kTable), Int(kWaiter), Int(0),
                        LineValue(kMenu, 1,
                                  Array({LineValue(kCheese, 1, Array({LineValue(kCheese, 1)})),
                                         LineValue(kBeer, 1)})),
                        Array({})})),
            101);

  // A menu offered inside a menu that it is part of is a component there, not a menu again.
  constexpr int kOuter = 301;
  // The two menus offer each other: 301 has 302 in its first group, and 302 has 301 in its second.
  // The request goes 301, 302, 301, and the innermost 301 comes without entries of its own, which
  // is accepted because it is a mere component there.
  constexpr int kInner = 302;
  Menu(kOuter, 9.00, {{{kInner, 0}}, {{kSoup, 0}}});
  Menu(kInner, 6.00, {{{kSoup, 0}}, {{kOuter, 0}}});
  const SMLnode within = Call(
      "RequestServer.InsertRequest",
      {Int(kTable), Int(kWaiter), Int(0),
       LineValue(kOuter, 1,
                 Array({LineValue(kInner, 1, Array({LineValue(kSoup, 1), LineValue(kOuter, 1)})),
                        LineValue(kSoup, 1)})),
       Array({})});
  ASSERT_EQ(Fault(within), 0) << within.ToString();
  EXPECT_THAT(Lines(within), SizeIs(1));
}

TEST_F(RequestServer, OrderPricesThePendingLinesFromTheCatalogue) {
  // A client that sends back prices, a discount and an offer of its own.
  const std::string forged = Array({Struct({{"product_code", Int(kSoup)},
                                            {"qnt", Dbl(2)},
                                            {"total_price", Dbl(0.01)},
                                            {"discount", Dbl(100)}}),
                                    Struct({{"product_code", Int(kBeer)},
                                            {"qnt", Dbl(1)},
                                            {"total_price", Dbl(-100)},
                                            {"offer", Dbl(1)}})});
  // The catalogue gives 2 soups at 2.50 and 1 beer at 1.80, together 6.80. The client's totals,
  // discount and offer must leave no trace in the table.
  const SMLnode ordered = Call("RequestServer.Order", {Int(kTable), Int(kWaiter), forged});
  ASSERT_EQ(Fault(ordered), 0) << ordered.ToString();
  const auto state = [&] {
    return Lines(Call("RequestServer.GetTableState", {Int(kTable), Int(kWaiter)}));
  };
  EXPECT_THAT(state(), testing::UnorderedElementsAre(std::tuple{kSoup, 2.0, 5.0},
                                                     std::tuple{kBeer, 1.0, 1.8}));
  EXPECT_DOUBLE_EQ(FindMesa(kTable)->lines.TotalValue(), 6.80);

  // Quantities that InsertRequest refuses, of a line or of its add-on, order nothing.
  for (const std::string& refused : {LineValue(kSoup, -5), LineValue(kSoup, 0),
                                     LineValue(kSoup, 1, Array({LineValue(kCheese, -1)})),
                                     LineValue(kSoup, 1, Array({LineValue(kBread, 1)}))}) {
    // A good beer line stands before each refused one, so the order must fail as a whole and not
    // just lose its bad line.
    const SMLnode answer = Call("RequestServer.Order",
                                {Int(kTable), Int(kWaiter), Array({LineValue(kBeer, 1), refused})});
    EXPECT_NE(Fault(answer), 0) << refused;
  }
  EXPECT_THAT(state(), SizeIs(2));
}

TEST_F(RequestServer, AQuantitySentAsAnIntIsTheNumberItIs) {
  // int and i4 are two spellings of one XML-RPC type. Both are tried inside a line value and as a
  // parameter, as the quantity can arrive either way.
  for (const std::string_view type : {"int", "i4"}) {
    const std::string two = Format("<value><%s>2</%s></value>", type, type);
    const SMLnode as_struct =
        Call("RequestServer.InsertRequest",
             {Int(kTable), Int(kWaiter), Int(0),
              Struct({{"product_code", Int(kSoup)}, {"qnt", two}}), Array({})});
    ASSERT_EQ(Fault(as_struct), 0) << as_struct.ToString();
    EXPECT_THAT(Lines(as_struct), testing::ElementsAre(std::tuple{kSoup, 2.0, 5.0})) << type;
    const SMLnode as_params = Call("RequestServer.InsertRequest",
                                   {Int(kTable), Int(kWaiter), Int(0), Int(kSoup), two, Array({})});
    ASSERT_EQ(Fault(as_params), 0) << as_params.ToString();
    EXPECT_THAT(Lines(as_params), testing::ElementsAre(std::tuple{kSoup, 2.0, 5.0})) << type;
  }
}

TEST_F(RequestServer, WhatInsertRequestAnswersIsOrderedAsItStands) {
  Menu(kMenu, 6.00, {{{kSoup, 0}}, {{kBeer, 0.5}}});
  // Pending lines pass from reply to reply: 2 soups with cheese, then the menu after them, then
  // one soup less. Row 0 is the soup, so the change does not touch the menu, which would refuse
  // it.
  const SMLnode soup = Call("RequestServer.InsertRequest",
                            {Int(kTable), Int(kWaiter), Int(0),
                             LineValue(kSoup, 2, Array({LineValue(kCheese, 1)})), Array({})});
  ASSERT_EQ(Fault(soup), 0) << soup.ToString();
  const SMLnode both =
      Call("RequestServer.InsertRequest",
           {Int(kTable), Int(kWaiter), Int(0),
            LineValue(kMenu, 1, Array({LineValue(kSoup, 1), LineValue(kBeer, 1)})), Pending(soup)});
  ASSERT_EQ(Fault(both), 0) << both.ToString();
  const SMLnode fewer = Call("RequestServer.UpdateQuantity",
                             {Int(kTable), Int(kWaiter), Int(0), Dbl(-1), Pending(both)});
  ASSERT_EQ(Fault(fewer), 0) << fewer.ToString();

  ASSERT_EQ(Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), Pending(fewer)})), 0);
  const SMLnode state = Call("RequestServer.GetTableState", {Int(kTable), Int(kWaiter)});
  // Products, quantities, totals and the order of the lines must match the last reply. The check
  // after it covers only whether there are add-ons at all, which Lines does not report.
  EXPECT_EQ(Lines(state), Lines(fewer));
  EXPECT_EQ(state.ToString().find("addons") != std::string::npos,
            fewer.ToString().find("addons") != std::string::npos);
}

TEST_F(RequestServer, OrderTakesTheLockItselfAndLeavesABusyTableAlone) {
  const std::string lines = Array({LineValue(kSoup, 1)});
  // This terminal works on the table already, as a waiter's open request screen does.
  ASSERT_EQ(FindMesa(kTable)->RetryLockWhileShort(0), 0);
  // The answer is 115 even though this same process holds the lock. The count of 1 below shows
  // that Order neither kept a second lock nor let go of the first.
  EXPECT_EQ(Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), lines})), 115);
  EXPECT_TRUE(FindMesa(kTable)->lines.empty());
  EXPECT_EQ(FindMesa(kTable)->lock_count, 1);
  FindMesa(kTable)->Unlock(false);
  Settle();
  // The same order succeeds once the table is free, and Order gives its own lock back: the count
  // ends at 0.
  EXPECT_EQ(Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), lines})), 0);
  EXPECT_EQ(FindMesa(kTable)->lock_count, 0);
}

TEST_F(RequestServer, AQuantityOverTheLimitHasAFaultOfItsOwnAndLeavesTheTableAlone) {
  // 1e9 gets 116, where a quantity of 0 gets 104. The refusal must leave neither lines nor a lock
  // behind.
  EXPECT_EQ(Fault(Call("RequestServer.Order",
                       {Int(kTable), Int(kWaiter), Array({LineValue(kSoup, 1e9)})})),
            116);
  EXPECT_TRUE(FindMesa(kTable)->lines.empty());
  EXPECT_EQ(FindMesa(kTable)->lock_count, 0);
}

TEST_F(RequestServer, OrdersThatArriveTogetherAreEachServedOnce) {
  const std::string login = UseHttpTestLogin();
  HttpServerStart();
  const std::string call =
      "<?xml version=\"1.0\"?><methodCall><methodName>RequestServer.Order</methodName><params>" +
      Format("<param>%s</param><param>%s</param><param>%s</param>", Int(kTable), Int(kWaiter),
             Array({LineValue(kSoup, 1)})) +
      "</params></methodCall>";
  // Every call is on the wire before the first is answered.
  std::vector<std::unique_ptr<HttpTestClient>> clients;
  for (int client = 0; client < 3; ++client) {
    clients.push_back(std::make_unique<HttpTestClient>(HttpServerPort()));
    ASSERT_TRUE(clients.back()->Send(HttpTestClient::Request("POST", "/RPC3", login, {}, call)));
  }
  for (const auto& client : clients) {
    const HttpTestResponse answer = client->Read();
    EXPECT_EQ(answer.status, 200);
    EXPECT_THAT(answer.body, HasSubstr("<i4>1</i4>")) << answer.body;
  }
  Settle();
  // The quantities are summed, so it makes no difference whether the three orders stand as one
  // line or as three. Less than 3.0 would mean a lost order, more an order served twice.
  double ordered = 0;
  for (const auto& [product, quantity] : Quantities(*FindMesa(kTable))) ordered += quantity;
  EXPECT_EQ(ordered, 3.0);
  HttpServerStop();
}

TEST_F(RequestServer, PaymentInfoIsStoredWithTheTable) {
  ASSERT_EQ(
      Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), Array({LineValue(kSoup, 1)})})),
      0);
  Settle();
  // The tax number is sent with a space at each end and must be stored without them.
  const SMLnode set =
      Call("RequestServer.SetPaymentInfo",
           {Int(kTable), Int(kWaiter), Str(" 123456789 "), Str("Ana Lda"), Str("Rua 1"), Str("")});
  ASSERT_EQ(Fault(set), 0) << set.ToString();
  EXPECT_EQ(FindMesa(kTable)->lock_count, 0);
  // A second Mesa loads the table's file, so the checks see what was stored and not what the table
  // in memory holds.
  Mesa stored;
  stored.Reset(kTable, kArea, true);
  stored.LoadTempFile();
  EXPECT_EQ(stored.state.fiscal_tax_number, "123456789");
  EXPECT_EQ(stored.state.fiscal_name, "Ana Lda");
  EXPECT_EQ(stored.state.fiscal_address, "Rua 1");

  // A waiter works on the table here: the table takes the texts, and stores them when he is done.
  Settle();
  ASSERT_EQ(FindMesa(kTable)->RetryLockWhileShort(0), 0);
  // Unlike Order, which answers 115 on a locked table, SetPaymentInfo goes through under the
  // waiter's lock and leaves the count at 1.
  ASSERT_EQ(Fault(Call("RequestServer.SetPaymentInfo",
                       {Int(kTable), Int(kWaiter), Str(""), Str("Rui Sousa"), Str(""), Str("")})),
            0);
  EXPECT_EQ(FindMesa(kTable)->lock_count, 1) << "the waiter keeps the table";
  EXPECT_EQ(FindMesa(kTable)->state.fiscal_name, "Rui Sousa");
  ASSERT_TRUE(FindMesa(kTable)->Unlock(true));
  stored.LoadTempFile();
  EXPECT_EQ(stored.state.fiscal_name, "Rui Sousa");
  EXPECT_EQ(stored.state.fiscal_tax_number, "123456789");
}

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

// Bases are built in the order listed and destroyed in reverse, so the disk is there before the
// site is made and outlasts it.
class RequestServerOnAFailingDisk : public OnTestDisk, public RequestServer {
 protected:
  RequestServerOnAFailingDisk() {
    // Tables and journal are written out while the disk still works, so that the writes that fail
    // later are the test's own.
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }
};

TEST_F(RequestServerOnAFailingDisk, WhatTheDiskCannotTakeIsAFaultAndLeavesTheTableAsItWas) {
  ASSERT_EQ(
      Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), Array({LineValue(kSoup, 1)})})),
      0);
  Settle();
  // Reading the first order's ticket here lets the last check show that the failed order printed
  // none.
  ASSERT_THAT(Tickets(kKitchen), SizeIs(1));

  disk.FailAfter(0);
  constexpr int kRequestFailed = 115;
  EXPECT_EQ(
      Fault(Call("RequestServer.Order", {Int(kTable), Int(kWaiter), Array({LineValue(kSoup, 2)})})),
      kRequestFailed);
  EXPECT_EQ(Fault(Call("RequestServer.SetPaymentInfo",
                       {Int(kTable), Int(kWaiter), Str("123"), Str("Ana Lda"), Str(""), Str("")})),
            kRequestFailed);
  Settle();
  const Mesa& table = *FindMesa(kTable);
  EXPECT_EQ(table.lock_count, 0);
  EXPECT_EQ(table.LockStatus(), -1);
  // Still 1 soup and not 3: the lines of the failed order must not stay in memory either.
  EXPECT_THAT(Quantities(table), testing::ElementsAre(std::pair{kSoup, 1.0}));
  EXPECT_EQ(table.state.fiscal_name, "");
  disk.Repair();
  EXPECT_THAT(Tickets(kKitchen), testing::IsEmpty());
}

TEST_F(RequestServer, TheProductionMapSumsQuantitiesByRequestCode) {
  ProductRow soup = gtrlmart.RowOrEmpty(kSoup);
  // Quantities are divided by the conversion: 3 soups at 0.5 show as 6.
  soup.radio_conversion = 0.5;
  Save(soup);
  ListaDetalhe request = Request({{kSoup, 3}});
  ASSERT_EQ(FindMesa(kTable)->AddRequestRedirect(request, kWaiter, 0, 0, 2, false),
            RequestResult::kOk);
  const std::string text = Call("Radio.Table.GetState", {Int(kTable)}).ToString();
  EXPECT_THAT(text, HasSubstr(Format("<int>%d</int>", kSoup)));
  EXPECT_THAT(text, HasSubstr("<double>6</double>"));
  // A table that is not there, or a call of another shape, is answered with nothing.
  for (const std::vector<std::string>& values :
       {std::vector{Int(999)}, std::vector{Int(kTable), Int(kTable)}, std::vector{Str("5")}}) {
    // These get a reply without children, not a fault, so Fault would not tell them from success.
    EXPECT_EQ(Call("Radio.Table.GetState", values).ChildCount(), 0u) << values.front();
  }
}

}  // namespace
