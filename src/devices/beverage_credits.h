#pragma once

// Prints the beverage dispensers' credits; true when some credit is negative.
bool PrintBeverageCredits();
