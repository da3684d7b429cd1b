/*
 * Edits which employee each request-code slot names, in a window that runs until OK or cancel. The
 * slots are loaded once into a local array; the put and empty buttons change only that array and
 * redraw the slot list from it. Nothing is stored until OK passes the whole array to
 * StoreRequestCodeSlots, so cancel simply drops the changes.
 */
#include "cash/handhelds/employee_request_codes_screen.h"

#include "core/format.h"
#include "core/translation.h"
#include "network/employees/request_codes.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/window.h"
#include "tabledb/dictionary/people.h"

namespace {

// The lists answer their own codes, so that an item's code is never taken for a button's.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kPut = 3,
  kEmpty = 4,
  kEmployees = 5,
  kSlots = 6
};

// Employee 0 marks a free slot. A code without a row in the employee file also reads "(empty)",
// though the slot still holds that code.
std::string SlotText(int slot, int employee) {
  const std::optional<EmployeeRow> row =
      employee == 0 ? std::nullopt : gtrlmemp.FindByKey(employee);
  return Format("%d\t%s", slot, row ? row->internal_name : TranslateText("(empty)"));
}

void FillSlots(Lista& list, const RequestCodeSlots& slots) {
  // Clear drops the rows, so the position is saved before and restored after the refill; the user
  // then stays on the slot just changed.
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (int slot = 1; slot <= kRequestCodeSlots; ++slot) {
    // The row's code is the slot number, from 1, while the array counts from 0: slot 5 shows
    // slots[4].
    list.AddItem(SlotText(slot, slots[slot - 1]), slot);
  }
  list.RestorePosition(position);
}

}  // namespace

void EmployeeRequestCodesScreen() {
  RequestCodeSlots slots = LoadRequestCodeSlots();
  Window window({0, 0, 72, 41}, "Employee Request Codes");
  window.Centre();
  Lista employees(window, {1, 1, 24, 38}, "employees", kEmployees);
  Botao put(window, {26, 12, 8, 6}, "", kPut, {Icon::kRight});
  Botao empty(window, {26, 20, 8, 6}, "", kEmpty, {Icon::kDelete});
  Lista slot_list(window, {35, 1, 24, 38}, "slot\temployee", kSlots);
  slot_list.SetColumns({{0}, {5 * 8}});
  StandardButtons buttons(window, {61, 1}, kOk, kCancel);

  for (const EmployeeRow& employee : gtrlmemp) {
    employees.InsertSorted(employee.internal_name, employee.code);
  }
  FillSlots(slot_list, slots);

  for (;;) {
    switch (window.Run()) {
      case kPut:
        // Both lists need a row to select from; with either one empty the button does nothing. An
        // employee already in another slot is not removed from it.
        if (!employees.empty() && !slot_list.empty()) {
          slots[slot_list.SelectedCode() - 1] = static_cast<int>(employees.SelectedCode());
          FillSlots(slot_list, slots);
        }
        break;
      case kEmpty:
        if (!slot_list.empty()) {
          slots[slot_list.SelectedCode() - 1] = 0;
          FillSlots(slot_list, slots);
        }
        break;
      case kOk:
        // A refusal has been told; the window stays for another try.
        if (StoreRequestCodeSlots(slots)) return;
        break;
      case kCancel: return;
      default: break;
    }
  }
}
