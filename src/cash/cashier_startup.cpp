/*
 * Opens the marked cashiers and then clocks in the marked employees, on the server terminal only.
 * Both steps work alike: they collect the candidates, show their names in a countdown and, unless
 * it is cancelled, collect them again before acting. The second look is needed because the state
 * can change during the wait.
 */
#include "cash/cashier_startup.h"

#include "cash/cashier_opening.h"
#include "cash/clock_in.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/employees/clock_state.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// Cashier 99 can be defined and marked too.
constexpr int kLastAutoCashier = 99;
constexpr int kDefaultCashier = 1;

// A non-zero AUTFOR skips the countdown altogether. Otherwise the number of names picks the
// singular or plural heading.
bool GoesAhead(const std::string& one, const std::string& many,
               const std::vector<std::string>& names) {
  if (GetConfigInt("AUTFOR") != 0) return true;
  return AutoOpeningCountdown(names.size() == 1 ? one : many, names);
}

}  // namespace

std::vector<int> AutoOpenCashierCandidates() {
  std::vector<int> candidates;
  for (int code = 1; code <= kLastAutoCashier; ++code) {
    // The lookup gives an optional, so a cashier without an entry differs from one marked 0 and is
    // skipped.
    if (FindConfigInt("GCXAUT", code) != kOpensAtStartup) continue;
    const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(code);
    if (definition && definition->aberta == 0) candidates.push_back(code);
  }
  return candidates;
}

std::vector<int> AutoOpenSessionCandidates() {
  std::vector<int> candidates;
  for (const ConfigKeyRow& row : gtrlsc01) {
    if (row.tipo != "EMPAUT" || row.valor != kOpensAtStartup) continue;
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(row.codigo);
    if (!employee || employee->deleted || IsEmployeeClockedIn(row.codigo)) continue;
    candidates.push_back(row.codigo);
  }
  return candidates;
}

void CashierStartupStep() {
  if (!IsServerTerminal()) return;
  AutoOpenCashiers();
  AutoOpenSessions();
}

void AutoOpenCashiers() {
  const std::vector<int> candidates = AutoOpenCashierCandidates();
  if (candidates.empty()) return;
  std::vector<std::string> names;
  for (const int code : candidates) names.push_back(gtrlcaix.RowOrEmpty(code).dscr);
  if (!GoesAhead("Cashier will be opened in", "Cashiers will be opened in", names)) return;
  // A cashier opened by hand during the countdown is no longer in this second list, which avoids
  // an "already open" error.
  for (const int code : AutoOpenCashierCandidates()) {
    // A terminal restarted by itself after the day close may have nobody in front of it.
    static_cast<void>(OpenCashier(kNoEmployee, code, GetCashierShift(code), std::nullopt,
                                  ClockWarning::kLogOnly));
  }
}

void AutoOpenSessions() {
  const std::vector<int> candidates = AutoOpenSessionCandidates();
  if (candidates.empty()) return;
  std::vector<std::string> names;
  for (const int code : candidates) names.push_back(gtrlmemp.RowOrEmpty(code).internal_name);
  if (!GoesAhead("Session will be opened in", "Sessions will be opened in", names)) return;
  const bool with_purse = GetConfigInt("GBOLSA") != 0;
  const double fund = ParseDouble(GetConfigText("GFMBOL", "0"));
  for (const int employee : AutoOpenSessionCandidates()) {
    // Employees without a CXDEMP entry are clocked in on cashier 1.
    const int cashier_code = FindConfigInt("CXDEMP", employee).value_or(kDefaultCashier);
    // An employee who cannot be clocked in gets no slip, and the loop goes on with the next.
    if (ClockInEmployee(employee, cashier_code, with_purse, fund, 0, false) ==
        ClockInResult::kDone) {
      PrintClockInSlip(employee);
    }
  }
}
