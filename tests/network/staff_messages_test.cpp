#include "service/staff_messages.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/clock.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "interfaces/support_content.h"
#include "network/network_startup.h"
#include "printing/print_job_send.h"
#include "screen/input.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/staff_message_screen.h"
#include "shop/access_options.h"
#include "shop/employee_identification.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = MessageRecipient::Kind;

constexpr int kMarta = 1;  // May do everything.
constexpr int kRui = 2;    // May not send.
constexpr int kInes = 3;   // May not receive.
constexpr int kEva = 4;    // Not clocked in.
constexpr int kPrinter = 2;

class StaffMessages : public testing::Test {
 protected:
  StaffMessages() {
    network.site.Write("files/data/gtrldrvs.win",
                       "[CONNECTIONS]\r\n\r\n"
                       "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
    const struct {
      int code;
      const char* name;
      int level;
    } staff[] = {{kMarta, "Marta", 1}, {kRui, "Rui", 2}, {kInes, "Ines", 3}, {kEva, "Eva", 1}};
    for (const auto& [code, name, level] : staff) {
      EXPECT_TRUE(gtrlmemp.Insert({.code = code, .internal_name = name, .category = level}));
      if (code != kEva) {
        EXPECT_TRUE(gtrlses.Insert({.codigo = code, .numero = 1}));
      }
    }
    Deny(2, AccessOption::kSendMessages);
    Deny(3, AccessOption::kReceiveMessages);
  }
  ~StaffMessages() override {
    message.RemoveChangeCallback(&OnMessageTableChange);
    SetSessionEmployee(0, false);
  }

  static void Deny(int level, AccessOption option) {
    EXPECT_TRUE(
        gtrlaccs.Insert({.group_code = level, .access_id = static_cast<int>(option), .allow = 0}));
  }
  static void Store(StaffMessageRow row) {
    EXPECT_TRUE(message.Insert(row));
    EXPECT_TRUE(message.Save());
  }
  // True when the window is waiting to open by itself; that takes the call off the queue.
  static bool WindowQueued() {
    return !QueueIdleCall("StaffMessageWindow", [] {});
  }

  NetworkSite network;
};

TEST_F(StaffMessages, OneRowARecipientInListOrderAndThePrintedCopyIsRead) {
  const std::vector<MessageRecipient> recipients = {{Kind::kTerminal, 2, "Till 2"},
                                                    {Kind::kPrinter, kPrinter, "Kitchen"},
                                                    {Kind::kTerminal, 3, "Till 3"},
                                                    {Kind::kEmployee, kRui, "Rui"}};
  const int id = SendStaffMessage(kMarta, 0, "Two soups\nfor table 4", recipients);
  ASSERT_EQ(id, 1) << "counter 13 of the series";
  const std::vector<StaffMessageRow> rows = message.Rows();
  ASSERT_EQ(rows.size(), 4u);
  std::vector<std::pair<int, int>> addressed;
  for (const StaffMessageRow& row : rows) {
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.message, "Two soups|for table 4");
    EXPECT_EQ(row.from_terminal, POSTO);
    EXPECT_EQ(row.from_employee, kMarta);
    addressed.emplace_back(row.to_terminal, row.to_employee);
  }
  EXPECT_THAT(addressed, ElementsAre(std::pair(2, 0), std::pair(-kPrinter, 0), std::pair(3, 0),
                                     std::pair(0, kRui)));
  EXPECT_EQ(rows[0].seq_number, 1);
  EXPECT_EQ(rows[3].seq_number, 4);
  EXPECT_EQ(rows[1].recv_timestamp, rows[1].sent_timestamp);
  EXPECT_EQ(rows[1].recv_terminal, POSTO);
  EXPECT_EQ(rows[1].recv_employee, kMarta);
  for (const int unread : {0, 2, 3}) EXPECT_EQ(rows[unread].recv_timestamp, 0) << unread;
  bool spooled = false;
  for (const auto& entry : std::filesystem::directory_iterator(network.site.path() / "temp")) {
    spooled = spooled || entry.path().filename().string().starts_with("i02");
  }
  EXPECT_TRUE(spooled) << "the printer's copy is printed at once";

  EXPECT_EQ(SendStaffMessage(kMarta, 0, "Nobody", {}), 0);
  EXPECT_EQ(message.size(), 4);
}

