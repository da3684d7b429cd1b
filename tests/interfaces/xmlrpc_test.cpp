/*
 * Hands XML-RPC calls straight to XmlRpcHandleRequest(), without a network, and reads the reply
 * documents. QueryCall() builds the call, Answer() sends it and parses what comes back, and
 * Fault() picks out the error number. The tests cover the layouts of the protocol versions, the
 * typing and hashing of rows, the fault for each kind of bad call, the secrets that queries must
 * not give away, and the limits on work and answer size. The tables behind the queries live in a
 * temporary site.
 */
#include "interfaces/xmlrpc.h"

#include <gmock/gmock.h>

#include "core/dates.h"
#include "core/digest.h"
#include "interfaces/http_message.h"
#include "interfaces/http_server.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Wraps the queries as one array parameter. They go in as they stand, without escaping, so a query
// with an ampersand or a less-than sign would break the document.
std::string QueryCall(std::string_view method, std::initializer_list<std::string_view> queries) {
  std::string call = "<?xml version=\"1.0\"?><methodCall><methodName>" + std::string(method) +
                     "</methodName><params><param><value><array><data>";
  for (const std::string_view query : queries) {
    call += "<value><string>" + std::string(query) + "</string></value>";
  }
  return call + "</data></array></value></param></params></methodCall>";
}

class XmlRpc : public testing::Test {
 protected:
  XmlRpc() {
    EXPECT_TRUE(gtrlmart.InsertOrUpdate({.code = 1, .name = "Coffee", .short_name = "Coffee"}));
    EXPECT_TRUE(gtrlmart.InsertOrUpdate({.code = 2, .name = "Tea", .short_name = "Tea"}));
  }

  // The reply document to a call on that version.
  SMLnode Answer(const std::string& body, int version = 3) {
    HTTP_message request;
    request.method = HttpMethod::kPost;
    request.body = body;
    HTTP_message response;
    HTTP_client client;
    EXPECT_EQ(XmlRpcHandleRequest(client, request, response, version), 0);
    EXPECT_EQ(response.Field("Content-Type"), "text/xml");
    SMLnode reply;
    EXPECT_TRUE(reply.ParseString(response.body)) << response.body;
    return reply;
  }
  // Gives 0 when the reply holds no fault.
  static int Fault(const SMLnode& reply) {
    return reply.GetInt("fault.value.struct.member.value.int", 0);
  }

  // Built before the constructor's body runs, so the products inserted there land in this site.
  TemporarySite site;
};

TEST_F(XmlRpc, QueriesAnswerUnderTheLayoutOfTheirVersion) {
  const std::string call =
      QueryCall("Query", {"Select(product,code,name)", "Select(product,code)"});
  const SMLnode standard = Answer(call, 3);
  ASSERT_NE(standard.Find("params.param.value.array.data"), nullptr) << standard.ToString();
  EXPECT_EQ(standard.Find("params.param.value.array.data")->ChildCount(), 2);
  const SMLnode older = Answer(call, 2);
  // Version 2 has no param level between params and value, which is the whole difference looked
  // for here; both versions answer two queries with two results.
  ASSERT_NE(older.Find("params.value.array.data"), nullptr) << older.ToString();
  EXPECT_EQ(older.Find("params.value.array.data")->ChildCount(), 2);
}

TEST_F(XmlRpc, DatesAreTypedAsDatesAndSentAsYearMonthDay) {
  ASSERT_TRUE(doccounter.InsertOrUpdate(
      {.counter = 5, .doc_series = "002", .value = 7, .date = DateToDayNumber({2024, 3, 9})}));
  const SMLnode reply = Answer(QueryCall("Query", {"Select(doccounter,counter,date)"}));
  // The outer array holds one result per query, and the inner one belongs to the single query
  // asked.
  const SMLnode* rows = reply.Find("params.param.value.array.data.value.array.data");
  ASSERT_NE(rows, nullptr) << reply.ToString();
  ASSERT_EQ(rows->ChildCount(), 3) << reply.ToString();
  // Child 1 of the result gives the column types and child 2 the first row; within each, child 1
  // is the second column, the date.
  EXPECT_EQ(rows->Child(1)->Find("array.data")->Child(1)->GetText("string"), "date");
  EXPECT_EQ(rows->Child(2)->Find("array.data")->Child(1)->GetText("string"), "2024-03-09");
}

