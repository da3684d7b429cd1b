#include "network/employees/clock_state.h"

#include "tabledb/dictionary/cash.h"

bool IsEmployeeClockedIn(int employee) {
  const auto session = gtrlses.FindByKey(employee);
  return session && session->numero != 0;
}
