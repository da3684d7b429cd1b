// The report server answers outside programs that prove who they are with a value used once and a
// digest over the site's salt: the list of reports, a report's parameters and the report itself.

#include "cash/reports/report_server.h"

#include <gmock/gmock.h>

#include "cash/reports/report_configurations.h"
#include "core/code_page.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/settings.h"
#include "core/text.h"
#include "interfaces/day_close_export.h"
#include "interfaces/http_server.h"
#include "interfaces/xmlrpc.h"
#include "report_definitions.h"
#include "report_site.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/http_test_client.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The fixture stores this text in the settings and the helpers below hash it, so both sides must
// hold the same one. A test that changes the setting has to put it back before it makes calls that
// should succeed.
constexpr std::string_view kSalt = "k3Yq0Zr7Lw2Pn8Vt5Hx1Bc6Md4Fg9J";
// The HTTP login stands apart from the digest in the body. Post sends it with each call, so a call
// refused there is refused for its contents.
const std::string kLogin = "Basic " + Base64Encode("u:p");

// The value goes in unescaped, because callers pass ready elements as well as bare text. Free text
// must be escaped before it gets here.
std::string Param(std::string_view value) {
  return "<param><value>" + std::string(value) + "</value></param>";
}

// The three first params of every call, and what follows them.
struct Proof {
  // Call writes the three fields as the first params in this order, and the server reads them by
  // that position.
  std::string user;
  std::string once;
  std::string digest;
};

// The digest is taken before the value is moved into the struct. For the value n1 it covers n1
// followed directly by the salt.
Proof WithoutUser(std::string once) {
  const std::string digest = Md5Hex(once + std::string(kSalt));
  return {.user = "", .once = std::move(once), .digest = digest};
}

// User, PIN, value and salt are joined without separators, as in Bar, 1111, e-1 and the salt. The
// PIN is hashed in plain decimal, so a PIN with leading zeros would be hashed without them.
Proof AsEmployee(std::string user, int pin, std::string once) {
  const std::string digest = Md5Hex(user + std::to_string(pin) + once + std::string(kSalt));
  return {.user = std::move(user), .once = std::move(once), .digest = digest};
}

// User and value are escaped because tests put blanks and a line end in them; the hex digest needs
// no escaping. What is passed in more is appended as it stands, so it must consist of complete
// param elements.
std::string Call(std::string_view method, const Proof& proof, std::string_view more = {}) {
  return "<?xml version=\"1.0\"?><methodCall><methodName>" + std::string(method) +
         "</methodName><params>" + Param(EscapeXmlText(proof.user)) +
         Param(EscapeXmlText(proof.once)) + Param(proof.digest) + std::string(more) +
         "</params></methodCall>";
}

// The name travels in an int element although it is text, and the server has to take it from
// there.
std::string ReportName(std::string_view name) {
  return Param("<int>" + EscapeXmlText(name) + "</int>");
}

// The value is inserted raw, so the caller wraps it in its type, with Text or Day for instance.
std::string Member(std::string_view name, std::string_view value) {
  return "<member><name>" + std::string(name) + "</name><value>" + std::string(value) +
         "</value></member>";
}
std::string Text(std::string_view text) { return "<string>" + std::string(text) + "</string>"; }
// Report clients post their days in an element of this name.
std::string Day(DayNumber day) {
  // The century is fixed, so this fits days from 2000 to 2099: 18 December 2013 becomes
  // 20131218T00:00:00.
  return "<dateTime>20" + DateToYymmdd(day) + "T00:00:00</dateTime>";
}

// The members of one struct of the list, by name.
std::map<std::string, std::string> Members(const SMLnode& structure) {
  // The map sorts by name, so comparisons with ElementsAre don't depend on the order of the
  // members in the reply.
  std::map<std::string, std::string> members;
  for (const SMLnode& member : structure) {
    // This path reaches string values alone. The member that holds the array of document types has
    // no text here, so the list test walks to that array itself.
    members[member.GetText("name")] = member.GetText("value.string");
  }
  return members;
}

