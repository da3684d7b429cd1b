#pragma once

// The hand-held's text table: 1024 entries of 16 characters that hold its menu texts, the names of
// the products it may order and of the employees it may name, uploaded to it as they change.

// Sends the hand-held being served the entries that differ from the copy it was last sent, or
// every entry with `all`, and stores what it now holds. Gives the number of entries sent.
int UploadHandheldTexts(int handheld, bool all);
