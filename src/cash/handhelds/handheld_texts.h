#pragma once

// The hand-held's text table: 1024 entries of 16 characters that hold its menu texts, the names of
// the products it may order and of the employees it may name, uploaded to it as they change. The
// server keeps the table last sent to each hand-held in files/data/gtrltcom.000, one record of
// {i32 hand-held, 16384 bytes} each.

#include <array>
#include <string>

inline constexpr int kHandheldTextEntries = 1024;
inline constexpr int kHandheldTextWidth = 16;
// Entries below this one are the hand-held's own and never sent.
inline constexpr int kFirstSentHandheldText = 10;

using HandheldTextTable = std::array<std::array<char, kHandheldTextWidth>, kHandheldTextEntries>;

// As the site's settings, products, payment methods and employees stand now.
HandheldTextTable BuildHandheldTextTable();
// The entry's 16 characters as a text.
std::string HandheldText(const HandheldTextTable& table, int index);

// Sends the hand-held being served the entries that differ from the copy it was last sent, or
// every entry with `all`, and stores what it now holds. Gives the number of entries sent.
int UploadHandheldTexts(int handheld, bool all);