// Tests reach the server in two ways. Answer hands a call straight to the dispatcher, with no
// connection or login, while Post goes through the real HTTP server and needs UseHttpTestLogin and
// HttpServerStart first.
class ReportServer : public ReportSite {
 protected:
  ReportServer() {
    ProgramSettings.SetString(kReportServerSaltKey, kSalt);
    // These two definitions are the whole report list that the list test counts, so installing a
    // third here would change that count and the positions it reads.
    InstallReportDefinition(site, "sales.rtm", "files/reports/sales.rtm");
    InstallReportDefinition(site, "products.rtm", "files/reports/products.rtm");
    // The name of employee 31 is also the short name of employee 32, so the user Bar can mean
    // either of them and the PIN decides which.
    EXPECT_TRUE(
        gtrlmemp.InsertOrUpdate({.code = 31, .name = "Bar", .passwfo = EncodeEmployeePin(1111)}));
    EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = 32,
                                         .name = "Nuno Bar",
                                         .internal_name = "Bar",
                                         .passwfo = EncodeEmployeePin(2222)}));
  }
  // The settings outlive the fixture, so the salt and the HTTP keys are removed here lest the next
  // test inherit them. The server is stopped before its settings go.
  ~ReportServer() override {
    HttpServerStop();
    for (const char* key : {"HTTP_port", "HTTP_username", "HTTP_password"}) {
      ProgramSettings.Remove(key);
    }
    ProgramSettings.Remove(kReportServerSaltKey);
  }

  // A value that no other call of the run took.
  static std::string Once(std::string_view tag) {
    // The counter is shared by the tests of the process, so a repeated tag still gives a new
    // value: two calls with e give e-1 and e-2 if nothing comes between. A repeated value would be
    // refused as already used.
    static int calls = 0;
    return std::string(tag) + "-" + std::to_string(++calls);
  }

  // A refused call gives a reply without children, which is why the tests check for a ChildCount
  // of 0. The call must be well-formed XML, or the expectation here fails first.
  static SMLnode Answer(const std::string& call) {
    SMLnode request;
    EXPECT_TRUE(request.ParseString(call)) << call;
    return XmlRpcAnswer(request, 2);
  }

  // The posted values of a run of sales.rtm over the days, at the width.
  static std::string SalesValues(DayNumber first, DayNumber last, std::string_view width = "40") {
    // The document type comes first, then one struct with the settings of the run, whose names
    // start with an underscore, and the report's own parameters. The member called unknown belongs
    // to no parameter and is there to show that it isn't saved.
    return Param("<string>text/text</string>") +
           Param("<struct>" + Member("_start_date", Day(first)) + Member("_end_date", Day(last)) +
                 Member("_document_width", Text(width)) + Member("methods", Text("3.0,7.2")) +
                 Member("detail", Text("1")) + Member("order", Text("2")) +
                 Member("unknown", Text("9")) + "</struct>");
  }

  // The document of a report, decoded; empty when the reply holds none.
  static std::string Decoded(const SMLnode& reply) {
    return Base64Decode(reply.GetText("params.param.value.base64"));
  }

  // A day whose one document has that total, closed and archived; the business date moves on.
  void ArchivedDay(double total) {
    // The document must exist before the export, and the date moves last, so that the next call
    // fills a new day. A failed ASSERT leaves this helper but not the calling test.
    Document(kRoom, kAna, {{.product = kCoffee, .qnt = 1, .price = total}}, {{1, total}});
    ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
    ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  }

  // Each call opens its own connection. The check is an EXPECT because ASSERT can't be used in a
  // function that returns a value.
  HttpTestResponse Post(const std::string& body) {
    HttpTestClient client(HttpServerPort());
    EXPECT_TRUE(client.Send(HttpTestClient::Request("POST", "/RPC2", kLogin, {}, body)));
    return client.Read();
  }
};

