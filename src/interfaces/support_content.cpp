#include "interfaces/support_content.h"

#include "core/clock.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "interfaces/plugins.h"
#include "shop/employee_identification.h"

namespace {

constexpr std::string_view kBrowserPlugin = "plugins\\wbrowser";
// The service's own address, unless the settings file names another.
constexpr std::string_view kDefaultAddress = "https://support.gastrel.example/";
constexpr std::string_view kListPath = "list_new?sn=@[_Q9ID]";

int last_employee = 0;
std::optional<Ticks> last_shown;

}  // namespace

std::string SupportContentAddress() {
  std::string address = StrTrim(ProgramSettings.GetString("TECHPORTALURL"));
  if (address.empty()) address = kDefaultAddress;
  if (!address.ends_with('/')) address += '/';
  return address + std::string(kListPath);
}

std::optional<std::string> TakeDueSupportContent(int employee) {
  if (ProgramSettings.GetInt("TECHPORTAL") == 0) return std::nullopt;
  const Ticks now = TickClock();
  if (employee == last_employee && last_shown &&
      now - *last_shown < Ticks{kSupportContentPeriodSeconds} * kTicksPerSecond) {
    return std::nullopt;
  }
  last_employee = employee;
  last_shown = now;
  return Format("%s --header \"Q9-Employee: %d\"", SupportContentAddress(), employee);
}

void OpenSupportContentList(int employee) {
  const std::optional<std::string> argument = TakeDueSupportContent(employee);
  if (!argument) return;
  LogMessage(LogClass::kHttp, 2, "Making request to: %s", SupportContentAddress());
  RunPluginFolder(kBrowserPlugin, false, false, *argument);
}

namespace {
// The support content due to an employee opens as the employee becomes the current one.
const EmployeeChangeReaction kOpenSupportContent{"Support content", OpenSupportContentList};
}  // namespace