TEST_F(StaffMessages, TheTextIsCutTo140AndItsLineBreaksPrintAsLines) {
  EXPECT_EQ(StoredMessageText(std::string(200, 'x')), std::string(140, 'x'));
  EXPECT_EQ(StoredMessageText("one\r\ntwo\nthree"), "one|two|three");
  EXPECT_EQ(ShownMessageText("one|two"), "one\ntwo");

  const PrintJob job =
      StaffMessageJob({.from_terminal = 2, .from_employee = kRui, .message = "Table 4|two soups"});
  std::vector<std::string> lines;
  for (const std::string& line : job.RenderTextLines()) lines.push_back(StrTrim(line));
  EXPECT_THAT(lines, testing::Contains(testing::StartsWith("date 14/03/2026  hour 12:00")));
  EXPECT_THAT(lines, testing::Contains("Message from: Rui"));
  EXPECT_THAT(lines, testing::Contains("sent from: Till 2"));
  const auto table = std::ranges::find(lines, "Table 4");
  ASSERT_NE(table, lines.end());
  EXPECT_EQ(*(table + 1), "two soups");
}

TEST_F(StaffMessages, RecipientsFollowTheSendersRights) {
  const auto kinds = [](int employee) {
    std::vector<std::pair<Kind, int>> found;
    for (const MessageRecipient& r : StaffMessageRecipients(employee)) {
      found.emplace_back(r.kind, r.number);
    }
    return found;
  };
  // Printers first, then every terminal, then whoever is clocked in and may read them.
  EXPECT_THAT(kinds(kMarta),
              ElementsAre(std::pair(Kind::kPrinter, kPrinter), std::pair(Kind::kTerminal, 1),
                          std::pair(Kind::kTerminal, 2), std::pair(Kind::kTerminal, 3),
                          std::pair(Kind::kEmployee, kMarta), std::pair(Kind::kEmployee, kRui)));
  EXPECT_THAT(kinds(kRui), IsEmpty());
  Deny(1, AccessOption::kSendMessagesToPrinters);
  EXPECT_EQ(kinds(kMarta).front(), std::pair(Kind::kTerminal, 1));
}

TEST_F(StaffMessages, ReadingMarksOnlyTheEmployeesOwnAndOpensTheWindow) {
  Store({.id = 1, .seq_number = 1, .to_employee = kMarta, .message = "a"});
  Store({.id = 1, .seq_number = 2, .to_terminal = POSTO, .message = "b"});
  Store({.id = 1, .seq_number = 3, .to_terminal = 2, .message = "c"});
  Store({.id = 1, .seq_number = 4, .to_employee = kRui, .message = "d"});
  Store({.id = 2, .seq_number = 1, .to_employee = kInes, .message = "e"});
  // The terminal waits at its main screen, where queued calls run.
  Operator terminal([] {
    while (!ExitRequested()) WaitUserEvent();
    ClearEscape();
  });

  terminal.Do([] { SetSessionEmployee(kInes, false); });
  EXPECT_EQ(terminal.Title(), "") << "without the right to read, nothing opens";
  EXPECT_EQ(message.RowOrEmpty(2, 1).recv_timestamp, 0);

  terminal.Do([] { SetSessionEmployee(kMarta, false); });
  EXPECT_EQ(terminal.Title(), "Message");
  for (const int seq : {1, 2}) {
    const StaffMessageRow row = message.RowOrEmpty(1, seq);
    EXPECT_EQ(row.recv_timestamp, network.clock.LocalSeconds()) << seq;
    EXPECT_EQ(row.recv_terminal, POSTO);
    EXPECT_EQ(row.recv_employee, kMarta);
  }
  EXPECT_EQ(message.RowOrEmpty(1, 3).recv_timestamp, 0);
  EXPECT_EQ(message.RowOrEmpty(1, 4).recv_timestamp, 0);
  terminal.PressKey(key::kEscape);
  EXPECT_EQ(terminal.Title(), "");

  terminal.Do([] { MarkEmployeeMessagesRead(kMarta); });
  EXPECT_EQ(terminal.Title(), "") << "nothing new";
  terminal.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  EXPECT_TRUE(terminal.Finished());
}

TEST_F(StaffMessages, ANewMessageForTheEmployeeAtTheTerminalIsMarkedAsItArrives) {
  RegisterMessageTableCallback();
  Store({.id = 1, .seq_number = 1, .to_employee = kMarta, .message = "before anyone"});
  EXPECT_EQ(message.RowOrEmpty(1, 1).recv_timestamp, 0) << "nobody is working here";
  SetSessionEmployee(kMarta, false);
  EXPECT_EQ(message.RowOrEmpty(1, 1).recv_employee, kMarta) << "marked as he starts";
  Store({.id = 2, .seq_number = 1, .to_terminal = POSTO, .message = "later"});
  EXPECT_EQ(message.RowOrEmpty(2, 1).recv_employee, kMarta);
}