TEST_F(ReportServer, TheListGoesOnceToAValueWithTheDigestOfTheSalt) {
  UseHttpTestLogin();
  HttpServerStart();
  // The same text is posted twice below, byte for byte, so the second answer can differ only
  // because the value has been used.
  const std::string call = Call("ReportServer.GetReportList", WithoutUser("n1"));

  const HttpTestResponse first = Post(call);
  ASSERT_EQ(first.status, 200);
  SMLnode reply;
  ASSERT_TRUE(reply.ParseString(first.body)) << first.body;
  const SMLnode* reports = reply.Find("params.param.value.array.data");
  ASSERT_NE(reports, nullptr) << first.body;
  ASSERT_EQ(reports->ChildCount(), 2);
  // In the order of their groups: the catalogue's before the sales.
  const SMLnode& sales = *reports->Child(1)->FindChild("struct");
  // A superset is enough here, since the struct also has the member with the array of types, which
  // is checked separately.
  EXPECT_THAT(Members(sales),
              testing::IsSupersetOf({std::pair<const std::string, std::string>("ID", "sales.rtm"),
                                     {"NAME", "Sales"},
                                     {"TEXT", "Sales"},
                                     {"DESCRIPTION", "Sales"},
                                     {"REPORT_GROUP", "Frontdesk\\Sales"}}));
  // The types are the sixth member, after the five texts above. They are found by position, so a
  // member added in front of them would break this lookup.
  const SMLnode* types = sales.Child(5)->Find("value.array.data");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->ChildCount(), 2);
  EXPECT_THAT(Members(*types->Child(0)->FindChild("struct")),
              ElementsAre(testing::Pair("MIME", "text/html"), testing::Pair("MODE", "SHOW")));
  EXPECT_THAT(
      Members(*types->Child(1)->FindChild("struct")),
      ElementsAre(testing::Pair("MIME", "text/text"), testing::Pair("MODE", "OPEN,SAVE,SHOW")));

  // A refusal is not an HTTP error: the status stays 200 and the body is a methodResponse with
  // nothing in it.
  const HttpTestResponse again = Post(call);
  ASSERT_EQ(again.status, 200);
  SMLnode replayed;
  ASSERT_TRUE(replayed.ParseString(again.body)) << again.body;
  EXPECT_TRUE(replayed.IsNamed("methodResponse"));
  EXPECT_EQ(replayed.ChildCount(), 0) << again.body;
}

TEST_F(ReportServer, ARecordedCallIsRefusedAfterARestart) {
  // A value with a line end in it is kept as it is, like any other.
  const std::string call = Call("ReportServer.GetReportList", WithoutUser("r1\nr2"));
  ASSERT_NE(Answer(call).Find("params.param.value.array.data"), nullptr);
  const std::string other = Call("ReportServer.GetReportList", WithoutUser("r3"));
  ASSERT_NE(Answer(other).Find("params.param.value.array.data"), nullptr);
  // The program ends and starts again: what it held in memory is gone.
  FreeUsedRequestValues();
  // With the values in memory freed, these refusals can come only from what was recorded outside
  // it.
  EXPECT_EQ(Answer(call).ChildCount(), 0);
  EXPECT_EQ(Answer(other).ChildCount(), 0);
  // The value r2 was never used by itself. If the earlier value had been recorded as two lines, r2
  // would be read back as a used value and this call would be refused.
  EXPECT_NE(Answer(Call("ReportServer.GetReportList", WithoutUser("r2")))
                .Find("params.param.value.array.data"),
            nullptr);
}

