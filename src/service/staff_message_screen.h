#pragma once

// The window "Message": the employee's messages, and a new one written to any mix of printers,
// terminals and clocked-in employees.

#include <string>

#include "screen/geometry.h"
#include "tabledb/dictionary/network.h"

class gtrl_bitmap;

// Runs until the operator leaves it; new messages appear while it is open.
void StaffMessageWindow(int employee);

// "12:00:00  From: Rui, Bar To: Marta", translated.
std::string StaffMessageHeading(const StaffMessageRow& message);
// One message of the list: who sent it, when and to whom, then the start of its text. A message
// that `employee` sent is indented.
void DrawStaffMessageRow(gtrl_bitmap& bitmap, PixelRect row, const StaffMessageRow& message,
                         bool selected, int employee);
