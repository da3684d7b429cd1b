#pragma once

// Dividing a bill into several documents ("Table Division", "Division").

struct EmployeeRow;
struct Mesa;

inline constexpr int kMostDivisionParts = 255;

// Asks for the number of documents, then divides. 1 when the division was sent.
int AskDivisionParts(Mesa& table, const EmployeeRow& employee);
// 1 when the division into `parts` documents was sent, 0 otherwise.
int TableDivisionScreen(Mesa& table, int parts, const EmployeeRow& employee);