TEST_F(ReportServer, AnAccentedGroupIsSentInUtf8) {
  // The definition is stored in the program's own code page, while the literals in this source are
  // UTF-8. The comparisons below hold only if the server converts the texts back.
  site.Write("files/reports/coffee.rtm",
             Utf8ToOwnText("<report><properties><name>Cafés</name><application>Cafés"
                           "</application></properties><parameters/></report>"));
  const SMLnode reply = Answer(Call("ReportServer.GetReportList", WithoutUser(Once("group"))));
  const SMLnode* reports = reply.Find("params.param.value.array.data");
  ASSERT_NE(reports, nullptr);
  std::map<std::string, std::string> coffee;
  for (const SMLnode& report : *reports) {
    const std::map<std::string, std::string> members = Members(*report.FindChild("struct"));
    // The report is picked by its ID, so its place in the list doesn't matter. If it were absent,
    // the map would stay empty and the expectations below would fail without a crash.
    if (members.at("ID") == "coffee.rtm") coffee = members;
  }
  EXPECT_EQ(coffee["NAME"], "Cafés");
  EXPECT_EQ(coffee["REPORT_GROUP"], "Frontdesk\\Cafés");
}

TEST_F(ReportServer, AStrangerIsRefusedAndNothingIsWritten) {
  UseHttpTestLogin();
  HttpServerStart();
  const DayNumber today = GetLogicDate();
  // A call counts as refused when the reply is an empty methodResponse with status 200. A fault or
  // an error text would have children and fail the check.
  const auto refused = [&](const std::string& call) {
    const HttpTestResponse answer = Post(call);
    EXPECT_EQ(answer.status, 200);
    SMLnode reply;
    EXPECT_TRUE(reply.ParseString(answer.body)) << answer.body;
    return reply.ChildCount() == 0 && reply.IsNamed("methodResponse");
  };
  const std::string values = SalesValues(today, today);

  Proof wrong = WithoutUser(Once("bad"));
  wrong.digest = Md5Hex(wrong.once + "not the salt");
  EXPECT_TRUE(refused(Call("ReportServer.GetReport", wrong, ReportName("sales.rtm") + values)));
  // The same digest in capitals is not the same.
  Proof capitals = WithoutUser(Once("caps"));
  capitals.digest = ToUpper(capitals.digest);
  EXPECT_TRUE(refused(Call("ReportServer.GetReport", capitals, ReportName("sales.rtm") + values)));
  // A value is spent even by a refused call.
  const Proof spent = WithoutUser(wrong.once);
  // The digest is right this time, so the refusal comes from the value alone, which the call with
  // the wrong digest used up.
  EXPECT_TRUE(refused(Call("ReportServer.GetReport", spent, ReportName("sales.rtm") + values)));
  // An employee's digest must hold its PIN.
  EXPECT_TRUE(refused(Call("ReportServer.GetReport", AsEmployee("Bar", 1234, Once("pin")),
                           ReportName("sales.rtm") + values)));
  // The calls in this loop carry a correct digest and a fresh value, which leaves the name as the
  // reason for refusal: steps to a parent directory with either slash, a double dot inside the
  // name, an absolute path, another extension and no extension.
  for (const char* name : {"../sales.rtm", "..\\sales.rtm", "x/../sales.rtm", "sales..rtm",
                           "/etc/passwd", "sales.rtc", "sales"}) {
    EXPECT_TRUE(refused(
        Call("ReportServer.GetReport", WithoutUser(Once("name")), ReportName(name) + values)))
        << name;
    EXPECT_TRUE(
        refused(Call("ReportServer.GetReportParams", WithoutUser(Once("name")), ReportName(name))))
        << name;
  }
  // Without a salt of the site no digest proves anything.
  ProgramSettings.SetString(kReportServerSaltKey, "");
  const Proof unsalted{.user = "", .once = "unsalted", .digest = Md5Hex("unsalted")};
  EXPECT_TRUE(refused(Call("ReportServer.GetReportList", unsalted)));
  EXPECT_TRUE(refused(Call("ReportServer.GetReport", unsalted, ReportName("sales.rtm") + values)));
  ProgramSettings.SetString(kReportServerSaltKey, kSalt);

  // A body beyond the limit is refused before a byte of it is read.
  HttpTestClient client(HttpServerPort());
  // The header announces one byte more than the limit, but only five bytes of body follow. A
  // server that waited for the rest would not answer, so the 400 shows that the length alone
  // decided.
  ASSERT_TRUE(client.Send("POST /RPC2 HTTP/1.1\r\nAuthorization: " + kLogin +
                          "\r\nContent-Length: " + std::to_string(kHttpMaxBodyLength + 1) +
                          "\r\n\r\n<?xml"));
  EXPECT_EQ(client.Read().status, 400);

  // A run saves the posted values in a file beside the definition, with the extension rtc. Its
  // absence shows that no refused call got that far.
  EXPECT_FALSE(site.Has("files/reports/sales.rtc"));
  EXPECT_FALSE(site.Has("files/reports/products.rtc"));
  // The user's name ends these keys, so a call without a user leaves the bare prefix. The default
  // of -1 means that nothing was stored.
  EXPECT_EQ(GetSharedInt("xmlrpc_W_", -1), -1);
  EXPECT_EQ(GetSharedInt("xmlrpc_SD_Bar", -1), -1);
}

