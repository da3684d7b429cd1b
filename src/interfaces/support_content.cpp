#include "interfaces/support_content.h"

#include "core/clock.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "interfaces/plugins.h"
#include "shop/employee_identification.h"

namespace {

constexpr std::string_view kBrowserPlugin = "plugins\\wbrowser";
constexpr std::string_view kListPath = "list_new?sn=@[_Q9ID]";

int last_employee = 0;
std::optional<Ticks> last_shown;

}  // namespace

std::optional<std::string> SupportContentAddress() {
  std::string address = StrTrim(ProgramSettings.GetString("TECHPORTALURL"));
  if (address.empty()) return std::nullopt;
  if (!address.ends_with('/')) address += '/';
  return address + std::string(kListPath);
}

std::optional<std::vector<std::string>> TakeDueSupportContent(int employee) {
  if (ProgramSettings.GetInt("TECHPORTAL") == 0) return std::nullopt;
  const std::optional<std::string> address = SupportContentAddress();
  if (!address) return std::nullopt;
  const Ticks now = TickClock();
  if (employee == last_employee && last_shown &&
      now - *last_shown < Ticks{kSupportContentPeriodSeconds} * kTicksPerSecond) {
    return std::nullopt;
  }
  last_employee = employee;
  last_shown = now;
  return std::vector<std::string>{*address, "--header", Format("Q9-Employee: %d", employee)};
}

void OpenSupportContentList(int employee) {
  if (!NetFileExists(kBrowserPlugin)) return;
  const std::optional<std::vector<std::string>> arguments = TakeDueSupportContent(employee);
  if (!arguments) return;
  LogMessage(LogClass::kHttp, 2, "Making request to: %s", arguments->front());
  // Each argument goes to the plug-in whole: no shell reads the address.
  RunPluginFolderWith(kBrowserPlugin, false, false, *arguments);
}

namespace {
// The support content due to an employee opens as the employee becomes the current one.
const EmployeeChangeReaction kOpenSupportContent{"Support content", OpenSupportContentList};
}  // namespace