TEST_F(XmlRpc, AnEmptyQueryStopsTheRequestWithNoResults) {
  // The first query is good, but its rows must not be sent either: the fault is the only thing in
  // the reply.
  const SMLnode reply = Answer(QueryCall("Query", {"Select(product,code)", "", "Select(product)"}));
  EXPECT_EQ(Fault(reply), 5);
  EXPECT_EQ(reply.ChildCount(), 1);
  EXPECT_EQ(Fault(Answer("<?xml version=\"1.0\"?><methodCall><methodName>Query</methodName>"
                         "</methodCall>")),
            4);
}

TEST_F(XmlRpc, ARefusedQueryAnswersNoRowsOfTheQueryBefore) {
  const std::string text =
      Answer(QueryCall("Query", {"Select(product,code,name)", "Select(nosuchtable,code)"}))
          .ToString();
  // The product names show once: for the first query only.
  const std::size_t first = text.find("Coffee");
  // The good query is still answered although the one after it names an unknown table.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("Coffee", first + 1), std::string::npos);
}

TEST_F(XmlRpc, HashesChangeWithAnyField) {
  const std::string call =
      QueryCall("QueryHash", {"Select(product,code,name)", "Filter(product,code,=,99)"});
  const SMLnode before = Answer(call);
  const SMLnode* data = before.Find("params.param.value.array.data");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->ChildCount(), 2);
  const std::string hash = data->Child(0)->GetText("string");
  // The hash runs over the fields of all rows joined without separators: 1, Coffee, 2 and Tea. A
  // query that finds no rows gives the hash of an empty text.
  EXPECT_EQ(hash, Md5Hex("1Coffee2Tea"));
  EXPECT_EQ(data->Child(1)->GetText("string"), Md5Hex(""));
  // The joined text becomes 1Coffee2Teas, so the hash must differ.
  ASSERT_TRUE(gtrlmart.InsertOrUpdate({.code = 2, .name = "Teas", .short_name = "Tea"}));
  EXPECT_NE(Answer(call).Find("params.param.value.array.data")->Child(0)->GetText("string"), hash);
}

TEST_F(XmlRpc, FaultsForWhatIsNoCall) {
  EXPECT_EQ(Fault(Answer("not xml at all")), 1);
  EXPECT_EQ(Fault(Answer("<?xml version=\"1.0\"?><methodCall></methodCall>")), 1);
  std::string nested = "<?xml version=\"1.0\"?>";
  // 5000 elements opened and none closed: the parser must answer with a fault, however deep the
  // nesting goes.
  for (int level = 0; level < 5000; ++level) nested += "<a>";
  EXPECT_EQ(Fault(Answer(nested)), 1);
  for (const char* method : {"Nothing", "RequestServer.Nothing", "Radio.Table.GetState"}) {
    const SMLnode reply = Answer(std::string("<?xml version=\"1.0\"?><methodCall><methodName>") +
                                     method + "</methodName></methodCall>",
                                 2);
    EXPECT_EQ(Fault(reply), 3) << method;
  }
  // The hand-helds' method is there on version 3 alone.
  EXPECT_EQ(Fault(Answer("<?xml version=\"1.0\"?><methodCall><methodName>Radio.Table.GetState"
                         "</methodName></methodCall>",
                         4)),
            3);
  // This request is a PUT. A wrong method is told by the return value -405 and not by a fault
  // document, so Answer(), which expects 0, cannot be used.
  HTTP_message get;
  get.method = HttpMethod::kPut;
  get.body = "x";
  HTTP_message response;
  HTTP_client client;
  EXPECT_EQ(XmlRpcHandleRequest(client, get, response, 3), -405);
}

TEST_F(XmlRpc, TheBrowserOpensOnlyAnAddress) {
  const auto open = [&](std::string_view value) {
    // The default of -1 keeps a reply without a result, such as a fault, apart from the 0 that
    // means refused.
    return Answer(
               "<?xml version=\"1.0\"?><methodCall><methodName>Wbrowser.Open</methodName>"
               "<params><param><value>" +
               std::string(value) + "</value></param></params></methodCall>")
        .GetInt("params.param.value.int", -1);
  };
  EXPECT_EQ(open("<int>5</int>"), 0);
  // A text that reads as an option is not handed to the plug-in.
  EXPECT_EQ(open("<string>--remote-debugging-port=9</string>"), 0);
  EXPECT_EQ(open("<string>http://example.invalid/</string>"), 1);
}