TEST_F(ReportServer, AnEmployeeProvesItselfWithItsPinByNameThenByShortName) {
  // This asks the authentication alone, without running a method. It gives the employee's code, 1
  // when the salt alone proves the call, or -1 when the proof fails.
  const auto who = [](const Proof& proof) {
    SMLnode request;
    EXPECT_TRUE(request.ParseString(Call("ReportServer.GetReportList", proof)));
    const SMLnode params = *request.FindChild("params");
    return AuthenticateReportRequest({.request = request, .params = params});
  };
  // The PIN 1111 fits employee 31, whose name is Bar. With 2222 that employee doesn't match, and
  // the search goes on to employee 32 by the short name.
  EXPECT_EQ(who(AsEmployee("Bar", 1111, Once("e"))), 31);
  EXPECT_EQ(who(AsEmployee("Bar", 2222, Once("e"))), 32);
  EXPECT_EQ(who(AsEmployee("Nuno Bar", 2222, Once("e"))), 32);
  // The digest is correct for the lower-case name, so the refusal shows that names are compared
  // with their case.
  EXPECT_EQ(who(AsEmployee("bar", 1111, Once("e"))), -1);
  EXPECT_EQ(who(AsEmployee("Nobody", 1111, Once("e"))), -1);
  // Blanks alone are no user: the salt alone proves the call.
  Proof blanks = WithoutUser(Once("blank"));
  blanks.user = "  ";
  // The digest was made without the blanks, so they must be dropped before the server hashes the
  // call.
  EXPECT_EQ(who(blanks), 1);
  // The employee's digest is no proof without a user.
  Proof anonymous = AsEmployee("Bar", 1111, Once("anon"));
  // The digest still covers Bar and the PIN, while the server now hashes the value and the salt
  // alone, so the two differ.
  anonymous.user = "";
  EXPECT_EQ(who(anonymous), -1);
}

