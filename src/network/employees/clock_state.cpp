/*
 * Finds a session by employee key, or by scanning for the hand-held, where the first matching row
 * wins.
 */
#include "network/employees/clock_state.h"

#include "tabledb/dictionary/cash.h"

bool IsEmployeeClockedIn(int employee) {
  const auto session = gtrlses.FindByKey(employee);
  return session && session->numero != 0;
}

std::optional<int> EmployeeUsingHandheld(int handheld) {
  for (const ClockInRow& session : gtrlses) {
    if (session.comando == handheld && session.numero != 0) return session.codigo;
  }
  return std::nullopt;
}
