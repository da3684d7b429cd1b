#pragma once

// The "Exclusions" screen: for each area and each terminal, the products, families, employees and
// operations that are not allowed there.
void ExclusionsScreen();