TEST_F(StaffMessages, TheWindowSendsToTheMarkedAndRepliesToTheSender) {
  Store({.id = 50,
         .seq_number = 1,
         .from_terminal = 2,
         .from_employee = kRui,
         .to_employee = kMarta,
         .message = "Bill for table 4|please"});
  Operator marta([] { StaffMessageWindow(kMarta); });
  EXPECT_TRUE(marta.Shows("From: Rui, Till 2 To: Marta")) << marta.Sees();
  EXPECT_FALSE(marta.Find("Send")->enabled());
  marta.Press("Reply");
  EXPECT_TRUE(marta.Find("Send")->enabled()) << "the sender is marked";
  marta.Press("Copy");
  EXPECT_TRUE(marta.Shows("Bill for table 4\nplease")) << marta.Sees();
  marta.Press("Send");
  ASSERT_EQ(message.size(), 2);
  const StaffMessageRow sent = message.RowOrEmpty(1, 1);  // The first of the counter.
  EXPECT_EQ(sent.to_employee, kRui);
  EXPECT_EQ(sent.message, "Bill for table 4|please");
  EXPECT_EQ(dynamic_cast<Memo*>(marta.Find("Message"))->text(), "") << "the memo is emptied";
  EXPECT_TRUE(marta.Shows("From: Marta, Till 1 To: Rui")) << "the list shows it at once";
  marta.Press("All");
  EXPECT_TRUE(marta.Find("Send")->enabled()) << "none was marked, so all are";
  marta.Press("All");
  EXPECT_FALSE(marta.Find("Send")->enabled()) << "more than half were, so none is";
  marta.PressKey(key::kEscape);
  EXPECT_TRUE(marta.Finished());
  EXPECT_FALSE(IsStaffMessageWindowOpen());
}

TEST_F(StaffMessages, AMessageThatCannotBeStoredSaysSoAndKeepsItsText) {
  // A new document series starts the counter again, so its first number is already taken.
  Store({.id = 1, .seq_number = 1, .from_employee = kRui, .to_employee = kMarta, .message = "Old"});
  Operator marta([] { StaffMessageWindow(kMarta); });
  marta.Press("Reply");
  marta.Press("Copy");
  marta.Press("Send");
  EXPECT_TRUE(marta.Shows("The message could not be stored.")) << marta.Sees();
  marta.Press("OK");
  EXPECT_EQ(message.size(), 1);
  EXPECT_EQ(dynamic_cast<Memo*>(marta.Find("Message"))->text(), "Old") << "nothing typed is lost";
  marta.PressKey(key::kEscape);
  EXPECT_TRUE(marta.Finished());
}

TEST_F(StaffMessages, WithoutTheRightToSendTheWindowOnlyShowsMessages) {
  Store(
      {.id = 1, .seq_number = 1, .from_employee = kMarta, .to_employee = kRui, .message = "Hello"});
  Operator rui([] { StaffMessageWindow(kRui); });
  EXPECT_TRUE(rui.Shows("Hello"));
  EXPECT_TRUE(IsStaffMessageWindowOpen());
  rui.Press("All");
  EXPECT_FALSE(rui.Find("Send")->enabled()) << "no recipient to mark";
  rui.PressKey(key::kEscape);
  EXPECT_TRUE(rui.Finished());
}

// Terminal 2 of the site, alone: what terminal 1 sent reaches its copy of the table as the
// replicated change would store it.
class StaffMessagesOnTerminalTwo : public testing::Test {
 protected:
  StaffMessagesOnTerminalTwo() {
    ApplyTerminalSettings(2);
    EXPECT_TRUE(RegisterTableDictionary());
    for (const int terminal : {1, 2}) {
      EXPECT_TRUE(gtrltpos.Insert(
          {.mpos_codg = terminal, .mpos_nome = "Till " + std::to_string(terminal)}));
    }
    EXPECT_TRUE(gtrlmemp.Insert({.code = kMarta, .internal_name = "Marta", .category = 1}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kRui, .internal_name = "Rui", .category = 1}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kRui, .numero = 1}));
    RegisterMessageTableCallback();
  }
  ~StaffMessagesOnTerminalTwo() override {
    message.RemoveChangeCallback(&OnMessageTableChange);
    SetSessionEmployee(0, false);
    ApplyTerminalSettings(1);
  }

  TemporarySite site;
  TestClock clock;
};

