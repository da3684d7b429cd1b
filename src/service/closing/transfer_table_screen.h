#pragma once

// "Transfer": moving lines, or quantities of them, from one table to another.

struct EmployeeRow;
struct Mesa;

// The employee chooses the other table, moves lines across and confirms. A table left without
// lines is closed as a payment table with no document; the people of both tables follow their
// values. Gives the number of the table chosen, 0 when none was.
int TransferTableScreen(Mesa& table, const EmployeeRow& employee);
// The transfer window between two tables already chosen; each is held while it is open.
void TransferBetweenTables(Mesa& table, Mesa& other, const EmployeeRow& employee);

// The people of two tables after a transfer, shared out by their values: the first and the second.
struct PeopleShare {
  int first = 0;
  int second = 0;
};
PeopleShare SharePeopleByValue(int first_people, double first_value, int second_people,
                               double second_value);
