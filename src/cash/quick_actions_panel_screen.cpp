/*
 * Settles which employee is using the panel, offers the actions open to him and runs at most one
 * of them per opening. ShowQuickActionsPanel takes the employee from CheckDrawerPassword and makes
 * him current, PanelButtons builds the choices, ChooseOnPanel returns the press and RunAction
 * carries it out. A single available action runs without the panel being shown. Two scope guards
 * mark the panel as open and restore the previous employee on every way out.
 */
#include "cash/quick_actions_panel.h"

#include <memory>
#include <string>
#include <vector>

#include "cash/cash_drawer.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "devices/driver_type.h"
#include "network/employees/password_dialog.h"
#include "network/employees/select_employee_dialog.h"
#include "screen/display.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "service/production/request_screen.h"
#include "service/staff_message_screen.h"
#include "shop/access_rights.h"
#include "shop/display_currency.h"
#include "shop/employee_identification.h"
#include "shop/plugin_runs.h"
#include "shop/toolbar_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

// Plug-in buttons are numbered upward from kFirstPlugin, so the fourth plug-in has code 203. The
// fixed actions must stay below 200 to be told apart from them.
enum Action : CommandCode {
  kDrawer = 1,
  kCurrency = 2,
  kRequestScreen = 3,
  kMessages = 4,
  kFirstPlugin = 200,
};

constexpr int kPanelWidth = 8;
// Every button of the panel has the colour 255; the drawer, request-screen and message buttons
// show their own pictures (glyphs 50, 82 and 56 of the older button values).
constexpr Colour kPanelColour = 255;
constexpr int kButtonSide = 6;
constexpr int kFirstButtonRow = 2;
// The limit includes the fixed buttons: with all four of them present, twelve plug-ins still fit.
constexpr int kMostButtons = 16;
// A step is also one column of movement. At 15 ms a step, sliding in takes about 120 ms and
// sliding out about 105 ms, drawing aside.
constexpr int kSlideInSteps = 8;
constexpr int kSlideOutSteps = 7;
constexpr int kSlideStepMs = 15;
// The euro's sign in the program's code page, for a site whose currency settings name none.
constexpr std::string_view kEuroSign = "\x92";

// Makes a call that arrives while the panel is running return at once, instead of opening a second
// panel over the first.
bool panel_open = false;

struct PanelButton {
  CommandCode code;
  std::string caption;
  ButtonFace face;
  // The rows reserved in the column, not the button's height. Buttons are kButtonSide high, so 7
  // leaves one empty row below and 6 leaves none.
  int rows;
  bool toggle = false;
  bool down = false;
};

// The employee of the panel is current while it runs; the one before comes back however it ends.
class EmployeeKept {
 public:
  // Reads the employee on construction, so the guard must be created before anything sets another
  // one.
  EmployeeKept() : previous_(CurrentEmployee()) {}
  EmployeeKept(const EmployeeKept&) = delete;
  EmployeeKept& operator=(const EmployeeKept&) = delete;
  ~EmployeeKept() { SetSessionEmployee(previous_, false); }

 private:
  int previous_;
};

// Must be created only after panel_open has been tested; in a nested call its destructor would
// clear the flag of the panel still running.
class PanelOpen {
 public:
  PanelOpen() { panel_open = true; }
  PanelOpen(const PanelOpen&) = delete;
  PanelOpen& operator=(const PanelOpen&) = delete;
  ~PanelOpen() { panel_open = false; }
};

// Puts the fixed actions first and the plug-ins after them. The plug-in codes are positions in
// `plugins`, so the caller must hand that same vector, unchanged, to RunAction.
std::vector<PanelButton> PanelButtons(int employee, int drawer, bool may_open,
                                      std::vector<PluginMenuEntry>& plugins) {
  std::vector<PanelButton> buttons;
  if (drawer != 0 && may_open) {
    buttons.push_back({kDrawer, "Drawer", ButtonFace{Icon::kDrawer, kPanelColour}, 7});
  }
  if (Money.may_switch_shown) {
    const std::string& symbol = Money.format(Currency::kEuro).symbol;
    buttons.push_back({.code = kCurrency,
                       .caption = symbol.empty() ? std::string(kEuroSign) : symbol,
                       .face = ButtonFace{Icon::kNone, kPanelColour},
                       .rows = 7,
                       .toggle = true,
                       .down = Money.shown == Currency::kEuro});
  }
  if (HasRequestScreenDevice()) {
    buttons.push_back({kRequestScreen, "", ButtonFace{Icon::kKitchen, kPanelColour}, 7});
  }
  if (IsOptionAllowedForEmployee(employee, AccessOption::kMessageInterface)) {
    buttons.push_back({kMessages, "", ButtonFace{Icon::kMessages, kPanelColour}, 7});
  }
  plugins = PluginMenuEntries();
  for (int index = 0; index < std::ssize(plugins) && std::ssize(buttons) < kMostButtons; ++index) {
    buttons.push_back({kFirstPlugin + index, plugins[index].name,
                       ButtonFace::FromValue((plugins[index].glyph << 8) | 511), 6});
  }
  return buttons;
}

void RunAction(CommandCode code, const std::vector<PluginMenuEntry>& plugins) {
  switch (code) {
    case kDrawer: static_cast<void>(OpenCashDrawer(CurrentEmployee())); return;
    case kCurrency: ToggleDisplayCurrency(); return;
    case kRequestScreen: OpenRequestScreenBoard(); return;
    case kMessages: StaffMessageWindow(CurrentEmployee()); return;
    default:
      // Turns the code back into a position, 203 into 3; a code that matches no entry does
      // nothing.
      if (const int index = code - kFirstPlugin; index >= 0 && index < std::ssize(plugins)) {
        RunPluginFolderInPopup(plugins[index].folder);
      }
  }
}

