/*
 * Runs the quick actions panel through a scripted operator and checks what reaches the drawer and
 * the session table. The toolbar setting and the employee's rights decide whether a PIN is asked,
 * whether the panel appears or whether the drawer opens at once. A probe driver collects the bytes
 * sent to the drawer, and opening it for a clocked-in employee adds a session operation. The
 * logged-in employee, the card login flag and the counter source are shared between tests, so the
 * fixture sets them and puts them back.
 */
#include "cash/quick_actions_panel.h"

#include <gmock/gmock.h>

#include "cash/cash_drawer.h"
#include "devices/device_drivers.h"
#include "screen/input.h"
#include "shop/access_options.h"
#include "shop/access_rights.h"
#include "shop/day_stamp.h"
#include "shop/employee_identification.h"
#include "shop/stored_password.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kDrawerDevice = 0x07010001;
constexpr int kLuis = 7;   // Clocked in, PIN 4321, may use the panel and the till.
constexpr int kSofia = 8;  // Not clocked in, PIN 1111.
constexpr int kCashier = 3;

class QuickActionsPanel : public DeviceSite {
 protected:
  QuickActionsPanel() {
    // The section number and DEV_ID equal kDrawerDevice, the number under which DrawerMessages
    // looks up the probe.
    WriteDeviceConfig(
        {"[CONNECTIONS]", "", "[07010001]", "DEV_ID=0x07010001", "NAME=Drawer", "POSTO=1", ""});
    InitDeviceDrivers();
    // The source adds the increment and returns the new total, so steps of 1 give 1, 2, 3. The
    // lambda holds this fixture's address.
    ReplaceCashCounterSource([this](int, int increment) { return counter += increment; });
    EXPECT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2026, 3, 14})}));
    // 7 sets the three lowest bits. One test drops the lowest (6), and Luis is refused; another
    // keeps just that one (1), and no PIN is asked.
    EXPECT_TRUE(SetTerminalConfigInt("OPC7", 7));
    EXPECT_TRUE(SetTerminalConfigInt("GAVETA", 1));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kLuis,
                                 .internal_name = "Luis",
                                 .category = 1,
                                 .passwfo = EncodeEmployeePin(4321)}));
    EXPECT_TRUE(gtrlmemp.Insert({.code = kSofia,
                                 .internal_name = "Sofia",
                                 .category = 2,
                                 .passwfo = EncodeEmployeePin(1111)}));
    // Luis is clocked in on shift 2, the number that Operations expects in the rows. Sofia gets no
    // such row.
    EXPECT_TRUE(gtrlses.Insert({.codigo = kLuis, .numero = 2}));
    EXPECT_TRUE(gtrlcaix.Insert({.codigo = kCashier, .dscr = "Bar", .gaveta = 1}));
    SetSessionEmployee(kLuis, false);
  }
  ~QuickActionsPanel() override {
    // The counter lambda points into this object, so it must be gone before the object is. The
    // employee and the flag would otherwise carry over into the next test.
    ReplaceCashCounterSource(nullptr);
    SetSessionEmployee(kNoEmployee, false);
    EmployeeIdentityConfirmed = false;
  }

  // Luis's level.
  static void Deny(AccessOption option) {
    // Group 1 is Luis's category, so Sofia, in category 2, is not touched by these rows.
    EXPECT_TRUE(
        gtrlaccs.Insert({.group_code = 1, .access_id = static_cast<int>(option), .allow = 0}));
  }
  std::vector<Bytes> DrawerMessages() const {
    // The cast gives null when no device is running under that number or its driver is no probe;
    // the list is then empty.
    const auto probe = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(kDrawerDevice));
    std::vector<Bytes> opened;
    if (!probe) return opened;
    for (const Bytes& message : probe->messages) {
      // Not the poll task's events.
      if (message != Bytes{kDeviceEventOn} && message != Bytes{kDeviceEventOff}) {
        opened.push_back(message);
      }
    }
    return opened;
  }
  // Besides collecting type and employee, this checks each row's cashier and shift, so a test that
  // calls it also fails on a wrong one of these.
  static std::vector<std::pair<SessionOperationType, int>> Operations() {
    std::vector<std::pair<SessionOperationType, int>> found;
    for (const SessionOperation& row : session.Rows()) {
      found.emplace_back(row.operation_type, row.employee_code);
      EXPECT_EQ(row.cashier_code, kCashier);
      EXPECT_EQ(row.shift_number, 2);
    }
    return found;
  }

  // Member initializers run before the constructor's body, so the probe type is set up by the time
  // InitDeviceDrivers is called.
  StandInDriver drawer = ProbeType(kDrawerDevice);
  std::int64_t counter = 0;
};

TEST_F(QuickActionsPanel, ThePinOpensTheDrawerAndRecordsTheSessionOperation) {
  Operator luis([] { ShowQuickActionsPanel(); });
  EXPECT_EQ(luis.Title(), "Password");
  luis.Type("4321").PressKey(key::kEnter);
  EXPECT_EQ(luis.Title(), "1") << "the panel shows the terminal's number";
  luis.Press("Drawer");
  EXPECT_TRUE(luis.Finished());
  // An opening reaches the driver as a single message of one byte, 1.
  EXPECT_THAT(DrawerMessages(), ElementsAre(Bytes{1}));
  EXPECT_THAT(Operations(), ElementsAre(std::pair(SessionOperationType::kDrawerOpened, kLuis)));
  EXPECT_EQ(CurrentEmployee(), kLuis);
}

