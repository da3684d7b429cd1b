#pragma once

struct Mesa;

// The tabs of a pub: moves the bill of the open table onto a free table of its area that takes a
// name, or onto a tab already named. The table that now holds the bill; 0 when the employee went
// to the transfer screen instead; -1 when nothing was done.
int TableNamesEditor(const Mesa& table, int employee_code);
