#pragma once

// Who is at the terminal: the employee that a card or a typed code names, and the terminal's
// current employee.

#include <cstdint>
#include <functional>
#include <string_view>

#include "tabledb/dictionary/people.h"

// The employee named by the card-read buffer: a typed code stands there with a "-" before it
// (reading negative) and matches an employee's code; a card reads positive and matches a card
// number. Deleted employees are skipped. Gives the code, 0 for nobody; `employee` gets the row.
int IdentifyEmployee(EmployeeRow* employee = nullptr);
// The same for a number read as the buffer would hold it: minus a typed code, or a card's number.
int IdentifyEmployeeByNumber(std::int64_t number, EmployeeRow* employee = nullptr);

// Makes the employee the terminal's current one, in the employee's language (else MAINLG);
// with `live` the open windows are translated again. 0 or -1 is nobody. Then, for an employee,
// each reaction to the change runs.
void SetSessionEmployee(int employee, bool live);

// What a room does when an employee becomes the current one, registered in the room's own file:
//
//   const EmployeeChangeReaction kReadMessages{"Staff messages", MarkEmployeeMessagesRead};
//
// The reactions run once the employee is current, in the order of their names.
class EmployeeChangeReaction {
 public:
  EmployeeChangeReaction(std::string_view name, std::function<void(int employee)> react);
};

inline constexpr int kNoEmployee = 0;
// The terminal's current employee; kNoEmployee or -1 when there is none.
int CurrentEmployee();

// Set when the employee logged in was identified by card, which stands for the password.
extern bool EmployeeIdentityConfirmed;
