#pragma once

// The states of the site's printers as the redirection screen edits them: normal, ignore, hold,
// or redirect to another printer (DriverInfo STATUS, and REDIREC with the target's number).

#include <map>
#include <vector>

enum class PrinterState { kNormal = 0, kIgnore = 1, kHold = 2, kRedirect = 3 };

struct PrinterStatus {
  PrinterState state = PrinterState::kNormal;
  int redirect = 0;  // The instance number that receives the jobs, with kRedirect.
};

// The printers that may receive the jobs of `edited`: none that already sends its work to it, by
// any chain of redirections, nor itself. A chain that loops elsewhere is followed for at most as
// many steps as there are printers.
std::vector<int> RedirectTargets(int edited, const std::map<int, PrinterStatus>& printers);
