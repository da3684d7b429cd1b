#pragma once

// Hands one employee's lines and tables over to another, and prints the transfer slip.

#include <vector>

// Transfers each table in order and prints the slip on the system printer; gives the value moved.
// Nothing is done when either employee is unknown.
double TransferProducts(int from, int to, const std::vector<int>& tables);