TEST_F(QuickActionsPanel, AWrongPinSaysSoAndOpensNothing) {
  Operator luis([] { ShowQuickActionsPanel(); });
  luis.Type("1234").PressKey(key::kEnter);
  EXPECT_TRUE(luis.Shows("Invalid password")) << luis.Sees();
  luis.Press("OK");
  EXPECT_TRUE(luis.Finished());
  EXPECT_THAT(DrawerMessages(), IsEmpty());
  EXPECT_EQ(session.size(), 0);
}

TEST_F(QuickActionsPanel, TheMasterPinIsCheckedInItsHashedForm) {
  // The logged-in employee is Luis, whose own PIN is 4321, so 9876 can pass here just as the
  // master PIN.
  ASSERT_TRUE(StorePassword("PASSBD", "9876"));
  ASSERT_NE(GetConfigText("PASSBD"), "9876") << "never kept in the clear";
  Deny(AccessOption::kMessageInterface);  // The drawer alone: it opens at once.
  Operator luis([] { ShowQuickActionsPanel(); });
  luis.Type("9876").PressKey(key::kEnter);
  EXPECT_TRUE(luis.Finished());
  EXPECT_THAT(DrawerMessages(), ElementsAre(Bytes{1}));
}

TEST_F(QuickActionsPanel, AnEarlierCardLoginDoesNotStandForTheEmployeeChosen) {
  // Nobody is logged in, but the flag of an earlier card login is still set.
  SetSessionEmployee(kNoEmployee, false);
  EmployeeIdentityConfirmed = true;
  Deny(AccessOption::kMessageInterface);
  Operator anyone([] { ShowQuickActionsPanel(); });
  anyone.Press("Sofia");
  EXPECT_EQ(anyone.Title(), "Password") << "Sofia's PIN is asked";
  // 4321 is Luis's PIN. Sofia's is 1111, so the entry must fail even though it belongs to an
  // employee and the flag is set.
  anyone.Type("4321").PressKey(key::kEnter);
  EXPECT_TRUE(anyone.Shows("Invalid password"));
  anyone.Press("OK");
  EXPECT_TRUE(anyone.Finished());
  EXPECT_THAT(DrawerMessages(), IsEmpty());
  EXPECT_TRUE(EmployeeIdentityConfirmed) << "the login's own flag is given back";
  EXPECT_EQ(CurrentEmployee(), kNoEmployee);
}

TEST_F(QuickActionsPanel, ACardLoginIsNotAskedItsPin) {
  EmployeeIdentityConfirmed = true;
  // With the flag set and just the drawer left to use, the panel has nothing to ask and ends
  // without a key being pressed.
  Deny(AccessOption::kMessageInterface);
  Operator luis([] { ShowQuickActionsPanel(); });
  EXPECT_TRUE(luis.Finished());
  EXPECT_THAT(DrawerMessages(), ElementsAre(Bytes{1}));
}

TEST_F(QuickActionsPanel, TheToolbarOptionDecidesWhoMayUseIt) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC7", 6));
  // The odd start value shows that the check writes the employee even when it refuses.
  int employee = -5;
  EXPECT_FALSE(CheckDrawerPassword(employee));
  EXPECT_EQ(employee, kLuis);

  // Without the PIN flag the logged-in employee passes at once; nobody stays nobody.
  ASSERT_TRUE(SetTerminalConfigInt("OPC7", 1));
  EXPECT_TRUE(CheckDrawerPassword(employee));
  EXPECT_EQ(employee, kLuis);
  SetSessionEmployee(kNoEmployee, false);
  // Passing the check does not mean that somebody is known: the result is true while the employee
  // is kNoEmployee, so a caller must look at both.
  EXPECT_TRUE(CheckDrawerPassword(employee));
  EXPECT_EQ(employee, kNoEmployee);
  ShowQuickActionsPanel();  // Nobody is known: it ends without a window.
  EXPECT_THAT(DrawerMessages(), IsEmpty());
}

TEST_F(QuickActionsPanel, WithoutTheToolbarRightTheDrawerOpensAtOnce) {
  ASSERT_TRUE(SetTerminalConfigInt("OPC7", 1));
  // Denying the toolbar skips the panel, but the opening still goes through the drawer and is
  // recorded as one session operation.
  Deny(AccessOption::kToolbar);
  ShowQuickActionsPanel();
  EXPECT_THAT(DrawerMessages(), ElementsAre(Bytes{1}));
  EXPECT_EQ(session.size(), 1);
}

TEST_F(QuickActionsPanel, ADrawerOpenedBySomeoneNotClockedInIsNotASessionOperation) {
  // Sofia is not clocked in: the drawer opens and the call returns true, but no session row is
  // written.
  EXPECT_TRUE(OpenCashDrawer(kSofia));
  EXPECT_THAT(DrawerMessages(), ElementsAre(Bytes{1}));
  EXPECT_EQ(session.size(), 0);
  ASSERT_TRUE(SetTerminalConfigInt("GAVETA", 0));
  EXPECT_FALSE(OpenCashDrawer(kLuis)) << "a terminal without a drawer";
}

}  // namespace
