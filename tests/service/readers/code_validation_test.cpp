/*
 * Checks what happens to a code after it is read: whether it is accepted, what the gate and the
 * display are sent, what is written to the audit log and what is requested to a table. Codes enter
 * either as bytes through a polled reader or straight through ProcessReaderCode, which returns the
 * result and a reason. Gate and display are probe drivers that record their messages. Table cards
 * are judged by the state of the table, unique codes by their key and by whether they are already
 * reserved or used, so reading the same code twice gives different results.
 */
#include "service/readers/code_validation.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "core/settings.h"
#include "devices/device_drivers.h"
#include "network/unique_code_requests.h"
#include "service/readers/card_reader.h"
#include "service/reservations/meal_reservation_table.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/startup_defaults.h"
#include "shop/store_number.h"
#include "support/card_number_watch.h"
#include "support/rival_terminal.h"
#include "support/table_fixture.h"
#include "support/wired_driver.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// These are the low parts of the device ids in the driver file written below: 01010003 is the gate
// and 01020002 the display.
constexpr int kGate = 3;
constexpr int kDisplay = 2;
constexpr std::uint64_t kSecret = 12345;

std::vector<std::string>& Logged() {
  static std::vector<std::string> lines;
  return lines;
}

class CodeValidation : public TableTest {
 protected:
  CodeValidation() {
    // The target is registered once per process, since one more for each test would record every
    // line several times and break the counts of audits.
    static const bool capturing = [] {
      AddLogTarget({.levels = {{LogClass::kControl, 2}, {LogClass::kDebug, 3}},
                    .write = [](std::string_view line) { Logged().emplace_back(line); }});
      return true;
    }();
    static_cast<void>(capturing);
    // The lines are shared by the tests, so those of the test before are dropped before the
    // drivers start.
    Logged().clear();
    // The driver file has to exist before InitDeviceDrivers runs. Its section names are the
    // running ids that Running looks up, while DEV_ID picks the kind of driver.
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n\r\n[01010003]\r\nDEV_ID=0x01010007\r\nNAME=Gate\r\nPOSTO=1\r\n\r\n"
        "[01020002]\r\nDEV_ID=0x01020001\r\nNAME=Pole\r\nPOSTO=1\r\n\r\n");
    InitDeviceDrivers();
  }
  ~CodeValidation() override { CloseDeviceDrivers(); }

  std::shared_ptr<ProbeDriver> Running(std::uint32_t id) const {
    return std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(id));
  }
  std::vector<Bytes> GateMessages() const { return Running(0x01010000 | kGate)->messages; }
  // The texts that the validation display was shown, line 1 and line 2 of each.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const Bytes& message : Running(0x01020000 | kDisplay)->messages) {
      // The bytes are kept raw, control bytes included, which is why the tests search these texts
      // for substrings.
      texts.emplace_back(message.begin(), message.end());
    }
    return texts;
  }
  std::vector<std::string> Audits() const {
    std::vector<std::string> audits;
    for (const std::string& line : Logged()) {
      // Cuts off whatever the log puts in front of the mark, and below it the line end, so that
      // tests can compare an audit from its first character.
      const std::size_t at = line.find("[AUTO]");
      if (at == std::string::npos) continue;
      std::string audit = line.substr(at);
      while (!audit.empty() && (audit.back() == '\n' || audit.back() == '\r')) audit.pop_back();
      audits.push_back(std::move(audit));
    }
    return audits;
  }

  DriverInfo Reader(CardMode mode) const {
    DriverInfo info;
    // The defaults go in first, while there is no timeout yet; they give the line feed that ends
    // the codes sent in these tests.
    CardReaderDefaults(info);
    info.SetInt("CARD_MODE", static_cast<int>(mode));
    info.SetInt("UIDDEV", kGate);
    info.SetText("UIDCODE", std::to_string(kSecret));
    return info;
  }

  // A reader that requests the product of a code to table 5 for the waiter.
  DriverInfo RequestingReader() const {
    // Beverage mode does not check the item of a code, which leaves that field free to name the
    // product.
    DriverInfo info = Reader(CardMode::kBeverage);
    info.SetInt("TARGETTABLE", 5);
    info.SetInt("TARGETEMP", kWaiter);
    return info;
  }
  // Today's code of that item.
  static std::string ItemCode(int item) {
    return ComposeUidCode(
               {.day = GetLogicDate(), .store = GetStoreNumber(), .item = item, .key = kSecret},
               kDefaultUidLayout)
        .value_or("");
  }

  // Names no item, so a reader accepts it as an entry ticket but has no product to request for it.
  std::string PrintedCode() const {
    return ComposeUidCode({.day = GetLogicDate(), .store = GetStoreNumber(), .key = kSecret},
                          kDefaultUidLayout)
        .value_or("");
  }

  const StandInDriver gates{kHwGroupAccessType, MakeDriver<ProbeDriver>};
  const StandInDriver displays{0x01020001, MakeDriver<ProbeDriver>};
};