// Shows the panel sliding in from the right edge, waits for a press and slides it out. The press,
// or none when the operator left it.
std::optional<CommandCode> ChooseOnPanel(const std::vector<PanelButton>& buttons) {
  // Starts with the rows above the first button. Two fixed buttons and one plug-in give 2 + 7 + 7
  // + 6 = 22.
  int height = kFirstButtonRow;
  for (const PanelButton& button : buttons) height += button.rows;
  const CellRect area = WorkArea();
  const int shown_column = area.x + area.width - kPanelWidth - 2;
  // Centres the panel with four rows to spare: in an area 50 high, a panel of 22 starts (50 - 22 -
  // 4) / 2 = 12 rows down. A panel too tall for the area starts at its top instead of above it.
  const int top = std::max(area.y, area.y + (area.height - height - 4) / 2);
  Window window({shown_column + kSlideInSteps, top, kPanelWidth, height}, Format("%d", POSTO));
  int row = kFirstButtonRow;
  for (const PanelButton& button : buttons) {
    Botao& widget = window.Add<Botao>(CellRect{1, row, kButtonSide, kButtonSide}, button.caption,
                                      button.code, button.face);
    widget.SetMode(button.toggle ? Flags<ButtonMode>{ButtonMode::kGlyphAbove, ButtonMode::kToggle}
                                 : Flags<ButtonMode>{ButtonMode::kGlyphAbove});
    widget.SetDown(button.down);
    row += button.rows;
  }
  window.Move({shown_column + kSlideInSteps, top}, false);
  window.show();
  // Counts down to 0 so that the last move lands exactly on the resting column.
  for (int step = kSlideInSteps - 1; step >= 0; --step) {
    window.Move({shown_column + step, top}, false);
    UpdateScreen();
    DelayMs(kSlideStepMs);
  }
  const CommandCode pressed = window.Run();
  for (int step = 1; step <= kSlideOutSteps; ++step) {
    window.Move({shown_column + step, top}, false);
    UpdateScreen();
    DelayMs(kSlideStepMs);
  }
  window.hide();
  // An exit request outweighs whatever code the wait returned, and is cleared so that it does not
  // reach the caller.
  if (ExitRequested()) {
    ClearEscape();
    return std::nullopt;
  }
  return pressed;
}

}  // namespace

bool CheckDrawerPassword(int& employee) {
  employee = CurrentEmployee();
  if (!ToolbarOptionHas(kDrawerToolbarOption, ToolbarOptionFlag::kEnabled)) return false;
  // A card read for an earlier login does not stand for whoever is chosen now.
  const bool confirmed_before = EmployeeIdentityConfirmed;
  bool confirmed = confirmed_before;
  // The selection dialog appears only when no employee is current, that is, for a code below 1.
  if (ToolbarOptionHas(kDrawerToolbarOption, ToolbarOptionFlag::kAsksIdentification) &&
      employee < 1) {
    // Lowered for the selection alone, so that `confirmed` tells whether this selection identified
    // the employee. The earlier value is put back before the exit test, so leaving the dialog
    // restores it too.
    EmployeeIdentityConfirmed = false;
    employee = SelectEmployeeWithAccess(AccessOption::kToolbar);
    confirmed = EmployeeIdentityConfirmed;
    EmployeeIdentityConfirmed = confirmed_before;
    if (ExitRequested() || employee == -1) {
      ClearEscape();
      return false;
    }
  }
  if (confirmed || !ToolbarOptionHas(kDrawerToolbarOption, ToolbarOptionFlag::kAsksPassword)) {
    return true;
  }
  const int typed = PasswordDialog(employee);
  if (ExitRequested()) {
    ClearEscape();
    return false;
  }
  // A negative entry or an employee without a row is refused silently; only a PIN that fails the
  // check brings up the message.
  if (typed < 0 || !gtrlmemp.FindByKey(employee)) return false;
  // The one check of the login, which knows the employee's PIN and the site's master PIN.
  if (PinMatches(employee, typed)) return true;
  ShowErrorDialog(ErrorType::kAccess, "Invalid password");
  return false;
}

void ShowQuickActionsPanel() {
  if (panel_open) return;
  const PanelOpen open;
  const EmployeeKept kept;
  int employee = 0;
  if (!CheckDrawerPassword(employee)) return;
  // RunAction reads the current employee for the drawer and the messages, so he has to be set
  // before any action runs.
  SetSessionEmployee(employee, false);
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  if (!row) return;
  const int drawer = GetTerminalConfigInt("GAVETA", 0);
  const bool may_open = IsOptionAllowedForLevel(row->category, AccessOption::kTill);
  // Without the toolbar option there is no panel, but an employee with the till option still gets
  // the drawer opened, if the terminal has one.
  if (!IsOptionAllowedForEmployee(employee, AccessOption::kToolbar)) {
    if (drawer != 0 && may_open) static_cast<void>(OpenCashDrawer(employee));
    return;
  }
  std::vector<PluginMenuEntry> plugins;
  const std::vector<PanelButton> buttons = PanelButtons(employee, drawer, may_open, plugins);
  if (buttons.empty()) return;
  if (buttons.size() == 1) {
    RunAction(buttons.front().code, plugins);
    return;
  }
  // The panel's window no longer exists when the action starts, so a window opened by the action
  // does not lie over it.
  if (const std::optional<CommandCode> pressed = ChooseOnPanel(buttons)) {
    RunAction(*pressed, plugins);
  }
}
