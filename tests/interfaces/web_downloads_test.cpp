/*
 * Fetches the audit archive, its form and the screen bitmaps from a real HTTP server on a
 * temporary site. A test sets the archive's password, sends a request through HttpTestClient,
 * writes the body it receives to a file, and has 7z unpack it, so the archive is judged by a
 * program other than the one that made it. The longest export is also checked against its XML
 * schema with xmllint. The tests that unpack therefore need those tools on the machine.
 */
#include "interfaces/web_downloads.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/clock.h"
#include "core/company.h"
#include "core/encoding.h"
#include "core/settings.h"
#include "interfaces/http_server.h"
#include "shop/business_day.h"
#include "support/http_test_client.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kLogin = "Basic " + Base64Encode("u:p");
// The empty other_tax at the end stands for a form field left blank; an empty value counts as not
// given.
constexpr std::string_view kDownload =
    "/saf-t/generate.zip?start_date=2024-01-01&end_date=2024-01-31&other_tax=";

class AuditDownload : public testing::Test {
 protected:
  AuditDownload() {
    UseHttpTestLogin();
    Company.taxpayer_number = "123456789";
    Company.legal_name = "Exemplo, Lda";
    // Started last, once the login and the company's details are set, so that no request can meet
    // them half filled.
    HttpServerStart();
  }
  ~AuditDownload() override { HttpServerStop(); }

  HttpTestResponse Get(std::string_view uri, HttpTestClient& client) {
    // Keep-Alive is asked for so that the same client can send its next request on this
    // connection. The answer must be read before that, or the two would run together.
    EXPECT_TRUE(
        client.Send(HttpTestClient::Request("GET", uri, kLogin, "Connection: Keep-Alive\r\n")));
    return client.Read();
  }

  // Being a member, the site exists before the constructor's body starts the server and is removed
  // after the destructor's body has stopped it.
  TemporarySite site;
};

TEST_F(AuditDownload, SendsAChunkedZipWhoseAuditFileOnlyThePasswordOpens) {
  SetConfigText("ZIPPWD", "secret");
  HttpTestClient client(HttpServerPort());
  const HttpTestResponse zip = Get(kDownload, client);
  EXPECT_EQ(zip.status, 200);
  EXPECT_EQ(zip.Field("Content-Type"), "application/zip");
  EXPECT_EQ(zip.Field("Transfer-Encoding"), "chunked");
  // A chunked answer states no length, and Field() gives an empty text for a header that is
  // missing.
  EXPECT_EQ(zip.Field("Content-Length"), "");
  // The connection goes on after the last chunk.
  EXPECT_EQ(Get("/saf-t/style.css", client).Field("Content-Type"), "text/css");

  site.Write("download.zip", zip.body);
  const std::string archive = (site.path() / "download.zip").string();
  // The file's name carries the taxpayer number and both dates of the period.
  const std::string member = "123456789_002_2024-01-01_2024-01-31.xml";
  const std::string out = (site.path() / "out").string();
  // No password is given here, yet the readme must unpack: only the audit file is encrypted.
  EXPECT_EQ(std::system(("7z x -y -p -o" + out + " " + archive + " readme.txt >/dev/null").c_str()),
            0);
  const std::string readme = site.Read("out/readme.txt");
  EXPECT_THAT(readme, HasSubstr("CompanyId: 123456789\r\nCompanyName: Exemplo, Lda\r\n"
                                "StartDate: 2024-01-01\r\nEndDate: 2024-01-31\r\n"));
  // The lines of the readme end in CR LF, except the last, which ends in a bare LF.
  EXPECT_TRUE(readme.ends_with("\n") && !readme.ends_with("\r\n"));
  EXPECT_NE(
      std::system(
          ("7z x -y -pwrong -o" + out + " " + archive + " " + member + " >/dev/null 2>&1").c_str()),
      0);
  // With -y the good run replaces whatever the failed one may have left behind.
  EXPECT_EQ(
      std::system(
          ("7z x -y -psecret -o" + out + " " + archive + " " + member + " >/dev/null").c_str()),
      0);
  EXPECT_THAT(site.Read("out/" + member), HasSubstr("<AuditFile"));
}