TEST_F(XmlRpc, NoQueryAnswersOrTestsAPinAPasswordOrAKey) {
  ASSERT_TRUE(gtrlmemp.InsertOrUpdate(
      {.code = 7, .name = "Ana", .card_number = 4711223344, .passwfo = 9371}));
  // Four of the keys hold secrets. The fifth is an ordinary one and must stay readable, which
  // shows that values are withheld by key and not for the whole table.
  for (const auto& [key, text] : {std::pair{"PASSBM", "maint-secret"},
                                  {"PASSBD", "master-secret"},
                                  {"PASSBP", "block-secret"},
                                  {"ZIPPWD", "zip-secret12"},
                                  {"TXSERV", "kept-visible"}}) {
    ASSERT_TRUE(gtrlsc01.InsertOrUpdate({.codigo = kWholeSite, .tipo = key, .dscr = text}));
  }
  // The same values are tried by several routes: selected directly, drawn in through a union,
  // guessed at in a filter, and copied into a computed field.
  const std::string answer =
      Answer(QueryCall("Query",
                       {"Select(employee,code,name,passwfo,card_number)",
                        "Union(config.gtrlsc01,property)", "Select(gtrlsc01,tipo,dscr)",
                        "Filter(employee,passwfo,=,9371)", "AddRPNField(employee,p,passwfo)"}))
          .ToString();
  for (const char* secret :
       {"9371", "4711223344", "maint-secret", "master-secret", "block-secret", "zip-secret12"}) {
    EXPECT_THAT(answer, Not(HasSubstr(secret)));
  }
  // Ana's name shows that the rows are still answered and only the fields in question are held
  // back; otherwise an empty answer would pass the checks above.
  EXPECT_THAT(answer, HasSubstr("Ana"));
  EXPECT_THAT(answer, HasSubstr("kept-visible"));
  // Nor can a hash of the rows be tried against guesses.
  const SMLnode hashed = Answer(QueryCall("QueryHash", {"Select(employee,passwfo)"}));
  // To a query the passwfo column reads as 0, so the hash is that of "0" whatever is stored.
  EXPECT_EQ(hashed.Find("params.param.value.array.data")->Child(0)->GetText("string"), Md5Hex("0"));
  // The program itself still checks them.
  EXPECT_EQ(gtrlmemp.FindByKey(7)->passwfo, 9371);
}

TEST_F(XmlRpc, TheQueriesOfOneCallShareOneBoundOfWorkAndOfAnswer) {
  // Each statement doubles the rows of a wide text.
  const auto doubled = [](int times) {
    // Starts with one row of a field 255 wide, and each union of t with itself doubles it: n
    // rounds give 2 to the power n rows, so 17 give 131,072.
    std::string query = "t = AddRecord(Field(x, C, 0, 255, 0), wide)\n";
    for (int i = 0; i < times; ++i) query += "t = Union(t, t)\n";
    return query;
  };
  // Beyond the row limit: an error, not an empty table.
  EXPECT_EQ(Fault(Answer(QueryCall("Query", {doubled(40) + "t"}))), 6);
  // A query that makes some 60 MB to answer one row is fine once, not five times in one call.
  const std::string costly = doubled(17) + "First(t, 1)";
  // Only one row comes back, so the size of the answer cannot be what stops the second call. The
  // work of its five queries is added up.
  EXPECT_EQ(Fault(Answer(QueryCall("Query", {costly}))), 0);
  EXPECT_EQ(Fault(Answer(QueryCall("Query", {costly, costly, costly, costly, costly}))), 6);
  // Nor may the answer pass its bound, however cheap its queries.
  const SMLnode large = Answer(QueryCall("Query", {doubled(16) + "t"}));
  // 16 rounds make 65,536 rows, half of what passed above as work, but here all of them are to be
  // sent.
  EXPECT_EQ(Fault(large), 6);
  // Both limits give fault 6, so the text is what tells that the answer's size was the one
  // exceeded.
  EXPECT_NE(large.ToString().find("Query answer too large."), std::string::npos);
}

}  // namespace
