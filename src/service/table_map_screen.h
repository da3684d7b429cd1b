#pragma once

// Mode 1: the table map of the employee's areas.
void TableMapMode();