TEST_F(ReportServer, AReportRunsOnThePostedValuesOverDaysThatThePersonCouldNotAskFor) {
  // The day is taken before the archiving moves the date. After the two calls below the business
  // date is first + 2, and both reported days lie in the past.
  const DayNumber first = GetLogicDate();
  ArchivedDay(100.00);
  ArchivedDay(250.00);
  // Nobody is at the terminal, so nobody there may look at earlier days.
  SetSessionEmployee(0, false);
  // This is the premise of the test: the right is missing at the terminal, so a run that still
  // shows the earlier days proves that the server doesn't depend on it.
  ASSERT_FALSE(IsOptionAllowedForEmployee(CurrentEmployee(), AccessOption::kReportPreviousDays));

  // One sub-report that sums each day's documents, and adds up the days at the end.
  site.Write("files/reports/totals.rtm",
             "<report><properties><name>Totals</name></properties><parameters/><sub-reports>"
             "<days><listing>0</listing><query>Group(Select(fdocheader, total), SUM)</query>"
             "<post_process>Group(_total, SUM)</post_process><format><all><fields><total>"
             "<field>total</field></total></fields><layout><width>40</width><fields><total>"
             "<left>30</left><width>10</width></total></fields></layout></all></format></days>"
             "</sub-reports></report>");
  // The posted values are those of another report. This one declares no parameters, so only the
  // settings of the run matter, and the sum is 100.00 + 250.00 = 350.00.
  const SMLnode totals = Answer(Call("ReportServer.GetReport", WithoutUser(Once("totals")),
                                     ReportName("totals.rtm") + SalesValues(first, first + 1)));
  const std::string text = Decoded(totals);
  EXPECT_THAT(text, HasSubstr("350.00")) << text;
  EXPECT_THAT(text, HasSubstr(DateToText(first)));
  EXPECT_THAT(text, Not(HasSubstr("<")));

  // The name is posted in mixed case, yet the values are found below under sales.rtm, so the case
  // of a report's name doesn't matter.
  ASSERT_NE(Answer(Call("ReportServer.GetReport", AsEmployee("Bar", 1111, Once("run")),
                        ReportName("Sales.RTM") + SalesValues(first, first + 1, "80")))
                .ChildCount(),
            0);
  // The values are the user's last, in the order posted; the checklist by the codes it marks.
  SMLnode configurations = LoadReportConfigurations("files\\reports\\sales.rtm");
  // The run by Bar is the only one of this report so far, so exactly one configuration exists,
  // named after the user.
  ASSERT_EQ(configurations.ChildCount(), 1);
  const SMLnode& saved = *configurations.Child(0);
  EXPECT_EQ(saved.GetText("name"), "_XMLRPC_Bar");
  EXPECT_TRUE(IsXmlRpcConfiguration(saved));
  const SMLnode* data = saved.FindChild("data");
  ASSERT_NE(data, nullptr);
  // Seven members were posted and three are kept. The days and the width go to the shared values
  // instead, and the unknown one is dropped.
  ASSERT_EQ(data->ChildCount(), 3) << data->ToString();
  EXPECT_EQ(data->Child(0)->name(), "methods");
  // A code splits at its dot: 3.0 becomes the element i3 with the text 0, and 7.2 becomes i7 with
  // the text 2.
  EXPECT_EQ(data->Child(0)->GetText("i3"), "0");
  EXPECT_EQ(data->Child(0)->GetText("i7"), "2");
  EXPECT_EQ(data->Child(1)->Text(), "1");
  EXPECT_EQ(data->Child(2)->Text(), "2");
  EXPECT_EQ(GetSharedInt("xmlrpc_W_Bar"), 80);
  EXPECT_EQ(GetSharedInt("xmlrpc_SD_Bar"), first);
  EXPECT_EQ(GetSharedInt("xmlrpc_ED_Bar"), first + 1);
  // Nothing went to a printer.
  EXPECT_THAT(LastPrinted(kOfficePrinter), IsEmpty());
}

TEST_F(ReportServer, TheDaysComeInEitherDateElementAndAValueThatIsNoDateIsRefused) {
  const DayNumber first = GetLogicDate();
  ArchivedDay(100.00);
  // The dates are passed as whole elements, so a case can choose the type as well as the text.
  // Once gives each run its own value, since a repeated one would be refused for that reason.
  const auto run = [&](std::string_view start, std::string_view end) {
    return Answer(Call("ReportServer.GetReport", WithoutUser(Once("dates")),
                       ReportName("sales.rtm") + Param("<string>text/text</string>") +
                           Param("<struct>" + Member("_start_date", start) +
                                 Member("_end_date", end) + "</struct>")));
  };
  // As the standard client library sends them, and with the date's dashes.
  const std::string iso =
      Decoded(run("<dateTime.iso8601>20" + DateToYymmdd(first) + "T00:00:00</dateTime.iso8601>",
                  "<dateTime.iso8601>" + DateToIsoText(first) + "T00:00:00</dateTime.iso8601>"));
  EXPECT_THAT(iso, HasSubstr(DateToText(first))) << iso;
  EXPECT_THAT(iso, Not(HasSubstr(DateToText(first + 1)))) << iso;
  // These fail in different ways: a text that is no date, a letter among the digits, month 13 with
  // day 32, and a number in an int element. The end date is valid each time, so the start alone
  // causes the refusal.
  for (const std::string_view wrong :
       {"<string>yesterday</string>", "<dateTime.iso8601>2013-1x-18T00:00:00</dateTime.iso8601>",
        "<dateTime>20131332T00:00:00</dateTime>", "<int>41259</int>"}) {
    EXPECT_EQ(run(wrong, Day(first)).ChildCount(), 0) << wrong;
  }
}