// What the gate receives is two bytes, the command and a zero.
const Bytes kOpen{kAccessGranted, 0};
const Bytes kRefuse{kAccessDenied, 0};

TEST_F(CodeValidation, ANeverOpenedTablesCardOpensTheGate) {
  FreshTable(12);
  DriverInfo info = Reader(CardMode::kTables);
  // A fresh table has never been opened, which is what this rule asks for.
  info.SetInt("TABLE_MODE", static_cast<int>(TableCardRule::kNotUsed));
  WiredDriver<Device02020001> reader(info);
  reader.Send("12\n");
  reader->Poll();
  EXPECT_THAT(GateMessages(), ElementsAre(kOpen));
  ASSERT_THAT(Audits(), ElementsAre(StartsWith("[AUTO] ACCESS_GRANTED, code:12")));
  EXPECT_EQ(Audits()[0], "[AUTO] ACCESS_GRANTED, code:12 [DESC] Access granted, code:12");
}

TEST_F(CodeValidation, EachTableRuleAdmitsTheCardsOfItsOwnTables) {
  Mesa& unused = FreshTable(21);
  Mesa& open = FreshTable(22);
  open.state.open = true;
  open.state.times_opened = 1;
  Mesa& used = FreshTable(23);
  // Opened twice before but not open now, unlike table 22, which is open at this moment.
  used.state.times_opened = 2;
  struct Case {
    TableCardRule rule;
    bool unused, open, used;
  };
  // The first three rules each admit one state. Free means not open now, so it takes the never
  // opened and the used table alike, and paid gives the same answers for these three.
  const Case cases[] = {
      {TableCardRule::kNotUsed, true, false, false},
      {TableCardRule::kBeingUsed, false, true, false},
      {TableCardRule::kFreeAlreadyUsed, false, false, true},
      {TableCardRule::kFree, true, false, true},
      {TableCardRule::kPaid, true, false, true},
  };
  for (const Case& c : cases) {
    DriverInfo info = Reader(CardMode::kTables);
    info.SetInt("TABLE_MODE", static_cast<int>(c.rule));
    WiredDriver<Device02020001> reader(info);
    for (const auto& [table, valid] :
         {std::pair{&unused, c.unused}, std::pair{&open, c.open}, std::pair{&used, c.used}}) {
      const CodeOutcome outcome =
          ProcessReaderCode(*reader.driver, std::to_string(table->number()));
      EXPECT_EQ(outcome.result, valid ? 0 : kCodeRefused)
          << static_cast<int>(c.rule) << " " << table->number();
      EXPECT_EQ(outcome.reason, valid ? "" : "No access.")
          << static_cast<int>(c.rule) << " " << table->number();
    }
  }
  DriverInfo info = Reader(CardMode::kTables);
  WiredDriver<Device02020001> reader(info);
  // Table 77 was never created, so the code is refused for that, without any TABLE_MODE being set.
  EXPECT_EQ(ProcessReaderCode(*reader.driver, "77").reason, "unknown table 77");
}

