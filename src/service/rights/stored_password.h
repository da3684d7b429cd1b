#pragma once

// The stored form of the site's passwords (PASSBD, PASSBP): `dscr` holds the password, in the
// clear when `valor` is 0, or as a salted hash when it is 1. Every check goes through here.

#include <string_view>

bool MatchesStoredPassword(std::string_view stored, int form, std::string_view typed);