TEST_F(ReportServer, TheDocumentIsAnHtmlPageOnlyForThatExactType) {
  const DayNumber today = GetLogicDate();
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 1, .price = 12.5}}, {{1, 12.5}});
  // No width is posted here, so the runs use the default one.
  const std::string values = Param("<struct>" + Member("_start_date", Day(today)) +
                                   Member("_end_date", Day(today)) + "</struct>");
  const auto document = [&](std::string_view type) {
    return Decoded(Answer(Call("ReportServer.GetReport", WithoutUser(Once("type")),
                               ReportName("sales.rtm") + Param(type) + values)));
  };
  const std::string html = document("text/html");
  EXPECT_THAT(html, HasSubstr("<html"));
  EXPECT_THAT(html, HasSubstr("12.50"));
  // The type is compared exactly, so even text/html in capitals gives plain text. An unknown type
  // isn't refused either; it gets the same text document.
  for (std::string_view type : {"TEXT/HTML", "text/text", "application/pdf"}) {
    const std::string text = document(type);
    EXPECT_THAT(text, HasSubstr("12.50")) << type;
    EXPECT_THAT(text, Not(HasSubstr("<html"))) << type;
  }
  // A width that no printer has prints at the usual one.
  EXPECT_THAT(
      Decoded(Answer(Call("ReportServer.GetReport", WithoutUser(Once("wide")),
                          ReportName("sales.rtm") + SalesValues(today, today, "2000000000")))),
      HasSubstr("12.50"));
  // The width is replaced before it is stored: the posted two thousand million becomes 40, under
  // the key of a call without a user.
  EXPECT_EQ(GetSharedInt("xmlrpc_W_"), 40);
  // Without the values there is no run; with a range too long, none either.
  EXPECT_EQ(Answer(Call("ReportServer.GetReport", WithoutUser(Once("none")),
                        ReportName("sales.rtm") + Param("text/text")))
                .ChildCount(),
            0);
  // The last day lies 3651 days after the first, one more than the longest range allowed.
  EXPECT_EQ(Answer(Call("ReportServer.GetReport", WithoutUser(Once("long")),
                        ReportName("sales.rtm") + SalesValues(today, today + 3651)))
                .ChildCount(),
            0);
  EXPECT_THAT(Queued(), testing::Contains("Range too large!"));
  // Nor does a call that stops short harm anything.
  EXPECT_EQ(Answer(Call("ReportServer.GetReport", WithoutUser(Once("short")))).ChildCount(), 0);
  // This call has no params element at all, so there isn't even a proof to read.
  EXPECT_EQ(Answer("<?xml version=\"1.0\"?><methodCall><methodName>ReportServer.GetReport"
                   "</methodName></methodCall>")
                .ChildCount(),
            0);
}

