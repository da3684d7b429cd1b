/*
 * Plays a manager at the ticket campaigns window: an Operator runs TicketCampaignsScreen(), the
 * tests press its buttons, and the ticket table is then read to see what was stored. The fixture
 * fills the tables before the window opens, and the window holds its changes back until OK. Two
 * tests change the same row behind the open window, once in the same program and once from a rival
 * terminal, and expect both changes to survive.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "interfaces/internal_plugins.h"
#include "screen/input.h"
#include "service/ticket_campaigns.h"
#include "shop/startup_defaults.h"
#include "support/device_site.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "support/rival_terminal.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/site.h"

namespace {

class TicketCampaignsWindow : public DeviceSite {
 protected:
  TicketCampaignsWindow() {
    EXPECT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2026, 3, 14})}));
    EXPECT_TRUE(SetConfigInt("TCKACT", 0));
    // The window shows count less cur_count: 10 - 3 = 7 for this campaign, and 5 for the next,
    // which has no cur_count set.
    EXPECT_TRUE(ticket.Insert({.code = 1, .count = 10, .cur_count = 3}));
    EXPECT_TRUE(ticket.Insert({.code = 2, .count = 5, .disabled = CampaignState::kCensored}));
    EXPECT_TRUE(tickettx.Insert({.code = 0, .line = 1, .text = "Campanha de Natal"}));
    EXPECT_TRUE(tickettx.Insert({.code = 1, .line = 1, .text = "Um cafe oferecido"}));
  }
  // The flag is global and outlives the test; left on, it would offer "Modo Activo" to a test that
  // expects it to be missing.
  ~TicketCampaignsWindow() override { StartupDefaults.maintenance_open = false; }
};

TEST_F(TicketCampaignsWindow, CensoringIsStoredOnlyOnOk) {
  Operator manager([] { TicketCampaignsScreen(); });
  EXPECT_TRUE(manager.Shows("Campanha de Natal"));
  EXPECT_THAT(manager.Rows("N. Estado"), testing::ElementsAre("7\tActiva", "5\tCensurada"))
      << manager.Sees();
  EXPECT_TRUE(manager.Shows("Um cafe oferecido"));
  EXPECT_EQ(manager.Find("Modo Activo"), nullptr) << "only during maintenance";
  // With no row chosen the button acts on the first one. It turns the state over, so the press on
  // the censored campaign below makes that one active.
  manager.Press("Censurar");
  EXPECT_EQ(ticket.RowOrEmpty(1).disabled, CampaignState::kActive) << "nothing stored yet";
  manager.Choose("5\tCensurada").Press("Censurar");
  EXPECT_THAT(manager.Rows("N. Estado"), testing::ElementsAre("7\tCensurada", "5\tActiva"));
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(ticket.RowOrEmpty(1).disabled, CampaignState::kCensored);
  EXPECT_EQ(ticket.RowOrEmpty(2).disabled, CampaignState::kActive);
}

TEST_F(TicketCampaignsWindow, CensoringKeepsTheTicketsPrintedWhileTheWindowWasOpen) {
  Operator manager([] { TicketCampaignsScreen(); });
  manager.Press("Censurar");
  // Meanwhile a document prints campaign 1's ticket.
  manager.Do([] {
    // The row is read afresh and stored while the window is open. If OK wrote back the whole row
    // as first shown, cur_count would fall from 4 to 3.
    TicketCampaignRow row = ticket.RowOrEmpty(1);
    row.cur_count = 4;
    row.din_prio = -0.5;
    EXPECT_TRUE(ticket.Update(row));
  });
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(ticket.RowOrEmpty(1).disabled, CampaignState::kCensored);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 4) << "its printed ticket is still to be reported";
  EXPECT_EQ(ticket.RowOrEmpty(1).din_prio, -0.5);
}

TEST_F(TicketCampaignsWindow, SwitchingTheModeOnMakesTheFolderAndWritesTheReport) {
  StartupDefaults.maintenance_open = true;
  ProgramSettings.SetString("TicketCampaignKey", "shared-secret1");
  Operator manager([] { TicketCampaignsScreen(); });
  manager.Press("Modo Activo").Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(TicketCampaignsActive());
  // The name is the date the fixture stored, 2026-03-14, with two digits each for year, month and
  // day.
  EXPECT_TRUE(site.Has("files/ticket/260314.xml"));
  ProgramSettings.Remove("TicketCampaignKey");
}

// The same window on the server of a network, with terminal 2 on it.
class TicketCampaignsWindowOnTheServer : public TicketCampaignsWindow {
 protected:
  TicketCampaignsWindowOnTheServer() { ServeOwnNetwork(); }
};

// Terminal 2 prints campaign 1's ticket as the manager confirms its censoring: both are stored.
TEST_F(TicketCampaignsWindowOnTheServer, CensoringWhileAnotherTerminalCountsKeepsBoth) {
  // This copy predates the censoring, so it holds the active state next to a cur_count of 3 + 1 =
  // 4.
  TicketCampaignRow theirs = ticket.RowOrEmpty(1);
  theirs.cur_count += 1;
  // Filled inside Do() but declared out here, so that the rival still exists when it is asked
  // whether it settled.
  std::optional<RivalTerminal> two;
  Operator manager([] { TicketCampaignsScreen(); });
  manager.Press("Censurar").Do([&] {
    two.emplace(std::string(kTicketCampaignsLock),
                std::vector<TransactionRecord>{PutRows(ticket, {theirs})});
  });
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  ASSERT_TRUE(two->Settled());
  EXPECT_EQ(ticket.RowOrEmpty(1).disabled, CampaignState::kCensored);
  EXPECT_EQ(ticket.RowOrEmpty(1).cur_count, 4);
}

}  // namespace
