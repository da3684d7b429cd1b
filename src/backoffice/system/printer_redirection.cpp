#include "backoffice/system/printer_redirection.h"

namespace {

bool ReachesEdited(int from, int edited, const std::map<int, PrinterStatus>& printers) {
  int reached = from;
  for (std::size_t step = 0; step <= printers.size(); ++step) {
    if (reached == edited) return true;
    const auto found = printers.find(reached);
    if (found == printers.end() || found->second.state != PrinterState::kRedirect) return false;
    reached = found->second.redirect;
  }
  return false;
}

}  // namespace

std::vector<int> RedirectTargets(int edited, const std::map<int, PrinterStatus>& printers) {
  std::vector<int> targets;
  for (const auto& [number, status] : printers) {
    if (!ReachesEdited(number, edited, printers)) targets.push_back(number);
  }
  return targets;
}
