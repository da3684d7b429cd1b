#pragma once

// What an area or a terminal does not allow: products, families, employees and a few operations.

// The operations that an area or a terminal may forbid.
enum class ExcludedAccess {
  kSetQuantity = 1,
  kTransferProducts = 2,
  kCloseTables = 3,
  kDeleteRecords = 4,
  kPayWithPoints = 5,
};

// Whether the product, or its sub-family, or the family above that, may not be ordered in the area
// or on the terminal. Each test is one look-up by key.
bool IsEmployeeOrProductExcluded(int product_code, int family_code, int area, int terminal);

// Whether the family may not be ordered in the area or on the terminal.
bool IsFamilyExcluded(int family_code, int area, int terminal);

// Whether the operation is forbidden in the area or on the terminal; 0 stands for neither.
bool IsAccessExcluded(ExcludedAccess access, int area, int terminal);
