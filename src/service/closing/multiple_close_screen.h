#pragma once

// The "Multiple Close" window: several open tables closed into one document.

#include <vector>

struct EmployeeRow;

void MultipleCloseScreen(int employee_code);

// Gathers the tables' lines on the first and closes it with the payment screens; the others close
// with it as payment tables. True when they were closed; otherwise each keeps its own lines.
bool CloseTablesTogether(const std::vector<int>& table_numbers, const EmployeeRow& employee);
