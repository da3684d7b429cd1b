/*
 * Decides whether an employee may enter a mode and what he is asked for first. The flags come from
 * the toolbar option with the mode's number, and CheckModeAccess answers the first refusal that
 * applies.
 */
#include "service/rights/mode_access.h"

#include "core/format.h"
#include "core/settings.h"
#include "network/employees/clock_state.h"
#include "shop/access_rights.h"
#include "shop/toolbar_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

int Number(ToolbarChoice mode) { return static_cast<int>(mode); }

}  // namespace

bool ModeAsksIdentification(ToolbarChoice mode) {
  return mode == ToolbarChoice::kRequests ||
         ToolbarOptionHas(Number(mode), ToolbarOptionFlag::kAsksIdentification);
}

bool ModeAsksPassword(ToolbarChoice mode) {
  return ToolbarOptionHas(Number(mode), ToolbarOptionFlag::kAsksPassword);
}

ModeRefusal CheckModeAccess(int employee, ToolbarChoice mode) {
  // An employee number of 0 or less skips this test and goes on to the ones below.
  if (employee > 0 && (!gtrlmemp.ExistsByKey(employee) || !HasNoExclusionRow(employee, POSTO))) {
    return ModeRefusal::kUnknownEmployee;
  }
  if (!ToolbarOptionHas(Number(mode), ToolbarOptionFlag::kEnabled)) return ModeRefusal::kNotOffered;
  if (!EmployeeMay(employee, ModeAccessOption(Number(mode)))) return ModeRefusal::kNotAllowed;
  if (mode == ToolbarChoice::kRequests && !IsEmployeeClockedIn(employee)) {
    return ModeRefusal::kNotClockedIn;
  }
  return ModeRefusal::kNone;
}

std::string_view ModeRefusalText(ModeRefusal refusal) {
  switch (refusal) {
    case ModeRefusal::kNone: return {};
    case ModeRefusal::kUnknownEmployee: return "Unknown employee";
    case ModeRefusal::kNotOffered: return "Not available";
    case ModeRefusal::kNotAllowed: return "Access denied";
    case ModeRefusal::kNotClockedIn: return "Must clock-in to make requests.";
  }
  // Reached only by a value outside the enumeration.
  return {};
}

Ticks ModeInactivityTimeout(ToolbarChoice mode) {
  // The setting is in seconds: 30 gives 30 x kTicksPerSecond. The cast comes first so that the
  // product is computed in Ticks.
  return static_cast<Ticks>(GetTerminalConfigInt(Format("TIMEO%d", Number(mode)), 0)) *
         kTicksPerSecond;
}
