#pragma once

// The store number of the site, the global key ZONABO. It names the day archives, exports and
// imports, and is the store of the default document series. Read once per change of the
// configuration keys.
int GetStoreNumber();

inline constexpr int kDefaultStoreNumber = 2;
