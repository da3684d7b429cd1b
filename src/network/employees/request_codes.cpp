#include "network/employees/request_codes.h"

#include "tabledb/dictionary/network.h"

int EmployeeFromRequestCode(int request_code) {
  const int slot = request_code - kEmployeeRequestCodeBase;
  const auto row = comempcode.FindByKey(slot);
  return row ? row->employee : slot;
}