TEST_F(StaffMessagesOnTerminalTwo, AMessageFromTerminalOneOpensTheWindowForItsEmployee) {
  Operator terminal([] {
    SetSessionEmployee(kRui, false);
    while (!ExitRequested()) WaitUserEvent();
    ClearEscape();
  });
  terminal.Do([] {
    EXPECT_TRUE(message.Insert({.id = 7,
                                .seq_number = 1,
                                .from_terminal = 1,
                                .from_employee = kMarta,
                                .to_terminal = 2,
                                .message = "Table 4 waits",
                                .sent_timestamp = Now()}));
    EXPECT_TRUE(message.Save());
  });
  EXPECT_EQ(terminal.Title(), "Message") << "opened by itself";
  EXPECT_TRUE(terminal.Shows("Table 4 waits")) << terminal.Sees();
  const StaffMessageRow row = message.RowOrEmpty(7, 1);
  EXPECT_EQ(row.recv_terminal, 2);
  EXPECT_NE(row.recv_timestamp, 0);
  EXPECT_EQ(row.recv_employee, kRui);
  terminal.PressKey(key::kEscape);
  terminal.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  EXPECT_TRUE(terminal.Finished());
}

class SupportContent : public StaffMessages {
 protected:
  SupportContent() {
    ProgramSettings.SetString("TECHPORTAL", "1");
    ProgramSettings.SetString("TECHPORTALURL", " https://help.example.org/q9 ");
  }
  std::optional<std::vector<std::string>> Due(int employee) {
    return TakeDueSupportContent(employee);
  }
  void InstallBrowser() {
    network.site.Write("plugins/wbrowser/config",
                       "<?xml version=\"1.0\"?><plugins><one><name><en>Browser</en></name>"
                       "<execute><windows><command>run.sh</command></windows></execute>"
                       "<access><normal>1</normal></access></one></plugins>");
    network.site.Write("plugins/wbrowser/run.sh",
                       "#!/bin/sh\nprintf '%s|' \"$@\" > shown.tmp && mv shown.tmp shown\n");
    std::filesystem::permissions(network.site.path() / "plugins/wbrowser/run.sh",
                                 std::filesystem::perms::owner_all);
  }
};

TEST_F(SupportContent, OpensForEachNewEmployeeAndForTheSameAfterFourHours) {
  EXPECT_THAT(Due(kMarta),
              testing::Optional(ElementsAre("https://help.example.org/q9/list_new?sn=@[_Q9ID]",
                                            "--header", "Q9-Employee: 1")));
  EXPECT_EQ(Due(kMarta), std::nullopt);
  network.clock.AdvanceMs((kSupportContentPeriodSeconds - 1) * 1000LL);
  EXPECT_EQ(Due(kMarta), std::nullopt);
  network.clock.AdvanceMs(1000);
  EXPECT_TRUE(Due(kMarta));
  EXPECT_TRUE(Due(kRui)) << "another employee at once";
  EXPECT_TRUE(Due(kMarta));

  ProgramSettings.SetString("TECHPORTAL", "0");
  EXPECT_EQ(Due(kRui), std::nullopt);
  ProgramSettings.SetString("TECHPORTAL", "1");
  ProgramSettings.SetString("TECHPORTALURL", " ");
  EXPECT_EQ(SupportContentAddress(), std::nullopt) << "no address of our own";
  EXPECT_EQ(Due(kRui), std::nullopt);
}

TEST_F(SupportContent, TheBrowserPluginGetsTheAddressAndHeaderAsArgumentsInTheBackground) {
  OpenSupportContentList(kEva);
  EXPECT_TRUE(Due(kEva)) << "without the plug-in nothing was shown, nor counted";
  InstallBrowser();
  // Quotes and blanks in the address reach the plug-in as they stand, in one argument.
  ProgramSettings.SetString("TECHPORTALURL", "https://help.example.org/a b;\"c\"");
  OpenSupportContentList(kRui);
  // The plug-in is a process of its own, which the program does not wait for.
  while (!network.site.Has("plugins/wbrowser/shown")) {
  }
  EXPECT_EQ(network.site.Read("plugins/wbrowser/shown"),
            "https://help.example.org/a b;\"c\"/list_new?sn=@[_Q9ID]|--header|Q9-Employee: 2|");
}

}  // namespace