TEST_F(ReportServer, TheParametersAreDescribedWithTheUsersLastValues) {
  const DayNumber today = GetLogicDate();
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 1, .price = 1}}, {{1, 1}});
  // This run stores the values that the description must show as defaults. Its width of 30 differs
  // from the usual 40, so the default below can't be mistaken for the usual width.
  ASSERT_NE(Answer(Call("ReportServer.GetReport", WithoutUser(Once("last")),
                        ReportName("sales.rtm") + SalesValues(today, today, "30")))
                .ChildCount(),
            0);

  const SMLnode reply = Answer(
      Call("ReportServer.GetReportParams", WithoutUser(Once("params")), ReportName("sales.rtm")));
  // The description is an XML document sent as a string inside the reply, so it has to be parsed a
  // second time.
  SMLnode description;
  ASSERT_TRUE(description.ParseString(reply.GetText("params.param.value.string")))
      << reply.ToString();
  EXPECT_EQ(description.name(), "params");
  const SMLnode* tab = description.FindChild("tab");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetText("title"), "Options");
  std::vector<std::string> described;
  // The tab also holds its title, so children with other names are skipped. Each parameter becomes
  // one line of text, which lets a single comparison cover order, position, default and choices.
  for (const SMLnode& param : *tab) {
    if (!param.IsNamed("param")) continue;
    std::string line = param.GetText("name") + " " + param.GetText("label") + " " +
                       param.GetText("type") + " " + param.GetText("x") + "," + param.GetText("y") +
                       "," + param.GetText("w") + "," + param.GetText("h") + " [" +
                       param.GetText("default") + "]";
    // Parameters without a list of choices, such as the two dates, have no values element, and
    // their line ends at the default.
    if (const SMLnode* values = param.FindChild("values")) {
      for (const SMLnode& item : *values) {
        line += " " + item.GetText("id") + "=" + item.GetText("text");
      }
    }
    described.push_back(line);
  }
  // The first three lines are settings of the run; the other three are the report's own
  // parameters. The default of methods is put together again from the saved elements i3 and i7 as
  // 3.0,7.2, the form in which it was posted.
  EXPECT_THAT(described,
              ElementsAre("_document_width Width single 10,15,80,20 [30] 30=30 colunas "
                          "40=40 colunas 80=80 colunas",
                          "_start_date Initial Date date 130,15,150,20 [" + DateToText(today) + "]",
                          "_end_date Final Date date 320,15,150,20 [" + DateToText(today) + "]",
                          "methods Payment methods multiple 20,110,300,195 [3.0,7.2] 3.0=Cash "
                          "5.1=Card 7.2=Account",
                          "detail Detailed single 20,320,300,-5 [1] 1=Yes 0=No",
                          "order Order single 20,360,300,45 [2] 0=By name 1=By total 2=By count"));
  // Describing saves nothing of a user who never asked for a report.
  const SMLnode listing =
      Answer(Call("ReportServer.GetReportParams", AsEmployee("Bar", 1111, Once("listing")),
                  ReportName("products.rtm")));
  const std::string products = listing.GetText("params.param.value.string");
  EXPECT_THAT(products, HasSubstr("_document_width"));
  EXPECT_THAT(products, HasSubstr("Drinks"));
  // This report works without days, so the description leaves out both dates but keeps the width.
  EXPECT_THAT(products, Not(HasSubstr("_start_date")));
  EXPECT_THAT(products, Not(HasSubstr("_end_date")));
  EXPECT_FALSE(site.Has("files/reports/products.rtc"));
  // A parameter of an invalid type ends the description, and the run.
  InstallReportDefinition(site, "unlisted.rtm", "files/reports/unlisted.rtm");
  // The whole reply is empty, not just the invalid parameter. The run below ends the same way, and
  // its own fresh value rules out a refusal for reuse.
  EXPECT_EQ(Answer(Call("ReportServer.GetReportParams", WithoutUser(Once("invalid")),
                        ReportName("unlisted.rtm")))
                .ChildCount(),
            0);
  EXPECT_EQ(Answer(Call("ReportServer.GetReport", WithoutUser(Once("invalid")),
                        ReportName("unlisted.rtm") + SalesValues(today, today)))
                .ChildCount(),
            0);
}

}  // namespace
