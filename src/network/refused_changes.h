#pragma once

// What the server answers a terminal whose changes it did not store (a full disk, or a table that
// another terminal holds): the files that the changes would have written, as the server stored
// them, so that the terminal shows what is stored and not what it sent, and a warning that says
// why.

#include <string>
#include <string_view>
#include <vector>

// Whole-file writes only; a path that the server has no file for is left out. Without `why`, the
// warning is the full disk's.
void AnswerRefusedChanges(int terminal, const std::vector<std::string>& paths,
                          std::string_view why = {});