TEST_F(AuditDownload, TwentyYearsArriveWholeHoweverLongTheirArchiveTakes) {
  // The server runs on the test's clock.
  HttpServerStop();
  // The clock must exist before the server starts again, or the server would go on measuring real
  // time.
  TestClock clock;
  HttpServerStart();
  ASSERT_EQ(SetLogicDate(DateToDayNumber({2026, 3, 14})), SetLogicDateResult::kSet);
  Company.town = "Lisboa";
  Company.address = "Rua Augusta 1";
  Company.postal_code = "1000-001";
  ProgramSettings.SetString("SAFTProductCompanyTaxID", "999999990");
  ProgramSettings.SetString("SAFTProductID", "Gastrel/Exemplo");
  ProgramSettings.SetString("SAFTCertificateNumber", "0");
  SetConfigText("ZIPPWD", "secret");
  const std::filesystem::path schemas = AuditFileSchemaFolder();
  // Asked before the long export, so that a missing tool shows as such and not as an invalid file.
  ASSERT_EQ(std::system("xmllint --version >/dev/null 2>&1"), 0) << "xmllint is not installed";
  HttpTestClient client(HttpServerPort());
  const std::int64_t asked = MillisecondClock();
  // Sent without Keep-Alive, so the end of the connection marks the end of the answer. The loop
  // moves the clock one second at a time and gives up after 3,600,000 ms, one hour of the test's
  // time.
  ASSERT_TRUE(client.Send(HttpTestClient::Request(
      "GET", "/saf-t/generate.zip?start_date=2005-01-01&end_date=2024-12-31", kLogin)));
  while (!client.EndedByServer() && MillisecondClock() - asked < 3'600'000) clock.RunForMs(1000);
  // Longer than a connection may go without a whole request: producing it is no idleness.
  EXPECT_GT(MillisecondClock() - asked, kHttpLimits.request_patience / kTicksPerSecond * 1000);
  const HttpTestResponse zip = client.Read();
  ASSERT_EQ(zip.status, 200);
  site.Write("download.zip", zip.body);
  const std::string archive = (site.path() / "download.zip").string();
  const std::string out = (site.path() / "out").string();
  const std::string member = "123456789_002_2005-01-01_2024-12-31.xml";
  ASSERT_EQ(
      std::system(
          ("7z x -y -psecret -o" + out + " " + archive + " " + member + " >/dev/null").c_str()),
      0);
  const std::string command = "xmllint --noout --schema '" +
                              (schemas / "SAFTPT1.03_01.xsd").string() + "' '" + out + "/" +
                              member + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(AuditDownload, AnswersAHeadRequestWithoutTheArchive) {
  SetConfigText("ZIPPWD", "secret");
  HttpTestClient client(HttpServerPort());
  ASSERT_TRUE(client.Send(
      HttpTestClient::Request("HEAD", kDownload, kLogin, "Connection: Keep-Alive\r\n")));
  // The flag tells the client that no body follows, although the headers describe one.
  const HttpTestResponse head = client.Read(true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Field("Content-Type"), "application/zip");
  // The next answer on the connection is the style sheet's, not the archive's bytes.
  const HttpTestResponse next = Get("/saf-t/style.css", client);
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(next.Field("Content-Type"), "text/css");
}

TEST_F(AuditDownload, RefusesWithoutAPasswordOrWithDatesThatAreNoDates) {
  HttpTestClient client(HttpServerPort());
  // A password of blanks counts as none, and without one the archive is refused altogether, not
  // sent unencrypted.
  SetConfigText("ZIPPWD", "  ");
  EXPECT_EQ(Get(kDownload, client).status, 403);
  SetConfigText("ZIPPWD", "secret");
  HttpTestClient other(HttpServerPort());
  // The dates become part of a file name inside the archive, so text that is a path must be turned
  // away and not copied there.
  EXPECT_EQ(Get("/saf-t/generate.zip?start_date=../../x&end_date=2024-01-31", other).status, 400);
  // Digits and dashes that are no day, or a period that ends before it starts, answer no archive.
  for (const char* dates :
       {"start_date=9999-99-99&end_date=-1", "start_date=2024-02-30&end_date=2024-03-01",
        "start_date=2024-01-31&end_date=2024-01-01", "start_date=24-1-1&end_date=2024-01-31",
        "end_date=-1", "a=b", "start_date=2024-01-01", "end_date=2024-01-31"}) {
    // A fresh connection for each case, so that no result depends on what the server did with the
    // connection after a refusal.
    HttpTestClient client(HttpServerPort());
    const HttpTestResponse refused = Get(std::string("/saf-t/generate.zip?") + dates, client);
    EXPECT_EQ(refused.status, 400) << dates;
    EXPECT_THAT(refused.body, testing::HasSubstr("yyyy-mm-dd")) << dates;
  }
}

TEST_F(AuditDownload, ServesTheFormAndItsStyleSheet) {
  HttpTestClient client(HttpServerPort());
  const HttpTestResponse page = Get("/saf-t/", client);
  EXPECT_EQ(page.Field("Content-Type"), "text/html");
  EXPECT_THAT(page.body, HasSubstr("action=\"/saf-t/generate.zip\""));
  EXPECT_THAT(page.body, HasSubstr("name=\"simple_version\" value=\"1\""));
}

TEST(QueryParameters, EmptyValuesAndPiecesWithoutEqualsAreLeftOut) {
  // The text is split at the first equals sign, so d keeps "x=y". A name written as E is found as
  // e, and a plus sign stays a plus instead of becoming a blank.
  const SMLnode parameters = HttpQueryParameters("/x?a=1&b=&c&d=x=y&E=+");
  EXPECT_EQ(parameters.GetText("a"), "1");
  EXPECT_EQ(parameters.Find("b"), nullptr);
  EXPECT_EQ(parameters.Find("c"), nullptr);
  EXPECT_EQ(parameters.GetText("d"), "x=y");
  EXPECT_EQ(parameters.GetText("e"), "+");
}

}  // namespace

namespace {

TEST_F(AuditDownload, ServesTheScreenAndGlyphsAsBitmaps) {
  HttpTestClient client(HttpServerPort());
  // Capitals in the address make no difference: the POST below uses small letters and is refused
  // for its method, not as unknown.
  const HttpTestResponse screen = Get("/_internal/SCREEN.BMP", client);
  EXPECT_EQ(screen.status, 200);
  EXPECT_EQ(screen.Field("Content-Type"), "image/bmp");
  EXPECT_TRUE(screen.body.starts_with("BM"));
  EXPECT_EQ(Get("/_internal/screen.png", client).status, 404);
  EXPECT_EQ(Get("/_internal/image/none.bmp", client).status, 404);
  EXPECT_TRUE(client.Send(HttpTestClient::Request("POST", "/_internal/screen.bmp", kLogin,
                                                  "Connection: Keep-Alive\r\n", "x")));
  EXPECT_EQ(client.Read().status, 405);
}

}  // namespace