TEST_F(CodeValidation, APaidCardOfABlacklistedOrInactiveTableIsRefusedWithItsReason) {
  FreshTable(31);
  FreshTable(32);
  EXPECT_TRUE(gtrlexcl.Insert({.ex_type = ExclusionKind::kBlacklistedTable,
                               .entity = 31,
                               .entity_type = ExcludedEntity::kTable}));
  // The series covers card 32 alone, as start and end are equal, so 31 can only be refused for the
  // blacklist.
  EXPECT_TRUE(cardseries.Insert({.id = 1, .start = 32, .end = 32, .active = false}));
  DriverInfo info = Reader(CardMode::kTables);
  // This rule admits a fresh table, so both refusals come from the blacklist and the inactive
  // series and not from the state of the tables.
  info.SetInt("TABLE_MODE", static_cast<int>(TableCardRule::kPaid));
  WiredDriver<Device02020001> reader(info);
  EXPECT_EQ(ProcessReaderCode(*reader.driver, "31").reason, "blacklisted card");
  EXPECT_EQ(ProcessReaderCode(*reader.driver, "32").reason, "inactive card");
  EXPECT_THAT(GateMessages(), ElementsAre(kRefuse, kRefuse));
  EXPECT_THAT(Audits()[1], HasSubstr("error_type:-1 [DESC] Access denied, code:32, error type:"
                                     "inactive card"));
}

TEST_F(CodeValidation, ActivatingACardRequestsItsSeriesConsumption) {
  FreshTable(41);
  Mesa& open = FreshTable(42);
  open.state.open = true;
  DriverInfo info = Reader(CardMode::kTables);
  info.SetInt("TABLE_MODE", static_cast<int>(TableCardRule::kActivate));
  info.SetInt("TARGETEMP", kWaiter);
  WiredDriver<Device02020001> reader(info);
  // No series is stored in this test. Table 42 has none either, yet its reason is that it is
  // already active, so the open state is looked at before the series.
  EXPECT_EQ(ProcessReaderCode(*reader.driver, "41").reason, "card not in series");
  EXPECT_EQ(ProcessReaderCode(*reader.driver, "42").reason, "Card already active");
  EXPECT_THAT(GateMessages(), ElementsAre(kRefuse, kRefuse));
}

TEST_F(CodeValidation, AMissingPrefixIsNamedAndTheGateRefuses) {
  DriverInfo info = Reader(CardMode::kAccessControl);
  info.SetText("PREFIX", "T-");
  // With digits only, the "T-" would be filtered out of any code before the prefix could be
  // compared.
  info.SetInt("NUMERIC", 0);
  info.SetInt("UIDDISPLAY", kDisplay);
  WiredDriver<Device02020001> reader(info);
  reader.Send("123456789012\n");
  reader->Poll();
  EXPECT_THAT(GateMessages(), ElementsAre(kRefuse));
  // Asserted rather than expected, because the lines below index the first text.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_THAT(Shown()[0], HasSubstr("UID error"));
  EXPECT_THAT(Shown()[0], HasSubstr("Invalid code"));
  EXPECT_THAT(Audits(), ElementsAre(HasSubstr("error_type:-1 [DESC] Access denied, code:"
                                              "123456789012, error type:prefix (T-) not found")));
}

TEST_F(CodeValidation, AUniqueCodeOpensTheGateOnceAndIsThenUsed) {
  const std::string code = PrintedCode();
  ASSERT_EQ(code.size(), 12u);
  DriverInfo info = Reader(CardMode::kAccessControl);
  info.SetInt("UIDDISPLAY", kDisplay);
  WiredDriver<Device02020001> reader(info);
  reader.Send(code + "\n");
  reader->Poll();
  // The first read marked the code as used, so the identical bytes now get the other answer.
  reader.Send(code + "\n");
  reader->Poll();
  EXPECT_THAT(GateMessages(), ElementsAre(kOpen, kRefuse));
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_THAT(Shown()[0], HasSubstr("Valid code"));
  EXPECT_THAT(Shown()[1], HasSubstr("Code already used"));
  ASSERT_EQ(Audits().size(), 2u);
  EXPECT_THAT(Audits()[0], StartsWith("[AUTO] ACCESS_GRANTED, code:" + code));
  // A refused unique code is audited with the number of its result, 6 for used, where the refusals
  // with a reason of their own show -1.
  EXPECT_THAT(Audits()[1], StartsWith("[AUTO] ACCESS_DENIED, code:" + code + ", error_type:6"));
  EXPECT_THAT(Logged(),
              testing::Contains(HasSubstr("bar code reader: code (" + code + ") already used")));
}

