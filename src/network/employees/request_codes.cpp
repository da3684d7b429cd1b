/*
 * Translates request codes to employees, and moves the slot table to and from an array.
 */
#include "network/employees/request_codes.h"

#include "tabledb/dictionary/network.h"
#include "tabledb/edit_session.h"

int EmployeeFromRequestCode(int request_code) {
  // Code 905 means slot 5; without a row for it, the answer is 5.
  const int slot = request_code - kEmployeeRequestCodeBase;
  const auto row = comempcode.FindByKey(slot);
  return row ? row->employee : slot;
}

RequestCodeSlots LoadRequestCodeSlots() {
  RequestCodeSlots slots{};
  for (const RequestCodeSlotRow& row : comempcode) {
    // Slots outside 1 to 91 are skipped, as they would index beyond the array.
    if (row.slot >= 1 && row.slot <= kRequestCodeSlots) slots[row.slot - 1] = row.employee;
  }
  return slots;
}

bool StoreRequestCodeSlots(const RequestCodeSlots& slots) {
  EditSession edit(comempcode);
  for (int slot = 1; slot <= kRequestCodeSlots; ++slot) {
    // False too for a row left as it was.
    static_cast<void>(comempcode.InsertOrUpdate({.slot = slot, .employee = slots[slot - 1]}));
  }
  return edit.Commit();
}
