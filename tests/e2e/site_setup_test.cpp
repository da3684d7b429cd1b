// A technician sets a new site up by touch through the back office: an employee with a PIN and a
// restricted level, an area with tables, a second terminal and a network printer. Then the real
// server and the new terminal sell with all four.

#include <gmock/gmock.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backoffice/people/employee_file_screen.h"
#include "backoffice/system/maintenance_access.h"
#include "backoffice/system/system_menu.h"
#include "core/format.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "platform/socket.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "station.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"

namespace {

using testing::HasSubstr;

constexpr int kNewTerminal = 4;
constexpr int kNewEmployee = 9;
constexpr std::string_view kPin = "4721";
constexpr int kNetworkPrinter = 4;
constexpr int kNewArea = 4;
constexpr int kWaiterLevel = 2;
// The rows of the middle of the toolbar's buttons.
constexpr int kRequestsRow = 17;
constexpr int kCashierRow = 31;

std::string FieldText(const Operator& person, std::string_view caption) {
  auto* field = dynamic_cast<TextBox*>(person.Find(caption));
  return field ? field->text() : std::string();
}

void TypeInto(Operator& person, std::string_view caption, std::string_view text) {
  person.Press(caption).Type(text).PressKey(key::kEnter);
}

// From the System menu: Begin, and for each letter of the password the digit that the keypad
// shows beside it, shuffled anew each time.
void EnterMaintenance(Operator& technician, std::string_view password) {
  technician.Press("Begin");
  ASSERT_EQ(technician.Title(), "Password") << technician.Sees();
  std::string digits;
  for (const char letter : password) digits += FieldText(technician, std::string(1, letter));
  ASSERT_EQ(digits.size(), password.size());
  TypeInto(technician, "Password", digits);
  technician.Press("OK");
  ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();
}

// The site, and the maintenance password that making it printed once.
std::string MakeSite(const std::string& site) {
  const std::string command = SourceFolder() + "/scripts/new-site " + site;
  FILE* output = popen(command.c_str(), "r");
  std::string printed;
  for (char buffer[256]; output && fgets(buffer, sizeof buffer, output);) printed += buffer;
  if (!output || pclose(output) != 0) return {};
  const std::string label = "Maintenance password: ";
  const std::size_t at = printed.find(label);
  if (at == std::string::npos) return {};
  return printed.substr(at + label.size(),
                        printed.find(' ', at + label.size()) - at - label.size());
}

// Everything by touch, in the site's folder, as a technician on its server would.
void SetUpByTouch(std::string_view password, int printer_port) {
  LoadProgramSettings();
  ASSERT_TRUE(RegisterTableDictionary());
  ASSERT_TRUE(LoadDeviceConfig());
  {
    Operator technician([] { SystemMenu(); });
    ASSERT_EQ(technician.Title(), "System");
    EnterMaintenance(technician, password);

    // Waiters may no longer open the cashier.
    technician.Press("Accesses");
    ASSERT_EQ(technician.Title(), "Access Control") << technician.Sees();
    technician.Press("Access Level").Choose("Waiter");
    technician.Choose("Cashier").PressKey(key::kSpace, ' ');
    technician.Press("OK");
    ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();

    // The garden, with tables 41 to 50.
    technician.Press("Areas");
    ASSERT_EQ(technician.Title(), "Area Configuration") << technician.Sees();
    technician.Choose(std::to_string(kNewArea));
    TypeInto(technician, "Name", "Garden");
    TypeInto(technician, "Tables", "41:50");
    technician.Press("OK");
    ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();

    // Terminal 4, in the garden.
    technician.Press("Hardware");
    ASSERT_EQ(technician.Title(), "Terminal Hardware") << technician.Sees();
    technician.Choose(std::to_string(kNewTerminal));
    TypeInto(technician, "Name", "Garden");
    technician.Press("Type").Choose("Secondary");
    technician.Press("OK");
    ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();

    // Its printer, on the network: a socket port and a printer after it.
    technician.Press("Devices");
    ASSERT_EQ(technician.Title(), "Device Configuration") << technician.Sees();
    technician.Choose("Garden");
    technician.Press("Add").Choose("Socket Port").Press("OK");
    technician.Choose("Socket Port").Press("Configure");
    ASSERT_EQ(technician.Title(), "Socket Port") << technician.Sees();
    TypeInto(technician, "Port", std::to_string(printer_port));
    technician.Press("OK");
    technician.Choose("[empty]").Press("Add").Choose("Generic Printer").Press("OK");
    technician.Choose("Generic Printer").Press("Code");
    technician.Type(std::to_string(kNetworkPrinter)).PressKey(key::kEnter);
    technician.Press("OK");
    ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();

    // The garden's kitchen tickets go to it.
    technician.Press("Configure Zones");
    ASSERT_EQ(technician.Title(), "Printing zone") << technician.Sees();
    technician.Choose("Kitchen").Choose("Garden");
    technician.Choose("Generic Printer").Press("Mark");
    technician.Press("OK");
    ASSERT_EQ(technician.Title(), "Maintenance") << technician.Sees();
    while (!technician.Finished()) technician.PressKey(key::kEscape);
  }
  EXPECT_FALSE(AccessLevelOptionAllowed(kWaiterLevel, AccessOption::kCashier));
  {
    // A waiter of the garden, with a PIN, in the next mode: the mode loop clears the exit
    // request that leaving the System menu left.
    Operator manager([] {
      ClearExitRequest();
      EmployeeFileScreen();
    });
    manager.Press("New");
    ASSERT_EQ(manager.Title(), "New Employee") << manager.Sees();
    TypeInto(manager, "Short Name", "Nuno");
    TypeInto(manager, "Code", std::to_string(kNewEmployee));
    manager.Press("OK");
    manager.Press("Access Level").Choose("Waiter");
    TypeInto(manager, "Password", kPin);
    TypeInto(manager, "Tables", "41:50");
    manager.Press("OK");
    ASSERT_TRUE(manager.Finished()) << manager.Sees();
  }
  ASSERT_TRUE(CheckpointJournal());
}

// Takes the printer's connection and reads until the text comes, the peer goes or a minute passes
// without a byte.
std::string ReadPrinterUntil(platform::Socket& listener, std::string_view text) {
  pollfd waiting{.fd = listener.descriptor(), .events = POLLIN, .revents = 0};
  if (poll(&waiting, 1, 60'000) != 1) return {};
  platform::Socket printer = listener.Accept();
  std::string received;
  while (printer && received.find(text) == std::string::npos) {
    pollfd reading{.fd = printer.descriptor(), .events = POLLIN, .revents = 0};
    if (poll(&reading, 1, 60'000) != 1) break;
    std::uint8_t buffer[4096];
    const platform::Transfer got = printer.Receive(buffer);
    if (got.broken()) break;
    received.append(reinterpret_cast<const char*>(buffer), got.count);
  }
  return received;
}

TEST(SiteSetUp, ByTouchAloneTheNewEmployeeAreaTerminalAndNetworkPrinterSell) {
  if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  const std::string password = MakeSite(site);
  ASSERT_FALSE(password.empty());
  platform::Socket printer = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  ASSERT_TRUE(printer);
  InFolder(site, [&] { SetUpByTouch(password, printer.LocalEndpoint().port); });
  if (HasFatalFailure()) return;
  ClockIn(site, kNewEmployee);
  // The logins, and what the terminals print, on the console.
  LogOnConsole(folder, "CONTROL=2\nDEVICE=1\n");
  const std::string net = FreeNetText();

  Station counter, garden;
  ASSERT_TRUE(counter.has_display() && garden.has_display());
  RunningProgram& server = counter.Start(site, {"1", net});
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram& terminal = garden.Start(site, {std::to_string(kNewTerminal), net, "127.0.0.1"});
  ASSERT_TRUE(terminal.WaitForLine("Startup complete")) << terminal.output();

  // The waiter's code and PIN on the login of the mode whose toolbar button is at that row, or
  // of the mode shown; true once the PIN is typed.
  const std::string code = std::to_string(kNewEmployee);
  const auto log_in = [&](int toolbar_row, std::string_view pin, int mode) {
    const std::size_t from = terminal.output().size();
    return (toolbar_row == 0 || garden.ClickCell(76, toolbar_row)) && garden.Type(code) &&
           garden.Key("Return") &&
           terminal.WaitForOneOf({Format("login by code for mode %d", mode)}, from) == 0 &&
           garden.Type(std::string(pin)) && garden.Key("Return");
  };
  const std::string entered = Format("employee %d enters mode", kNewEmployee);
  // The level may not open the cashier, and a wrong PIN does not open the requests: each is
  // refused with a message, which Enter takes away.
  ASSERT_TRUE(log_in(kCashierRow, kPin, 5) && garden.Key("Return")) << terminal.output();
  ASSERT_TRUE(log_in(kRequestsRow, "1111", 3) && garden.Key("Return")) << terminal.output();
  ASSERT_TRUE(log_in(0, kPin, 3)) << terminal.output();
  ASSERT_TRUE(terminal.WaitForLine(entered + " 3")) << terminal.output();
  EXPECT_THAT(terminal.output(), testing::Not(HasSubstr(entered + " 5")));
  // Entered at the third login only.
  const std::string& output = terminal.output();
  std::size_t logins = 0;
  for (std::size_t at = 0; (at = output.find("login by code for mode", at)) < output.find(entered);
       ++at) {
    ++logins;
  }
  EXPECT_EQ(logins, 3U) << output;

  // The waiter's grid holds the garden's tables alone, table 41 first. A beef steak.
  ASSERT_TRUE(garden.OrderAt(0, {"212"}));
  ASSERT_TRUE(garden.Request(41)) << terminal.output();
  const std::string ticket = ReadPrinterUntil(printer, "Beef steak");
  EXPECT_THAT(ticket, HasSubstr("Beef steak")) << terminal.output();
  EXPECT_THAT(ticket, HasSubstr("Mesa 41"));
  EXPECT_THAT(ticket, HasSubstr("Nuno"));
}

}  // namespace
