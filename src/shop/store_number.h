#pragma once

// The store number of the site, the global key ZONABO. It names the day archives, exports and
// imports, and is the store of the default document series. Read once per change of the
// configuration keys.
int GetStoreNumber();

inline constexpr int kDefaultStoreNumber = 2;

// The store number as the key holds it now: its value, else the number in its text; 2 without it.
int ReadStoreNumberKey();