TEST_F(CodeValidation, ACodeOfAnotherSecretOrAReservedOneIsRefused) {
  const std::string code = PrintedCode();
  DriverInfo info = Reader(CardMode::kAccessControl);
  info.SetText("UIDCODE", "54321");
  WiredDriver<Device02020001> other(info);
  // The code was composed with kSecret, so a reader holding another key cannot accept it.
  EXPECT_NE(ProcessReaderCode(*other.driver, code).result, 0);

  WiredDriver<Device02020001> reader(Reader(CardMode::kAccessControl));
  UidCodeKey key;
  // Reserves the code directly, as a reader does while it is busy with it. This also shows that
  // the refusal above did not use the code up.
  ASSERT_EQ(VerifyUidCode(UidOperation::kReserve, code, reader->uid_series(), key), kUidValid);
  const CodeOutcome reserved = ProcessReaderCode(*reader.driver, code);
  EXPECT_EQ(reserved.result, kUidReserved);
  // The result itself says why, so no separate reason is given; the audit shows it as type 7.
  EXPECT_EQ(reserved.reason, "");
  EXPECT_THAT(GateMessages(), ElementsAre(kRefuse, kRefuse));
  EXPECT_THAT(Audits().back(), HasSubstr("error_type:7"));
}

TEST_F(CodeValidation, AReservedProductIsRequestedOnlyForACodeThatNamesOne) {
  FreshTable(5);
  DriverInfo info = Reader(CardMode::kAccessControl);
  info.SetInt("TARGETTABLE", 5);
  info.SetInt("TARGETEMP", kWaiter);
  WiredDriver<Device02020001> reader(info);
  const std::string code = PrintedCode();
  // The table and employee are set, yet this code carries no item. It is accepted, requests
  // nothing and is still marked as used.
  EXPECT_EQ(ProcessReaderCode(*reader.driver, code).result, 0);
  EXPECT_FALSE(FindMesa(5)->is_open()) << "a code of no product requests nothing";
  UidCodeKey key;
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, code, reader->uid_series(), key), kUidUsed);
}

TEST_F(CodeValidation, AValidCodeOfAProductRequestsItWithTheReservationUseAndCountsThePortion) {
  constexpr int kSoup = 11;  // The item field of the code is the product here: no item check.
  constexpr int kUseReservation = 12;
  Product(kSoup, 4.00);
  Product(kUseReservation, 0.50);
  ASSERT_TRUE(SetConfigText("RESPAU", std::to_string(kUseReservation)));
  // The new RESPAU takes effect only once the defaults are loaded again, so this has to come
  // before the code is processed.
  ASSERT_TRUE(LoadStartupDefaults());
  FreshTable(5);
  WiredDriver<Device02020001> reader(RequestingReader());
  const std::string code = ItemCode(kSoup);
  ASSERT_EQ(ProcessReaderCode(*reader.driver, code).result, 0);
  // One ticket puts two lines on the table: the product of the code and the one that RESPAU names.
  EXPECT_THAT(Quantities(*FindMesa(5)),
              testing::UnorderedElementsAre(testing::Pair(kUseReservation, 1.0),
                                            testing::Pair(kSoup, 1.0)));
  // The row is found by day, meal, client, product and store. Accepting the ticket adds to the
  // consumed count and leaves the reserved one at zero.
  const MealReservationRow row = gtrltres.RowOrEmpty(
      GetLogicDate(), GetCurrentDailyMeal(), kRegularReservationClient, kSoup, GetStoreNumber());
  EXPECT_EQ(row.qt_cons, 1.0);
  EXPECT_EQ(row.qt_res, 0.0);
  UidCodeKey key;
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, code, reader->uid_series(), key), kUidUsed);
  // The same ticket again requests nothing more.
  EXPECT_EQ(ProcessReaderCode(*reader.driver, code).result, kUidUsed);
  // Still the two products of the first read.
  EXPECT_EQ(Quantities(*FindMesa(5)).size(), 2u);
}

