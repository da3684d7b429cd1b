#pragma once

// What the server answers a terminal whose changes it could not store, a full disk's refusal:
// the files that the changes would have written, as the server stored them, so that the terminal
// shows what is stored and not what it sent, and a warning that says why.

#include <string>
#include <vector>

// Whole-file writes only; a path that the server has no file for is left out.
void AnswerRefusedChanges(int terminal, const std::vector<std::string>& paths);
