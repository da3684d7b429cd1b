#include "payterm/wallet/mobile_wallet.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "printing/spool_file.h"
#include "support/card_number_watch.h"
#include "support/closing_fixture.h"
#include "support/script_plugin.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/printing.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

TEST(WalletReference, BijectiveBase32) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "y"}, {31, "9"}, {32, "yy"}, {33, "yb"}, {1023, "69"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(WalletBase32(value), text) << value;
}

TEST(WalletReference, VerhoeffCheckDigit) { EXPECT_EQ(VerhoeffCheckDigit("236"), 3); }

TEST(WalletReference, TheCipherKeepsSevenDigitsAndReadsBack) {
  TemporarySite site;
  EXPECT_TRUE(SetConfigInt("INSTNR", 4321));
  for (const int process : {0, 1, 42, 2'345'678, 9'999'999}) {
    const int reference = EncipherWalletProcess(process);
    EXPECT_GE(reference, 0);
    EXPECT_LT(reference, 10'000'000);
    EXPECT_EQ(DecipherWalletProcess(reference), process);
  }
  EXPECT_EQ(EncipherWalletProcess(12'345'678), EncipherWalletProcess(2'345'678))
      << "a reference carries the process modulo 10,000,000";
  EXPECT_NE(EncipherWalletProcess(42), 42);
  EXPECT_EQ(DecipherWalletProcess(10'000'000), std::nullopt);
  EXPECT_EQ(DecipherWalletProcess(-1), std::nullopt);
  const int keyed = EncipherWalletProcess(42);
  EXPECT_TRUE(SetConfigInt("INSTNR", 5321));
  EXPECT_NE(EncipherWalletProcess(42), keyed) << "the installation keys the cipher";
}

class Wallet : public ClosingTest {
 protected:
  static constexpr int kPrinter = 1;

