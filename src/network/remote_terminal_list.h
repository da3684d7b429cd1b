#pragma once

// The hand-helds at work: who is clocked in on which, as the remote messages screen lists them.
// Whatever changes the clock-ins or the hand-helds' owners calls ShowRemoteTerminalList.

#include <functional>
#include <string>
#include <vector>

struct ActiveHandheld {
  int handheld = 0;  // 0 for an employee clocked in at a terminal.
  int employee = 0;
  std::string name;  // The employee's short name; empty for one that is not in the file.
  int shift = 0;
  int colour = 0;  // The employee's button colour.

  bool operator==(const ActiveHandheld&) const = default;
};

// One a clocked-in employee, in the order of the sessions.
std::vector<ActiveHandheld> ActiveHandhelds();

// Refills the open remote messages screen's list; nothing while it is closed.
void ShowRemoteTerminalList();
// The screen sets its refill while it is open, and clears it (an empty function) as it closes.
void SetRemoteTerminalListView(std::function<void()> refill);
