/*
 * Joins the clock-in sessions with the employees' file to list who is at work, and keeps the one
 * refill function through which other code updates an open screen. A newly set function replaces
 * the one before.
 */
#include "network/remote_terminal_list.h"

#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

std::function<void()>& View() {
  static std::function<void()> view;
  return view;
}

}  // namespace

std::vector<ActiveHandheld> ActiveHandhelds() {
  std::vector<ActiveHandheld> active;
  for (const ClockInRow& session : gtrlses) {
    // A session whose numero is 0 is left out.
    if (session.numero == 0) continue;
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(session.codigo);
    active.push_back({.handheld = session.comando,
                      .employee = session.codigo,
                      .name = employee ? employee->internal_name : std::string(),
                      .shift = session.numero,
                      .colour = employee ? employee->button_color : 0});
  }
  return active;
}

void ShowRemoteTerminalList() {
  // Calling an empty std::function would throw, so it is tested first.
  if (View()) View()();
}

void SetRemoteTerminalListView(std::function<void()> refill) { View() = std::move(refill); }
