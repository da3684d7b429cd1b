#pragma once

// The site's passwords kept in configuration keys (the master and block-terminal passwords): the
// text of `dscr`, in clear (`valor` 0, as older or imported tables have them) or as a salted hash
// that fits its 20 characters (`valor` 1). Every check of such a password comes through here.

#include <string>
#include <string_view>

inline constexpr int kClearStoredPassword = 0;
inline constexpr int kHashedStoredPassword = 1;

// Four characters of salt, then sixteen of the derived key, both in base 64.
std::string HashStoredPassword(std::string_view clear, std::string_view salt);
std::string HashStoredPassword(std::string_view clear);

// Whether the site-wide key holds a password; a missing or blank one means none.
bool HasStoredPassword(std::string_view key);
// The check of a row's `dscr` in its form (`valor`); a blank one matches nothing.
bool MatchesStoredPassword(std::string_view stored, int form, std::string_view typed);
// False when the key holds no password.
bool StoredPasswordMatches(std::string_view key, std::string_view typed);
// Stores the hash; an empty text erases the password. False when the row could not be written.
bool StorePassword(std::string_view key, std::string_view clear);
// A clear row is stored again hashed; a hashed one is left as it is.
bool HashClearStoredPassword(std::string_view key);
