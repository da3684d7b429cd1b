#pragma once

// The window that hands one clocked-in employee's tables to another.
void ProductTransferDialog();
