#pragma once

#include <functional>
#include <optional>

// Runs `work` with the program's end caught: the exit code that it ended the program with, or none
// when it returned. The stack of the work is unwound, so its windows and guards close in order.
std::optional<int> ExitCodeOf(const std::function<void()>& work);