TEST_F(CodeValidation, ATicketReadAtTwoGatesAtOnceIsRequestedToTheTableOnce) {
  constexpr int kSoup = 11;
  Product(kSoup, 4.00);
  FreshTable(5);
  DriverInfo info = RequestingReader();
  info.SetInt("UIDDISPLAY", kDisplay);
  WiredDriver<Device02020001> first(info);
  WiredDriver<Device02020001> second(info);
  const std::string code = ItemCode(kSoup);
  // The second gate reads the ticket while the first has requested it and not yet marked it.
  std::optional<CodeOutcome> meanwhile;
  bool read_there = false;
  // The display is sent its message from inside the first reader's processing, which makes it the
  // place to let the second gate read the same ticket.
  Running(0x01020000 | kDisplay)->on_message = [&](ByteSpan) {
    // Only the first message starts the other read. The second reader writes to this same display,
    // so without the flag the hook would call itself without end.
    if (std::exchange(read_there, true)) return;
    meanwhile = ProcessReaderCode(*second.driver, code);
  };
  EXPECT_EQ(ProcessReaderCode(*first.driver, code).result, 0);
  ASSERT_TRUE(meanwhile);
  // The first reader holds the code from before the request until it is marked, so the second one
  // finds it reserved and adds no soup.
  EXPECT_EQ(meanwhile->result, kUidReserved);
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(testing::Pair(kSoup, 1.0)));
  // Once marked it is no longer held, and reads as used.
  UidCodeKey key;
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, code, first->uid_series(), key), kUidUsed);
}

// A gate on terminal 2 counts a portion of the same product at the same moment: both are counted.
TEST_F(CodeValidation, PortionsUsedAtGatesOfTwoTerminalsAtOnceAreBothCounted) {
  constexpr int kSoup = 11;
  Product(kSoup, 4.00);
  FreshTable(5);
  WiredDriver<Device02020001> reader(RequestingReader());
  const std::string code = ItemCode(kSoup);
  // Reads the row anew at each call, so the last check sees what both terminals stored.
  const auto stored = [&] {
    return gtrltres.RowOrEmpty(GetLogicDate(), GetCurrentDailyMeal(), kRegularReservationClient,
                               kSoup, GetStoreNumber());
  };
  // The other terminal's row is worked out now, before this reader counts anything: nothing
  // consumed yet plus one.
  MealReservationRow theirs{.data = GetLogicDate(),
                            .refeicao = GetCurrentDailyMeal(),
                            .cliente = kRegularReservationClient,
                            .artigo = kSoup,
                            .qt_cons = stored().qt_cons + 1,
                            .loja = GetStoreNumber()};
  RivalTerminal two(std::string(kMealReservationsLock), {PutRows(gtrltres, {theirs})});

  ASSERT_EQ(ProcessReaderCode(*reader.driver, code).result, 0);
  ASSERT_TRUE(two.Settled());
  // One portion from each side makes 2. A count taken before the other terminal's row was stored
  // would write 1 over it and lose that portion.
  EXPECT_EQ(stored().qt_cons, 2.0);
}

