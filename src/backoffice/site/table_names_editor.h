#pragma once

struct Mesa;

// The tabs of a pub: names a free tab or picks a named one. The table chosen, 0 or less when
// cancelled.
int TableNamesEditor(const Mesa& table, int employee_code);
