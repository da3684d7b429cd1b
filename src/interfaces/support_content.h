#pragma once

// The support-content list of the site's support service, shown in the web-browser plug-in when
// an employee starts working: for each new employee, and for the same one again after four hours.

#include <optional>
#include <string>

inline constexpr int kSupportContentPeriodSeconds = 4 * 3600;

// The address of the list; the service fills in the placeholder.
std::string SupportContentAddress();
// The plug-in's argument for the employee when the list is due now, which counts it as shown;
// none while TECHPORTAL is off or the employee saw it less than four hours ago.
std::optional<std::string> TakeDueSupportContent(int employee);
// Shows the list in the background when it is due; runs as an employee becomes the current one.
void OpenSupportContentList(int employee);