TEST_F(CodeValidation, MisalignedReadsAreRepairedOnlyWhenTheSiteAllowsThem) {
  const std::string code = PrintedCode();
  // Read with a digit too many at both ends.
  const std::string framed = "9" + code + "9";
  AllowLongNumber(framed);
  WiredDriver<Device02020001> reader(Reader(CardMode::kAccessControl));
  EXPECT_NE(ProcessReaderCode(*reader.driver, framed).result, 0);
  // The same 14 digits refused a line earlier now pass. The refusal left the code inside them
  // unused, or this read would fail too.
  ProgramSettings.SetInt("AllowMisalignedITF", 1);
  EXPECT_EQ(ProcessReaderCode(*reader.driver, framed).result, 0);

  // Read one place on, its first digit turned into a check digit at the end.
  const std::string second = PrintedCode();
  // Builds the shifted read: the first digit is lost, the other eleven move up, and a last digit
  // is sought whose check digit equals the lost one. The last place has weight one, so each step
  // of it moves the check digit by one and exactly one of the ten digits fits.
  std::string turned;
  for (char last = '0'; last <= '9'; ++last) {
    const std::string candidate = second.substr(1) + last;
    if (MisalignedCodeCheckDigit(candidate) == second[0] - '0') turned = candidate;
  }
  ASSERT_FALSE(turned.empty());
  UidCodeKey key;
  // Were the shifted digits a valid code themselves, the next line would pass without any repair.
  ASSERT_NE(VerifyUidCode(UidOperation::kDecodeOnly, turned, reader->uid_series(), key), 0);
  EXPECT_EQ(ProcessReaderCode(*reader.driver, turned).result, 0);
  // The code as printed is now used, which proves that the repair put its first digit back and did
  // not just accept the shifted digits.
  EXPECT_EQ(VerifyUidCode(UidOperation::kCheck, second, reader->uid_series(), key), kUidUsed);
}

TEST_F(CodeValidation, TheCheckDigitWeighsTheOddPlacesThrice) {
  // A sum of zero gives 0 and not 10.
  EXPECT_EQ(MisalignedCodeCheckDigit("000000000000"), 0);
  // The first place weighs three, and 7 is missing from 3 to the next ten. In the second place the
  // same digit weighs one, which leaves 9.
  EXPECT_EQ(MisalignedCodeCheckDigit("100000000000"), 7);
  EXPECT_EQ(MisalignedCodeCheckDigit("010000000000"), 9);
  EXPECT_EQ(MisalignedCodeCheckDigit("000000000001"), 9) << "the twelfth counts too";
}

TEST_F(CodeValidation, ARequestToATableNamesWhatStopsIt) {
  FreshTable(5);
  FreshTable(60, 2);
  // Employee 8 has a record but no session, and 9 has a session but no record, so each can fail
  // only on the part it lacks.
  EXPECT_TRUE(gtrlmemp.Insert({.code = 8, .name = "Rui"}));
  EXPECT_TRUE(gtrlses.Insert({.codigo = 9, .numero = 1}));
  std::string reason;
  EXPECT_EQ(RequestProductsToTable(99, kWaiter, kCoffee, {}, 0, {}, reason), kCodeRefused);
  EXPECT_EQ(reason, "table 99 does not exist");
  EXPECT_EQ(RequestProductsToTable(5, 8, kCoffee, {}, 0, {}, reason), kCodeRefused);
  EXPECT_EQ(reason, "employee 8 is not in session");
  EXPECT_EQ(RequestProductsToTable(5, 9, kCoffee, {}, 0, {}, reason), kCodeRefused);
  EXPECT_EQ(reason, "employee 9 record no found");
  EXPECT_EQ(RequestProductsToTable(60, kWaiter, kCoffee, {}, 0, {}, reason), kCodeRefused);
  EXPECT_EQ(reason, "employee 7 doesn't have access to table 60");
  // None of the refusals may leave the table open, including the two that named this table.
  EXPECT_FALSE(FindMesa(5)->is_open());

  EXPECT_EQ(RequestProductsToTable(5, kWaiter, kCoffee, {}, kWine, 3.25, reason), 0);
  Settle();
  const Mesa& table = *FindMesa(5);
  EXPECT_TRUE(table.is_open());
  ASSERT_EQ(table.lines.lines.size(), 2u);
  // The coffee is charged at its own price, while the second product takes the 3.25 passed with
  // the request.
  EXPECT_DOUBLE_EQ(table.lines.lines[0].base_price, 1.50);
  EXPECT_DOUBLE_EQ(table.lines.lines[1].base_price, 3.25);
  // The request has to let go of the table it locked, or later users of the table would find it
  // held.
  EXPECT_EQ(table.lock_count, 0);
}

}  // namespace
