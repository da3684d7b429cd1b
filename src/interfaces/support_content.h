#pragma once

// The support-content list of the site's support service, shown in the web-browser plug-in when
// an employee starts working: for each new employee, and for the same one again after four hours.
// The site names the service's address in TECHPORTALURL; there is no built-in one, so without it,
// or without the plug-in, nothing is shown.

#include <optional>
#include <string>
#include <vector>

inline constexpr int kSupportContentPeriodSeconds = 4 * 3600;

// The address of the list, the service filling in its placeholder; none while TECHPORTALURL is
// empty.
std::optional<std::string> SupportContentAddress();
// The plug-in's arguments for the employee when the list is due now, which counts it as shown:
// the address, then the header that names the employee. None while TECHPORTAL is off, no address
// is set, or the employee saw it less than four hours ago.
std::optional<std::vector<std::string>> TakeDueSupportContent(int employee);
// Shows the list in the background when it is due; runs as an employee becomes the current one.
void OpenSupportContentList(int employee);