  Wallet() {
    ProgramSettings.SetString("WALLETPT", "123;key;5;91234");
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
    for (const int zone : {1, 2}) {
      EXPECT_TRUE(
          gtrltzon.InsertOrUpdate({.zimp_czon = zone, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
    }
  }

  // The verification plug-in answers with the service's HTTP code and content; each argument it
  // was given goes on a line of its own into "arguments.txt".
  void ServiceAnswers(int code, std::string_view content) {
    AddScriptPlugin(site, "walletpt",
                    "for a in \"$@\"; do echo \"$a\" >> ../../arguments.txt; done\n"
                    "echo '<answer><header><HTTP-code>" +
                        std::to_string(code) + "</HTTP-code></header><body><content>" +
                        std::string(content) + "</content></body></answer>'\n");
  }

  static std::string Callback(std::string_view reference, std::string_view operation = "op-1",
                              std::string_view event = "COMPLETED") {
    return "{\"operation_id\": \"" + std::string(operation) + "\", \"event\": \"" +
           std::string(event) +
           "\", \"operation_status\": \"COMPLETED\", \"amount\": 12.5, \"currency\": \"EUR\", "
           "\"user\": \"a \\\"b\\\", c:d\", \"transaction_id\": 1, \"ext_invoiceid\": \"" +
           std::string(reference) + "\", \"method\": null}";
  }

  // Until the confirmation's plug-in has ended and its answer was taken.
  void AwaitConfirmation(std::int64_t code) {
    for (int pass = 0; pass < 1000000; ++pass) {
      const auto row = mobilepaytrans.FindByKey(code);
      if (!row || row->status != MobilePayStatus::kConfirming) return;
      network.clock.RunForMs(2000);
    }
  }

  static std::vector<std::string> PrintedLines() {
    std::vector<std::string> lines;
    for (const auto& job : SpooledDocuments(kPrinter))
      lines.insert(lines.end(), job.begin(), job.end());
    return lines;
  }
};

TEST_F(Wallet, AConsultationPrintsTheReferencesOfItsProcessAndTotal) {
  Mesa& table = Ordered(5, {{kSoup, 2}, {kCoffee, 3}});
  ASSERT_DOUBLE_EQ(table.total(), 12.50);
  const int process = table.opening.process;
  const std::string reference = FormatWalletReference(process, 12.50);
  AllowLongNumber(reference);  // Printed whole, for the guest to type.
  EXPECT_EQ(FormatWalletReference(process, 0).substr(14), "000000");
  EXPECT_EQ(FormatWalletReference(process, -3).substr(14), "000000");
  EXPECT_EQ(FormatWalletReference(process + 10'000'000, 12.50), reference)
      << "the reference carries the process modulo 10,000,000";
  const std::string short_reference = FormatWalletShortReference(process, 12.50);
  EXPECT_THAT(short_reference, testing::StartsWith(WalletBase32(123) + "*"));
  EXPECT_THAT(short_reference, testing::EndsWith(" 12.50"));

  table.PrintSubtotal(kWaiter, false, 0);
  const std::vector<std::string> lines = PrintedLines();
  EXPECT_THAT(lines, Contains(HasSubstr(reference)));
  EXPECT_EQ(reference.size(), 20u);
  EXPECT_TRUE(std::ranges::all_of(reference, [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_THAT(reference, testing::StartsWith("0000123"));
  EXPECT_THAT(reference, testing::EndsWith("001250"));
  EXPECT_THAT(lines, Contains(HasSubstr("Envie " + short_reference + " para n. 91234")));
}

TEST_F(Wallet, AConfirmedCallbackStoresOneRowForTheTableAndPrintsItsReceiptOnce) {
  ServiceAnswers(200, "true");
  Mesa& table = Ordered(5, {{kSoup, 3}});
  const std::string reference = FormatWalletReference(table.opening.process, 12.00).substr(7, 7);
  const std::string body = Callback(reference);

  EXPECT_EQ(HandleWalletCallback(body), 1);
  ASSERT_EQ(mobilepaytrans.size(), 1);
  EXPECT_EQ(mobilepaytrans.RowOrEmpty(1).status, MobilePayStatus::kConfirming);
  EXPECT_EQ(HandleWalletCallback(body), 1) << "a repeat while it is being confirmed";
  AwaitConfirmation(1);

  const MobilePayRow row = mobilepaytrans.RowOrEmpty(1);
  EXPECT_EQ(row.status, MobilePayStatus::kConfirmed);
  EXPECT_EQ(row.process, table.opening.process);
  EXPECT_DOUBLE_EQ(row.amount, 12.50);
  EXPECT_EQ(row.user, "a \"b\", c:d") << "commas and colons stay inside their value";
  EXPECT_EQ(row.currency, "EUR");
  EXPECT_EQ(row.method, "");
  EXPECT_THAT(PrintedLines(),
              Contains(AllOf(HasSubstr("MEO Wallet"), HasSubstr(FormatMoney(12.50)))));

  EXPECT_EQ(HandleWalletCallback(body), 1);
  network.clock.RunForMs(4000);
  EXPECT_EQ(mobilepaytrans.size(), 1);
  const std::vector<std::string> arguments = SplitLines(site.Read("arguments.txt"));
  ASSERT_EQ(arguments.size(), 10u) << "one confirmation, its arguments each whole";
  EXPECT_EQ(arguments[0], "--header");
  EXPECT_EQ(arguments[1], "Authorization: WalletPT key");
  EXPECT_EQ(arguments[2], "-p");
  EXPECT_EQ(arguments[3], body) << "the body goes unchanged";
  EXPECT_EQ(arguments[9], "--sml");
}

TEST_F(Wallet, AnUnknownReferenceIsConfirmedForNoTable) {
  ServiceAnswers(200, "true");
  EXPECT_EQ(HandleWalletCallback(Callback("12345678")), 1) << "above 9,999,999: no table";
  AwaitConfirmation(1);
  EXPECT_EQ(mobilepaytrans.RowOrEmpty(1).process, 0);
  EXPECT_EQ(mobilepaytrans.RowOrEmpty(1).status, MobilePayStatus::kUnknownTable);
}

TEST_F(Wallet, WhatTheServiceDoesNotConfirmFailsAndStaysFailed) {
  const struct {
    const char* script;  // Of the verification plug-in; none when there is no plug-in.
    const char* why;
  } cases[] = {
      {"echo '<answer><header><HTTP-code>200</HTTP-code></header><body><content>false</content>"
       "</body></answer>'\n",
       "the service says false"},
      {"echo '<answer><header><HTTP-code>500</HTTP-code></header><body><content>true</content>"
       "</body></answer>'\n",
       "the service failed"},
      {"echo 'not a document <'\n", "the answer cannot be read"},
      {nullptr, "the plug-in cannot be started"},
  };
  int code = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.script) {
      AddScriptPlugin(site, "walletpt", c.script);
    } else {
      std::filesystem::remove_all(site.path() / "plugins" / "walletpt");
    }
    const std::string body = Callback("1", "op-" + std::to_string(++code));
    const int taken = HandleWalletCallback(body);
    AwaitConfirmation(code);
    EXPECT_EQ(mobilepaytrans.RowOrEmpty(code).status, MobilePayStatus::kFailed);
    if (!c.script) {
      EXPECT_EQ(taken, 0);
    }
    EXPECT_EQ(HandleWalletCallback(body), 0) << "a repeat of a failed operation";
    EXPECT_EQ(mobilepaytrans.size(), code);
  }
  EXPECT_THAT(PrintedLines(), Not(Contains(HasSubstr("MEO Wallet"))));
}

TEST_F(Wallet, CallbacksThatAreNotCompletedOrNotJsonStoreNothing) {
  ServiceAnswers(200, "true");
  EXPECT_EQ(HandleWalletCallback(""), 0);
  EXPECT_EQ(HandleWalletCallback("operation_status:COMPLETED,event:COMPLETED"), 0);
  EXPECT_EQ(HandleWalletCallback("[1, 2]"), 0);
  EXPECT_EQ(HandleWalletCallback(Callback("1", "op-1", "CREATED")), 1);
  EXPECT_EQ(
      HandleWalletCallback("{\"operation_id\": \"op-2\", \"event\": \"COMPLETED\", "
                           "\"operation_status\": \"COMPLETED\", \"user\": \"x,event:PENDING\"}"),
      1);
  EXPECT_EQ(mobilepaytrans.size(), 1) << "only the last one was completed";
  EXPECT_DOUBLE_EQ(mobilepaytrans.RowOrEmpty(1).amount, 0);
}

}  // namespace
